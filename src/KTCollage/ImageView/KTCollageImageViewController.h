// The photo strip beside the edit area: the collage's photos in two
// columns with a check mark on each photo placed in a visible frame and a
// delete badge on the photo under the pointer, the photo count, an add
// button (open panel) and drops of photo files and folders. A photo drags
// out onto a frame of the edit area. The strip keeps no list of its own:
// its data source holds the photos and its delegate decides what adding
// and removing mean.
#pragma once

#include "KTCollage/ImageView/KTCollageImageViewData.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QListWidget>
#include <QPointer>
#include <QUrl>

class QLabel;
class QPushButton;
class KTCollageImageViewController;

class KTCollageImageViewControllerDelegate {
public:
    virtual ~KTCollageImageViewControllerDelegate() = default;
    // Readable photos were chosen or dropped; inside an open undo group.
    virtual void imageViewControllerAddedImages(KTCollageImageViewController *c, const KTCollageImageViewDataList &images) = 0;
    virtual void imageViewControllerShouldRemoveImageAtIndex(qsizetype index) = 0;
};

class KTCollageImageViewControllerDataSource {
public:
    virtual ~KTCollageImageViewControllerDataSource() = default;
    virtual const KTCollageImageViewDataList &displayImages() const = 0;
    virtual bool needDisplayPlacedCheckMarkAtIndex(qsizetype index) const = 0;
    // Runs the open panel for photos and folders; the chosen items (none: cancelled).
    virtual QList<QUrl> imageViewControllerChooseImageFiles(KTCollageImageViewController *c) = 0;
};

class KTCollageImageCollectionView : public QListWidget {
    Q_OBJECT
public:
    explicit KTCollageImageCollectionView(QWidget *parent = nullptr);
    // Where the delete badge of an item lies.
    QRect deleteBadgeRect(const QModelIndex &index) const;
    int hoveredRow() const { return m_hoveredRow; }

signals:
    void droppedURLs(const QList<QUrl> &urls);
    void deleteButtonClicked(int row);

protected:
    void startDrag(Qt::DropActions actions) override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_hoveredRow = -1;
};

class KTCollageImageViewController : public QObject {
    Q_OBJECT
public:
    KTCollageImageViewController();
    ~KTCollageImageViewController() override;

    QWidget *view() const { return m_view; }
    KTCollageImageCollectionView *imageCollectionView() const { return m_collectionView; }
    QLabel *imageCountLabel() const { return m_imageCountLabel; }
    QPushButton *addImageButton() const { return m_addButton; }
    void setDelegate(KTCollageImageViewControllerDelegate *d) { m_delegate = d; }
    void setDataSource(KTCollageImageViewControllerDataSource *d) { m_dataSource = d; }

    // Reloads with an undo step that reloads again on undo and redo.
    void reloadImageCollectionView();
    void reloadImageCollectionViewNoUndo();
    // Sets every photo's placed mark from the frames as they are now.
    void updatePlacedCheckMarks();
    void scrollImageViewToBottom();
    void scrollImageViewToItemAtIndex(qsizetype index);

    void addImageButtonAction();
    void collectionViewDroppedURLs(const QList<QUrl> &urls);
    // Photos chosen or dropped whose decoding has not ended yet.
    int pendingLoads() const { return m_pendingLoads; }
    void deleteButtonAction(int row);

private:
    void updateImageCountLabel();
    void updateHiddenOfDropHereImageView();
    // Loads the photos of urls (folders one level deep); unreadable ones
    // get the alert; the rest go to the delegate in one undo group.
    void addImagesFromURLs(const QList<QUrl> &urls);

    QPointer<QWidget> m_view;
    // An undo or redo puts photos back into frames after the strip's own
    // reload step has run: the marks are set again once it has ended.
    vp::ScopedObserver m_didUndoObserver;
    vp::ScopedObserver m_didRedoObserver;
    int m_pendingLoads = 0;
    KTCollageImageCollectionView *m_collectionView = nullptr;
    QLabel *m_imageCountLabel = nullptr;
    QLabel *m_dropHereLabel = nullptr;
    QPushButton *m_addButton = nullptr;
    KTCollageImageViewControllerDelegate *m_delegate = nullptr;
    KTCollageImageViewControllerDataSource *m_dataSource = nullptr;
};
