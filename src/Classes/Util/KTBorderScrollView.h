// A scroll view with a border whose colour follows the light or dark appearance.
#pragma once

#include <QColor>
#include <QScrollArea>

class KTBorderScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit KTBorderScrollView(QWidget *parent = nullptr) : QScrollArea(parent) {}

    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w) { m_borderWidth = w; drawBorder(); }
    QColor lightModeBorderColor() const { return m_light; }
    void setLightModeBorderColor(const QColor &c) { m_light = c; drawBorder(); }
    QColor darkModeBorderColor() const { return m_dark; }
    void setDarkModeBorderColor(const QColor &c) { m_dark = c; drawBorder(); }
    // Gives the frame the width and, when the chosen colour is set, the colour.
    void drawBorder();
    // The colour in use now (invalid when the chosen one is not set).
    QColor currentBorderColor() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    double m_borderWidth = 0;
    QColor m_light, m_dark;
};

// A text cell whose text stands centred vertically, 2 points from the left.
#include <QStyledItemDelegate>

class KTDEMiddleAlignedTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The title rectangle: x + 2, y = bounds y - 0.5 + (bounds height - text height) / 2.
    static QRectF titleRectForBounds(const QRectF &bounds, double textHeight);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
