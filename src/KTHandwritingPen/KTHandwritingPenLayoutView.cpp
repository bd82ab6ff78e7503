/*
 * Paints the model's strokes over the canvas and reports left-button events as canvas points. All
 * strokes but the last come from a kept picture, while the last is drawn afresh because it may
 * still be growing. The picture is tied to the scale and to the model's strokeListGeneration, so a
 * change of the stroke list that does not raise that number would not show. The view records
 * nothing itself: the receiver of its signals changes the model and asks for the repaint.
 */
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
    // The hot spot of a picture 30 wide is (10, 0).
    return QCursor(QPixmap::fromImage(picture), picture.width() / 3, 0);
}

void KTHandwritingPenLayoutView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    const QTransform transform = canvasTransform();
    const QList<KTHandwritingPenStrokeRef> &strokes = m_model.bezierPathInfos();
    const QList<KTHandwritingPenStrokeRef> settled = strokes.mid(0, qMax<qsizetype>(0, strokes.size() - 1));
    // The painter must still be untransformed here, as paintSettledStrokes works out view
    // coordinates itself. When it returns false, the strokes are drawn directly through the
    // transform.
    if (!settled.isEmpty() && !paintSettledStrokes(painter, settled, transform)) {
        painter.setTransform(transform);
        KTHandwritingPenLayoutViewModel::drawStrokes(painter, settled);
    }
    if (!strokes.isEmpty()) {
        painter.setTransform(transform);
        KTHandwritingPenLayoutViewModel::drawStrokes(painter, {strokes.last()});
    }
}

bool KTHandwritingPenLayoutView::paintSettledStrokes(QPainter &painter, const QList<KTHandwritingPenStrokeRef> &settled,
                                                     const QTransform &transform)
{
    // The finished strokes are drawn once at the view's scale, in canvas
    // space: scrolling only moves the drawing; a zoom or a change of the
    // strokes draws it again.
    const qreal dpr = devicePixelRatioF();
    // The display's ratio is part of the scale: a zoom of 1.5 at a ratio of 2 gives 3 pixels per
    // canvas unit. The other matrix terms are not used, so the canvas transform must be scaling
    // and translation alone.
    const QTransform scale = QTransform::fromScale(transform.m11() * dpr, transform.m22() * dpr);
    if (m_settledScale != scale || m_settledGeneration != m_model.strokeListGeneration() || m_settledStrokes.isNull()) {
        // Cleared first, so that a failure below leaves a null picture and the next paint tries
        // again.
        m_settledStrokes = QImage();
        QRectF bounds;
        for (const KTHandwritingPenStrokeRef &stroke : settled)
            for (const KTHandwritingPenBezierPathInfo &s : *stroke) {
                const double h = s.lineWidth / 2 + 1;
                bounds |= QRectF(s.drawPoint - QPointF(h, h), QSizeF(2 * h, 2 * h));
            }
        const QRect pixels = scale.mapRect(bounds).toAlignedRect();
        // A drawing too large to keep is drawn afresh at every paint.
        constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024 / 4;
        // The limit is 16,777,216 pixels, such as 4096 by 4096, which is 64 MiB at 4 bytes each.
        // Multiplying in 64 bits keeps the product from overflowing.
        if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMaxPixels)
            return false;
        m_settledStrokes = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        if (m_settledStrokes.isNull())
            return false;
        m_settledStrokes.fill(Qt::transparent);
        QPainter p(&m_settledStrokes);
        p.translate(-pixels.topLeft());
        // Combining puts the scale before the translation: a canvas point is scaled first and then
        // shifted, so that the corner of pixels lands at (0, 0).
        p.setTransform(scale, true);
        KTHandwritingPenLayoutViewModel::drawStrokes(p, settled);
        m_settledOrigin = pixels.topLeft();
        m_settledScale = scale;
        m_settledGeneration = m_model.strokeListGeneration();
    }
    // The origin is in device pixels: an origin of (200, 100) at a ratio of 2 with an offset of
    // (-30, 10) puts the picture at (70, 60).
    const QPointF at = QPointF(transform.dx(), transform.dy()) + QPointF(m_settledOrigin) / dpr;
    painter.drawImage(QRectF(at, QSizeF(m_settledStrokes.size()) / dpr), m_settledStrokes);
    return true;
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
    // A move event has no button of its own, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT mouseDragged(canvasPoint(event->position()));
}

void KTHandwritingPenLayoutView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT mouseUp(canvasPoint(event->position()));
}

void KTHandwritingPenLayoutView::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }
