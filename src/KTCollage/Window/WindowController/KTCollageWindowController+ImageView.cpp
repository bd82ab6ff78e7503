// The collage window controller's photo list: its bookmarks, the strip's
// and the edit area's reports, and the operations on photos and frames
// (placing, removing, stacking, shuffling, automatic placement).
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/Window/WindowController/KTCollageImageViewBookmarks.h"
#include "KTCommon/KTControlUtil.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Clock.h"

#include <QTimer>

#include <cmath>

namespace {
// The count is narrowed to 32 bits and must be above zero; the automatic placement ensures this by
// refilling its pool before it draws.
quint32 randomBelow(qsizetype n) { return vp::RandomSource::shared().uniform(static_cast<quint32>(n)); }
} // namespace

// ---- bookmarks

void KTCollageWindowController::readImageViewBookmarkPlist()
{
    const QList<QByteArray> bookmarks =
        KTCollageImageViewBookmarks::readBookmarkList(KTCollageImageViewBookmarks::URLOfImageViewBookmarkPlist());
    // With nothing stored, the current photos and both stored lists stay untouched.
    if (bookmarks.isEmpty())
        return;
    // These two lists are filled in step: position i of one belongs to position i of the other.
    // Entries that cannot be resolved or decoded are therefore dropped before either append.
    m_imagesDataFromBookmarkPlist.clear();
    m_bookmarksFromPlist.clear();
    for (const QByteArray &b : bookmarks) {
        const std::optional<QString> path = KTCollageImageViewBookmarks::resolveBookmark(b);
        if (!path)
            continue;
        auto data = std::make_shared<KTCollageImageViewData>(*path);
        if (data->image().isNull()) {
            KTLogError(QStringLiteral("Failed Create Image %1").arg(*path));
            continue;
        }
        m_imagesDataFromBookmarkPlist.append(data);
        m_bookmarksFromPlist.append(b);
    }
    // Loading replaces the shown list without an undo step, and the strip is reloaded through its
    // no-undo call to match.
    m_displayImagesForImageView = m_imagesDataFromBookmarkPlist;
    if (m_imageViewController)
        m_imageViewController->reloadImageCollectionViewNoUndo();
}

void KTCollageWindowController::writeImageViewBookmarkDataToPlistFile()
{
    QList<QByteArray> list;
    KTCollageImageViewDataList resolved;
    for (const KTCollageImageViewDataRef &entry : std::as_const(m_displayImagesForImageView)) {
        QByteArray bookmark;
        // The search is by file path, so a photo that was removed and added again as a new object
        // still finds its earlier bookmark.
        for (qsizetype i = 0; i < m_imagesDataFromBookmarkPlist.size(); ++i) {
            if (m_imagesDataFromBookmarkPlist[i]->filePath() == entry->filePath()) {
                bookmark = m_bookmarksFromPlist.value(i);
                break;
            }
        }
        // An empty result here means either a photo added since the last read or write, or an
        // index without a paired bookmark. A second empty result below leaves the photo out of the
        // stored list.
        if (bookmark.isEmpty())
            bookmark = KTCollageImageViewBookmarks::createBookmarkWithImagePath(entry->filePath());
        if (bookmark.isEmpty())
            continue;
        list.append(bookmark);
        // The photos are in memory already: the stored list pairs them with
        // their bookmarks without reading every file again.
        resolved.append(entry);
    }
    // Both lists are swapped in together once the loop no longer searches the old ones, which
    // keeps their positions paired for the next write.
    m_imagesDataFromBookmarkPlist = resolved;
    m_bookmarksFromPlist = list;
    KTCollageImageViewBookmarks::writeBookmarkList(KTCollageImageViewBookmarks::URLOfImageViewBookmarkPlist(), list);
}

// ---- photo list changes

void KTCollageWindowController::addImageDataForDisplayImages(const KTCollageImageViewDataList &images)
{
    // The step's inverse is the remove method, which registers this add again when it runs. One
    // undo and one redo thus need no separate code.
    collageUndoManager().registerUndo(this, [this, images] { removeImageDataForDisplayImages(images); });
    m_displayImagesForImageView.append(images);
    didChangeDisplayImages();
    if (m_imageViewController) {
        m_imageViewController->reloadImageCollectionViewNoUndo();
        // Scrolling is posted to the event loop so that it follows the reload. The strip is also
        // the timer's context, which cancels the call if the strip goes away.
        QTimer::singleShot(0, m_imageViewController.get(), [c = m_imageViewController.get()] { c->scrollImageViewToBottom(); });
    }
}

