// The seven address options that recipient addresses and sender blocks
// share (number notation of lines 1 to 3, hyphen notation, size of lines 2
// and 3, compound-number hyphens, prefecture left out), read from and
// written to one item by its exact class, with the values each takes.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QString>

namespace KTDEAddressOptions {

enum Option {
    ConvertNumberTypeAddress1,
    ConvertNumberTypeAddress2,
    ConvertNumberTypeAddress3,
    ConvertHyphenType,
    Address23SizeType,
    PlexNumberHyphen,
    PrefectureDisplay,
    OptionCount
};

// Values of the notations (-1 stands for mixed).
enum KTDEConvertNumberType : qint64 {
    KTDEConvertNumberTypeMix = -1,
    KTDEConvertNumberTypeNotConvert = 0,
    KTDEConvertNumberTypeConvertKanjiType1 = 1,
    KTDEConvertNumberTypeConvertKanjiType2 = 2,
    KTDEConvertNumberTypeConvertKumi = 3,
};
enum KTDEConvertHyphenType : qint64 {
    KTDEConvertHyphenTypeMix = -1,
    KTDEConvertHyphenTypeNotConvert = 0,
    KTDEConvertHyphenTypeHiragana = 1,
    KTDEConvertHyphenTypeKatakana = 2,
    KTDEConvertHyphenTypeWavyLine = 3,
};
enum KTDEAddress23SizeType : qint64 {
    KTDEAddress23SizeTypeMix = -1,
    KTDEAddress23SizeTypeSameAddress1 = 0,
    KTDEAddress23SizeTypeSmallerAddress1 = 1,
    KTDEAddress23SizeTypeAuto = 2,
};

// True for the two yes/no options (read as 1 or 0, written as yes for 1).
bool isFlag(Option option);
// The option's value of one item: a recipient address or a sender block
// (exact classes); -1 for any other item.
qint64 valueFromItem(Option option, const KTDEObject *item);
// Writes the value to a recipient address or sender block; other items are
// left as they are. The item registers its own undo step.
void setValueForItem(Option option, KTDEObject *item, qint64 value);
// The common value of the items, -1 when they differ or there are none.
qint64 commonValue(Option option, const QList<KTDEObject *> &items);

} // namespace KTDEAddressOptions
