// Drops onto the canvas: colours onto items, and pictures (files, promised
// files, clip-art items, photos of the photo panel, image data) onto the
// sheet as new picture items at the drop point or into the shape or mask
// group under it.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewHitTesting.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Canvas/KTDEClipArtFetcher.h"
#include "Classes/DesignEditor/Canvas/KTDEProgressSheets.h"
#include "Classes/DesignEditor/Utils/KTDEDroppedPicture.h"
#include "Classes/DesignEditor/Utils/KTDETempImageController.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Pasteboard.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QPointer>
#include <QMimeData>
#include <QUrl>

#include <limits>

namespace {

enum class DropKind { None, Color, PhotoPanel, Image, FileURL, Promised, ClipArt };

QString photoPanelType() { return QString::fromLatin1(KTDEDesignViewClipboard::PhotoPanelPasteboardType); }
QString promisedType() { return QString::fromLatin1(KTDEDesignViewClipboard::PromisedFilePasteboardType); }
QString clipArtType() { return QString::fromLatin1(KTDEDesignViewClipboard::ClipArtPasteboardType); }

// The usage report of a clip-art item placed on a design.
const QString kStampSelectMaterialFunctionNo = QStringLiteral("I6-0002");

bool hasPictureImage(const QMimeData *md) { return KTDEDroppedPicture::isOffered(md); }

// What a drag offers, as the operation choice reads it: a colour or a
// photo-panel photo first, then image data, files and promised files.
DropKind offeredKind(const QMimeData *md)
{
    if (md->hasColor())
        return DropKind::Color;
    if (md->hasFormat(photoPanelType()))
        return DropKind::PhotoPanel;
    if (hasPictureImage(md))
        return DropKind::Image;
    if (md->hasUrls())
        return DropKind::FileURL;
    if (md->hasFormat(promisedType()))
        return DropKind::Promised;
    if (vp::Pasteboard::hasType(md, clipArtType()))
        return DropKind::ClipArt;
    return DropKind::None;
}

// What the drop itself carries out: a colour first, then the picture types
// in the same order, the photo-panel photo last.
DropKind droppedKind(const QMimeData *md)
{
    if (md->hasColor())
        return DropKind::Color;
    if (hasPictureImage(md))
        return DropKind::Image;
    if (md->hasUrls())
        return DropKind::FileURL;
    if (md->hasFormat(promisedType()))
        return DropKind::Promised;
    if (vp::Pasteboard::hasType(md, clipArtType()))
        return DropKind::ClipArt;
    if (md->hasFormat(photoPanelType()))
        return DropKind::PhotoPanel;
    return DropKind::None;
}

// A drop target held until a picture arrives: it may leave the design meanwhile.
std::weak_ptr<KTDEObject> lifeOf(KTDEObject *item)
{
    return item ? item->weak_from_this() : std::weak_ptr<KTDEObject>();
}

QString firstLocalFile(const QList<QUrl> &urls)
{
    for (const QUrl &u : urls)
        if (u.isLocalFile())
            return u.toLocalFile();
    return QString();
}

} // namespace

void KTDEDesignViewClipboard::setClipArtFetcher(ClipArtFetcher fetcher) { KTDEClipArtFetcher::setFetcher(std::move(fetcher)); }

void KTDEDesignViewClipboard::dragPasteImageFromNewIBWithUniqueId(const QString &uniqueId, QPointF at)
{
    // The item may have to be downloaded first: place it once its file is
    // there, into the target under the point if that is still in the design.
    KTDEObject *target = m_view.hitTesting().dropTargetGraphicUnderPoint(at);
    const std::weak_ptr<KTDEObject> targetLife = lifeOf(target);
    QPointer<KTDEDesignView> self(&m_view);
    KTDEClipArtFetcher::fetch(uniqueId, &m_view, [self, at, targetLife](const QString &path) {
        if (self && !path.isEmpty())
            self->clipboard().placePictureFiles({path}, targetLife, at, QStringLiteral("Create Item"));
    });
}

void KTDEDesignViewClipboard::setDropTarget(KTDEObject *item)
{
    if (item == m_dropTargetGraphic)
        return;
    if (m_dropTargetGraphic)
        m_view.invalidateGraphic(m_dropTargetGraphic);
    m_dropTargetGraphic = item;
    if (item)
        m_view.invalidateGraphic(item);
}

