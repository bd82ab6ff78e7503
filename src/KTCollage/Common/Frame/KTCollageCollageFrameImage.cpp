// The photo slot of a frame, with undo on the collage undo manager.
#include "KTCollage/Common/Frame/KTCollageCollageFrameImage.h"

#include "KTCollage/Common/Filter/KTCollageImageFilterCore.h"
#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageImageAdjustment.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTLog/KTLog.h"

#include <algorithm>

namespace {
// Keeps a frame's photo with its size, angle and filter, and works out the rectangle in which it
// is drawn. Placement asks the data source for the frame's outline and centre, turns the outline
// into the photo's own axes and leaves the arithmetic to KTCollageImageAdjustment. The results end
// in setImageRect, which records the former rectangle and tells the delegate. Setters that
// re-place the photo register their own step afterwards, because undo runs the steps in reverse
// order. Without a data source, values are stored but nothing is placed.
KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }
} // namespace

// ---- filter choice

KTCollageCollageFrameImageFilter::~KTCollageCollageFrameImageFilter()
{
    // The recorded steps point at this object and must not outlive it.
    undo().removeAllActionsWithTarget(this);
}

// Choosing the current filter again returns early, so it leaves no empty undo step and sends no
// message.
void KTCollageCollageFrameImageFilter::setFilter(int filter)
{
    if (filter == m_filter)
        return;
    const int old = m_filter;
    undo().registerUndo(this, [this, old] { setFilter(old); });
    m_filter = filter;
    if (m_delegate)
        m_delegate->didChangePropertyCollageFrameImageFilter(this);
}

void KTCollageCollageFrameImageFilter::setApplicationRatio(double ratio)
{
    if (ratio == m_applicationRatio)
        return;
    const double old = m_applicationRatio;
    undo().registerUndo(this, [this, old] { setApplicationRatio(old); });
    m_applicationRatio = ratio;
    if (m_delegate)
        m_delegate->didChangePropertyCollageFrameImageFilter(this);
}

void KTCollageCollageFrameImageFilter::setApplicationRatioNoUndo(double ratio)
{
    KTCollageUndoRegistrationOff off(undo());
    setApplicationRatio(ratio);
}

std::unique_ptr<KTCollageCollageFrameImageFilter> KTCollageCollageFrameImageFilter::copy() const
{
    auto c = std::make_unique<KTCollageCollageFrameImageFilter>();
    // Building the copy is not an action of the user, so its setters must leave nothing on the
    // undo stack.
    KTCollageUndoRegistrationOff off(undo());
    c->setFilter(m_filter);
    c->setApplicationRatio(m_applicationRatio);
    return c;
}

// ---- the slot

KTCollageCollageFrameImage::KTCollageCollageFrameImage()
    : m_frameImage(KTCollageAssetsImage::collageFrameDefaultImage()),
      m_imageFilter(std::make_unique<KTCollageCollageFrameImageFilter>())
{
    // The filter is owned by this slot, so the bare back pointer stays valid for as long as the
    // filter lives here.
    m_imageFilter->setDelegate(this);
}

KTCollageCollageFrameImage::~KTCollageCollageFrameImage()
{
    undo().removeAllActionsWithTarget(this);
}

void KTCollageCollageFrameImage::tellPropertyChanged()
{
    if (m_delegate)
        m_delegate->didChangePropertyCollageFrameImage(this);
}

void KTCollageCollageFrameImage::setAngle(double angle)
{
    const double old = m_angle;
    // The angle is cut off, not wrapped: 370 becomes 360 and -10 becomes 0.
    angle = std::clamp(angle, 0.0, 360.0);
    // Both angles are passed because the rectangle is carried from the box at the old angle to the
    // box at the new one; m_angle still holds the old value here.
    adjustImageRectForChangeAngleOldAngle(angle, old);
    m_angle = angle;
    // Registered after the re-placement: undo turns back first, then the
    // re-placement's own step puts the exact former rectangle back.
    undo().registerUndo(this, [this, old] { setAngle(old); });
    tellPropertyChanged();
}

void KTCollageCollageFrameImage::setAngleNoUndo(double angle)
{
    KTCollageUndoRegistrationOff off(undo());
    setAngle(angle);
}

void KTCollageCollageFrameImage::setSize(double size)
{
    const double old = m_size;
    // Stored before the re-placement, because the placement rule reads m_size. A request of 250 is
    // stored as 200.
    m_size = std::clamp(size, 100.0, 200.0);
    adjustImageRectNotChangeCenterOfGravity();
    undo().registerUndo(this, [this, old] { setSize(old); }); // after the re-placement, as setAngle
    tellPropertyChanged();
}

