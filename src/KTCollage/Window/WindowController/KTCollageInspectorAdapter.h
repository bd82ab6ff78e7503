// What the collage window does for its inspector: the arrangement tab's
// reports go to the arrangement, the photo-frame tab's style applies to
// every frame, the effect tab's settings to the selected frame's photo,
// and the inspector's questions are answered from the frames.
#pragma once

#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"

class KTCollageWindowController;

class KTCollageInspectorAdapter : public KTCollageInspectorViewControllerDelegate,
                                  public KTCollageInspectorViewControllerDataSource {
public:
    explicit KTCollageInspectorAdapter(KTCollageWindowController &controller) : m_controller(controller) {}

    // Arrangement tab.
    void inspectorDidChangeAspectRatio(QSizeF ratio) override;
    void inspectorReverseAspectRatio() override;
    void inspectorDidSelectTemplate(const KTCollageTemplate &t) override;
    void inspectorDidChangeFrameCount(KTCollageLayoutType layout, KTCollageChange change, double count) override;
    void inspectorUseAllPhoto(KTCollageLayoutType layout) override;
    void inspectorFrameRandomRotate() override;
    void inspectorResetFrameRotate() override;
    // Photo-frame and effect tabs.
    void inspectorDidChangeFrameStyle(KTCollageFrameStyle style, KTCollageChange change, double value) override;
    void inspectorDidChangeImageValue(KTCollagePhotoValue what, KTCollageChange change, double value) override;
    void inspectorDidChangeImageFilter(int filter) override;
    void inspectorBringSelectedCollageFrame(KTCollageBring where) override;
    // Also the edit area's delete key; refused while all photos are used.
    void inspectorRemoveFrameImage() override;

    // Questions.
    QSizeF aspectRatioForInspectorViewController() override;
    qint64 frameCountForInspectorViewController() override;
    double collageFrameStyleForInspectorViewController(KTCollageFrameStyle style) override;
    double selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue what) override;
    int selectedCollageFrameZIndexPositionForInspectorViewController() override;
    QImage selectedFrameImageForInspectorViewController() override;
    QImage selectedFrameAutoAdjustmentImageForInspectorViewController() override;
    int selectedFrameImageFilterForInspectorViewController() override;

private:
    KTCollageWindowController &m_controller;
};
