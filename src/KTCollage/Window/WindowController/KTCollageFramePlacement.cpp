// The collage's frames: questions about the visible ones, selection and
// stacking, placing, shuffling and removing photos, frames made for layouts.
#include "KTCollage/Window/WindowController/KTCollageFramePlacement.h"

#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/Window/WindowController/KTCollageArrangement.h"
#include "KTCollage/Window/WindowController/KTCollagePhotoList.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"
#include "KTCommon/KTControlUtil.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Clock.h"

#include <QPushButton>

namespace {
// Keeps all frames in one list, of which the first m_collageFrameVisibleCount are visible; the
// ones behind them are hidden but keep their photos and settings. Layouts lengthen the list
// through addCollageFramesByFrameCount before they index it, and storeVisibleCount moves the
// border between visible and hidden. Photos are placed in list order, while the z index alone
// decides the stacking. Actions that must be undone as a whole register a single inverse and
// switch registration off for their parts.
quint32 randomBelow(qsizetype n) { return vp::RandomSource::shared().uniform(static_cast<quint32>(n)); }
} // namespace

KTCollageFramePlacement::KTCollageFramePlacement(KTCollageWindowController &controller)
    : m_controller(controller)
{
    // No particular sender is named, because the notice can come from the image of any frame.
    m_frameImageObserver = vp::NotificationCenter::defaultCenter().observe(
        KTCollageDidChangeCollageFrameImageNotificationName, nullptr, [this](const vp::Notification &) { didChangeFrameImage(); });
}

void KTCollageFramePlacement::storeVisibleCount(quint64 count)
{
    const quint64 old = m_collageFrameVisibleCount;
    // Undo goes through the controller's setter and not just back to this field, so that the work
    // belonging to a count change is done too.
    m_controller.collageUndoManager().registerUndo(this, [this, old] { m_controller.setCollageFrameVisibleCount(old); });
    m_collageFrameVisibleCount = count;
}

void KTCollageFramePlacement::setupFirstCollageFrames()
{
    for (int k = 0; k < 2; ++k) {
        // The first frame spans x from 0 to 50 and the second from 50 to 100, both over the full
        // height of 0 to 100: two halves side by side.
        const double x0 = 50.0 * k;
        auto frame = std::make_shared<KTCollageCollageFrame>();
        frame->setDrawViewBounds(m_controller.whitePaperArea());
        frame->setRatePoints({{x0, 0}, {x0 + 50, 0}, {x0 + 50, 100}, {x0, 100}});
        m_collageFrames.append(frame);
    }
    // Set only after both frames are in the list, since the setter stacks and tilts the visible
    // ones.
    m_controller.setCollageFrameVisibleCount(2);
}

void KTCollageFramePlacement::didChangeFrameImage()
{
    // One photo in a visible frame is enough for both buttons; photos in hidden frames do not
    // count.
    const bool placed = isImagePlacedVisibleCollageFrame();
    if (QPushButton *button = m_controller.completeButton())
        button->setEnabled(placed);
    if (QPushButton *button = m_controller.shuffleButton())
        button->setEnabled(placed);
}

// ---- questions

KTCollageCollageFrameList KTCollageFramePlacement::visibleCollageFrames() const
{
    // The count is limited to the list's length, so a count stored before its frames exist does no
    // harm. The result is a new list of the same shared frames: changing a frame shows everywhere,
    // changing the list does not.
    return m_collageFrames.mid(0, static_cast<qsizetype>(std::min<quint64>(m_collageFrameVisibleCount, m_collageFrames.size())));
}

KTCollageCollageFrameList KTCollageFramePlacement::selectedVisibleCollageFrames() const
{
    KTCollageCollageFrameList result;
    for (const auto &frame : visibleCollageFrames())
        if (frame->isSelect())
            result.append(frame);
    return result;
}

bool KTCollageFramePlacement::isRotateVisibleFrame() const
{
    for (const auto &f : visibleCollageFrames())
        if (f->angle() != 0) // NaN counts as turned
            return true;
    return false;
}

