// The colour popover: the regular colours in a row on top and below them
// twelve families of twelve shades, one column each. The swatch of the
// current colour and the one under the mouse carry a grey frame; a click on
// a swatch chooses its colour.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class KTHandwritingPenPenState;

class KTHandwritingPenSelectColorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 20;
    KTHandwritingPenSelectColorView(const QColor &fillColor, const KTHandwritingPenPenState *state, QWidget *parent);
    QColor fillColor() const { return m_fillColor; }
    bool mouseOver() const { return m_mouseOver; }
    // Framed: under the mouse, or the current colour.
    bool isFramed() const;

Q_SIGNALS:
    void selectColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_fillColor;
    const KTHandwritingPenPenState *m_state;
    bool m_mouseOver = false;
};

class KTHandwritingPenColorPopoverView : public QWidget {
    Q_OBJECT
public:
    explicit KTHandwritingPenColorPopoverView(const KTHandwritingPenPenState *state, QWidget *parent = nullptr);
    // In the order made: the top row, then column by column.
    const QList<KTHandwritingPenSelectColorView *> &selectColorViews() const { return m_selectColorViews; }

Q_SIGNALS:
    void penColorChosen(const QColor &color);

private:
    void addSwatch(const QColor &color, QPoint at);

    const KTHandwritingPenPenState *m_state;
    QList<KTHandwritingPenSelectColorView *> m_selectColorViews;
};
