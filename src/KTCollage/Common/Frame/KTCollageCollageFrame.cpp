// The collage frame model: rate polygon to inset, rounded and turned paths.
#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"

#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageLinearFunction.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace {

KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }

double edgeLength(QPointF p, QPointF q)
{
    const float dx = static_cast<float>(q.x() - p.x()), dy = static_cast<float>(q.y() - p.y());
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

} // namespace

// ---- shadow

KTCollageCollageFrameShadow::~KTCollageCollageFrameShadow()
{
    undo().removeAllActionsWithTarget(this);
}

void KTCollageCollageFrameShadow::setShadowValue(double value)
{
    const double old = m_shadowValue;
    undo().registerUndo(this, [this, old] { setShadowValue(old); });
    m_shadowValue = std::clamp(value, KTCollageCollageFrameMinShadowValue, KTCollageCollageFrameMaxShadowValue);
    if (m_delegate)
        m_delegate->didChangePropertyCollageFrameShadow(this);
}

void KTCollageCollageFrameShadow::setShadowValueNoUndo(double value)
{
    KTCollageUndoRegistrationOff off(undo());
    setShadowValue(value);
}

// ---- frame

KTCollageCollageFrame::KTCollageCollageFrame()
    : m_collageFrameImage(std::make_unique<KTCollageCollageFrameImage>()),
      m_collageFrameShadow(std::make_unique<KTCollageCollageFrameShadow>())
{
    attach(*m_collageFrameImage);
    m_collageFrameShadow->setDelegate(this);
}

KTCollageCollageFrame::~KTCollageCollageFrame()
{
    undo().removeAllActionsWithTarget(this);
}

void KTCollageCollageFrame::attach(KTCollageCollageFrameImage &image)
{
    image.setDelegate(this);
    image.setDataSource(this);
}

void KTCollageCollageFrame::postProperty()
{
    vp::NotificationCenter::defaultCenter().postNotification(KTCollageDidChangeCollageFramePropertyNotificationName,
                                                             this);
}

void KTCollageCollageFrame::postImage()
{
    vp::NotificationCenter::defaultCenter().postNotification(KTCollageDidChangeCollageFrameImageNotificationName,
                                                             this);
}

void KTCollageCollageFrame::setIsSelect(bool on)
{
    if (on == m_isSelect)
        return;
    m_isSelect = on;
    postProperty();
    vp::NotificationCenter::defaultCenter().postNotification(KTCollageDidChangeSelectCollageFrameNotificationName,
                                                             this);
}

void KTCollageCollageFrame::setIsHighlight(bool on)
{
    if (on == m_isHighlight)
        return;
    m_isHighlight = on;
    postProperty();
}

void KTCollageCollageFrame::cancelHilightAllCollageFrames(const KTCollageCollageFrameList &frames)
{
    for (const auto &f : frames)
        f->setIsHighlight(false);
}

void KTCollageCollageFrame::setZIndex(quint64 z)
{
    const quint64 old = m_zIndex;
    undo().registerUndo(this, [this, old] { setZIndex(old); });
    m_zIndex = z;
}

void KTCollageCollageFrame::setAngle(double angle)
{
    if (angle == m_angle) {
        KTLogDebug(QStringLiteral("same angle"));
        return;
    }
    const double old = m_angle;
    undo().registerUndo(this, [this, old] { setAngle(old); });
    m_angle = angle;
    setupFramePaths();
    postProperty();
}

void KTCollageCollageFrame::setSpace(double space)
{
    const double old = m_space;
    m_space = std::clamp(space, KTCollageCollageFrameMinSpaceValue, KTCollageCollageFrameMaxSpaceValue);
    setupFramePaths();
    m_collageFrameImage->adjustImageRectNotChangeCenterOfGravity();
    // After the photo's re-placement, so that its own step restores the
    // exact former placement on undo.
    undo().registerUndo(this, [this, old] { setSpace(old); });
    postProperty();
}

void KTCollageCollageFrame::setSpaceNoUndo(double space)
{
    KTCollageUndoRegistrationOff off(undo());
    setSpace(space);
}

