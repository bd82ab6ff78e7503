// Digit test.
#pragma once

#include <QString>

class KTNumberUtil {
public:
    // Every character is a decimal digit of any script ("０" to "９" too);
    // yes for the empty text.
    static bool isOnlyNumber(const QString &text);
};