bool KTCollageFramePlacement::isImagePlacedVisibleCollageFrame() const
{
    for (const auto &f : visibleCollageFrames())
        if (!f->collageFrameImage().isDefaultImage())
            return true;
    return false;
}

// A photo that sits only in a hidden frame counts as not used.
bool KTCollageFramePlacement::hasImagePathInCollageFrames(const QString &path) const
{
    for (const auto &f : visibleCollageFrames())
        if (f->collageFrameImage().imagePath() == path)
            return true;
    return false;
}

// ---- selection and stacking

void KTCollageFramePlacement::selectCollageFrameAfterDeselectAllForUndo(const std::shared_ptr<KTCollageCollageFrame> &frame)
{
    // The undo entry selects this same frame again, not the one selected before, so undoing a
    // change shows the frame it belongs to. The weak pointer keeps the entry from holding the
    // frame alive.
    std::weak_ptr<KTCollageCollageFrame> weak = frame;
    m_controller.collageUndoManager().registerUndo(this, [this, weak] {
        if (auto f = weak.lock())
            selectCollageFrameAfterDeselectAllForUndo(f);
    });
    // A null frame matches none in the list, which leaves everything deselected.
    for (const auto &f : std::as_const(m_collageFrames))
        f->setIsSelect(f == frame);
}

void KTCollageFramePlacement::deselectAllCollageFrame()
{
    for (const auto &f : std::as_const(m_collageFrames))
        f->setIsSelect(false);
}

// Moves a frame to another place in the stacking and closes the gap it leaves, so that z indexes
// that were distinct stay distinct. A refused move registers no undo and draws nothing.
void KTCollageFramePlacement::bringToCollageFrameToIndex(const std::shared_ptr<KTCollageCollageFrame> &frame, quint64 t)
{
    if (!frame)
        return;
    const quint64 o = frame->zIndex();
    const KTCollageCollageFrameList visible = visibleCollageFrames();
    if (t == o) {
        KTLogDebug(QStringLiteral("same zIndex toZIndex"));
    } else if (t > m_collageFrameVisibleCount - 1) {
        KTLogDebug(QStringLiteral("invalid toZIndex"));
    } else if (!visible.contains(frame)) {
        KTLogDebug(QStringLiteral("not contain frame"));
    } else {
        KTCollageUndoManager &undo = m_controller.collageUndoManager();
        std::weak_ptr<KTCollageCollageFrame> weak = frame;
        // One inverse is enough: moving the frame back to its old index shifts the others back as
        // well. If the frame is gone by then, the null check at the top ends the call.
        undo.registerUndo(this, [this, weak, o] { bringToCollageFrameToIndex(weak.lock(), o); });
        {
            // The shifts below are already covered by that inverse and must not register their
            // own.
            KTCollageUndoRegistrationOff off(undo);
            for (const auto &f : visible) {
                if (f == frame)
                    continue;
                const quint64 m = f->zIndex();
                // Moving from 1 to 3 lowers the frames at 2 and 3 to 1 and 2; moving from 3 to 1
                // raises those at 1 and 2 to 2 and 3. Frames outside that span keep their index.
                if (o < t && o < m && m <= t)
                    f->setZIndex(m - 1);
                else if (o > t && t <= m && m < o)
                    f->setZIndex(m + 1);
            }
            frame->setZIndex(t);
        }
        m_controller.resetEditViewFrameLayers();
        if (KTCollageInspectorViewController *inspector = m_controller.inspectorViewController())
            inspector->effectTabViewController().adjustBringButtonsEnabledToCollageFrame();
    }
    KTLogDebug(QStringLiteral("END"));
}

void KTCollageFramePlacement::setupZIndexAtRandomForCollageFrames()
{
    // Deals out the numbers 0 to n - 1 without repeats, because each draw takes its number out of
    // the pool. With 3 frames, drawing position 1 twice gives 1 and then 2, which leaves 0 for the
    // last. The pool holds n - j numbers at step j, so it is not empty while the loop runs.
    const qsizetype n = static_cast<qsizetype>(m_collageFrameVisibleCount);
    QList<quint64> pool;
    for (qsizetype i = 0; i < n; ++i)
        pool.append(static_cast<quint64>(i));
    for (qsizetype j = 0; j < n && j < m_collageFrames.size(); ++j) {
        const qsizetype at = vp::RandomSource::shared().uniform(static_cast<quint32>(pool.size()));
        m_collageFrames[j]->setZIndex(pool.takeAt(at));
    }
}

