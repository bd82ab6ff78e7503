// A view that fills its background and strokes the edges it is told to.
#pragma once

#include <QColor>
#include <QWidget>

class KTStrokeAndFillView : public QWidget {
    Q_OBJECT
public:
    explicit KTStrokeAndFillView(QWidget *parent = nullptr);

    bool isDrawTopBorder() const { return m_isDrawTopBorder; }
    void setIsDrawTopBorder(bool v);
    bool isDrawBottomBorder() const { return m_isDrawBottomBorder; }
    void setIsDrawBottomBorder(bool v);
    bool isDrawRightBorder() const { return m_isDrawRightBorder; }
    void setIsDrawRightBorder(bool v);
    bool isDrawLeftBorder() const { return m_isDrawLeftBorder; }
    void setIsDrawLeftBorder(bool v);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double v);
    // Invalid colours draw nothing.
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &v);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &v);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isDrawTopBorder = false;
    bool m_isDrawBottomBorder = false;
    bool m_isDrawRightBorder = false;
    bool m_isDrawLeftBorder = false;
    double m_borderWidth = 0;
    QColor m_borderColor;
    QColor m_backgroundColor;
};

// A plain view with top-down coordinates (the origin at the top left), which
// is how every widget already counts.
class KTFlippedView : public QWidget {
    Q_OBJECT
public:
    explicit KTFlippedView(QWidget *parent = nullptr) : QWidget(parent) {}
    bool isFlipped() const { return true; }
};
