// The base of the pen panel's drop-down controls: a drop-down arrow at the
// right end, shown while the mouse is over the control.
#pragma once

#include <QWidget>

class QLabel;

class KTHandwritingPenHaveDownImageView : public QWidget {
    Q_OBJECT
public:
    explicit KTHandwritingPenHaveDownImageView(QWidget *parent = nullptr);
    QLabel *downImageView() const { return m_downImageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // A rounded border of the named border colour around the bounds.
    void drawBorder(QPainter &painter, bool roundLeft, bool roundRight) const;

private:
    QLabel *m_downImageView;
};
