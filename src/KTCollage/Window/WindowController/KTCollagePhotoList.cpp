// The collage's photo list: bookmarks read and written, photos added,
// inserted and removed with their undo steps.
#include "KTCollage/Window/WindowController/KTCollagePhotoList.h"

#include "KTCollage/Window/WindowController/KTCollageFramePlacement.h"
#include "KTCollage/Window/WindowController/KTCollageImageViewBookmarks.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"
#include "KTLog/KTLog.h"

#include <QPushButton>
#include <QTimer>

// ---- bookmarks

void KTCollagePhotoList::readImageViewBookmarkPlist()
{
    const QList<QByteArray> bookmarks =
        KTCollageImageViewBookmarks::readBookmarkList(KTCollageImageViewBookmarks::URLOfImageViewBookmarkPlist());
    // An empty list leaves the shown photos and both stored lists as they were.
    if (bookmarks.isEmpty())
        return;
    m_imagesDataFromBookmarkPlist.clear();
    m_bookmarksFromPlist.clear();
    for (const QByteArray &b : bookmarks) {
        // A bookmark that fails to resolve or decode is skipped in both lists, so index i means
        // the same photo in each. If the second of three fails, both lists hold two entries, from
        // the first and the third.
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
    // The list is assigned directly rather than through addImageDataForDisplayImages(), so loading
    // registers no undo step.
    m_displayImagesForImageView = m_imagesDataFromBookmarkPlist;
    if (KTCollageImageViewController *strip = m_controller.imageViewController())
        strip->reloadImageCollectionViewNoUndo();
}

void KTCollagePhotoList::writeImageViewBookmarkDataToPlistFile()
{
    QList<QByteArray> list;
    KTCollageImageViewDataList resolved;
    for (const KTCollageImageViewDataRef &entry : std::as_const(m_displayImagesForImageView)) {
        QByteArray bookmark;
        // A photo whose path was stored before keeps its bookmark; a new bookmark is created just
        // for paths without one.
        for (qsizetype i = 0; i < m_imagesDataFromBookmarkPlist.size(); ++i) {
            if (m_imagesDataFromBookmarkPlist[i]->filePath() == entry->filePath()) {
                bookmark = m_bookmarksFromPlist.value(i);
                break;
            }
        }
        if (bookmark.isEmpty())
            bookmark = KTCollageImageViewBookmarks::createBookmarkWithImagePath(entry->filePath());
        // When no bookmark can be made, the photo stays in the strip but is left out of what is
        // stored.
        if (bookmark.isEmpty())
            continue;
        list.append(bookmark);
        // The photos are in memory already: the stored list pairs them with
        // their bookmarks without reading every file again.
        resolved.append(entry);
    }
    // The stored pair is replaced after the loop because the loop still searches the old one. The
    // next write then finds the bookmarks made here.
    m_imagesDataFromBookmarkPlist = resolved;
    m_bookmarksFromPlist = list;
    KTCollageImageViewBookmarks::writeBookmarkList(KTCollageImageViewBookmarks::URLOfImageViewBookmarkPlist(), list);
}

// ---- changes

void KTCollagePhotoList::addImageDataForDisplayImages(const KTCollageImageViewDataList &images)
{
    // Add and remove register each other as their inverse: undoing an add runs the remove, which
    // in turn registers the add for redo. The captured list holds references, so the photos need
    // no second decoding.
    m_controller.collageUndoManager().registerUndo(this, [this, images] { removeImageDataForDisplayImages(images); });
    m_displayImagesForImageView.append(images);
    didChangeDisplayImages();
    if (KTCollageImageViewController *strip = m_controller.imageViewController()) {
        strip->reloadImageCollectionViewNoUndo();
        // The scroll waits for the next pass of the event loop, after the reload call has
        // returned. With the strip as context object, the call is dropped if the strip is
        // destroyed first.
        QTimer::singleShot(0, strip, [strip] { strip->scrollImageViewToBottom(); });
    }
}

void KTCollagePhotoList::removeImageDataForDisplayImages(const KTCollageImageViewDataList &images)
{
    m_controller.collageUndoManager().registerUndo(this, [this, images] { addImageDataForDisplayImages(images); });
    // Entries are matched by reference, not by file path.
    for (const auto &image : images)
        m_displayImagesForImageView.removeAll(image);
    didChangeDisplayImages();
    if (KTCollageImageViewController *strip = m_controller.imageViewController())
        strip->reloadImageCollectionViewNoUndo();
}

void KTCollagePhotoList::insertImageDataForDisplayImagesAtIndex(const KTCollageImageViewDataRef &image, qsizetype index)
{
    // Clamping comes before the undo step is registered, so the step removes the position really
    // used: index 9 in a list of four photos becomes 4, and undo removes item 4.
    index = std::clamp<qsizetype>(index, 0, m_displayImagesForImageView.size());
    m_controller.collageUndoManager().registerUndo(this, [this, index] { removeImageDataAtIndexForDisplayImages(index); });
    m_displayImagesForImageView.insert(index, image);
    didChangeDisplayImages();
    if (KTCollageImageViewController *strip = m_controller.imageViewController()) {
        strip->reloadImageCollectionViewNoUndo();
        QTimer::singleShot(0, strip, [strip, index] { strip->scrollImageViewToItemAtIndex(index); });
    }
}

void KTCollagePhotoList::removeImageDataAtIndexForDisplayImages(qsizetype index)
{
    // A bad index returns before anything is registered, so no undo step without effect is left
    // behind.
    if (index < 0 || index >= m_displayImagesForImageView.size())
        return;
    // The reference is taken before removeAt(), and the undo step holds it so the same photo can
    // return to the same index.
    const KTCollageImageViewDataRef removed = m_displayImagesForImageView.at(index);
    m_controller.collageUndoManager().registerUndo(
        this, [this, removed, index] { insertImageDataForDisplayImagesAtIndex(removed, index); });
    m_displayImagesForImageView.removeAt(index);
    didChangeDisplayImages();
    if (KTCollageImageViewController *strip = m_controller.imageViewController())
        strip->reloadImageCollectionViewNoUndo();
}

KTCollageImageViewDataList
KTCollagePhotoList::imageViewDataNotAddedForCollageImageView(const KTCollageImageViewDataList &images) const
{
    KTCollageImageViewDataList result;
    // The photos that pass keep the order they were given in.
    for (const auto &image : images)
        if (!hasSameFilePath(image->filePath()))
            result.append(image);
    return result;
}

bool KTCollagePhotoList::hasSameFilePath(const QString &path) const
{
    for (const auto &image : m_displayImagesForImageView)
        if (image->filePath() == path)
            return true;
    return false;
}

void KTCollagePhotoList::didChangeDisplayImages()
{
    const bool any = !m_displayImagesForImageView.isEmpty();
    if (QPushButton *button = m_controller.automaticPlacementButton())
        button->setEnabled(any);
    KTCollageUndoManager &undo = m_controller.collageUndoManager();
    KTCollageInspectorViewController *inspector = m_controller.inspectorViewController();
    // During undo or redo just the button follows the list. The inspector control and the
    // automatic placement are skipped, so replaying a list change does not start a fresh
    // placement.
    if (undo.isUndoing() || undo.isRedoing() || !inspector)
        return;
    auto &arrangement = inspector->arrangementTabViewController();
    arrangement.setUseAllPhotoControlEnabled(any);
    // An emptied list also sets the control's state to 0, and this happens before the placement
    // call below.
    if (!any)
        arrangement.setUseAllPhotoControlState(0);
    m_controller.framePlacement().placeImageAutomaticallyIfAllUsePhoto();
}