// ---- photos into frames

void KTCollageFramePlacement::addImageToDefaultImageVisibleFrameWithImageViewData(const KTCollageImageViewDataList &images)
{
    // Counts the photos used, not the frames passed: with the first frame taken and the next two
    // empty, photos 0 and 1 go to frames 1 and 2. Photos left over are not placed.
    qsizetype k = 0;
    for (const auto &frame : visibleCollageFrames()) {
        if (k >= images.size())
            break;
        if (!frame->collageFrameImage().isDefaultImage())
            continue;
        frame->collageFrameImage().setFrameImageImagePath(images[k]->image(), images[k]->filePath());
        ++k;
    }
}

void KTCollageFramePlacement::removeFrameImageWithImagePath(const QString &path)
{
    // Hidden frames are included, so a removed photo does not reappear when the count grows.
    for (const auto &frame : std::as_const(m_collageFrames))
        if (frame->collageFrameImage().imagePath() == path)
            frame->collageFrameImage().removeFrameImage();
}

bool KTCollageFramePlacement::removeSelectedCollageFrameImage()
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    if (selected.isEmpty())
        return false;
    // With several frames selected, only the first in list order loses its photo.
    return selected.first()->collageFrameImage().removeFrameImage();
}

void KTCollageFramePlacement::shuffleCollageFrameImage()
{
    KTCollageCollageFrameList frames = visibleCollageFrames();
    // All photos are copied before the first is written, since each write below replaces one that
    // another frame still needs.
    std::vector<std::unique_ptr<KTCollageCollageFrameImage>> copies;
    for (const auto &f : frames)
        copies.push_back(f->collageFrameImage().copy());
    // Every photo leaves its frame (with two frames the photos swap).
    frames = fisherYatesShuffle(frames);
    // The copies keep the old order while the frames are shuffled. If A, B, C become B, C, A, then
    // B receives A's photo, C receives B's and A receives C's.
    for (qsizetype i = 0; i < frames.size(); ++i)
        frames[i]->setupCollageImageWithCollageImage(*copies[static_cast<size_t>(i)]);
    // The selected frame may now hold another photo with other settings.
    if (KTCollageInspectorViewController *inspector = m_controller.inspectorViewController())
        inspector->effectTabViewController().fixConrolsForCollageFrame();
}

QList<qsizetype> KTCollageFramePlacement::createIndexArrayWithArrayCount(qsizetype n)
{
    QList<qsizetype> list;
    for (qsizetype i = 0; i < n; ++i)
        list.append(i);
    return list;
}

void KTCollageFramePlacement::resetCollageImageSetting(KTCollageCollageFrame &frame)
{
    KTCollageCollageFrameImage &slot = frame.collageFrameImage();
    // Keeps the angle, size and filter chosen for the previous photo from carrying over to the new
    // one.
    slot.setAngle(0.0);
    slot.setSize(100.0);
    slot.imageFilter().setFilter(0);
    slot.imageFilter().setApplicationRatio(1.0);
}

void KTCollageFramePlacement::placeImageAutomaticallyForAllVisibleFrame()
{
    const KTCollageImageViewDataList &photos = m_controller.displayImagesForImageView();
    const qsizetype m = photos.size();
    if (m == 0) {
        // Nothing to place: the pool would be empty.
        KTLogDebug(QStringLiteral("no photo to place"));
        return;
    }
    // Each photo is used once before any repeats: with 3 photos and 5 frames, the first three
    // frames show all of them, and a refilled pool serves the other two.
    QList<qsizetype> pool = createIndexArrayWithArrayCount(m);
    for (const auto &frame : visibleCollageFrames()) {
        if (pool.isEmpty())
            pool = createIndexArrayWithArrayCount(m);
        const qsizetype index = pool.takeAt(randomBelow(pool.size()));
        const KTCollageImageViewDataRef &photo = photos.at(index);
        frame->collageFrameImage().setFrameImageImagePath(photo->image(), photo->filePath());
        resetCollageImageSetting(*frame);
    }
}

