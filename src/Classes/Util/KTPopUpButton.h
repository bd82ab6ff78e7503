// A pop-up button that can hide its arrow (regular square bezel only).
#pragma once

#include <QComboBox>

class KTPopUpButton : public QComboBox {
    Q_OBJECT
public:
    enum BezelStyle { RoundedBezel = 1, RegularSquareBezel = 2 };
    explicit KTPopUpButton(QWidget *parent = nullptr) : QComboBox(parent) {}

    bool isArrowHidden() const { return m_arrowHidden; }
    void setIsArrowHidden(bool hidden)
    {
        m_arrowHidden = hidden;
        repaint();
    }
    int bezelStyle() const { return m_bezelStyle; }
    void setBezelStyle(int style)
    {
        m_bezelStyle = style;
        update();
    }
    // The arrow is drawn unless hidden on a regular square bezel.
    bool drawsArrow() const { return !(m_arrowHidden && m_bezelStyle == RegularSquareBezel); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_arrowHidden = false;
    int m_bezelStyle = RegularSquareBezel;
};

// A label that acts like a link: the click is sent at once on mouse-down, and
// the pointing hand shows over it.
#include <QLabel>

class KTClickableLabelField : public QLabel {
    Q_OBJECT
public:
    explicit KTClickableLabelField(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