void KTCollageCollageFrameImage::setSizeNoUndo(double size)
{
    KTCollageUndoRegistrationOff off(undo());
    setSize(size);
}

// The one setter through which placements store their result, so the rectangle's undo is recorded
// here. QRectF compares approximately, so a mere rounding difference makes no step.
void KTCollageCollageFrameImage::setImageRect(const QRectF &rect)
{
    if (rect == m_imageRect)
        return;
    const QRectF old = m_imageRect;
    undo().registerUndo(this, [this, old] { setImageRect(old); });
    m_imageRect = rect;
    tellPropertyChanged();
}

void KTCollageCollageFrameImage::setImageRectNoUndo(const QRectF &rect)
{
    KTCollageUndoRegistrationOff off(undo());
    setImageRect(rect);
}

void KTCollageCollageFrameImage::storeFrameImage(const QImage &image, const QString &path, const QImage *autoAdjusted)
{
    // The path stands for the picture's identity: another image under the same path is not taken
    // over.
    if (path == m_imagePath)
        return;
    const QImage oldImage = m_frameImage;
    const QString oldPath = m_imagePath;
    const QImage oldAuto = m_autoAdjustmentFrameImage;
    m_imagePath = path;
    m_frameImage = image;
    if (autoAdjusted)
        m_autoAdjustmentFrameImage = *autoAdjusted;
    // A new picture starts with default settings. During undo and redo this is skipped, because
    // the settings have recorded steps of their own that bring back the right values.
    if (!undo().isUndoing() && !undo().isRedoing())
        resetDefaultValueOtherFrameImageProperty();
    // Needs the new picture and path already stored, as the corrected copy is made from them.
    if (!autoAdjusted)
        setupAutoAdjustmentFrameImage();
    // Fits the new picture afresh, replacing the rectangles that the reset of size and angle has
    // just produced from the old one.
    adjustImageRect();
    // Registered last: undo puts the picture back first, and the steps of
    // the settings and of the placement then restore them exactly.
    if (autoAdjusted) {
        // The former corrected copy travels with the step, so undo need not compute it again; the
        // other branch computes it anew from the old picture.
        undo().registerUndo(this, [this, oldImage, oldPath, oldAuto] {
            setFrameImageImagePathAutoAdjustmentFrameImage(oldImage, oldPath, oldAuto);
        });
    } else {
        undo().registerUndo(this, [this, oldImage, oldPath] { setFrameImageImagePath(oldImage, oldPath); });
    }
    if (m_delegate)
        m_delegate->didChangeCollageFrameImage(this);
}

void KTCollageCollageFrameImage::setFrameImageImagePath(const QImage &image, const QString &path)
{
    storeFrameImage(image, path, nullptr);
}

void KTCollageCollageFrameImage::setFrameImageImagePathAutoAdjustmentFrameImage(const QImage &image,
                                                                                const QString &path,
                                                                                const QImage &autoAdjusted)
{
    storeFrameImage(image, path, &autoAdjusted);
}

// Removing means setting the default picture under its own path, so it is undoable and resets the
// settings like any change of picture. Returns false if the slot already shows the default.
bool KTCollageCollageFrameImage::removeFrameImage()
{
    if (isDefaultImage()) {
        KTLogDebug(QStringLiteral("Image is Default Image"));
        return false;
    }
    setFrameImageImagePath(KTCollageAssetsImage::collageFrameDefaultImage(), KTCollageEditViewDefaultFrameImagePath);
    return true;
}

void KTCollageCollageFrameImage::resetDefaultValueOtherFrameImageProperty()
{
    // Size and angle re-place the photo and record a step even if they are at their defaults
    // already; the filter and its ratio return early in that case.
    setSize(100);
    setAngle(0);
    m_imageFilter->setFilter(0);
    m_imageFilter->setApplicationRatio(1);
}

void KTCollageCollageFrameImage::setupAutoAdjustmentFrameImage()
{
    // The default picture and a null one get an empty corrected copy, so that none is left over
    // from the previous photo.
    if (isDefaultImage() || m_frameImage.isNull()) {
        m_autoAdjustmentFrameImage = QImage();
        return;
    }
    m_autoAdjustmentFrameImage = KTCollageImageFilterCore::autoAdjustImage(m_frameImage);
}

