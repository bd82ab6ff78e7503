// The width popover: one row per pen width (1, 3.25, 5.5, 7.75 and 10
// points), each a sample line of its width in the current colour, the
// current width framed. A click on a row chooses its width.
#pragma once

#include <QList>
#include <QWidget>

class KTHandwritingPenPenState;

namespace KTHandwritingPenWidthPopoverViewModel {
// The widths in points, as single-precision numbers.
const QList<float> &penWidthInfos();
} // namespace KTHandwritingPenWidthPopoverViewModel

class KTHandwritingPenSelectWidthView : public QWidget {
    Q_OBJECT
public:
    KTHandwritingPenSelectWidthView(double lineWidth, const KTHandwritingPenPenState *state, QWidget *parent);
    double lineWidth() const { return m_lineWidth; }
    // The row shows the width in use.
    bool isFramed() const;

Q_SIGNALS:
    void selectWidth(double width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_lineWidth;
    const KTHandwritingPenPenState *m_state;
};

class KTHandwritingPenWidthPopoverView : public QWidget {
    Q_OBJECT
public:
    // A popup over the pen state's width and colour.
    explicit KTHandwritingPenWidthPopoverView(const KTHandwritingPenPenState *state, QWidget *parent = nullptr);
    const QList<KTHandwritingPenSelectWidthView *> &selectWidthViews() const { return m_selectWidthViews; }

Q_SIGNALS:
    void penWidthChosen(double width);

private:
    QList<KTHandwritingPenSelectWidthView *> m_selectWidthViews;
};