bool KTDEDesignViewClipboard::acceptsDrag(const QMimeData *md, QPointF p)
{
    // No drops while the hand-pen tool draws, nor before there is a sheet.
    if (!md || m_view.commands().isHandPenMode() || !m_view.display().hasLayout())
        return false;
    switch (offeredKind(md)) {
    case DropKind::None:
        return false;
    case DropKind::Color:
        // A colour goes onto an item; over empty canvas it is refused.
        return m_view.hitTesting().graphicUnderPoint(p) != nullptr;
    default: {
        KTDEObject *candidate = m_view.hitTesting().dropTargetGraphicUnderPoint(p);
        const bool takesPicture =
            dynamic_cast<KTDEPathObject *>(candidate) || dynamic_cast<KTDEMaskGroup *>(candidate);
        setDropTarget(takesPicture ? candidate : nullptr);
        return true;
    }
    }
}

void KTDEDesignViewClipboard::dragEnterEvent(QDragEnterEvent *e)
{
    if (acceptsDrag(e->mimeData(), m_view.mapToCanvas(e->position())))
        e->acceptProposedAction();
    else
        e->ignore();
}

void KTDEDesignViewClipboard::dragMoveEvent(QDragMoveEvent *e)
{
    if (acceptsDrag(e->mimeData(), m_view.mapToCanvas(e->position())))
        e->acceptProposedAction();
    else
        e->ignore();
}

void KTDEDesignViewClipboard::dragLeaveEvent() { setDropTarget(nullptr); }

void KTDEDesignViewClipboard::forgetDropTargetUnlessIn(const QList<KTDEObject *> &items)
{
    if (m_dropTargetGraphic && !items.contains(m_dropTargetGraphic))
        m_dropTargetGraphic = nullptr;
}

KTDEObjectRef KTDEDesignViewClipboard::pictureItemWithImage(const QImage &image, QPointF at) const
{
    if (image.isNull() || qint64(image.width()) * image.height() * 4 > KTDEImage::kMaxDecodedBytes)
        return nullptr;
    return KTDEItemFactory(*m_view.drawDocument()).pictureItem(QRectF(at, QSizeF(image.size())), image);
}

bool KTDEDesignViewClipboard::setDropImageWithImage(const QImage &image, KTDEObject *target, QPointF at)
{
    if (target) {
        auto picture = std::dynamic_pointer_cast<KTDEImage>(pictureItemWithImage(image, at));
        if (!picture)
            return false;
        prv_prepareMaskDroppedImage(target);
        return m_view.masks().maskItemIfNeeded(picture, target);
    }
    return m_view.display().hasLayout() && placeNewPicture(image, at, true);
}

void KTDEDesignViewClipboard::prv_prepareMaskDroppedImage(KTDEObject *target)
{
    if (target == m_view.editing().editingGraphic() && dynamic_cast<KTDEMaskGroup *>(target)) {
        QList<KTDEObject *> others = m_view.designItemController()->selectedGraphics();
        others.removeAll(target);
        m_view.designItemController()->deselectGraphics(others);
        return;
    }
    if (m_view.tools().isPenToolMode())
        m_view.tools().endPenTool();
    m_view.editing().endEditing();
    m_view.designItemController()->clearSelection();
}

void KTDEDesignViewClipboard::dropPromisedFile(const QString &path, QPointF at)
{
    // The source is still writing the file: wait until it is complete, then
    // place it where it was dropped (into the target if that still exists).
    KTDEObject *target = m_view.hitTesting().dropTargetGraphicUnderPoint(at);
    const std::weak_ptr<KTDEObject> targetLife = lifeOf(target);
    auto waiter = std::make_shared<KTDETempImageController>();
    waiter->setPollIntervalMs(m_promisedFilePollMs);
    // Bounded by the time-out on the program's clock alone, whatever the
    // poll interval, as the picture well's wait is.
    waiter->setMaxPolls(std::numeric_limits<int>::max());
    waiter->setImagePath(path);
    m_promisedFileWaits << waiter;
    // The window takes nothing else while the file is awaited: the picture
    // well's waiting sheet is shown over it.
    auto *sheet = new KTPhotoDragDrop(m_view.window());
    sheet->show();
    sheet->windowDidLoad();
    QPointer<QWidget> sheetAlive(sheet);
    QPointer<KTDEDesignView> self(&m_view);
    std::weak_ptr<KTDETempImageController> weakWaiter = waiter;
    const bool started = waiter->executeTaskAfterReadableFile([self, sheetAlive, path, at, targetLife, weakWaiter](bool ready) {
        if (QWidget *s = sheetAlive) {
            s->close();
            s->deleteLater();
        }
        if (!self)
            return;
        if (ready)
            self->clipboard().placePictureFiles({path}, targetLife, at, QStringLiteral("Create Item"));
        // The waiter is still finishing its own call: let it go afterwards.
        QMetaObject::invokeMethod(
            self.data(),
            [self, weakWaiter] {
                if (auto w = weakWaiter.lock(); w && self)
                    self->clipboard().m_promisedFileWaits.removeAll(w);
            },
            Qt::QueuedConnection);
    });
    if (!started) {
        sheet->close();
        sheet->deleteLater();
        m_promisedFileWaits.removeAll(waiter);
    }
}

