// The collage frame model: its style, stacking, selection and photo, each change undoable.
#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"

#include "KTCollage/Common/Frame/KTCollageCollageFrameOutline.h"
#include "KTCollage/Common/Frame/KTCollageCollageFrameRelay.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace {

// Carries out changes to a collage frame. A typical undoable setter keeps the old value, stores
// the new one, rebuilds the outline if the shape depends on it, re-places the photo if its box may
// change, and announces the change through the photo relay. The outline has to be rebuilt before
// the photo is placed, because the placement reads the polygon and centre from it. The NoUndo
// variants run the ordinary setter with registration on the shared undo manager switched off. The
// functions at the end choose frames by point and drive selection and highlight.
KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }

} // namespace

// ---- shadow

KTCollageCollageFrameShadow::~KTCollageCollageFrameShadow()
{
    // The recorded steps hold a bare pointer to this object, so they have to go before it does, or
    // a later undo would call a destroyed shadow.
    undo().removeAllActionsWithTarget(this);
}

// The recorded step calls this setter again, so undoing records the opposite step in turn. Values
// are held to 0...200: 250 is stored as 200, and since the old value was already in range, undo
// restores it unchanged.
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
    // The guard lasts until the end of the function and so covers the whole nested setter.
    KTCollageUndoRegistrationOff off(undo());
    setShadowValue(value);
}

// ---- frame

KTCollageCollageFrame::KTCollageCollageFrame()
    : m_photoRelay(std::make_unique<KTCollageCollageFramePhotoRelay>(*this)),
      m_shadowRelay(std::make_unique<KTCollageCollageFrameShadowRelay>(*m_photoRelay, *this)),
      m_outline(std::make_unique<KTCollageCollageFrameOutline>(*this)),
      m_collageFrameImage(std::make_unique<KTCollageCollageFrameImage>()),
      m_collageFrameShadow(std::make_unique<KTCollageCollageFrameShadow>())
{
    // A photo must be attached whenever it comes into a frame; setCollageFrameImage and
    // exchangeCollageImage do the same.
    m_photoRelay->attach(*m_collageFrameImage);
    m_collageFrameShadow->setDelegate(m_shadowRelay.get());
}

KTCollageCollageFrame::~KTCollageCollageFrame()
{
    // This drops the frame's own steps only. The photo and the shadow remove theirs in their own
    // destructors, which run after this body.
    undo().removeAllActionsWithTarget(this);
}

// Selection is not undoable. The early return means that a pass over a whole list posts only for
// frames whose state really changes.
void KTCollageCollageFrame::setIsSelect(bool on)
{
    if (on == m_isSelect)
        return;
    m_isSelect = on;
    m_photoRelay->postProperty();
    vp::NotificationCenter::defaultCenter().postNotification(KTCollageDidChangeSelectCollageFrameNotificationName,
                                                             this);
}

