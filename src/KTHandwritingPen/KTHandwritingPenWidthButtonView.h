// The pen panel's width button: a sample line of the current width in the
// current colour; a click opens the width popover below it.
#pragma once

#include "KTHandwritingPen/KTHandwritingPenHaveDownImageView.h"

#include <QPointer>

class KTHandwritingPenPenState;
#include "KTHandwritingPen/KTHandwritingPenWidthPopoverView.h"

class KTHandwritingPenWidthButtonView : public KTHandwritingPenHaveDownImageView {
    Q_OBJECT
public:
    explicit KTHandwritingPenWidthButtonView(const KTHandwritingPenPenState *state, QWidget *parent = nullptr);
    ~KTHandwritingPenWidthButtonView() override;

    KTHandwritingPenWidthPopoverView *widthButtonViewPopover() const { return m_popover; }
    void updateView();

Q_SIGNALS:
    void selectPenWidth(double width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const KTHandwritingPenPenState *m_state;
    QPointer<KTHandwritingPenWidthPopoverView> m_popover;
};
