#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"

#include "KTHandwritingPen/KTHandwritingPenLayoutViewModel.h"
#include "KTHandwritingPenBundle.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

KTHandwritingPenLayoutView::KTHandwritingPenLayoutView(KTHandwritingPenLayoutViewModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("KTHandwritingPenLayoutView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(penCursor());
}

QCursor KTHandwritingPenLayoutView::penCursor()
{
    const QImage picture = KTHandwritingPenBundle::imageNamed(QStringLiteral("LayoutViewMouseCursor"));
    if (picture.isNull())
        return QCursor(Qt::CrossCursor);
    return QCursor(QPixmap::fromImage(picture), picture.width() / 3, 0);
}

void KTHandwritingPenLayoutView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setTransform(canvasTransform());
    KTHandwritingPenLayoutViewModel::drawStrokes(painter, m_model.bezierPathInfos());
}

void KTHandwritingPenLayoutView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return event->accept();
    Q_EMIT mouseDown(canvasPoint(event->position()));
}

void KTHandwritingPenLayoutView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT mouseDragged(canvasPoint(event->position()));
}

void KTHandwritingPenLayoutView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT mouseUp(canvasPoint(event->position()));
}

void KTHandwritingPenLayoutView::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }
