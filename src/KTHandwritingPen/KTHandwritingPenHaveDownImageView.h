// The base of the pen panel's drop-down controls: a drop-down arrow at the
// right end, shown while the mouse is over the control.
#pragma once

#include <QWidget>

class QLabel;
class QPainterPath;

class KTHandwritingPenHaveDownImageView : public QWidget {
    Q_OBJECT
public:
    explicit KTHandwritingPenHaveDownImageView(QWidget *parent = nullptr);
    QLabel *downImageView() const { return m_downImageView; }
    // The outline of a control of the panel inside rect: rounded by the
    // panel's corner radius at the left and/or right corners only.
    static QPainterPath controlOutline(const QRectF &rect, bool roundLeft, bool roundRight);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // A rounded border of the named border colour around the bounds.
    void drawBorder(QPainter &painter, bool roundLeft, bool roundRight) const;

private:
    QLabel *m_downImageView;
};
