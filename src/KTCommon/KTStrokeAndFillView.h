// A view that fills its background and strokes the edges it is told to.
// Subclasses call paintEvent of this class first and draw over it.
#pragma once

#include <QColor>
#include <QWidget>

class KTStrokeAndFillView : public QWidget {
    Q_OBJECT
public:
    explicit KTStrokeAndFillView(QWidget *parent = nullptr);

    bool isDrawTopBorder() const { return m_drawTop; }
    void setIsDrawTopBorder(bool on) { setAndUpdate(m_drawTop, on); }
    bool isDrawBottomBorder() const { return m_drawBottom; }
    void setIsDrawBottomBorder(bool on) { setAndUpdate(m_drawBottom, on); }
    bool isDrawRightBorder() const { return m_drawRight; }
    void setIsDrawRightBorder(bool on) { setAndUpdate(m_drawRight, on); }
    bool isDrawLeftBorder() const { return m_drawLeft; }
    void setIsDrawLeftBorder(bool on) { setAndUpdate(m_drawLeft, on); }
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width) { setAndUpdate(m_borderWidth, width); }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color) { setAndUpdate(m_borderColor, color); }
    // An invalid colour fills nothing.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { setAndUpdate(m_backgroundColor, color); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Repaints only on a real change, so a subclass may set its colours
    // while it paints.
    template <typename T>
    void setAndUpdate(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        update();
    }

    bool m_drawTop = false;
    bool m_drawBottom = false;
    bool m_drawRight = false;
    bool m_drawLeft = false;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    QColor m_backgroundColor;
};
