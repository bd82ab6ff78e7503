// Number checks on text.
#pragma once

#include <QString>

class KTNumberUtil {
public:
    // Yes when every character is a decimal digit of any script ("０" to "９"
    // as well as "0" to "9"); the empty text answers yes, so callers that
    // need a value test for emptiness first.
    static bool isOnlyNumber(const QString &text);
};
