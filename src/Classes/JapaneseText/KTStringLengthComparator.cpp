// Display-width ordering of texts.
#include "Classes/JapaneseText/KTStringLengthComparator.h"

// Compares two texts by summed display width alone, so different texts of equal width count as
// equivalent in a sort.
int KTStringLengthComparator::compareToObject(const QString &a, const QString &b) const
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const qsizetype la = prv_dispLength(a), lb = prv_dispLength(b);
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

qsizetype KTStringLengthComparator::prv_dispLength(const QString &text)
{
    qsizetype width = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Counts code units: "aあ" gives 1 + 2 = 3, a surrogate pair 4.
        width += ((u >= 0x0001 && u <= 0x0FFF) || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return width;
}
