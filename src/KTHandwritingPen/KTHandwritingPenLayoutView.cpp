#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"

#include "KTHandwritingPen/KTHandwritingPenLayoutViewModel.h"
#include "KTHandwritingPenBundle.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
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

void KTHandwritingPenLayoutView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QTransform transform = canvasTransform();
    const QList<KTHandwritingPenStrokeRef> &strokes = m_model.bezierPathInfos();
    if (strokes.size() > 1) {
        const qreal dpr = devicePixelRatioF();
        const QSize pixels = size() * dpr;
        if (m_settledStrokes.size() != pixels || m_settledTransform != transform ||
            m_settledGeneration != m_model.strokeListGeneration()) {
            m_settledStrokes = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_settledStrokes.setDevicePixelRatio(dpr);
            m_settledStrokes.fill(Qt::transparent);
            QPainter settled(&m_settledStrokes);
            settled.setTransform(transform);
            KTHandwritingPenLayoutViewModel::drawStrokes(settled, strokes.mid(0, strokes.size() - 1));
            m_settledTransform = transform;
            m_settledGeneration = m_model.strokeListGeneration();
        }
        const QRect r = event->rect();
        painter.drawImage(r, m_settledStrokes, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
    } else {
        m_settledStrokes = QImage();
    }
    if (!strokes.isEmpty()) {
        painter.setTransform(transform);
        KTHandwritingPenLayoutViewModel::drawStrokes(painter, {strokes.last()});
    }
}

void KTHandwritingPenLayoutView::updateCanvasRect(const QRectF &canvasRect)
{
    if (canvasRect.isEmpty())
        return;
    update(canvasTransform().mapRect(canvasRect).toAlignedRect().adjusted(-2, -2, 2, 2));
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
