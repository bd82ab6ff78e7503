// Full-width katakana to hiragana, for readings typed in katakana.
#pragma once

#include <QString>

class KanaConv {
public:
    // ァ U+30A1 to ン U+30F3 become ぁ U+3041 to ん U+3093; everything else
    // (ヴ, ヵ, ヶ, ー, half-width katakana) stays. Absent for an absent text.
    static QString convert(const QString &text);
};
