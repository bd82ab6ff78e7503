// The edit area of the collage window and its controller: the white paper
// on a dark background with every visible frame drawn on it. A click
// selects the frame under the pointer, dragging inside the pressed frame
// pans its photo, releasing over another frame swaps the two photos, a
// double click on an empty frame chooses its photo, photo files from the
// file manager and photos from the strip drop into the frame under the
// pointer, and Delete removes the selected frame's photo.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/EditViwe/ViewController/KTCollageEditAreaLayerManager.h"
#include "KTCollage/ImageView/KTCollageImageViewData.h"
#include "KTCommon/KTStrokeAndFillView.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

class KTCollageEditViewController;
class QKeyEvent;
class QMimeData;

// The drag type of a photo from the strip: a property list with the photo's
// path and its reduced picture (PNG data).
inline constexpr const char *KTCollageImageViewPasteboardType = "application/x-varnopellik-collage-photo";
inline const QString KTCollageImageViewPasteboardPropertyListImagePathKey =
    QStringLiteral("KTCollageImageViewPasteboardPropertyListImagePath");
inline const QString KTCollageImageViewPasteboardPropertyListImageKey =
    QStringLiteral("KTCollageImageViewPasteboardPropertyListImage");

class KTCollageEditViewControllerDelegate {
public:
    virtual ~KTCollageEditViewControllerDelegate() = default;
    // The first photo went into a frame; all are the readable photos of the
    // drop, decoded.
    virtual void editViewOfEditViewControllerDidDropFiles(KTCollageEditViewController *c,
                                                          const KTCollageImageViewDataList &photos) = 0;
    virtual void editViewOfEditViewControllerDidDropImageFromImageView(KTCollageEditViewController *c) = 0;
    virtual void editViewOfEditViewControllerDidChangeFrame(KTCollageEditViewController *c) = 0;
    virtual void editViewOfEditViewControllerDidDeleteKeyDown(KTCollageEditViewController *c) = 0;
};

class KTCollageEditViewControllerDataSource {
public:
    virtual ~KTCollageEditViewControllerDataSource() = default;
    virtual KTCollageCollageFrameList collageFramesForEditViewController(KTCollageEditViewController *c) = 0;
    virtual KTCollageCollageEditAreaRatio editAreaRatioForEditViewController(KTCollageEditViewController *c) = 0;
    virtual bool isUseAllPhotoForEditViewController(KTCollageEditViewController *c) = 0;
    // Runs the open panel for one photo; the chosen files (none: cancelled).
    virtual QList<QUrl> editViewControllerChooseImageFile(KTCollageEditViewController *c) = 0;
};

class KTCollageCollageEditView : public KTStrokeAndFillView {
    Q_OBJECT
public:
    explicit KTCollageCollageEditView(KTCollageEditViewController *controller, QWidget *parent = nullptr);

    bool isCreatingCollageImage() const { return m_isCreatingCollageImage; }
    void setIsCreatingCollageImage(bool on);
    QRectF whitePaperArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    KTCollageEditViewController *m_controller;
    bool m_isCreatingCollageImage = false;
};

class KTCollageEditViewController {
public:
    KTCollageEditViewController();
    ~KTCollageEditViewController();

    KTCollageCollageEditView *collageEditView() const { return m_view; }
    void setDelegate(KTCollageEditViewControllerDelegate *d) { m_delegate = d; }
    void setDataSource(KTCollageEditViewControllerDataSource *d) { m_dataSource = d; }

    // Frames in ascending and descending stacking order.
    KTCollageCollageFrameList collageFramesForEditView();
    KTCollageCollageFrameList collageFramesDescendingZIndex();
    KTCollageCollageEditAreaRatio editAreaRatio();

    // Editing aids, off while the finished picture is made.
    void switchDisplaySelectedFrameLayer(bool show) { m_options.displaySelectedFrameLayer = show; }
    void switchDisplayDefaultImageLayer(bool show) { m_options.displayDefaultImageLayer = show; }
    void switchDisplayDefaultImageBackgroundLayer(bool show) { m_options.displayDefaultImageBackgroundLayer = show; }
    void switchDisplayDefaultImageShadowLayer(bool show) { m_options.displayDefaultImageShadowLayer = show; }
    const KTCollageDrawOptions &drawOptions() const { return m_options; }

    // Event handling of the view.
    void mouseDownEvent(QPointF point, int clickCount);
    void mouseDraggedEvent(QPointF point);
    void mouseUpEvent(QPointF point);
    void keyDownEvent(QKeyEvent *event);
    // Whether a frame could take what the drag carries (wherever it is).
    bool canTakeDrag(const QMimeData *mime);
    // The same, for the frame under point, which it highlights.
    bool dragOperation(QPointF point, const QMimeData *mime);
    void draggingExited();
    bool performDragOperation(QPointF point, const QMimeData *mime);
    void didChangeFrame();
    // Dropped or chosen photos whose decoding has not ended yet.
    int pendingLoads() const { return m_pendingLoads; }

private:
    void mouseDoubleClick(QPointF point);
    // Decodes the files on a worker thread, then puts the first into the
    // frame (while it exists) in one undo group and reports the readable
    // ones; an unreadable first file is logged, with the alert if asked.
    void placeDroppedPhotosLater(const std::shared_ptr<KTCollageCollageFrame> &frame, const QList<QUrl> &files,
                                 bool alertWhenUnreadable);
    // The frame pressed last when it holds a photo (else logged, none).
    std::shared_ptr<KTCollageCollageFrame> pressedFrameWithPhoto();

    QPointer<KTCollageCollageEditView> m_view;
    int m_pendingLoads = 0;
    KTCollageEditViewControllerDelegate *m_delegate = nullptr;
    KTCollageEditViewControllerDataSource *m_dataSource = nullptr;
    KTCollageDrawOptions m_options;
    QPointF m_mousePoint;
    std::weak_ptr<KTCollageCollageFrame> m_mouseDownCollageFrame;
    QRectF m_mouseDownCollageFrameImageRect;
    vp::ScopedObserver m_propertyObserver;
};
