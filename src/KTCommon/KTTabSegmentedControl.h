// A segmented control drawn as a row of tabs of equal width, with its own
// mouse and keyboard handling: a segment is chosen when the mouse goes down and
// up on it, the space bar chooses the focus segment, the arrows move the focus.
// Choosing sends the action (the signal action()). Its looks are one
// KTTabSegmentedStyle, drawn by KTTabSegmentedPainter.
#pragma once

#include "KTCommon/KTTabSegmentedStyle.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <optional>

class KTTabSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit KTTabSegmentedControl(QWidget *parent = nullptr);
    // Made from a layout description: keeps its width and takes viewHeight.
    void awakeFromNib();

    // Segments.
    int segmentCount() const { return int(m_labels.size()); }
    void setSegmentCount(int count);
    QString labelForSegment(int segment) const;
    void setLabelForSegment(const QString &label, int segment);
    double widthForSegment(int segment) const;
    void setWidthForSegment(double width, int segment);
    // -1 for none.
    int selectedSegment() const { return m_selectedSegment; }
    void setSelectedSegment(int segment);

    // Settings (the control's KTTabSegmentedStyle).
    const KTTabSegmentedStyle &style() const { return m_style; }
    void setViewHeight(double v) { m_style.viewHeight = v; }
    void setBorderWidth(double v) { m_style.borderWidth = v; update(); }
    void setShouldDrawFocusRing(bool v) { m_style.shouldDrawFocusRing = v; update(); }
    void setSegmentCornerRadius(double v) { m_style.segmentCornerRadius = v; update(); }
    void setSegmentXMargin(double v) { m_style.segmentXMargin = v; update(); }
    void setSegmentYMargin(double v) { m_style.segmentYMargin = v; update(); }
    void setShouldDrawSeparator(bool v) { m_style.shouldDrawSeparator = v; update(); }
    void setSegmentSeparatorYMargin(double v) { m_style.segmentSeparatorYMargin = v; update(); }
    void setBorderColor(const QColor &v) { m_style.borderColor = v; update(); }
    void setLabelColor(const QColor &v) { m_style.labelColor = v; update(); }
    void setSelectSegmentedBackgroundColor(const QColor &v) { m_style.selectSegmentedBackgroundColor = v; update(); }
    void setNotSelectSegmentedBackgroundColor(const QColor &v) { m_style.notSelectSegmentedBackgroundColor = v; update(); }

    // State. The rectangles follow the current size, also while the control
    // is hidden (when no resize events arrive).
    const std::optional<QList<QRectF>> &segmentRects() const;
    int mouseDownSegment() const { return m_mouseDownSegment; }
    int mouseDraggedSegment() const { return m_mouseDraggedSegment; }
    int focusSegment() const { return m_focusSegment; }
    void setFocusSegment(int v) { m_focusSegment = v; update(); }

    // Layout.
    void setupWidthForSegment();
    void setupSegmentedRects();
    // The first segment whose rectangle holds the point (left and top edges
    // inside, right and bottom edges outside); -1 for none.
    int segmentAtPoint(const QPointF &point) const;
    void incrementFocusRingSegment();
    void decrementFocusRingSegment();

signals:
    void action();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void commonInit();
    // Recomputes widths and rectangles when the size changed since the last time.
    void followSize() const;

    QStringList m_labels;
    QList<double> m_widths;
    int m_selectedSegment = -1;

    KTTabSegmentedStyle m_style;

    std::optional<QList<QRectF>> m_segmentRects;
    QSize m_layoutSize;
    int m_mouseDownSegment = -1;
    int m_mouseDraggedSegment = -1;
    int m_focusSegment = 0;
};
