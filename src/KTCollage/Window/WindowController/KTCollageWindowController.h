// The photo collage editor: one modal window driven by one shared
// controller that lives for the rest of the process. The design window
// runs it and gets back one flat picture of the white paper (800 on its
// longer side), or a null image when the user gave up. Between runs the
// controller keeps the frames, the visible count, the paper ratio, the tilt
// flag and the photo list (which also survives launches as bookmarks); it
// owns the photo strip, the edit area and the inspector, and every change
// goes through the collage's own undo manager.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageInspectorControlStartValue.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/EditViwe/ViewController/KTCollageEditViewController.h"
#include "KTCollage/ImageView/KTCollageImageViewController.h"
#include "KTCollage/InspectorView/KTCollageInspectorViewController.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QDialog;
class QPushButton;

class KTCollageWindowController : private KTCollageImageViewControllerDelegate,
                                  private KTCollageImageViewControllerDataSource,
                                  private KTCollageEditViewControllerDelegate,
                                  private KTCollageEditViewControllerDataSource,
                                  private KTCollageInspectorViewControllerDelegate,
                                  private KTCollageInspectorViewControllerDataSource {
public:
    static KTCollageWindowController *sharedInstance();
    // Ends the editor and its window (at quit, before the application
    // object goes); the next sharedInstance starts afresh.
    static void releaseSharedInstance();
    ~KTCollageWindowController() override;

    // Runs the window modally over parent; the picture or a null image.
    QImage runModalCollageWindow(QWidget *parent = nullptr);

    // Open panels: the chooser runs the panel (a test may replace it).
    struct OpenPanelRequest {
        bool allowsFolders = false;
        bool allowsMultipleSelection = false;
    };
    using OpenPanelRunner = std::function<QList<QUrl>(QWidget *parent, const OpenPanelRequest &request, QUrl *folder)>;
    static void setOpenPanelRunner(OpenPanelRunner runner);
    QUrl openPanelURL() const { return m_openPanelURL; }

    KTCollageUndoManager &collageUndoManager() { return KTCollageUndoManager::shared(); }
    QDialog *window();
    KTCollageEditViewController *editViewController() { return m_editViewController.get(); }
    KTCollageImageViewController *imageViewController() { return m_imageViewController.get(); }
    KTCollageInspectorViewController *inspectorViewController() { return m_inspectorViewController.get(); }
    QPushButton *automaticPlacementButton() const { return m_automaticPlacementButton; }
    QPushButton *shuffleButton() const { return m_shuffleButton; }
    QPushButton *completeButton() const { return m_completeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // State.
    const KTCollageCollageFrameList &collageFrames() const { return m_collageFrames; }
    quint64 collageFrameVisibleCount() const { return m_collageFrameVisibleCount; }
    const KTCollageCollageEditAreaRatio &collageEditAreaRatio() const { return m_collageEditAreaRatio; }
    bool isFrameRotate() const { return m_isFrameRotate; }
    const KTCollageImageViewDataList &displayImagesForImageView() const { return m_displayImagesForImageView; }
    KTCollageInspectorControlStartValue &startInspectorControlValue() { return m_startInspectorControlValue; }
    QRectF whitePaperArea() const;

    // Whole-layout settings (undoable).
    void setCollageFrameVisibleCount(quint64 count);
    void setCollageFrameVisibleCountNoUndo(quint64 count);
    void setCollageEditAreaRatio(const KTCollageCollageEditAreaRatio &ratio);
    void setIsFrameRotate(bool on);

    // Buttons.
    void shuffleImageButtonAction();
    void automaticPlacementButtonAction();
    void cancelButtonAction();
    void collageEndButtonAction();

    // The finished picture of the current collage (the complete button's).
    QImage createCollageImage();

    // Photo list and placement.
    void readImageViewBookmarkPlist();
    void writeImageViewBookmarkDataToPlistFile();
    void addImageDataForDisplayImages(const KTCollageImageViewDataList &images);
    void removeImageDataForDisplayImages(const KTCollageImageViewDataList &images);
    void insertImageDataForDisplayImagesAtIndex(const KTCollageImageViewDataRef &image, qsizetype index);
    void removeImageDataAtIndexForDisplayImages(qsizetype index);
    KTCollageImageViewDataList imageViewDataNotAddedForCollageImageView(const KTCollageImageViewDataList &images) const;
    bool hasSameFilePath(const QString &path) const;
    void addImageToDefaultImageVisibleFrameWithImageViewData(const KTCollageImageViewDataList &images);
    void removeFrameImageWithImagePath(const QString &path);
    KTCollageCollageFrameList visibleCollageFrames() const;
    KTCollageCollageFrameList selectedVisibleCollageFrames() const;
    void selectCollageFrameAfterDeselectAllForUndo(const std::shared_ptr<KTCollageCollageFrame> &frame);
    void deselectAllCollageFrame();
    bool isRotateVisibleFrame() const;
    bool isImagePlacedVisibleCollageFrame() const;
    bool hasImagePathInCollageFrames(const QString &path) const;
    void bringToCollageFrameToIndex(const std::shared_ptr<KTCollageCollageFrame> &frame, quint64 index);
    bool removeSelectedCollageFrameImage();
    void shuffleCollageFrameImage();
    void placeImageAutomaticallyForAllVisibleFrame();
    void placeImageAutomaticallyIfAllUsePhoto();
    static void resetCollageImageSetting(KTCollageCollageFrame &frame);
    static QList<qsizetype> createIndexArrayWithArrayCount(qsizetype n);
    void clearNotVisibleFrameImage();
    void resetEditViewFrameLayers();

    // Arrangement.
    void didChangeAspectRatio(QSizeF size);
    void reverseAspectRatio();
    void displayTempleteToEditView(const KTCollageTemplate &t);
    void addCollageFramesByFrameCount(quint64 count);
    std::shared_ptr<KTCollageCollageFrame> createCollageFrames();
    void exchangeHiddenFramesIfDefaultImageFrames();
    void randomRotateVisibleCollageFrames();
    void resetRotateVisibleCollageFrames();
    void useAllPhoto(KTCollageLayoutType layout);

private:
    KTCollageWindowController();
    void setup();
    void windowDidLoad();
    void setupFirstCollageFrames();
    void windowWillClose();
    void didChangeUndoManager();
    void didChangeFrameImage();
    void didChangeDisplayImages();
    void setupZIndexAtRandomForCollageFrames();
    void storeVisibleCount(quint64 count);
    KTCollageRateLayout randomLayout(KTCollageLayoutType layout, qint64 count) const;
    void setupFramesUsedAllImageWithFrames(const KTCollageRateLayout &layout);
    void frameCountChanged(KTCollageLayoutType layout, KTCollageChange change, double count);
    QList<QUrl> runOpenPanel(const OpenPanelRequest &request);

    // Photo strip.
    void imageViewControllerAddedImages(KTCollageImageViewController *c, const KTCollageImageViewDataList &images) override;
    void imageViewControllerShouldRemoveImageAtIndex(qsizetype index) override;
    const KTCollageImageViewDataList &displayImages() const override { return m_displayImagesForImageView; }
    bool needDisplayPlacedCheckMarkAtIndex(qsizetype index) const override;
    QList<QUrl> imageViewControllerChooseImageFiles(KTCollageImageViewController *c) override;
    // Edit area.
    void editViewOfEditViewControllerDidDropFiles(KTCollageEditViewController *c,
                                                  const KTCollageImageViewDataList &photos) override;
    void editViewOfEditViewControllerDidDropImageFromImageView(KTCollageEditViewController *c) override;
    void editViewOfEditViewControllerDidChangeFrame(KTCollageEditViewController *c) override;
    void editViewOfEditViewControllerDidDeleteKeyDown(KTCollageEditViewController *c) override;
    KTCollageCollageFrameList collageFramesForEditViewController(KTCollageEditViewController *c) override;
    KTCollageCollageEditAreaRatio editAreaRatioForEditViewController(KTCollageEditViewController *c) override;
    bool isUseAllPhotoForEditViewController(KTCollageEditViewController *c) override;
    QList<QUrl> editViewControllerChooseImageFile(KTCollageEditViewController *c) override;
    // Inspector.
    void inspectorDidChangeAspectRatio(QSizeF ratio) override { didChangeAspectRatio(ratio); }
    void inspectorReverseAspectRatio() override { reverseAspectRatio(); }
    void inspectorDidSelectTemplate(const KTCollageTemplate &t) override { displayTempleteToEditView(t); }
    void inspectorDidChangeFrameCount(KTCollageLayoutType layout, KTCollageChange change, double count) override
    {
        frameCountChanged(layout, change, count);
    }
    void inspectorUseAllPhoto(KTCollageLayoutType layout) override { useAllPhoto(layout); }
    void inspectorFrameRandomRotate() override { randomRotateVisibleCollageFrames(); }
    void inspectorResetFrameRotate() override { resetRotateVisibleCollageFrames(); }
    void inspectorDidChangeFrameStyle(KTCollageFrameStyle style, KTCollageChange change, double value) override;
    void inspectorDidChangeImageValue(KTCollagePhotoValue what, KTCollageChange change, double value) override;
    void inspectorDidChangeImageFilter(int filter) override;
    void inspectorBringSelectedCollageFrame(KTCollageBring where) override;
    void inspectorRemoveFrameImage() override;
    QSizeF aspectRatioForInspectorViewController() override { return m_collageEditAreaRatio.editViewSize(); }
    qint64 frameCountForInspectorViewController() override { return static_cast<qint64>(m_collageFrameVisibleCount); }
    double collageFrameStyleForInspectorViewController(KTCollageFrameStyle style) override;
    double selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue what) override;
    int selectedCollageFrameZIndexPositionForInspectorViewController() override;
    QImage selectedFrameImageForInspectorViewController() override;
    QImage selectedFrameAutoAdjustmentImageForInspectorViewController() override;
    int selectedFrameImageFilterForInspectorViewController() override;

    bool m_isFrameRotate = false;
    bool m_isResetEditLayerWhenChangeUndoManager = false;
    KTCollageImageViewDataList m_displayImagesForImageView;
    KTCollageCollageFrameList m_collageFrames;
    KTCollageCollageEditAreaRatio m_collageEditAreaRatio;
    quint64 m_collageFrameVisibleCount = 0;
    KTCollageInspectorControlStartValue m_startInspectorControlValue;
    KTCollageImageViewDataList m_imagesDataFromBookmarkPlist;
    QList<QByteArray> m_bookmarksFromPlist; // paired with m_imagesDataFromBookmarkPlist
    QUrl m_openPanelURL;
    QImage m_collageImage;
    bool m_windowLoaded = false;
    std::unique_ptr<KTCollageEditViewController> m_editViewController;
    std::unique_ptr<KTCollageImageViewController> m_imageViewController;
    std::unique_ptr<KTCollageInspectorViewController> m_inspectorViewController;
    QPointer<QDialog> m_window;
    QPushButton *m_automaticPlacementButton = nullptr;
    QPushButton *m_shuffleButton = nullptr;
    QPushButton *m_completeButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    vp::ScopedObserver m_didUndoObserver;
    vp::ScopedObserver m_didRedoObserver;
    vp::ScopedObserver m_frameImageObserver;
};