void KTCollageFramePlacement::placeImageAutomaticallyIfAllUsePhoto()
{
    KTCollageInspectorViewController *inspector = m_controller.inspectorViewController();
    if (!inspector)
        return;
    auto &arrangement = inspector->arrangementTabViewController();
    if (!arrangement.isAllUsePhoto())
        return;
    // A layout type that is neither centre nor mosaic leaves the frames as they are.
    if (arrangement.layoutType() == KTCollageLayoutTypeCenter)
        m_controller.arrangement().useAllPhoto(KTCollageLayoutTypeCenter);
    else if (arrangement.layoutType() == KTCollageLayoutTypeMosaic)
        m_controller.arrangement().useAllPhoto(KTCollageLayoutTypeMosaic);
}

void KTCollageFramePlacement::clearNotVisibleFrameImage()
{
    // Starts at the first hidden frame and does nothing when all frames are visible. The frames
    // stay in the list and only get the placeholder picture back.
    for (qsizetype i = static_cast<qsizetype>(m_collageFrameVisibleCount); i < m_collageFrames.size(); ++i)
        m_collageFrames[i]->collageFrameImage().setFrameImageImagePath(KTCollageAssetsImage::collageFrameDefaultImage(),
                                                                       KTCollageEditViewDefaultFrameImagePath);
}

// ---- frames a layout needs

void KTCollageFramePlacement::addCollageFramesByFrameCount(quint64 count)
{
    // Never shortens the list, so a smaller count changes nothing. New frames have no corner
    // points yet; the caller has to set them.
    while (static_cast<quint64>(m_collageFrames.size()) < count)
        m_collageFrames.append(createCollageFrames());
}

std::shared_ptr<KTCollageCollageFrame> KTCollageFramePlacement::createCollageFrames()
{
    auto frame = std::make_shared<KTCollageCollageFrame>();
    frame->setDrawViewBounds(m_controller.whitePaperArea());
    // The frame style is shared: a new frame takes the first frame's.
    const std::shared_ptr<KTCollageCollageFrame> first = m_collageFrames.isEmpty() ? nullptr : m_collageFrames.first();
    frame->setSpace(first ? first->space() : 0);
    frame->setRound(first ? first->round() : 0);
    frame->collageFrameShadow().setShadowValue(first ? first->collageFrameShadow().shadowValue() : 0);
    frame->setBlur(first ? first->blur() : 0);
    return frame;
}

void KTCollageFramePlacement::exchangeHiddenFramesIfDefaultImageFrames()
{
    const qsizetype v = static_cast<qsizetype>(m_collageFrameVisibleCount), c = m_collageFrames.size();
    // Without hidden frames there is nothing to fetch, and without visible ones no place to put
    // it.
    if (v >= c || v == 0)
        return;
    // Both indexes only move forward. With 3 of 5 frames visible, a photo in frame 0 and another
    // in frame 4, frame 1 is the first empty one, j passes the empty frame 3 and frames 1 and 4
    // swap. For frame 2 no hidden photo is left, so the method returns.
    qsizetype j = v;
    for (qsizetype i = 0; i < v; ++i) {
        if (!m_collageFrames[i]->collageFrameImage().isDefaultImage())
            continue;
        while (j < c && m_collageFrames[j]->collageFrameImage().isDefaultImage())
            ++j;
        if (j >= c)
            return;
        m_collageFrames[i]->exchangeCollageImage(*m_collageFrames[j]);
        // Each picture was fitted to the other frame, whose shape may differ, so both are fitted
        // again after the swap.
        m_collageFrames[i]->collageFrameImage().adjustImageRect();
        m_collageFrames[j]->collageFrameImage().adjustImageRect();
        ++j;
    }
}