void KTCollageWindowController::removeImageDataForDisplayImages(const KTCollageImageViewDataList &images)
{
    collageUndoManager().registerUndo(this, [this, images] { addImageDataForDisplayImages(images); });
    // Removal compares references, so it takes out the same photo objects that were added,
    // wherever they now stand.
    for (const auto &image : images)
        m_displayImagesForImageView.removeAll(image);
    didChangeDisplayImages();
    if (m_imageViewController)
        m_imageViewController->reloadImageCollectionViewNoUndo();
}

void KTCollageWindowController::insertImageDataForDisplayImagesAtIndex(const KTCollageImageViewDataRef &image,
                                                                       qsizetype index)
{
    // The index is clamped first because the undo step and the scroll both use it. An index of -1
    // becomes 0, and one past the end becomes the list's size, which appends.
    index = std::clamp<qsizetype>(index, 0, m_displayImagesForImageView.size());
    collageUndoManager().registerUndo(this, [this, index] { removeImageDataAtIndexForDisplayImages(index); });
    m_displayImagesForImageView.insert(index, image);
    didChangeDisplayImages();
    if (m_imageViewController) {
        m_imageViewController->reloadImageCollectionViewNoUndo();
        QTimer::singleShot(0, m_imageViewController.get(),
                           [c = m_imageViewController.get(), index] { c->scrollImageViewToItemAtIndex(index); });
    }
}

void KTCollageWindowController::removeImageDataAtIndexForDisplayImages(qsizetype index)
{
    // The range check precedes the undo registration, so a refused call leaves the history
    // unchanged.
    if (index < 0 || index >= m_displayImagesForImageView.size())
        return;
    // This is a copy of the reference, not a view into the list, so it outlives removeAt() and the
    // undo step can put the photo back at its old index.
    const KTCollageImageViewDataRef removed = m_displayImagesForImageView.at(index);
    collageUndoManager().registerUndo(this, [this, removed, index] { insertImageDataForDisplayImagesAtIndex(removed, index); });
    m_displayImagesForImageView.removeAt(index);
    didChangeDisplayImages();
    if (m_imageViewController)
        m_imageViewController->reloadImageCollectionViewNoUndo();
}

KTCollageImageViewDataList
KTCollageWindowController::imageViewDataNotAddedForCollageImageView(const KTCollageImageViewDataList &images) const
{
    KTCollageImageViewDataList result;
    // The result can be empty, which callers take to mean that each photo is already in the strip.
    for (const auto &image : images)
        if (!hasSameFilePath(image->filePath()))
            result.append(image);
    return result;
}

bool KTCollageWindowController::hasSameFilePath(const QString &path) const
{
    for (const auto &image : m_displayImagesForImageView)
        if (image->filePath() == path)
            return true;
    return false;
}

// ---- photos into frames