void KTCollageCollageFrame::setIsHighlight(bool on)
{
    if (on == m_isHighlight)
        return;
    m_isHighlight = on;
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::cancelHilightAllCollageFrames(const KTCollageCollageFrameList &frames)
{
    for (const auto &f : frames)
        f->setIsHighlight(false);
}

// Records the inverse but posts nothing, and lists ordered by this value are not sorted again
// here.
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
    // Turning rebuilds the outline but leaves the photo's rectangle alone; imageAngle adds this
    // angle to the photo's own.
    m_outline->setupFramePaths();
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::setSpace(double space)
{
    const double old = m_space;
    m_space = std::clamp(space, KTCollageCollageFrameMinSpaceValue, KTCollageCollageFrameMaxSpaceValue);
    m_outline->setupFramePaths();
    // Runs after the outline is rebuilt, as it measures the new inset shape. The former rectangle
    // goes into the calculation, so the user's shift and zoom are taken into account.
    m_collageFrameImage->adjustImageRectNotChangeCenterOfGravity();
    // After the photo's re-placement, so that its own step restores the
    // exact former placement on undo.
    undo().registerUndo(this, [this, old] { setSpace(old); });
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::setSpaceNoUndo(double space)
{
    // Also silences the rectangle step that the photo would record while it is re-placed.
    KTCollageUndoRegistrationOff off(undo());
    setSpace(space);
}

void KTCollageCollageFrame::setRound(double round)
{
    const double old = m_round;
    undo().registerUndo(this, [this, old] { setRound(old); });
    m_round = std::clamp(round, KTCollageCollageFrameMinRoundValue, KTCollageCollageFrameMaxRoundValue);
    // The photo is not re-placed, because its placement uses the outline before rounding, which
    // the corner radius does not affect.
    m_outline->setupFramePaths();
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::setRoundNoUndo(double round)
{
    KTCollageUndoRegistrationOff off(undo());
    setRound(round);
}

// Blur does not enter the outline, so a change needs only the announcement. Values above the upper
// limit of 0.2 are cut to it.
void KTCollageCollageFrame::setBlur(double blur)
{
    const double old = m_blur;
    undo().registerUndo(this, [this, old] { setBlur(old); });
    m_blur = std::clamp(blur, KTCollageCollageFrameMinBlurValue, KTCollageCollageFrameMaxBlurValue);
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::setBlurNoUndo(double blur)
{
    KTCollageUndoRegistrationOff off(undo());
    setBlur(blur);
}

// Common path of the rate point setters. The notify flag governs only the post at the end; a
// changed photo rectangle is still reported to the photo's delegate.
void KTCollageCollageFrame::storeRatePoints(const KTCollageRatePoints &points, bool notify)
{
    const KTCollageRatePoints old = m_ratePoints;
    m_ratePoints = points;
    m_outline->setupFramePaths();
    // A new polygon gets a fresh fit that ignores the former rectangle, unlike the change of
    // space. A shift made by hand is therefore lost until undo brings the old rectangle back.
    m_collageFrameImage->adjustImageRect();
    // After the photo's re-placement, as in setSpace.
    undo().registerUndo(this, [this, old, notify] {
        // The step remembers the flag, so that undoing a silent change is silent too.
        if (notify)
            setRatePoints(old);
        else
            setRatePointsNoNotification(old);
    });
    if (notify)
        m_photoRelay->postProperty();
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

// The bounds themselves are not recorded for undo, but the photo's re-placement records its
// rectangle unless registration is off. The sibling setters differ in whether they post and in
// which point the photo is placed by.
void KTCollageCollageFrame::setDrawViewBounds(const QRectF &bounds)
{
    if (bounds == m_drawViewBounds)
        return;
    m_drawViewBounds = bounds;
    m_outline->setupFramePaths();
    m_collageFrameImage->adjustImageRectNotChangeCenterOfGravity();
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::setDrawViewBoundsNoNotification(const QRectF &bounds)
{
    if (bounds == m_drawViewBounds)
        return;
    m_drawViewBounds = bounds;
    m_outline->setupFramePaths();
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
    m_outline->setupFramePaths();
    // Here the photo is placed relative to the top left corner of the frame's box instead of the
    // centre of gravity.
    m_collageFrameImage->adjustImageRectNotChangeOrigin();
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::setDrawViewBoundsDidChangeAspectRatio(const QRectF &bounds)
{
    if (bounds == m_drawViewBounds)
        return;
    // The old centre and box must be read before the bounds are stored and the outline rebuilt,
    // since both are derived from the current outline.
    const QPointF oldCentre = centerOfGravity();
    const QRectF oldBox = m_collageFrameImage->photoSpaceBounds(m_collageFrameImage->angle());
    m_drawViewBounds = bounds;
    m_outline->setupFramePaths();
    // During undo and redo the photo's own recorded step supplies the rectangle, so no new one is
    // worked out here.
    if (!undo().isUndoing() && !undo().isRedoing())
        m_collageFrameImage->adjustImageRectNotChangeNewCenterOfGravityWithOldBoundsOldGravityOfCenter(oldBox,
                                                                                                      oldCentre);
    m_photoRelay->postProperty();
}

// Null is ignored and the present photo stays. Otherwise the former photo is destroyed, which also
// drops its undo steps; the replacement itself records none.
void KTCollageCollageFrame::setCollageFrameImage(std::unique_ptr<KTCollageCollageFrameImage> image)
{
    if (!image || image.get() == m_collageFrameImage.get())
        return;
    m_collageFrameImage = std::move(image);
    m_photoRelay->attach(*m_collageFrameImage);
    m_photoRelay->postImage();
    m_photoRelay->postProperty();
}

void KTCollageCollageFrame::exchangeCollageImage(KTCollageCollageFrame &other)
{
    if (&other == this)
        return;
    KTCollageCollageFrame *o = &other;
    // The exchange is its own inverse. The photo objects themselves change places, so steps
    // recorded on a photo still reach the same photo in its new frame.
    undo().registerUndo(this, [this, o] { exchangeCollageImage(*o); });
    std::unique_ptr<KTCollageCollageFrameImage> mine = std::move(m_collageFrameImage);
    std::unique_ptr<KTCollageCollageFrameImage> theirs = std::move(other.m_collageFrameImage);
    m_collageFrameImage = std::move(theirs);
    other.m_collageFrameImage = std::move(mine);
    // Both photos are in their new frames before either is attached, and both are attached before
    // the first post, so receivers never see a half-finished exchange.
    m_photoRelay->attach(*m_collageFrameImage);
    other.m_photoRelay->attach(*other.m_collageFrameImage);
    m_photoRelay->postImage();
    m_photoRelay->postProperty();
    other.m_photoRelay->postImage();
    other.m_photoRelay->postProperty();
}

void KTCollageCollageFrame::setupCollageImageWithCollageImage(const KTCollageCollageFrameImage &image)
{
    KTCollageCollageFrameImage &mine = *m_collageFrameImage;
    // The picture goes first because a new path resets size, angle, filter and ratio; the settings
    // copied afterwards replace those defaults. With an equal path the picture is left as it is
    // and only the settings are copied.
    mine.setFrameImageImagePathAutoAdjustmentFrameImage(image.frameImage(), image.imagePath(),
                                                        image.autoAdjustmentFrameImage());
    mine.imageFilter().setFilter(image.imageFilter().filter());
    mine.imageFilter().setApplicationRatio(image.imageFilter().applicationRatio());
    mine.setAngle(image.angle());
    mine.setSize(image.size());
}

const QPainterPath &KTCollageCollageFrame::drawPath() const { return m_outline->drawPath(); }
const QPainterPath &KTCollageCollageFrame::beforeRoundPath() const { return m_outline->beforeRoundPath(); }
QPointF KTCollageCollageFrame::centerOfGravity() const { return m_outline->centerOfGravity(); }

double KTCollageCollageFrame::imageAngle() const
{
    // The sum is not brought back into one turn: a frame at 30 with a photo at 350 gives 380.
    return m_angle + m_collageFrameImage->angle();
}

namespace KTCollageEditAreaCollageFrameManager {

std::shared_ptr<KTCollageCollageFrame> collageFrameAtPointCollageFrames(QPointF point,
                                                                       const KTCollageCollageFrameList &frames)
{
    // The first hit wins, so the result depends on the order of the list. The test uses the turned
    // and rounded outline, so a point in a corner cut off by rounding misses; frames without an
    // outline are passed over.
    for (const auto &f : frames)
        if (!f->drawPath().isEmpty() && f->drawPath().contains(point))
            return f;
    return nullptr;
}

void selectCollageFrameAtPointCollageFrames(QPointF point, const KTCollageCollageFrameList &frames)
{
    const auto hit = collageFrameAtPointCollageFrames(point, frames);
    // When no frame is hit, the null result matches none of the frames, and the whole list is
    // deselected.
    for (const auto &f : frames)
        f->setIsSelect(f == hit);
}

void makeHighlightCollageFrameAtPointCollageFrames(QPointF point, const KTCollageCollageFrameList &frames)
{
    const auto hit = collageFrameAtPointCollageFrames(point, frames);
    // As with selection, a point outside the frames clears the highlight everywhere.
    for (const auto &f : frames)
        f->setIsHighlight(f == hit);
}

} // namespace KTCollageEditAreaCollageFrameManager