QRectF KTCollageCollageFrameImage::photoSpaceBounds(double photoAngle) const
{
    if (!m_dataSource)
        return {};
    const QPainterPath p = m_dataSource->collageFrameBeforeRoundPath(this);
    const QPointF g = m_dataSource->collageFrameGravityOfCenter(this);
    // Turning the outline back by the photo's angle lets the photo be treated as an upright
    // rectangle. A 200 by 100 frame with the photo at 90 gives a box 100 wide and 200 high.
    return KTCollageEditAreaCollageFrameGeometry::rotateAtCenterAffineTransformAngle(g, -photoAngle)
        .map(p)
        .boundingRect();
}

// Shared frame of the placement methods: it gathers the centre and the box, and the rule passed in
// turns them into a rectangle. The default picture bypasses the rule and is simply fitted,
// whatever the size or former rectangle.
void KTCollageCollageFrameImage::place(const PlacementRule &photoRule)
{
    if (!m_dataSource)
        return;
    const QPointF g = m_dataSource->collageFrameGravityOfCenter(this);
    const QRectF b = photoSpaceBounds(m_angle);
    if (isDefaultImage())
        setImageRect(KTCollageImageAdjustment::defaultImageRectFitToGravityCenterFrameBoundsDefaultImage(
            g, b, m_frameImage.size()));
    else
        setImageRect(photoRule(g, b));
}

void KTCollageCollageFrameImage::adjustImageRect()
{
    // This rule does not look at the former rectangle, so the photo is fitted anew at its current
    // size.
    place([this](QPointF g, const QRectF &b) {
        return KTCollageImageAdjustment::imageRectFitToGravityCenterFrameBoundsImageSize(g, b, m_frameImage, m_size);
    });
}

void KTCollageCollageFrameImage::adjustImageRectNotChangeCenterOfGravity()
{
    place([this](QPointF g, const QRectF &b) {
        return KTCollageImageAdjustment::imageRectWithImageSizeBasePointFrameBondsImageOldImageRect(
            m_size, g, b, m_frameImage.size(), m_imageRect);
    });
}

void KTCollageCollageFrameImage::adjustImageRectNotChangeOrigin()
{
    place([this](QPointF, const QRectF &b) {
        // The box's top left corner serves as the base point, and the frame's centre is ignored.
        return KTCollageImageAdjustment::imageRectWithImageSizeBasePointFrameBondsImageOldImageRect(
            m_size, b.topLeft(), b, m_frameImage.size(), m_imageRect);
    });
}

void KTCollageCollageFrameImage::adjustImageRectNotChangeNewCenterOfGravityWithOldBoundsOldGravityOfCenter(
    const QRectF &oldBounds, QPointF oldCentre)
{
    // Old box and centre come from the caller, since the outline already has its new shape by now.
    // Capturing by reference is enough, as place calls the rule before it returns.
    place([&](QPointF g, const QRectF &b) {
        return KTCollageImageAdjustment::imageRectWithSizeGravityCenterOldGravityCenter(
            m_size, g, oldCentre, b, oldBounds, m_frameImage.size(), m_imageRect);
    });
}

void KTCollageCollageFrameImage::adjustImageRectForChangeAngleOldAngle(double newAngle, double oldAngle)
{
    // The default picture keeps its rectangle when the angle changes.
    if (!m_dataSource || isDefaultImage())
        return;
    const QPointF g = m_dataSource->collageFrameGravityOfCenter(this);
    // Both boxes come from the same outline and differ only by the photo's angle.
    const QRectF b1 = photoSpaceBounds(newAngle);
    const QRectF b0 = photoSpaceBounds(oldAngle);
    setImageRect(KTCollageImageAdjustment::imageRectForDidChangeAngle(m_size, g, b1, b0, m_frameImage.size(),
                                                                      m_imageRect));
}

void KTCollageCollageFrameImage::didChangePropertyCollageFrameImageFilter(
    const KTCollageCollageFrameImageFilter *filter)
{
    if (filter == m_imageFilter.get())
        tellPropertyChanged();
}

std::unique_ptr<KTCollageCollageFrameImage> KTCollageCollageFrameImage::copy() const
{
    auto c = std::make_unique<KTCollageCollageFrameImage>();
    KTCollageUndoRegistrationOff off(undo());
    // The fields are written directly, because storeFrameImage would reset the settings and
    // compute the corrected copy again.
    c->m_imagePath = m_imagePath;
    c->m_frameImage = m_frameImage;
    c->m_autoAdjustmentFrameImage = m_autoAdjustmentFrameImage;
    // The new slot has no data source yet, so these setters store their values without placing
    // anything. The rectangle is not carried over, as it belongs to the frame the original sits
    // in.
    c->setSize(m_size);
    c->setAngle(m_angle);
    c->m_imageFilter = m_imageFilter->copy();
    return c;
}
