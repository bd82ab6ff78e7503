// Views with backgrounds and borders that follow the light or dark appearance,
// a plain coloured view with chosen edges, and a container that enables or
// disables the controls directly inside it together.
#pragma once

#include <QColor>
#include <QPainter>

#include <functional>
#include <QWidget>

// Background and border colours are held in light and dark pairs and chosen
// when the view draws.
class KTCMBorderAndColorView : public QWidget {
    Q_OBJECT
public:
    explicit KTCMBorderAndColorView(QWidget *parent = nullptr);
    // Border colours the layout left empty become grey.
    void awakeFromNib();

    bool isDrawTopBorder() const { return m_top; }
    void setIsDrawTopBorder(bool v) { m_top = v; update(); }
    bool isDrawBottomBorder() const { return m_bottom; }
    void setIsDrawBottomBorder(bool v) { m_bottom = v; update(); }
    bool isDrawRightBorder() const { return m_right; }
    void setIsDrawRightBorder(bool v) { m_right = v; update(); }
    bool isDrawLeftBorder() const { return m_left; }
    void setIsDrawLeftBorder(bool v) { m_left = v; update(); }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w) { m_borderWidth = w; update(); }
    QColor lightModeBorderColor() const { return m_lightBorder; }
    void setLightModeBorderColor(const QColor &c) { m_lightBorder = c; update(); }
    QColor darkModeBorderColor() const { return m_darkBorder; }
    void setDarkModeBorderColor(const QColor &c) { m_darkBorder = c; update(); }
    QColor lightModeBackGroundColor() const { return m_lightBackground; }
    void setLightModeBackGroundColor(const QColor &c) { m_lightBackground = c; update(); }
    QColor darkModeBackGroundColor() const { return m_darkBackground; }
    void setDarkModeBackGroundColor(const QColor &c) { m_darkBackground = c; update(); }

    void drawBackgroundWithFrame(QPainter &painter, const QRectF &frame) const;
    void drawBorderWithFrame(QPainter &painter, const QRectF &frame) const;

    // Whether the appearance is dark; by default the desktop's setting. Tests set it.
    static void setDarkModeProvider(std::function<bool()> provider);
    static bool isDarkMode();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_top = false, m_bottom = false, m_right = false, m_left = false;
    double m_borderWidth = 1.0;
    QColor m_lightBorder, m_darkBorder, m_lightBackground, m_darkBackground;
};

// Border mask bits of KTMonochromeView, as seen on screen.
enum KTMonochromeBorder : int {
    KTMonochromeBorderBottom = 1,
    KTMonochromeBorderLeft = 2,
    KTMonochromeBorderRight = 4,
    KTMonochromeBorderTop = 8,
};

// A view filled with one colour, with lines along the edges of its mask.
// Without a colour it draws nothing, borders included.
class KTMonochromeView : public QWidget {
    Q_OBJECT
public:
    explicit KTMonochromeView(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c) { m_color = c; update(); }
    bool isFlipped() const { return m_flipped; }
    void setFlipped(bool f) { m_flipped = f; update(); }
    int borderMask() const { return m_borderMask; }
    void setBorderMask(int mask) { m_borderMask = mask; update(); }
    bool borderEnabled() const { return m_borderEnabled; }
    void setBorderEnabled(bool e) { m_borderEnabled = e; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w) { m_borderWidth = w; update(); }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c) { m_borderColor = c; update(); }

    void drawBordersInRect(QPainter &painter, const QRectF &rect) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
    bool m_flipped = false;
    bool m_borderEnabled = false;
    int m_borderMask = KTMonochromeBorderBottom;
    double m_borderWidth = 0;
    QColor m_borderColor;
};

// Enables or disables the controls directly inside it (buttons, fields,
// sliders ...), not those inside a box or another container within it.
class KTCMDisableView : public QWidget {
    Q_OBJECT
public:
    explicit KTCMDisableView(QWidget *parent = nullptr) : QWidget(parent) {}
    // What a view loaded from a layout does: start enabled.
    void awakeFromNib() { m_enabled = true; }
    bool enabled() const { return m_enabled; }
    // Hides QWidget::setEnabled on purpose: the view itself stays enabled.
    void setEnabled(bool enabled);

private:
    bool m_enabled = false;
};