void KTCollageCollageFrame::setRound(double round)
{
    const double old = m_round;
    undo().registerUndo(this, [this, old] { setRound(old); });
    m_round = std::clamp(round, KTCollageCollageFrameMinRoundValue, KTCollageCollageFrameMaxRoundValue);
    setupFramePaths();
    postProperty();
}

void KTCollageCollageFrame::setRoundNoUndo(double round)
{
    KTCollageUndoRegistrationOff off(undo());
    setRound(round);
}

void KTCollageCollageFrame::setBlur(double blur)
{
    const double old = m_blur;
    undo().registerUndo(this, [this, old] { setBlur(old); });
    m_blur = std::clamp(blur, KTCollageCollageFrameMinBlurValue, KTCollageCollageFrameMaxBlurValue);
    postProperty();
}

void KTCollageCollageFrame::setBlurNoUndo(double blur)
{
    KTCollageUndoRegistrationOff off(undo());
    setBlur(blur);
}

void KTCollageCollageFrame::storeRatePoints(const KTCollageRatePoints &points, bool notify)
{
    const KTCollageRatePoints old = m_ratePoints;
    m_ratePoints = points;
    setupFramePaths();
    m_collageFrameImage->adjustImageRect();
    // After the photo's re-placement, as in setSpace.
    undo().registerUndo(this, [this, old, notify] {
        if (notify)
            setRatePoints(old);
        else
            setRatePointsNoNotification(old);
    });
    if (notify)
        postProperty();
}

void KTCollageCollageFrame::setRatePoints(const KTCollageRatePoints &points)
{
    storeRatePoints(points, true);
}

void KTCollageCollageFrame::setRatePointsNoNotification(const KTCollageRatePoints &points)
{
    storeRatePoints(points, false);
}

void KTCollageCollageFrame::setRatePointsNoUndo(const KTCollageRatePoints &points)
{
    KTCollageUndoRegistrationOff off(undo());
    setRatePoints(points);
}

void KTCollageCollageFrame::setRatePointsNoUndoAndNotification(const KTCollageRatePoints &points)
{
    KTCollageUndoRegistrationOff off(undo());
    setRatePointsNoNotification(points);
}

void KTCollageCollageFrame::setDrawViewBounds(const QRectF &bounds)
{
    if (bounds == m_drawViewBounds)
        return;
    m_drawViewBounds = bounds;
    setupFramePaths();
    m_collageFrameImage->adjustImageRectNotChangeCenterOfGravity();
    postProperty();
}

void KTCollageCollageFrame::setDrawViewBoundsNoNotification(const QRectF &bounds)
{
    if (bounds == m_drawViewBounds)
        return;
    m_drawViewBounds = bounds;
    setupFramePaths();
    m_collageFrameImage->adjustImageRectNotChangeCenterOfGravity();
}

void KTCollageCollageFrame::setDrawViewBoundsNoUndoAndNotification(const QRectF &bounds)
{
    KTCollageUndoRegistrationOff off(undo());
    setDrawViewBoundsNoNotification(bounds);
}

void KTCollageCollageFrame::setDrawViewBoundsDidChangeViewFrame(const QRectF &bounds)
{
    if (bounds == m_drawViewBounds)
        return;
    m_drawViewBounds = bounds;
    setupFramePaths();
    m_collageFrameImage->adjustImageRectNotChangeOrigin();
    postProperty();
}

void KTCollageCollageFrame::setDrawViewBoundsDidChangeAspectRatio(const QRectF &bounds)
{
    if (bounds == m_drawViewBounds)
        return;
    const QPointF oldCentre = centerOfGravity();
    const QRectF oldBox = m_collageFrameImage->photoSpaceBounds(m_collageFrameImage->angle());
    m_drawViewBounds = bounds;
    setupFramePaths();
    if (!undo().isUndoing() && !undo().isRedoing())
        m_collageFrameImage->adjustImageRectNotChangeNewCenterOfGravityWithOldBoundsOldGravityOfCenter(oldBox,
                                                                                                      oldCentre);
    postProperty();
}

