// Orders texts by their display width: full-width characters count double.
#pragma once

#include <QString>

class KTStringLengthComparator {
public:
    static KTStringLengthComparator stringLengthComparator() { return {}; }

    // -1, 0 or 1 for ascending, same or descending display widths; an absent
    // (null) text orders before a present one, two absent texts are the same.
    int compareToObject(const QString &a, const QString &b) const;
    bool operator()(const QString &a, const QString &b) const { return compareToObject(a, b) < 0; }

    // 1 for U+0001 to U+0FFF and U+FF61 to U+FF9F, 2 for every other code
    // unit (U+0000 included), summed over the text.
    static qsizetype prv_dispLength(const QString &text);
};
