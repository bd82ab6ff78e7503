// Every choice that shapes a printed contact list apart from its columns:
// lines per contact, column header, font, row background, column fitting,
// section style, preset index, margins with their limits, paper, ruled
// lines and the header and footer. Stored in the user defaults under
// "KTPrintPreviewSettings" in a dictionary form; values read from there are
// clamped (at least one line per contact, a font size above zero).
//
// Options are values: a copy is an independent deep copy, which the print
// document lays out from so that its own adjustments never reach the caller.
#pragma once

#include "KTCMPrintOptionParts.h"

#include <QFont>
#include <QSizeF>

namespace vp {
class UserDefaults;
struct PrintInfo;
}

class KTCMPrintOption {
public:
    KTCMPrintOption();
    static KTCMPrintOption defaultOption() { return KTCMPrintOption(); }

    quint64 numOfPrintLines() const { return m_numOfPrintLines; }
    void setNumOfPrintLines(quint64 n) { m_numOfPrintLines = std::max<quint64>(1, n); }
    void setNumOfPrintLinesValue(quint64 n);
    qint64 printColumnHeaderType() const { return m_columnHeaderType; }
    void setPrintColumnHeaderType(qint64 t) { m_columnHeaderType = t; }
    void setPrintColumnHeaderTypeValue(qint64 t);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    void setFontSizeValue(double size);
    const QString &fontName() const { return m_fontName; }
    void setFontName(const QString &name);
    const vp::Color &fontColor() const { return m_fontColor; }
    void setFontColor(const vp::Color &color);
    qint64 rowBackgroundType() const { return m_rowBackgroundType; }
    void setRowBackgroundTypeValue(qint64 t);
    const vp::Color &rowBackgroundColor() const { return m_rowBackgroundColor; }
    void setRowBackgroundColor(const vp::Color &color);
    qint64 printColumnType() const { return m_printColumnType; }
    void setPrintColumnType(qint64 t) { m_printColumnType = t; }
    void setPrintColumnTypeValue(qint64 t);
    qint64 printStyleType() const { return m_printStyleType; }
    void setPrintStyleType(qint64 t) { m_printStyleType = t; }
    void setPrintStyleTypeValue(qint64 t);
    qint64 printPresetIndex() const { return m_printPresetIndex; }
    void setPrintPresetIndexValue(qint64 i);

    // Margins in points; each moves the opposite maximum limit.
    double topMargin() const { return m_top; }
    double leftMargin() const { return m_left; }
    double bottomMargin() const { return m_bottom; }
    double rightMargin() const { return m_right; }
    void setTopMargin(double v);
    void setLeftMargin(double v);
    void setBottomMargin(double v);
    void setRightMargin(double v);
    // Millimetre views: two decimals of the margin cut to three.
    static double inMM(double points);
    double topMarginInMM() const { return inMM(m_top); }
    double leftMarginInMM() const { return inMM(m_left); }
    double bottomMarginInMM() const { return inMM(m_bottom); }
    double rightMarginInMM() const { return inMM(m_right); }
    void setTopMarginInMM(double mm);
    void setLeftMarginInMM(double mm);
    void setBottomMarginInMM(double mm);
    void setRightMarginInMM(double mm);

    quint16 paperOrientation() const { return m_paperOrientation; }
    QSizeF paperSize() const { return m_paperSize; }
    KTCMPrintMarginLimit minMargin, maxMargin;
    KTCMRuledLineOption columnHeaderRuledLineOption, verticalRuledLineOption, horizontalRuledLineOption,
        outerFrameRuledLineOption;
    KTCMPrintHeaderFooter header, footer;

    // The print font and the section heading font (the same face).
    QFont font() const;
    QFont sectionFont() const;
    bool isPrintColumnHeader() const { return m_columnHeaderType != -1; }
    bool isPrintColumnHeaderFirstLine() const { return m_columnHeaderType == 0; }
    bool isPrintColumnHeaderAll() const { return m_columnHeaderType == 1; }
    double columnHeaderHeight() const { return m_fontSize * 1.5; }
    double lineHeight() const { return m_fontSize * 1.5 * double(m_numOfPrintLines); }
    double blankLineHeight() const { return lineHeight(); }
    double sectionFontSize() const { return std::min(2.0 * m_fontSize, 72.0); }
    double sectionHeight() const { return sectionFontSize() * 1.5; }
    double columnMargin() const { return m_fontSize * 0.25; }
    double headerHeight() const;
    double footerHeight() const;
    bool hasCustomHeaderFooter() const;

    static QString availableDefaultFontName();
    static QString availableFontNameWithSuggestedName(const QString &name);

    QVariantMap dictionary() const;
    void loadFromDictionary(const QVariantMap &dictionary);
    void save(vp::UserDefaults &defaults) const;
    void load(vp::UserDefaults &defaults);
    // Paper, orientation (turning the margins) and the printer's margins.
    void updatePaperInfo(const vp::PrintInfo &info);

    KTCMPrintOption deepCopy() const { return *this; }

private:
    void postUpdate() const;
    void postDisplay() const;

    quint64 m_numOfPrintLines = 1;
    qint64 m_columnHeaderType = 0;
    double m_fontSize = 10.0;
    QString m_fontName;
    QFont m_baseFont;
    vp::Color m_fontColor = vp::Color::black();
    qint64 m_rowBackgroundType = 0;
    vp::Color m_rowBackgroundColor = vp::Color::fromRGB(230.0 / 255, 230.0 / 255, 230.0 / 255);
    qint64 m_printColumnType = 0;
    qint64 m_printStyleType = 0;
    qint64 m_printPresetIndex = 0;
    double m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
    quint16 m_paperOrientation = 0;
    QSizeF m_paperSize;
};