void KTCollageWindowController::addImageToDefaultImageVisibleFrameWithImageViewData(const KTCollageImageViewDataList &images)
{
    // The photo counter advances just when a frame takes a photo. With three photos and frames
    // showing default, photo, default, the first and third frames get photos 0 and 1; photo 2 goes
    // into no frame.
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

void KTCollageWindowController::removeFrameImageWithImagePath(const QString &path)
{
    // Hidden frames are searched too. Otherwise a removed photo could return when
    // exchangeHiddenFramesIfDefaultImageFrames() moves a hidden frame's photo into view.
    for (const auto &frame : std::as_const(m_collageFrames))
        if (frame->collageFrameImage().imagePath() == path)
            frame->collageFrameImage().removeFrameImage();
}

KTCollageCollageFrameList KTCollageWindowController::visibleCollageFrames() const
{
    // Frames beyond the visible count stay in the list, hidden, for later use: with eight frames
    // and a count of five, this gives the first five. The minimum covers a count larger than the
    // list. The result is a separate list of shared references.
    return m_collageFrames.mid(0, static_cast<qsizetype>(std::min<quint64>(m_collageFrameVisibleCount, m_collageFrames.size())));
}

KTCollageCollageFrameList KTCollageWindowController::selectedVisibleCollageFrames() const
{
    // The result follows the order of the frame list, and callers that work on one frame take its
    // first entry.
    KTCollageCollageFrameList result;
    for (const auto &frame : visibleCollageFrames())
        if (frame->isSelect())
            result.append(frame);
    return result;
}

void KTCollageWindowController::selectCollageFrameAfterDeselectAllForUndo(const std::shared_ptr<KTCollageCollageFrame> &frame)
{
    // The step holds the frame weakly, so the history does not keep it alive; if the frame is
    // gone, undo does nothing here. When it does run, the same method registers itself again,
    // which gives redo.
    std::weak_ptr<KTCollageCollageFrame> weak = frame;
    collageUndoManager().registerUndo(this, [this, weak] {
        if (auto f = weak.lock())
            selectCollageFrameAfterDeselectAllForUndo(f);
    });
    // One pass both selects the given frame and deselects the others, hidden frames included.
    for (const auto &f : std::as_const(m_collageFrames))
        f->setIsSelect(f == frame);
}

void KTCollageWindowController::deselectAllCollageFrame()
{
    // Hidden frames are deselected as well, so none of them is still selected when it becomes
    // visible again.
    for (const auto &f : std::as_const(m_collageFrames))
        f->setIsSelect(false);
}

bool KTCollageWindowController::isRotateVisibleFrame() const
{
    for (const auto &f : visibleCollageFrames())
        if (f->angle() != 0) // NaN counts as turned
            return true;
    return false;
}

bool KTCollageWindowController::isImagePlacedVisibleCollageFrame() const
{
    for (const auto &f : visibleCollageFrames())
        if (!f->collageFrameImage().isDefaultImage())
            return true;
    return false;
}

bool KTCollageWindowController::hasImagePathInCollageFrames(const QString &path) const
{
    // A photo held just by a hidden frame does not count as placed.
    for (const auto &f : visibleCollageFrames())
        if (f->collageFrameImage().imagePath() == path)
            return true;
    return false;
}

bool KTCollageWindowController::needDisplayPlacedCheckMarkAtIndex(qsizetype index) const
{
    // The range test must come first: it stops the evaluation before the list is read, so a stale
    // index simply answers false.
    return index >= 0 && index < m_displayImagesForImageView.size()
        && hasImagePathInCollageFrames(m_displayImagesForImageView[index]->filePath());
}

void KTCollageWindowController::bringToCollageFrameToIndex(const std::shared_ptr<KTCollageCollageFrame> &frame, quint64 t)
{
    // The frame can be null when an undo step below runs after its frame is gone, since the step
    // passes on whatever the weak reference still gives.
    if (!frame)
        return;
    const quint64 o = frame->zIndex();
    const KTCollageCollageFrameList visible = visibleCollageFrames();
    // Three requests are refused without an undo step: the frame's own place, a place above the
    // top one, and a frame that is not visible. Places are unsigned, so one step below 0 wraps to
    // a huge number and falls under the second case.
    if (t == o) {
        KTLogDebug(QStringLiteral("same zIndex toZIndex"));
    } else if (t > m_collageFrameVisibleCount - 1) {
        KTLogDebug(QStringLiteral("invalid toZIndex"));
    } else if (!visible.contains(frame)) {
        KTLogDebug(QStringLiteral("not contain frame"));
    } else {
        std::weak_ptr<KTCollageCollageFrame> weak = frame;
        // Moving the frame back to its old place also shifts the others back, so this one step
        // undoes the whole reordering.
        collageUndoManager().registerUndo(this, [this, weak, o] { bringToCollageFrameToIndex(weak.lock(), o); });
        {
            // Registration is off for the separate place changes, since the step above already
            // covers them. That step has to be registered before this scope begins.
            KTCollageUndoRegistrationOff off(collageUndoManager());
            for (const auto &f : visible) {
                if (f == frame)
                    continue;
                const quint64 m = f->zIndex();
                // The frames between the old and new place close the gap. With places 0 to 4,
                // moving 1 to 3 sends 2 and 3 down to 1 and 2; moving 3 to 1 sends 1 and 2 up to 2
                // and 3. Places that were distinct stay distinct.
                if (o < t && o < m && m <= t)
                    f->setZIndex(m - 1);
                else if (o > t && t <= m && m < o)
                    f->setZIndex(m + 1);
            }
            frame->setZIndex(t);
        }
        resetEditViewFrameLayers();
        if (m_inspectorViewController)
            m_inspectorViewController->effectTabViewController().adjustBringButtonsEnabledToCollageFrame();
    }
    KTLogDebug(QStringLiteral("END"));
}

bool KTCollageWindowController::removeSelectedCollageFrameImage()
{
    const KTCollageCollageFrameList selected = selectedVisibleCollageFrames();
    if (selected.isEmpty())
        return false;
    // With several frames selected, just the first loses its photo. The result tells
    // inspectorRemoveFrameImage() whether the strip needs a reload.
    return selected.first()->collageFrameImage().removeFrameImage();
}

void KTCollageWindowController::shuffleCollageFrameImage()
{
    KTCollageCollageFrameList frames = visibleCollageFrames();
    // The copies are made before any frame is written, because each assignment below overwrites a
    // photo that another frame still has to receive.
    std::vector<std::unique_ptr<KTCollageCollageFrameImage>> copies;
    for (const auto &f : frames)
        copies.push_back(f->collageFrameImage().copy());
    // Every photo leaves its frame (with two frames the photos swap).
    frames = fisherYatesShuffle(frames);
    // The copies keep the old frame order while the frames are now reordered. If A, B, C became B,
    // C, A, then B gets A's photo, C gets B's and A gets C's.
    for (qsizetype i = 0; i < frames.size(); ++i)
        frames[i]->setupCollageImageWithCollageImage(*copies[static_cast<size_t>(i)]);
    // The selected frame may now hold another photo, so the effect controls are brought up to date
    // after the last assignment.
    if (m_inspectorViewController)
        m_inspectorViewController->effectTabViewController().fixConrolsForCollageFrame();
}

QList<qsizetype> KTCollageWindowController::createIndexArrayWithArrayCount(qsizetype n)
{
    QList<qsizetype> list;
    for (qsizetype i = 0; i < n; ++i)
        list.append(i);
    return list;
}

void KTCollageWindowController::resetCollageImageSetting(KTCollageCollageFrame &frame)
{
    KTCollageCollageFrameImage &slot = frame.collageFrameImage();
    // These are the same values the inspector reports when no frame is selected: angle 0, size 100
    // and filter ratio 1. A newly placed photo thus does not inherit the settings of the one it
    // replaces.
    slot.setAngle(0.0);
    slot.setSize(100.0);
    slot.imageFilter().setFilter(0);
    slot.imageFilter().setApplicationRatio(1.0);
}

void KTCollageWindowController::placeImageAutomaticallyForAllVisibleFrame()
{
    const qsizetype m = m_displayImagesForImageView.size();
    if (m == 0) {
        // Nothing to place: the pool would be empty.
        KTLogDebug(QStringLiteral("no photo to place"));
        return;
    }
    QList<qsizetype> pool = createIndexArrayWithArrayCount(m);
    for (const auto &frame : visibleCollageFrames()) {
        // Photos are drawn without repeats until the pool runs out, then it is refilled. With
        // three photos and seven frames, the first three frames show each photo once, the next
        // three do so again, and the last gets one at random. Usage counts differ by at most one.
        if (pool.isEmpty())
            pool = createIndexArrayWithArrayCount(m);
        const qsizetype index = pool.takeAt(randomBelow(pool.size()));
        const KTCollageImageViewDataRef &photo = m_displayImagesForImageView.at(index);
        frame->collageFrameImage().setFrameImageImagePath(photo->image(), photo->filePath());
        // The reset follows each placement, so automatic placement also clears adjustments made by
        // hand in that frame.
        resetCollageImageSetting(*frame);
    }
}

void KTCollageWindowController::placeImageAutomaticallyIfAllUsePhoto()
{
    if (!m_inspectorViewController)
        return;
    auto &arrangement = m_inspectorViewController->arrangementTabViewController();
    if (!arrangement.isAllUsePhoto())
        return;
    // The centre and mosaic layouts are generated for a frame count, so they can be rebuilt to fit
    // the photos. Any other layout type is left as it is.
    if (arrangement.layoutType() == KTCollageLayoutTypeCenter)
        useAllPhoto(KTCollageLayoutTypeCenter);
    else if (arrangement.layoutType() == KTCollageLayoutTypeMosaic)
        useAllPhoto(KTCollageLayoutTypeMosaic);
}

void KTCollageWindowController::clearNotVisibleFrameImage()
{
    // The loop starts at the first hidden frame and resets both image and path. Such a frame is
    // then not found by path. A visible count at or above the list size means there is nothing to
    // do.
    for (qsizetype i = static_cast<qsizetype>(m_collageFrameVisibleCount); i < m_collageFrames.size(); ++i)
        m_collageFrames[i]->collageFrameImage().setFrameImageImagePath(KTCollageAssetsImage::collageFrameDefaultImage(),
                                                                       KTCollageEditViewDefaultFrameImagePath);
}

void KTCollageWindowController::resetEditViewFrameLayers()
{
    if (m_editViewController && m_editViewController->collageEditView())
        m_editViewController->collageEditView()->update();
}

// ---- the strip's reports

void KTCollageWindowController::imageViewControllerAddedImages(KTCollageImageViewController *,
                                                               const KTCollageImageViewDataList &images)
{
    // The filtering must come before the list is changed; afterwards each of these photos would be
    // found in it and the result would be empty.
    const KTCollageImageViewDataList added = imageViewDataNotAddedForCollageImageView(images);
    if (added.isEmpty())
        return;
    // Frames are filled before the list call reloads the strip, so the check-mark test already
    // finds these photos placed.
    addImageToDefaultImageVisibleFrameWithImageViewData(added);
    addImageDataForDisplayImages(added);
}

void KTCollageWindowController::imageViewControllerShouldRemoveImageAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_displayImagesForImageView.size())
        return;
    // The path is read while the index still points at this photo. After the list removal the same
    // index would mean the next one, or nothing.
    removeFrameImageWithImagePath(m_displayImagesForImageView.at(index)->filePath());
    removeImageDataAtIndexForDisplayImages(index);
}