void KTDEDesignViewClipboard::dropEvent(QDropEvent *e)
{
    const QMimeData *md = e->mimeData();
    const QPointF p = m_view.mapToCanvas(e->position());
    KTDEDocument *document = m_view.drawDocument();
    const bool accepted = acceptsDrag(md, p);
    setDropTarget(nullptr);
    if (!accepted) {
        e->ignore();
        return;
    }
    endToolModesForNewPicture();
    bool done = false;
    switch (droppedKind(md)) {
    case DropKind::Color: {
        KTDEObject *g = m_view.hitTesting().graphicUnderPoint(p);
        QColor c = qvariant_cast<QColor>(md->colorData());
        if (g && g->capabilities().canSetFillColor && c.isValid()) {
            c.setAlphaF(1);
            g->style().setFillColor(KTDEMakeColor(vp::Color::fromQColor(c)));
            if (document)
                document->undoManager()->setActionName(
                    KTDEDesignItemController::undoString(QStringLiteral("Set Fill Color")));
            done = true;
        }
        break;
    }
    case DropKind::Image:
        // Decoded on a worker thread; placed (and the step named) once read.
        done = placePictureData(KTDEDroppedPicture::fromMimeData(md),
                                lifeOf(m_view.hitTesting().dropTargetGraphicUnderPoint(p)), p,
                                QStringLiteral("Create Item"));
        break;
    case DropKind::FileURL: {
        QStringList paths;
        for (const QUrl &u : md->urls())
            if (u.isLocalFile())
                paths << u.toLocalFile();
        done = placePictureFiles(paths, lifeOf(m_view.hitTesting().dropTargetGraphicUnderPoint(p)), p, QStringLiteral("Create Item"));
        break;
    }
    case DropKind::Promised: {
        const QString path = firstLocalFile(QUrl::fromStringList(
            QString::fromUtf8(md->data(promisedType())).split(QLatin1Char('\n'), Qt::SkipEmptyParts)));
        if (!path.isEmpty() && QFileInfo(path).isAbsolute()) {
            dropPromisedFile(path, p);
            done = true;
        }
        break;
    }
    case DropKind::ClipArt: {
        const QVariantMap item = vp::Pasteboard::propertyList(md, clipArtType()).toMap();
        const QString uniqueId = item.value(QStringLiteral("UniqueId")).toString();
        if (!uniqueId.isEmpty()) {
            KTDEUsageReport::send(kStampSelectMaterialFunctionNo, QString::fromLatin1(KTDEUsageReport::kClickActionID),
                                  item.value(QStringLiteral("DisplayName")).toString(), QString());
            dragPasteImageFromNewIBWithUniqueId(uniqueId, p);
            done = true;
        }
        break;
    }
    case DropKind::PhotoPanel: {
        const QString path = KTDEDropData::photoPanelPath(md);
        if (!path.isEmpty()) {
            done = placePictureFiles({path}, lifeOf(m_view.hitTesting().dropTargetGraphicUnderPoint(p)), p, QStringLiteral("Create Item"));
            m_view.window()->raise();
            m_view.window()->activateWindow();
        }
        break;
    }
    case DropKind::None:
        break;
    }
    // Colours name their own step; pictures land once they are read.
    if (done)
        e->acceptProposedAction();
    else
        e->ignore();
    m_view.update();
}
