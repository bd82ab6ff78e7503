// The buttons of the view selector bar: the title is white in a dark
// appearance and the control text colour otherwise; pressing only marks the
// button highlighted (no highlight drawing of its own). The bar's pop-up
// button shows its title white while highlighted.
#pragma once

#include <QComboBox>
#include <QToolButton>

#include <functional>

class KTViewSelectbarButtonCell : public QToolButton {
    Q_OBJECT
public:
    explicit KTViewSelectbarButtonCell(QWidget *parent = nullptr);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h) { m_highlighted = h; update(); }
    // The title colour used when drawing now.
    QColor titleColor() const;

    // Whether the application's appearance is dark; by default asked of the desktop.
    static void setDarkAppearanceProvider(std::function<bool()> provider);
    static bool isDarkAppearance();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted = false;
};

class KTViewSelectbarPopUpButtonCell : public QComboBox {
    Q_OBJECT
public:
    explicit KTViewSelectbarPopUpButtonCell(QWidget *parent = nullptr) : QComboBox(parent) {}
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h) { m_highlighted = h; update(); }
    // White while highlighted, the control text colour otherwise.
    QColor titleColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted = false;
};
