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

#include "KTCMPrintListLayout.h"
#include "KTCMPrintOptionParts.h"
#include "KTCMPrintPageMargins.h"
#include "KTCMPrintTextStyle.h"

#include <QFont>

namespace vp {
class UserDefaults;
struct PrintInfo;
}

class KTCMPrintOption {
public:
    KTCMPrintOption();

    quint64 numOfPrintLines() const { return m_layout.numOfPrintLines; }
    void setNumOfPrintLines(quint64 n) { m_layout.numOfPrintLines = std::max<quint64>(1, n); }
    void setNumOfPrintLinesValue(quint64 n);
    void setPrintColumnHeaderTypeValue(qint64 t);
    double fontSize() const { return m_text.fontSize(); }
    void setFontSize(double size) { m_text.setFontSize(size); }
    void setFontSizeValue(double size);
    const QString &fontName() const { return m_text.fontName(); }
    void setFontName(const QString &name);
    const vp::Color &fontColor() const { return m_text.fontColor(); }
    void setFontColor(const vp::Color &color);
    void setRowBackgroundTypeValue(qint64 t);
    void setRowBackgroundColor(const vp::Color &color);
    void setPrintColumnTypeValue(qint64 t);
    void setPrintStyleTypeValue(qint64 t);

    // Margins in points; each moves the opposite maximum limit. The
    // millimetre views, paper and limits are the page part's.
    double topMargin() const { return m_page.topMargin(); }
    double leftMargin() const { return m_page.leftMargin(); }
    double bottomMargin() const { return m_page.bottomMargin(); }
    double rightMargin() const { return m_page.rightMargin(); }
    void setTopMargin(double v);
    void setLeftMargin(double v);
    void setBottomMargin(double v);
    void setRightMargin(double v);

    KTCMRuledLineOption columnHeaderRuledLineOption, verticalRuledLineOption, horizontalRuledLineOption,
        outerFrameRuledLineOption;
    KTCMPrintHeaderFooter header, footer;

    // The option's value parts: the text, the page with its margins and
    // limits, and the row layout (the column header, row background, column
    // fitting and section style are read there).
    const KTCMPrintTextStyle &textStyle() const { return m_text; }
    const KTCMPrintPageMargins &pageMargins() const { return m_page; }
    const KTCMPrintListLayout &listLayout() const { return m_layout; }

    // The print font (the section heading font is the text style's).
    QFont font() const { return m_text.font(); }
    bool isPrintColumnHeader() const { return m_layout.columnHeaderType != -1; }
    bool isPrintColumnHeaderFirstLine() const { return m_layout.columnHeaderType == 0; }
    bool isPrintColumnHeaderAll() const { return m_layout.columnHeaderType == 1; }
    double columnHeaderHeight() const { return fontSize() * 1.5; }
    double lineHeight() const { return fontSize() * 1.5 * double(m_layout.numOfPrintLines); }
    double blankLineHeight() const { return lineHeight(); }
    double sectionHeight() const { return m_text.sectionFontSize() * 1.5; }
    double columnMargin() const { return fontSize() * 0.25; }
    double headerHeight() const;
    bool hasCustomHeaderFooter() const;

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

    KTCMPrintListLayout m_layout;
    KTCMPrintTextStyle m_text;
    KTCMPrintPageMargins m_page;
};
