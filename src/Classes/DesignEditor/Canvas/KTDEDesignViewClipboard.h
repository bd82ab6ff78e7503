// The clipboard and the drops of the canvas: copy, cut and paste of design
// items (or of the edited text's selection), pasted files and image data, and
// drops of colours onto items and of pictures (files, promised files,
// clip-art items, photos of the photo panel, image data) onto the sheet as
// new picture items at the drop point or into the shape or mask group under
// it. The canvas hands it its drag events.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEDropData.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class KTDEDesignView;
class KTDEDroppedPicture;
class KTDEImage;
class KTDETempImageController;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;
namespace vp {
class Error;
}

class KTDEDesignViewClipboard {
public:
    // The pasteboard type of copied design items.
    static constexpr const char *DesignPasteboardType = "Varno Design Format";
    // Drag types of the photo panel (a property list: an array whose first
    // element is the photo's path) and of a file another program is still
    // writing (a file URL per line); the canvas waits for the file.
    static constexpr const char *PhotoPanelPasteboardType = KTDEDropData::PhotoPanelType;
    static constexpr const char *PromisedFilePasteboardType = KTDEDropData::PromisedFileType;
    // Drag type of a clip-art item (a property list: a dictionary with the
    // catalogue id under "UniqueId" and the title under "DisplayName").
    static constexpr const char *ClipArtPasteboardType = KTDEDropData::ClipArtType;

    explicit KTDEDesignViewClipboard(KTDEDesignView &view);
    ~KTDEDesignViewClipboard();

    // ---- Clipboard.
    void copy();
    void cut();
    void paste();
    // The clipboard data of the selected copyable items, or nullptr.
    QMimeData *mimeDataForSelection() const;
    // Inserts the items of a clipboard payload; true when something was pasted.
    bool pasteFromMimeData(const QMimeData *data);

    // ---- Drops (the canvas's drag events).
    void dragEnterEvent(QDragEnterEvent *e);
    void dragMoveEvent(QDragMoveEvent *e);
    void dragLeaveEvent();
    void dropEvent(QDropEvent *e);
    // The shape or mask group highlighted under a picture drag, or none.
    KTDEObject *dropTargetGraphic() const { return m_dropTargetGraphic; }
    // Forgets the highlighted target once it left the design.
    void forgetDropTargetUnlessIn(const QList<KTDEObject *> &items);
    void setPromisedFilePollMs(int ms) { m_promisedFilePollMs = ms; }
    // How a clip-art item's file is had (on disk, or downloaded with a
    // progress sheet on the sender's window); calls done with its path, on
    // the main thread, only when there is one. The design window installs it.
    using ClipArtFetcher = std::function<void(const QString &uniqueId, QWidget *sender,
                                              std::function<void(const QString &path)> done)>;
    static void setClipArtFetcher(ClipArtFetcher fetcher);
    // A clip-art item dropped at the point: fetched, then placed there or
    // into the shape or mask group under the point.
    void dragPasteImageFromNewIBWithUniqueId(const QString &uniqueId, QPointF at);
    // A clip-art item as a new picture centred on the sheet once its file is
    // there (a double click in the clip-art browser); nothing while a sheet
    // is up on the window.
    void makeNewImageItemFromUniqueId(const QString &uniqueId);
    void pasteNewImageFromNewIBWithUniqueId(const QString &uniqueId, QPointF point, const QString &actionName);
    // Clip art on the pasteboard: fetched and placed; false without an id.
    bool pasteClipArtFromMimeData(const QMimeData *data);

    // ---- Pictures (points in sheet points).
    // Picture files are decoded on a worker thread (a large one takes a
    // while) and placed once read; the canvas stays responsive meanwhile.
    // placePictureFiles places them as new picture items at the point, or
    // the one file into the target (a shape or mask group) when that is
    // still in the design by then, and names the undo step actionName (none
    // when empty). False when nothing can be taken: no sheet, or no file that
    // is a regular file of a bounded size.
    bool placePictureFiles(const QStringList &paths, const std::weak_ptr<KTDEObject> &target, QPointF point,
                           const QString &actionName);
    // One file as a new selected picture item at the point, the same way.
    bool makeNewImageFromContentsOfFile(const QString &path, QPointF point, const QString &actionName = {});
    // Pasted or dropped picture data, decoded on a worker thread within the
    // pixel budget and placed like one picture file; false when there is no
    // picture or no sheet.
    bool placePictureData(const KTDEDroppedPicture &picture, const std::weak_ptr<KTDEObject> &target, QPointF point,
                          const QString &actionName);
    // Decodes the files on a worker thread as they are kept (scaled to the
    // largest picture side, within the pixel budget), then hands the
    // pictures read, in order, to done on the main thread while the canvas
    // lives; an unreadable file is explained on the window first.
    void readPictureFilesInBackground(const QStringList &paths, std::function<void(const QList<QImage> &)> done);
    // The same for any sources: each decodes one picture on the worker
    // thread, or gives the reason it cannot.
    using PictureSource = std::function<std::optional<QImage>(vp::Error *)>;
    void readPicturesInBackground(const QList<PictureSource> &sources, std::function<void(const QList<QImage> &)> done);
    // A picture into the target (a shape or mask group), or as a new picture
    // item at the point without one.
    bool setDropImageWithImage(const QImage &image, KTDEObject *target, QPointF point);
    // A new picture item centred on the point, scaled down to fit the sheet
    // (a scaled one whose point lies on the sheet is centred on the sheet)
    // and cascaded; false for no image or no layout.
    bool placeNewPicture(const QImage &image, QPointF point, bool select);
    // A new picture item centred on the sheet, fitted and cascaded, selected.
    KTDEObjectRef setNewImageItemFromImage(const QImage &image);
    // Tells that a dropped or placed picture file could not be read (damaged,
    // or too large to decode); shown on the window without blocking.
    void explainUnreadablePicture(const vp::Error &error);

private:
    // Leaves the stamp mode and the pen tool before a new picture comes.
    void endToolModesForNewPicture();
    void insertPastedGraphics(const QList<KTDEObjectRef> &items);
    void setDropTarget(KTDEObject *item);
    // Whether the drag is accepted at the point; updates the highlighted target.
    bool acceptsDrag(const QMimeData *md, QPointF p);
    void dropPromisedFile(const QString &path, QPointF at);
    KTDEObjectRef pictureItemWithImage(const QImage &image, QPointF at) const;
    // Places decoded pictures into the target while it is still in the
    // design, else as new items at the point, naming the step.
    std::function<void(const QList<QImage> &)> placeDecodedPictures(const std::weak_ptr<KTDEObject> &into, QPointF at,
                                                                   const QString &actionName);
    void prv_prepareMaskDroppedImage(KTDEObject *target);

    KTDEDesignView &m_view;
    KTDEObject *m_dropTargetGraphic = nullptr;
    QList<std::shared_ptr<KTDETempImageController>> m_promisedFileWaits;
    int m_promisedFilePollMs = 100;
};
