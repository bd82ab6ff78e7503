// A segmented control drawn as a row of tabs of equal width, with its own
// mouse and keyboard handling: a segment is chosen when the mouse goes down and
// up on it, the space bar chooses the focus segment, the arrows move the focus.
// Choosing sends the action (the signal action()).
#pragma once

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

    // Settings.
    double viewHeight() const { return m_viewHeight; }
    void setViewHeight(double v) { m_viewHeight = v; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double v) { m_borderWidth = v; update(); }
    bool shouldDrawFocusRing() const { return m_shouldDrawFocusRing; }
    void setShouldDrawFocusRing(bool v) { m_shouldDrawFocusRing = v; update(); }
    double segmentCornerRadius() const { return m_segmentCornerRadius; }
    void setSegmentCornerRadius(double v) { m_segmentCornerRadius = v; update(); }
    double segmentXMargin() const { return m_segmentXMargin; }
    void setSegmentXMargin(double v) { m_segmentXMargin = v; update(); }
    double segmentYMargin() const { return m_segmentYMargin; }
    void setSegmentYMargin(double v) { m_segmentYMargin = v; update(); }
    bool shouldDrawSeparator() const { return m_shouldDrawSeparator; }
    void setShouldDrawSeparator(bool v) { m_shouldDrawSeparator = v; update(); }
    double segmentSeparatorYMargin() const { return m_segmentSeparatorYMargin; }
    void setSegmentSeparatorYMargin(double v) { m_segmentSeparatorYMargin = v; update(); }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &v) { m_borderColor = v; update(); }
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor &v) { m_labelColor = v; update(); }
    QColor selectSegmentedBackgroundColor() const { return m_selectSegmentedBackgroundColor; }
    void setSelectSegmentedBackgroundColor(const QColor &v) { m_selectSegmentedBackgroundColor = v; update(); }
    QColor notSelectSegmentedBackgroundColor() const { return m_notSelectSegmentedBackgroundColor; }
    void setNotSelectSegmentedBackgroundColor(const QColor &v) { m_notSelectSegmentedBackgroundColor = v; update(); }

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
    void drawFocusRingMask(QPainter &painter);
    void drawBorder(QPainter &painter);
    void drawSeparator(QPainter &painter, int segment);
    void drawSegmentLabel(QPainter &painter, int segment);
    void drawSegmentBackground(QPainter &painter, int segment);

    QStringList m_labels;
    QList<double> m_widths;
    int m_selectedSegment = -1;

    double m_viewHeight = 0;
    double m_borderWidth = 0;
    bool m_shouldDrawFocusRing = false;
    double m_segmentCornerRadius = 0;
    double m_segmentXMargin = 0;
    double m_segmentYMargin = 0;
    bool m_shouldDrawSeparator = false;
    double m_segmentSeparatorYMargin = 0;
    QColor m_borderColor;
    QColor m_labelColor;
    QColor m_selectSegmentedBackgroundColor;
    QColor m_notSelectSegmentedBackgroundColor;

    std::optional<QList<QRectF>> m_segmentRects;
    QSize m_layoutSize;
    int m_mouseDownSegment = -1;
    int m_mouseDraggedSegment = -1;
    int m_focusSegment = 0;
};