void KTCollageCollageFrame::setCollageFrameImage(std::unique_ptr<KTCollageCollageFrameImage> image)
{
    if (!image || image.get() == m_collageFrameImage.get())
        return;
    m_collageFrameImage = std::move(image);
    attach(*m_collageFrameImage);
    postImage();
    postProperty();
}

void KTCollageCollageFrame::exchangeCollageImage(KTCollageCollageFrame &other)
{
    if (&other == this)
        return;
    KTCollageCollageFrame *o = &other;
    undo().registerUndo(this, [this, o] { exchangeCollageImage(*o); });
    std::unique_ptr<KTCollageCollageFrameImage> mine = std::move(m_collageFrameImage);
    std::unique_ptr<KTCollageCollageFrameImage> theirs = std::move(other.m_collageFrameImage);
    m_collageFrameImage = std::move(theirs);
    other.m_collageFrameImage = std::move(mine);
    attach(*m_collageFrameImage);
    other.attach(*other.m_collageFrameImage);
    postImage();
    postProperty();
    other.postImage();
    other.postProperty();
}

void KTCollageCollageFrame::setupCollageImageWithCollageImage(const KTCollageCollageFrameImage &image)
{
    KTCollageCollageFrameImage &mine = *m_collageFrameImage;
    mine.setFrameImageImagePathAutoAdjustmentFrameImage(image.frameImage(), image.imagePath(),
                                                        image.autoAdjustmentFrameImage());
    mine.imageFilter().setFilter(image.imageFilter().filter());
    mine.imageFilter().setApplicationRatio(image.imageFilter().applicationRatio());
    mine.setAngle(image.angle());
    mine.setSize(image.size());
}

double KTCollageCollageFrame::spaceDistance() const
{
    return m_space * std::min(m_drawViewBounds.width(), m_drawViewBounds.height());
}

QList<QPointF> KTCollageCollageFrame::realPointsOnDrawViewApplySpaceBounds() const
{
    const QRectF r = m_drawViewBounds;
    const double s = spaceDistance();
    QList<QPointF> result;
    result.reserve(m_ratePoints.size());
    for (const QPointF &p : m_ratePoints)
        result.append(QPointF(r.x() + s + p.x() / 100 * (r.width() - 2 * s),
                              r.y() + s + p.y() / 100 * (r.height() - 2 * s)));
    return result;
}

QPointF KTCollageCollageFrame::centerOfGravity() const
{
    const QList<QPointF> points = realPointsOnDrawViewApplySpaceBounds();
    if (points.isEmpty())
        return {};
    QPointF sum;
    for (const QPointF &p : points)
        sum += p;
    return sum / static_cast<double>(points.size());
}

QList<QPointF> KTCollageCollageFrame::applyFrameSpaceRealPointsOnDrawView() const
{
    const QList<QPointF> v =
        KTCollageEditAreaCollageFrameGeometry::withoutCollinearPoints(realPointsOnDrawViewApplySpaceBounds());
    const qsizetype n = v.size();
    if (n < 3)
        return {};
    const QPointF centre = centerOfGravity();
    const double s = spaceDistance();
    QList<QPointF> w(n, QPointF(0, 0));
    for (qsizetype i = 0; i < n; ++i) {
        const KTCollageLinearFunction l1(objectAtCorrectionIndex(v, i), objectAtCorrectionIndex(v, i + 1));
        const KTCollageLinearFunction l2(objectAtCorrectionIndex(v, i + 1), objectAtCorrectionIndex(v, i + 2));
        const QPointF crossing = l1.parallelFunctionApproachToPointDistance(centre, s)
                                     .intersectionWithLinearFunction(l2.parallelFunctionApproachToPointDistance(centre, s));
        replaceObjectAtCorrectionIndex(w, i + 1, crossing);
    }
    return w;
}

double KTCollageCollageFrame::longestOneside(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return -1;
    double longest = 0;
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i)
        longest = std::max(longest, edgeLength(points[i], points[(i + 1) % n]));
    return longest;
}

