// The buttons of the template selector's keyword list: a toggle button per
// keyword (KTKeywordButton, drawn by KTKeywordButtonCell as a plain push
// button with its title cut at its end, never taking the keyboard focus), and
// the selector's keyword-list button (KTKeywordListButton), drawn on a
// rounded ground in the colours of KTThumbnailCollectionColorUtil: the
// highlighted pair while a keyword is chosen, the disabled title colour of
// its own (not the platform's dimmed one) while it is disabled or the
// application is inactive.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QToolButton>

#include <functional>

class KTKeywordButton;

class KTKeywordButtonCell {
public:
    // Draws the button as the style draws a push button, the title cut at
    // its end to the room the bezel leaves.
    static void draw(QPushButton &button);
};

class KTKeywordButton : public QPushButton {
    Q_OBJECT
public:
    using Action = std::function<void(KTKeywordButton *sender)>;
    // A push-on/push-off button with the title; a click (the state already
    // toggled) runs the action with the button.
    static KTKeywordButton *initWithTitleTargetAction(const QString &title, QWidget *target, Action action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KTKeywordButton(const QString &title, QWidget *parent);
};

class KTKeywordListButtonCell {
public:
    struct Colors {
        QColor background;
        QColor title;
    };
    // The colours the button is drawn in for its state.
    static Colors colorsFor(bool highlighted, bool enabled, bool applicationActive);
    // The ground (corner radius 5) and the title, each in its colour.
    static void draw(QToolButton &button, const Colors &colors);
};

class KTKeywordListButton : public QToolButton {
    Q_OBJECT
public:
    explicit KTKeywordListButton(QWidget *parent = nullptr);

    void setIsDisplayHighlighted(bool highlighted);
    bool isDisplayHighlighted() const { return m_isDisplayHighlighted; }
    // The colours it draws in now.
    KTKeywordListButtonCell::Colors currentColors() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isDisplayHighlighted = false;
};
