// The parts of the print options: margin limits, one ruled line's type and
// colour, one header or footer position and the three positions of a band.
// Setters that the preview's controls call post "KTCMPrintPreviewShouldUpdate"
// (the layout changes) or "KTCMPrintPreviewShouldDisplay" (only the look),
// with the changed part as sender.
#pragma once

#include "Platform/Graphics/Color.h"

#include <QPen>
#include <QRectF>
#include <QString>
#include <QVariantMap>

class KTCMPrintPage;
class QFont;
class QPainter;

class KTCMPrintMarginLimit {
public:
    double topMargin = 0, leftMargin = 0, bottomMargin = 0, rightMargin = 0;
};

class KTCMRuledLineOption {
public:
    // -1 none, 0 solid, 1 dotted, 2 double.
    qint64 lineType() const { return m_type; }
    void setLineType(qint64 type) { m_type = type; }
    void setLineTypeValue(qint64 type);
    const vp::Color &lineColor() const { return m_color; }
    void setLineColor(const vp::Color &color);
    // 3 for the double line, else 1.
    double lineWidth() const { return m_type == 2 ? 3.0 : 1.0; }
    bool isDrawLine() const { return m_type != -1; }
    // The pen of the type: dotted 1 on 1 off; a double line is two strokes
    // each a third of its width.
    QPen pathFromOption() const;

    QVariantMap dictionary() const;
    void loadFromDictionary(const QVariantMap &dictionary);

private:
    qint64 m_type = 0;
    vp::Color m_color = vp::Color::black();
};

class KTCMPrintHeaderFooterOption {
public:
    // -1 nothing, 0 file name, 1 group name, 2 page number, 3 and 99 the custom label.
    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    void setTypeValue(qint64 type);
    const QString &customString() const { return m_custom; }
    void setCustomString(const QString &text) { m_custom = text; }
    bool isPrintCustom() const { return m_type == 3 || m_type == 99; }

private:
    qint64 m_type = -1;
    QString m_custom;
};

class KTCMPrintHeaderFooter {
public:
    KTCMPrintHeaderFooterOption left, middle, right;

    bool isPrint() const { return left.type() != -1 || middle.type() != -1 || right.type() != -1; }
    // Draws each position's text in the band: left, centred, right.
    void drawInRect(QPainter &painter, const QRectF &rect, const KTCMPrintPage &page, const QFont &font,
                    const vp::Color &color) const;
    // The text of a position on a page (empty for nothing).
    static QString textOf(const KTCMPrintHeaderFooterOption &position, const KTCMPrintPage &page);

    // Positions as type numbers; custom labels are not stored (-1).
    QVariantMap dictionary() const;
    void loadFromDictionary(const QVariantMap &dictionary);
};

// Colours in stored dictionaries: keyed archives of the colour class,
// decoded with an allow-list; none for data that is no such archive.
QByteArray archivedColor(const vp::Color &color);
std::optional<vp::Color> unarchivedColor(const QByteArray &data);