// ---- the edit area's reports and questions

void KTCollageWindowController::editViewOfEditViewControllerDidDropFiles(KTCollageEditViewController *,
                                                                         const KTCollageImageViewDataList &readable)
{
    // The photos come decoded; the first is in its frame already.
    const KTCollageImageViewDataList added = imageViewDataNotAddedForCollageImageView(readable);
    // With three files dropped, the second and third go into frames still showing the default
    // image. Files already in the strip are placed as well, while the list below takes just the
    // new ones, possibly including the first.
    if (!readable.isEmpty())
        addImageToDefaultImageVisibleFrameWithImageViewData(readable.mid(1));
    // Adding photos reloads the strip by itself. When nothing is new, the explicit reload brings
    // the placed marks up to date.
    if (!added.isEmpty())
        addImageDataForDisplayImages(added);
    else if (m_imageViewController)
        m_imageViewController->reloadImageCollectionView();
}

void KTCollageWindowController::editViewOfEditViewControllerDidDropImageFromImageView(KTCollageEditViewController *)
{
    if (m_imageViewController)
        m_imageViewController->reloadImageCollectionView();
}

void KTCollageWindowController::editViewOfEditViewControllerDidChangeFrame(KTCollageEditViewController *)
{
    // A resized edit area is not an edit of the collage, so the new bounds are set with undo
    // registration off.
    KTCollageUndoRegistrationOff off(collageUndoManager());
    const QRectF paper = whitePaperArea();
    // Hidden frames get the paper's bounds too, so that they fit the current size when a larger
    // frame count shows them.
    for (const auto &frame : std::as_const(m_collageFrames))
        frame->setDrawViewBoundsDidChangeViewFrame(paper);
}

void KTCollageWindowController::editViewOfEditViewControllerDidDeleteKeyDown(KTCollageEditViewController *)
{
    inspectorRemoveFrameImage();
}

void KTCollageWindowController::inspectorRemoveFrameImage()
{
    // Photos cannot be removed singly while all photos are in use. The argument is ignored by the
    // callee, so null is fine here.
    if (isUseAllPhotoForEditViewController(nullptr))
        return;
    // The removal runs first, and the strip is reloaded just when a photo was really taken out.
    if (removeSelectedCollageFrameImage() && m_imageViewController)
        m_imageViewController->reloadImageCollectionView();
}

KTCollageCollageFrameList KTCollageWindowController::collageFramesForEditViewController(KTCollageEditViewController *)
{
    return visibleCollageFrames();
}

KTCollageCollageEditAreaRatio KTCollageWindowController::editAreaRatioForEditViewController(KTCollageEditViewController *)
{
    return m_collageEditAreaRatio;
}

bool KTCollageWindowController::isUseAllPhotoForEditViewController(KTCollageEditViewController *)
{
    // Without an inspector the answer is false.
    return m_inspectorViewController && m_inspectorViewController->arrangementTabViewController().isAllUsePhoto();
}
