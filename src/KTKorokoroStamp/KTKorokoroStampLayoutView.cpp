/*
 * Collects the stamps of a stroke in one list, which is painted while the stroke runs and emptied
 * on release. A press arms the stroke, a drag adds at most one stamp, and the release boxes the
 * stamps, renders them off screen and hands the picture over. The Qt mouse handlers filter buttons
 * and convert positions to canvas points, then call the three stroke methods, which need that
 * order. The canvas transform is asked for at each use, but the cursor is rebuilt only when the
 * stamp or size is set or the pointer enters.
 */
#include "KTKorokoroStamp/KTKorokoroStampLayoutView.h"

#include "KTKorokoroStamp/KTKorokoroStampFuncController.h"

#include "Platform/Foundation/Clock.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <limits>

KTKorokoroStampLayoutView::KTKorokoroStampLayoutView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTKorokoroStampLayoutView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

void KTKorokoroStampLayoutView::setStampName(const QString &name, const QList<QImage> &stampImages)
{
    m_stampName = name;
    m_stampImages = stampImages;
    updateStampCursor();
}

void KTKorokoroStampLayoutView::setStampSize(double points)
{
    m_stampSize = points;
    updateStampCursor();
}

void KTKorokoroStampLayoutView::updateStampCursor()
{
    // The chosen stamp at its drawn size on screen, held at its centre.
    const QImage image = m_stampImages.isEmpty() ? QImage() : m_stampImages.first();
    // m11 is the transform's horizontal scale, taken here as the zoom: a 50-point stamp at zoom 2
    // gives a cursor 100 wide.
    const QSizeF size = KTKorokoroStampImageObject::calcStampSize(image, m_stampSize) * canvasTransform().m11();
    // With no picture, or less than a pixel to show, the plain arrow is used.
    if (image.isNull() || size.width() < 1 || size.height() < 1) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QSize pixels(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())));
    // The cursor picture is held within 128 × 128, so a larger stamp shows a cursor smaller than
    // what it lays.
    const QPixmap pixmap =
        QPixmap::fromImage(image.scaled(pixels.boundedTo(QSize(128, 128)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setCursor(QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2));
}

void KTKorokoroStampLayoutView::stampMouseDown(int clickCount)
{
    // The close is reported before the flags are set, so the delegate is called while this method
    // still has work to do on the view.
    if (clickCount > 1 && m_delegate)
        m_delegate->doubleClickStampLayoutView();
    m_isTracking = true;
    // A press lays nothing by itself: this flag makes the first drag place a stamp at any
    // distance, so a plain click leaves no picture.
    m_isRightAffterMouseDown = true;
}

void KTKorokoroStampLayoutView::stampMouseDragged(QPointF point)
{
    // This points into the list, so it must not be used after the append below, which may move the
    // elements.
    const KTKorokoroStampImageObject *last =
        m_needDrawingStampObjects.isEmpty() ? nullptr : &m_needDrawingStampObjects.last();
    // Without an earlier stamp the distance is taken from the origin and means nothing; the flag
    // from the press decides then.
    const QPointF lastCenter = last ? last->stampCenterPoint() : QPointF(0, 0);
    // At size 50 the next stamp needs a move of more than about 60 points. A fast jump of 300
    // still lays only one, at the pointer, since the gap is not filled in.
    const float distance = float(std::hypot(point.x() - lastCenter.x(), point.y() - lastCenter.y()));
    // The spacing is measured against the base size, whatever the last stamp's size.
    const bool place = double(distance) > m_stampSize * double(1.2f) || m_isRightAffterMouseDown;
    m_isRightAffterMouseDown = false;
    if (!place || m_stampImages.isEmpty())
        return;
    vp::RandomSource &random = m_random ? *m_random : vp::RandomSource::shared();
    // The picture laid last is left out, so neighbours differ. Copies of a QImage share their
    // cache key, which makes it fit for telling pictures apart; a kind with a single picture falls
    // back to that one.
    QList<QImage> candidates;
    for (const QImage &image : std::as_const(m_stampImages))
        if (!last || image.cacheKey() != last->stampImage().cacheKey())
            candidates.append(image);
    const QImage image =
        candidates.isEmpty() ? m_stampImages.first() : candidates.at(int(random.uniform(quint32(candidates.size()))));
    double size = m_stampSize;
    // A draw of 0 gives 0.75 times the size, 25 the size itself and 50 gives 1.25 times.
    if (m_isRandomStampSize)
        size *= double(float(75 + int(random.uniform(51))) / 100.0f);
    m_needDrawingStampObjects.append(KTKorokoroStampImageObject(image, point, size));
    // Paints at once instead of at the next pass of the event loop, so the stamp shows while the
    // drag goes on.
    repaint();
}

void KTKorokoroStampLayoutView::stampMouseUp()
{
    m_isTracking = false;
    if (m_needDrawingStampObjects.isEmpty())
        return;
    // The stroke is taken out of the member before the delegate is called, so the overlay no
    // longer holds stamps that are being handed over. The clear is needed because a moved-from
    // list has no promised content.
    const QList<KTKorokoroStampImageObject> stamps = std::move(m_needDrawingStampObjects);
    m_needDrawingStampObjects.clear();
    update();
    const QRectF box = stampTotalRect(stamps);
    // Zero or less means no magnification was set.
    const double m = m_magnification > 0 ? m_magnification : KTKorokoroStampFuncController::stampImageMagnification();
    const QImage image = createStamp(stamps, box, m);
    if (m_delegate && !image.isNull())
        m_delegate->createdStamp(image, box.topLeft());
}

QRectF KTKorokoroStampLayoutView::stampTotalRect(const QList<KTKorokoroStampImageObject> &stamps)
{
    if (stamps.isEmpty())
        return QRectF();
    // Every extreme starts beyond any edge, so a stroke anywhere (also above
    // and left of the origin) gets the box of its own stamps.
    constexpr float inf = std::numeric_limits<float>::infinity();
    // One 50 × 25 stamp centred at (10, 10) gives left -15, top -2.5, right 35 and bottom 22.5, so
    // a box of 50 × 25.
    float left = inf, top = inf, right = -inf, bottom = -inf;
    for (const KTKorokoroStampImageObject &s : stamps) {
        const double x = s.stampCenterPoint().x(), y = s.stampCenterPoint().y();
        const double w = s.stampSize().width(), h = s.stampSize().height();
        if (x - w / 2 < left)
            left = float(x - w / 2);
        if (x + w / 2 > right)
            right = float(x + w / 2);
        if (y - h / 2 < top)
            top = float(y - h / 2);
        if (y + h / 2 > bottom)
            bottom = float(y + h / 2);
    }
    return QRectF(double(left), double(top), double(right) - double(left), double(bottom) - double(top));
}

QImage KTKorokoroStampLayoutView::createStamp(const QList<KTKorokoroStampImageObject> &stamps, const QRectF &box,
                                              double magnification)
{
    const double m = magnification;
    // Part pixels round up so no edge is cut, but tiny rounding noise is taken off first: 100.2
    // becomes 101, while 100.0000001 stays 100.
    const QSize size(int(std::ceil(box.width() * m - 1e-6)), int(std::ceil(box.height() * m - 1e-6)));
    // The null picture returned here, or when allocation fails below, keeps stampMouseUp from
    // reporting the stroke.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const KTKorokoroStampImageObject &s : stamps) {
        const QSizeF sz = s.stampSize();
        // The box's corner becomes the picture's origin: with left -15, a 50-wide stamp centred at
        // 10 and magnification 2, the target starts at 0 and is 100 wide. Later stamps cover
        // earlier ones, as on the overlay.
        const QRectF target(((s.stampCenterPoint().x() - box.left()) - sz.width() / 2) * m,
                            ((s.stampCenterPoint().y() - box.top()) - sz.height() / 2) * m, sz.width() * m,
                            sz.height() * m);
        painter.drawImage(target, s.stampImage());
    }
    return image;
}

