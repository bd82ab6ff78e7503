// What the collage window does for its edit area: photos dropped on it
// join the list and fill empty frames, a changed view size moves the
// frames with the paper, the delete key removes the selected photo, and
// the area is told the visible frames and the paper ratio.
#pragma once

#include "KTCollage/EditViwe/ViewController/KTCollageEditViewController.h"

class KTCollageInspectorViewControllerDelegate;
class KTCollageWindowController;

class KTCollageEditAreaAdapter : public KTCollageEditViewControllerDelegate, public KTCollageEditViewControllerDataSource {
public:
    // The delete key does what the effect tab's remove button does.
    KTCollageEditAreaAdapter(KTCollageWindowController &controller, KTCollageInspectorViewControllerDelegate &inspector)
        : m_controller(controller), m_inspector(inspector)
    {
    }

    void editViewOfEditViewControllerDidDropFiles(KTCollageEditViewController *c,
                                                  const KTCollageImageViewDataList &photos) override;
    void editViewOfEditViewControllerDidDropImageFromImageView(KTCollageEditViewController *c) override;
    void editViewOfEditViewControllerDidChangeFrame(KTCollageEditViewController *c) override;
    void editViewOfEditViewControllerDidDeleteKeyDown(KTCollageEditViewController *c) override;
    KTCollageCollageFrameList collageFramesForEditViewController(KTCollageEditViewController *c) override;
    KTCollageCollageEditAreaRatio editAreaRatioForEditViewController(KTCollageEditViewController *c) override;
    bool isUseAllPhotoForEditViewController(KTCollageEditViewController *c) override;
    QList<QUrl> editViewControllerChooseImageFile(KTCollageEditViewController *c) override;

private:
    KTCollageWindowController &m_controller;
    KTCollageInspectorViewControllerDelegate &m_inspector;
};
