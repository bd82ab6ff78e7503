// The photo strip's reports and questions, answered from the photo list
// and the frames.
#include "KTCollage/Window/WindowController/KTCollageImageStripAdapter.h"

#include "KTCollage/Window/WindowController/KTCollageFramePlacement.h"
#include "KTCollage/Window/WindowController/KTCollageOpenPanel.h"
#include "KTCollage/Window/WindowController/KTCollagePhotoList.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

// Filters the incoming photos first and stops if none are left, then hands the same filtered list
// to the frames and to the photo list. If five photos come in and the list already has two of
// them, the other three go on to both.
void KTCollageImageStripAdapter::imageViewControllerAddedImages(KTCollageImageViewController *,
                                                                const KTCollageImageViewDataList &images)
{
    KTCollagePhotoList &photos = m_controller.photoList();
    const KTCollageImageViewDataList added = photos.imageViewDataNotAddedForCollageImageView(images);
    if (added.isEmpty())
        return;
    m_controller.framePlacement().addImageToDefaultImageVisibleFrameWithImageViewData(added);
    photos.addImageDataForDisplayImages(added);
}

void KTCollageImageStripAdapter::imageViewControllerShouldRemoveImageAtIndex(qsizetype index)
{
    const KTCollageImageViewDataList &shown = displayImages();
    if (index < 0 || index >= shown.size())
        return;
    // The path is read before the entry is removed, because shown is a reference and not a copy:
    // once the list drops the entry, the same index may name the next photo or lie past the end.
    m_controller.framePlacement().removeFrameImageWithImagePath(shown.at(index)->filePath());
    m_controller.photoList().removeImageDataAtIndexForDisplayImages(index);
}

const KTCollageImageViewDataList &KTCollageImageStripAdapter::displayImages() const
{
    return m_controller.displayImagesForImageView();
}

bool KTCollageImageStripAdapter::needDisplayPlacedCheckMarkAtIndex(qsizetype index) const
{
    const KTCollageImageViewDataList &shown = displayImages();
    // The range test comes first, so an index outside the list answers false without touching an
    // entry. Placement is matched by file path, not by position in the strip.
    return index >= 0 && index < shown.size()
        && m_controller.framePlacement().hasImagePathInCollageFrames(shown[index]->filePath());
}

QList<QUrl> KTCollageImageStripAdapter::imageViewControllerChooseImageFiles(KTCollageImageViewController *)
{
    return m_controller.openPanel().run({true, true});
}
