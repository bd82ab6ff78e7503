// The floating tool tip the design canvas shows next to the mouse while
// dragging, and the text field inside it.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <optional>

class KTToolTipTextField : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    // The label, then a 1-point frame in white 0.925.
    void paintEvent(QPaintEvent *event) override;
};

class KTToolTip {
public:
    // Shows the text next to the mouse: 10 right of and 28 above the event's
    // screen position, or at the screen point (10, 28) without one. Makes the
    // shared tool tip on first use.
    static void setString(const QString &text, const std::optional<QPointF> &globalMousePosition);
    // Hides and forgets the shared tool tip.
    static void release();
    static KTToolTip *shared();

    KTToolTip();
    ~KTToolTip();
    KTToolTip(const KTToolTip &) = delete;
    KTToolTip &operator=(const KTToolTip &) = delete;

    void setStringForEvent(const QString &text, const std::optional<QPointF> &globalMousePosition);
    QWidget *window() const { return m_window; }
    KTToolTipTextField *textField() const { return m_textField; }

private:
    QPointer<QWidget> m_window;
    KTToolTipTextField *m_textField = nullptr;
    QFont m_font;
};
