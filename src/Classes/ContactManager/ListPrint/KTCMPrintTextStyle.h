// The text of a printed contact list: font face (by its display name, with
// the resolved font kept beside it), size, colour, and the section heading
// font of the same face. A plain value part of the print options, which post
// the preview's notifications when a setter of theirs changes it.
#pragma once

#include "Platform/Graphics/Color.h"

#include <QFont>
#include <QString>
#include <QVariantMap>

#include <algorithm>

class KTCMPrintTextStyle {
public:
    KTCMPrintTextStyle();

    double fontSize() const { return m_fontSize; }
    // A size of zero or below (or not a number) is ignored.
    void setFontSize(double size);
    const QString &fontName() const { return m_fontName; }
    // False when the name is the one set already.
    bool setFontName(const QString &name);
    const vp::Color &fontColor() const { return m_fontColor; }
    void setFontColor(const vp::Color &color) { m_fontColor = color; }

    QFont font() const;
    QFont sectionFont() const;
    double sectionFontSize() const { return std::min(2.0 * m_fontSize, 72.0); }

    static QString availableDefaultFontName();
    static QString availableFontNameWithSuggestedName(const QString &name);

    // The stored "Font" entry.
    QVariantMap dictionary() const;

private:
    double m_fontSize = 10.0;
    QString m_fontName;
    QFont m_baseFont;
    vp::Color m_fontColor = vp::Color::black();
};
