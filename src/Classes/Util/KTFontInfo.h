// Small font values: a font with its colour and size (the contact list's
// font), and a font made from a file together with that file.
#pragma once

#include "Platform/Graphics/Font.h"

#include <QColor>
#include <QString>

class KTFontInfo {
public:
    // No font, no colour, size 12.
    KTFontInfo() = default;
    KTFontInfo(const vp::Font &font, const QColor &fontColor, double fontSize)
        : m_font(font), m_fontColor(fontColor), m_fontSize(fontSize)
    {
    }
    static KTFontInfo fontInfoWithFontFontColorFontSize(const vp::Font &font, const QColor &color, double size)
    {
        return KTFontInfo(font, color, size);
    }

    const vp::Font &font() const { return m_font; }
    void setFont(const vp::Font &font) { m_font = font; }
    const QColor &fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }

private:
    vp::Font m_font;
    QColor m_fontColor;
    double m_fontSize = 12;
};

struct FontWithURL {
    vp::Font font;  // the file's first usable face at 12 points
    QString url;    // the font file's path
};
