// Address options of recipient addresses and sender blocks.
#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDESenderSharedOption.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"

namespace KTDEAddressOptions {

namespace {

using Shared = KTDESenderSharedOption::Option;
// Reads and writes the address options of one item through a single table, so that inspectors can
// treat two kinds of item alike. Each row of kOptions pairs a getter and a setter for
// KTDEAutoAddress with a setting key and a yes/no mark, and the public functions pass the option
// and the item on to KTDESenderSharedOption. The casts here are unchecked, so a row's lambdas may
// run only on an object that really is a KTDEAutoAddress.
const KTDEAutoAddress &A(const KTDEObject &o) { return static_cast<const KTDEAutoAddress &>(o); }
KTDEAutoAddress &A(KTDEObject &o) { return static_cast<KTDEAutoAddress &>(o); }

// The sender block keeps the same values under its setting keys (the size
// of lines 2 and 3 is a three-valued number despite its key's name).
const Shared kOptions[OptionCount] = {
    {"KTDEAutoAddress", [](const KTDEObject &o) { return A(o).address1ConvertType(); },
     [](KTDEObject &o, qint64 v) { A(o).setAddress1ConvertType(v); }, "address1ConvertType", false},
    {"KTDEAutoAddress", [](const KTDEObject &o) { return A(o).address2ConvertType(); },
     [](KTDEObject &o, qint64 v) { A(o).setAddress2ConvertType(v); }, "address2ConvertType", false},
    {"KTDEAutoAddress", [](const KTDEObject &o) { return A(o).address3ConvertType(); },
     [](KTDEObject &o, qint64 v) { A(o).setAddress3ConvertType(v); }, "address3ConvertType", false},
    {"KTDEAutoAddress", [](const KTDEObject &o) { return A(o).hyphenConvertType(); },
     [](KTDEObject &o, qint64 v) { A(o).setHyphenConvertType(v); }, "addressConvertHyphen", false},
    {"KTDEAutoAddress", [](const KTDEObject &o) { return A(o).address23Size(); },
     [](KTDEObject &o, qint64 v) { A(o).setAddress23Size(v); }, "isAddress23SizeSmall", false},
    {"KTDEAutoAddress", [](const KTDEObject &o) { return qint64(A(o).isPlexNumberHyphen() ? 1 : 0); },
     [](KTDEObject &o, qint64 v) { A(o).setPlexNumberHyphen(v == 1); }, "isPlexNumberHyphen", true},
    {"KTDEAutoAddress", [](const KTDEObject &o) { return qint64(A(o).isPrefectureDisplay() ? 1 : 0); },
     [](KTDEObject &o, qint64 v) { A(o).setPrefectureDisplay(v == 1); }, "isPrefectureDisplay", true},
};

// The option number is the index into kOptions, so the rows must stand in the order of the enum:
// PlexNumberHyphen is 5 and has to find the sixth row.
const KTDESenderSharedOption::Table kTable{kOptions, OptionCount};

} // namespace

bool isFlag(Option option)
{
    // The range is tested before the array is read, so OptionCount itself (7) gives false instead
    // of reading past the last row.
    return option >= 0 && option < OptionCount && kOptions[option].isFlag;
}

qint64 valueFromItem(Option option, const KTDEObject *item)
{
    return kTable.valueFromItem(option, item);
}

// The flag setters in kOptions write yes for 1 and no for any other number, so a mixed value of -1
// that reached them would be written as no.
void setValueForItem(Option option, KTDEObject *item, qint64 value)
{
    kTable.setValueForItem(option, item, value);
}

qint64 commonValue(Option option, const QList<KTDEObject *> &items)
{
    return kTable.commonValue(option, items);
}

} // namespace KTDEAddressOptions
