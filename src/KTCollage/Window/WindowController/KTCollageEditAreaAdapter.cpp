// The edit area's reports and questions, answered from the photo list, the
// frames and the arrangement.
#include "KTCollage/Window/WindowController/KTCollageEditAreaAdapter.h"

#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"
#include "KTCollage/Window/WindowController/KTCollageArrangement.h"
#include "KTCollage/Window/WindowController/KTCollageFramePlacement.h"
#include "KTCollage/Window/WindowController/KTCollageOpenPanel.h"
#include "KTCollage/Window/WindowController/KTCollagePhotoList.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

// Passes the edit area's events on to the photo list, the frames or the inspector's delegate, and
// answers its questions from the window. It keeps no copy of anything, so each answer shows the
// state at the moment of the call. A drop fills frames first and extends the photo list
// afterwards.
void KTCollageEditAreaAdapter::editViewOfEditViewControllerDidDropFiles(KTCollageEditViewController *,
                                                                        const KTCollageImageViewDataList &readable)
{
    // The photos come decoded; the first is in its frame already.
    KTCollagePhotoList &photos = m_controller.photoList();
    // Worked out before the list changes, since it compares the dropped photos with those already
    // in it.
    const KTCollageImageViewDataList added = photos.imageViewDataNotAddedForCollageImageView(readable);
    // Of three dropped photos, the second and third go to the first two empty frames. Photos that
    // find no empty frame still reach the list below.
    if (!readable.isEmpty())
        m_controller.framePlacement().addImageToDefaultImageVisibleFrameWithImageViewData(readable.mid(1));
    // With nothing new the list stays untouched, but the strip is reloaded because the frames may
    // now use other photos.
    if (!added.isEmpty())
        photos.addImageDataForDisplayImages(added);
    else if (KTCollageImageViewController *strip = m_controller.imageViewController())
        strip->reloadImageCollectionView();
}

void KTCollageEditAreaAdapter::editViewOfEditViewControllerDidDropImageFromImageView(KTCollageEditViewController *)
{
    if (KTCollageImageViewController *strip = m_controller.imageViewController())
        strip->reloadImageCollectionView();
}

void KTCollageEditAreaAdapter::editViewOfEditViewControllerDidChangeFrame(KTCollageEditViewController *)
{
    // A resized view is no edit of the collage, so it must not leave undo steps.
    KTCollageUndoRegistrationOff off(m_controller.collageUndoManager());
    const QRectF paper = m_controller.whitePaperArea();
    for (const auto &frame : m_controller.collageFrames())
        frame->setDrawViewBoundsDidChangeViewFrame(paper);
}

void KTCollageEditAreaAdapter::editViewOfEditViewControllerDidDeleteKeyDown(KTCollageEditViewController *)
{
    m_inspector.inspectorRemoveFrameImage();
}

KTCollageCollageFrameList KTCollageEditAreaAdapter::collageFramesForEditViewController(KTCollageEditViewController *)
{
    return m_controller.visibleCollageFrames();
}

KTCollageCollageEditAreaRatio KTCollageEditAreaAdapter::editAreaRatioForEditViewController(KTCollageEditViewController *)
{
    return m_controller.collageEditAreaRatio();
}

bool KTCollageEditAreaAdapter::isUseAllPhotoForEditViewController(KTCollageEditViewController *)
{
    return m_controller.arrangement().isUseAllPhoto();
}

QList<QUrl> KTCollageEditAreaAdapter::editViewControllerChooseImageFile(KTCollageEditViewController *)
{
    return m_controller.openPanel().run({false, false});
}
