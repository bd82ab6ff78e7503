// Katakana to hiragana by code-point offset.
#include "Classes/JapaneseText/KanaConv.h"

// Shifts the units in range down by 0x60 in a copy, so length and positions stay the same.
QString KanaConv::convert(const QString &text)
{
    if (text.isNull())
        return {};
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (c >= 0x30A1 && c <= 0x30F3)
            out[i] = QChar(char16_t(c - 0x60));
    }
    return out;
}