QPainterPath KTCollageCollageFrame::roundBezierPath(const QList<QPointF> &w) const
{
    QPainterPath path;
    const qsizetype n = w.size();
    if (n < 2)
        return path;
    const double r = m_round * longestOneside(w);
    QPointF firstA;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF p = w[i], q = w[(i + 1) % n];
        const double length = edgeLength(p, q);
        const double d = std::min(r, length / 2);
        const QPointF unit = length > 0 ? (q - p) / length : QPointF();
        const QPointF a = p + unit * d, b = q - unit * d;
        if (i == 0) {
            path.moveTo(a);
            firstA = a;
        } else {
            path.cubicTo(p, p, a);
        }
        path.lineTo(b);
    }
    path.cubicTo(w[0], w[0], firstA);
    path.closeSubpath();
    return path;
}

void KTCollageCollageFrame::setupFramePaths()
{
    if (m_drawViewBounds.width() <= 0 || m_drawViewBounds.height() <= 0 || m_ratePoints.isEmpty()) {
        m_beforeRoundPath = QPainterPath();
        m_drawPath = QPainterPath();
        return;
    }
    const QList<QPointF> inset = applyFrameSpaceRealPointsOnDrawView();
    if (inset.isEmpty()) {
        m_beforeRoundPath = QPainterPath();
        m_drawPath = QPainterPath();
        return;
    }
    QPainterPath polygon;
    polygon.addPolygon(QPolygonF(inset));
    polygon.closeSubpath();
    m_beforeRoundPath = polygon;
    const QPainterPath shaped = m_round != 0 ? roundBezierPath(inset) : polygon;
    m_drawPath = KTCollageEditAreaCollageFrameGeometry::rotateAtCenterAffineTransformAngle(centerOfGravity(), m_angle)
                     .map(shaped);
    // Hit tests use the non-zero winding rule.
    m_drawPath.setFillRule(Qt::WindingFill);
}

double KTCollageCollageFrame::imageAngle() const
{
    return m_angle + m_collageFrameImage->angle();
}

QPainterPath KTCollageCollageFrame::collageFrameBeforeRoundPath(const KTCollageCollageFrameImage *) const
{
    return m_beforeRoundPath;
}

QPointF KTCollageCollageFrame::collageFrameGravityOfCenter(const KTCollageCollageFrameImage *) const
{
    return centerOfGravity();
}

void KTCollageCollageFrame::didChangeCollageFrameImage(const KTCollageCollageFrameImage *image)
{
    if (image != m_collageFrameImage.get())
        return;
    postImage();
    postProperty();
}

void KTCollageCollageFrame::didChangePropertyCollageFrameImage(const KTCollageCollageFrameImage *image)
{
    if (image == m_collageFrameImage.get())
        postProperty();
}

void KTCollageCollageFrame::didChangePropertyCollageFrameShadow(const KTCollageCollageFrameShadow *shadow)
{
    if (shadow == m_collageFrameShadow.get())
        postProperty();
}

namespace KTCollageEditAreaCollageFrameManager {

std::shared_ptr<KTCollageCollageFrame> collageFrameAtPointCollageFrames(QPointF point,
                                                                       const KTCollageCollageFrameList &frames)
{
    for (const auto &f : frames)
        if (!f->drawPath().isEmpty() && f->drawPath().contains(point))
            return f;
    return nullptr;
}

void selectCollageFrameAtPointCollageFrames(QPointF point, const KTCollageCollageFrameList &frames)
{
    const auto hit = collageFrameAtPointCollageFrames(point, frames);
    for (const auto &f : frames)
        f->setIsSelect(f == hit);
}

void makeHighlightCollageFrameAtPointCollageFrames(QPointF point, const KTCollageCollageFrameList &frames)
{
    const auto hit = collageFrameAtPointCollageFrames(point, frames);
    for (const auto &f : frames)
        f->setIsHighlight(f == hit);
}

} // namespace KTCollageEditAreaCollageFrameManager
