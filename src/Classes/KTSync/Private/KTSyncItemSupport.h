// Small helpers the sync item's files share: text literals, the empty-string
// form of a missing text, the comparison key of names and addresses, and the
// address of a kind in a person's address list.
#pragma once

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/KTSync/KTSyncResultChanges.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Contacts/ContactsPerson.h"

#include <QString>

namespace KTSyncItemSupport {

inline QString t(const char *s)
{
    return QString::fromUtf8(s);
}

inline QString orEmpty(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Upper case, full width, large kana, katakana, unvoiced: the form in which
// names, e-mail addresses and services compare, and departments are weighed.
inline QString foldedKey(const QString &text)
{
    using C = KTTextConversion;
    return C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(orEmpty(text).toUpper()))));
}

// Two texts differ as the confirmation's change rows compare them: a
// difference the rows do not show is none, and nothing writes it.
inline bool textsDiffer(const QString &a, const QString &b)
{
    return KTSyncResultChanges::comparisonForm(a) != KTSyncResultChanges::comparisonForm(b);
}

// An address (post code and lines run together) as the two sides compare
// it (KTSyncResultChanges::addressComparisonForm).
inline QString addressForm(const QString &address)
{
    return KTSyncResultChanges::addressComparisonForm(address);
}

// The first address labelled Home or Work, or for any other label the first
// labelled neither; -1 when there is none.
inline int addressIndex(const vp::contacts::MultiValue &addresses, const QString &label)
{
    using namespace vp::contacts;
    const bool etc = label != QLatin1String(HomeLabel) && label != QLatin1String(WorkLabel);
    for (int i = 0; i < addresses.count(); ++i) {
        const QString l = addresses.at(i).label;
        if (etc ? (l != QLatin1String(HomeLabel) && l != QLatin1String(WorkLabel)) : l == label)
            return i;
    }
    return -1;
}

} // namespace KTSyncItemSupport
