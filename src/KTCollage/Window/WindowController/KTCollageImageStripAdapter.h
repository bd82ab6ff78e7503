// What the collage window does for its photo strip: photos the strip adds
// go into the list and into empty visible frames, a photo removed leaves
// its frames too, and the strip is told which photos are placed.
#pragma once

#include "KTCollage/ImageView/KTCollageImageViewController.h"

class KTCollageWindowController;

class KTCollageImageStripAdapter : public KTCollageImageViewControllerDelegate,
                                   public KTCollageImageViewControllerDataSource {
public:
    explicit KTCollageImageStripAdapter(KTCollageWindowController &controller) : m_controller(controller) {}

    void imageViewControllerAddedImages(KTCollageImageViewController *c, const KTCollageImageViewDataList &images) override;
    void imageViewControllerShouldRemoveImageAtIndex(qsizetype index) override;
    const KTCollageImageViewDataList &displayImages() const override;
    bool needDisplayPlacedCheckMarkAtIndex(qsizetype index) const override;
    QList<QUrl> imageViewControllerChooseImageFiles(KTCollageImageViewController *c) override;

private:
    KTCollageWindowController &m_controller;
};
