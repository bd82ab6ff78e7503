// The photo collage editor: one modal window driven by one shared
// controller that lives for the rest of the process. The design window
// runs it and gets back one flat picture of the white paper (800 on its
// longer side), or a null image when the user gave up. Between runs the
// controller keeps the frames, the visible count, the paper ratio, the tilt
// flag and the photo list (which also survives launches as bookmarks); it
// owns the photo strip, the edit area and the inspector, and every change
// goes through the collage's own undo manager.
//
// The work is done by parts it owns: the photo list, the frames and their
// photos, the whole-layout arrangement, the open panel, and one adapter per
// pane answering that pane's delegate and data source.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageInspectorControlStartValue.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/EditViwe/ViewController/KTCollageEditViewController.h"
#include "KTCollage/ImageView/KTCollageImageViewController.h"
#include "KTCollage/InspectorView/KTCollageInspectorViewController.h"
#include "KTCollage/Window/WindowController/KTCollageOpenPanel.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <memory>

class KTCollageArrangement;
class KTCollageEditAreaAdapter;
class KTCollageFramePlacement;
class KTCollageImageStripAdapter;
class KTCollageInspectorAdapter;
class KTCollagePhotoList;
class QDialog;
class QPushButton;

class KTCollageWindowController {
public:
    static KTCollageWindowController *sharedInstance();
    // Ends the editor and its window (at quit, before the application
    // object goes); the next sharedInstance starts afresh.
    static void releaseSharedInstance();
    ~KTCollageWindowController();

    // Runs the window modally over parent; the picture or a null image.
    QImage runModalCollageWindow(QWidget *parent = nullptr);

    // Open panels: the chooser runs the panel (a test may replace it).
    using OpenPanelRequest = KTCollageOpenPanelRequest;
    using OpenPanelRunner = KTCollageOpenPanel::Runner;
    static void setOpenPanelRunner(OpenPanelRunner runner) { KTCollageOpenPanel::setRunner(std::move(runner)); }
    QUrl openPanelURL() const { return m_openPanel.openPanelURL(); }

    KTCollageUndoManager &collageUndoManager() { return KTCollageUndoManager::shared(); }
    QDialog *window();
    KTCollageEditViewController *editViewController() { return m_editViewController.get(); }
    KTCollageImageViewController *imageViewController() { return m_imageViewController.get(); }
    KTCollageInspectorViewController *inspectorViewController() { return m_inspectorViewController.get(); }
    QPushButton *automaticPlacementButton() const { return m_automaticPlacementButton; }
    QPushButton *shuffleButton() const { return m_shuffleButton; }
    QPushButton *completeButton() const { return m_completeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // The parts.
    KTCollagePhotoList &photoList() { return *m_photoList; }
    KTCollageFramePlacement &framePlacement() { return *m_framePlacement; }
    KTCollageArrangement &arrangement() { return *m_arrangement; }
    KTCollageOpenPanel &openPanel() { return m_openPanel; }

    // State.
    const KTCollageCollageFrameList &collageFrames() const;
    quint64 collageFrameVisibleCount() const;
    const KTCollageCollageEditAreaRatio &collageEditAreaRatio() const;
    bool isFrameRotate() const;
    const KTCollageImageViewDataList &displayImagesForImageView() const;
    KTCollageInspectorControlStartValue &startInspectorControlValue();
    QRectF whitePaperArea() const;
    KTCollageCollageFrameList visibleCollageFrames() const;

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
    void placeImageAutomaticallyForAllVisibleFrame();
    // Redraws the edit area after the frames' order or shape changed.
    void resetEditViewFrameLayers();

private:
    KTCollageWindowController();
    void windowDidLoad();
    void windowWillClose();

    std::unique_ptr<KTCollagePhotoList> m_photoList;
    std::unique_ptr<KTCollageFramePlacement> m_framePlacement;
    std::unique_ptr<KTCollageArrangement> m_arrangement;
    KTCollageOpenPanel m_openPanel;
    std::unique_ptr<KTCollageImageStripAdapter> m_imageStripAdapter;
    std::unique_ptr<KTCollageInspectorAdapter> m_inspectorAdapter;
    std::unique_ptr<KTCollageEditAreaAdapter> m_editAreaAdapter;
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
};