void KTKorokoroStampLayoutView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Stamps are kept in canvas points, so zoom and scroll are applied only here.
    painter.setTransform(canvasTransform());
    for (const KTKorokoroStampImageObject &s : std::as_const(m_needDrawingStampObjects))
        s.drawStampInRect(painter);
}

void KTKorokoroStampLayoutView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The zoom may have changed since: the cursor shows the stamp's size now.
    updateStampCursor();
}

void KTKorokoroStampLayoutView::mousePressEvent(QMouseEvent *event)
{
    // The right button opens nothing over the overlay.
    event->accept();
    if (event->button() == Qt::LeftButton)
        stampMouseDown(1);
}

void KTKorokoroStampLayoutView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so the click count is fixed by the
    // handler.
    event->accept();
    if (event->button() == Qt::LeftButton)
        stampMouseDown(2);
}

void KTKorokoroStampLayoutView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves count only after a press seen by this view.
    if (m_isTracking && (event->buttons() & Qt::LeftButton))
        stampMouseDragged(canvasPoint(event->position()));
}

void KTKorokoroStampLayoutView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_isTracking)
        stampMouseUp();
}

void KTKorokoroStampLayoutView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_delegate) {
        m_delegate->cancelOperation();
        // Accepting keeps Escape from going on to the parent widget; without a delegate the key
        // takes the default path.
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void KTKorokoroStampLayoutView::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }
