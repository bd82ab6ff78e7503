// The canvas's new picture items: from files and from pasted or dropped
// picture data, decoded on a worker thread, fitted to the sheet and cascaded past pictures already
// there, and the note on a picture file that cannot be read.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEFileCheck.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEDroppedPicture.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTImageUtil.h"
#include "Classes/Util/KTUnreadablePictureAlert.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPointer>

#include <optional>

// Turns pictures into new image items on the sheet. Files and dropped data both become decoding
// functions, which readPicturesInBackground runs on a worker; a second function then takes the
// results to the canvas, where placeDecodedPictures' closure fills a target item or adds new items
// through placeNewPicture. Canvas and target may be gone by then, so they are held weakly and
// looked up again. setNewImageItemFromImage is the direct path for an image already in memory. New
// items go in at index 0, with their bounds set beforehand.
KTDEObjectRef KTDEDesignViewClipboard::setNewImageItemFromImage(const QImage &image)
{
    KTDEDocument *document = m_view.drawDocument();
    if (!document || image.isNull())
        return nullptr;
    endToolModesForNewPicture();
    const KTDEItemFactory factory(*document);
    const QRectF sheet = m_view.layoutRect();
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(document);
    // One pixel counts as one sheet point. A picture is only ever shrunk, and one side too long is
    // enough: 400 x 300 on a 300 x 400 sheet is scaled because 400 > 300, both sides by the same
    // ratio.
    QSizeF size = image.size();
    if (size.width() > sheet.width() || size.height() > sheet.height())
        size *= KTDEItemFactory::getResizeRatio(sheet, size);
    item->setBounds(QRectF(QPointF(sheet.width() / 2 - size.width() / 2, sheet.height() / 2 - size.height() / 2), size));
    // The millimetre position is read back from the item, so the centred bounds above must be set
    // first. The factory may answer with another origin, which is converted back to points; the
    // size stays as it was.
    const QPointF mm = factory.newOriginForGraphicWithOrigin(QPointF(item->valueInMM(KTDEMMField::XPosition), item->valueInMM(KTDEMMField::YPosition)));
    item->setBounds(QRectF(QPointF(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y())), size));
    item->setImage(image);
    document->insertGraphicAtIndex(item, 0);
    m_view.designItemController()->clearSelection();
    m_view.designItemController()->selectGraphic(item.get());
    return item;
}

// Stamp mode is asked to end whether or not it is on, but the pen tool is left only if active.
// Editing ends before the pen tool does.
void KTDEDesignViewClipboard::endToolModesForNewPicture()
{
    m_view.stamps().endKorokoroStampMode();
    if (m_view.tools().isPenToolMode()) {
        m_view.editing().endEditing();
        m_view.tools().endPenTool();
    }
}

namespace {

// The picture of a file as it is kept, decoded no larger than a picture is
// kept; called on a worker thread.
QImage decodePictureFile(const QString &path, vp::Error *error)
{
    const QSize kept(KTDEImage::kMaxImageSide, KTDEImage::kMaxImageSide);
    return KTImageUtil::makeNewImageFromFile(path, kept, error);
}

} // namespace

void KTDEDesignViewClipboard::readPictureFilesInBackground(const QStringList &paths,
                                                           std::function<void(const QList<QImage> &)> done)
{
    // Each source keeps its own copy of the path, since it runs after this method has returned. A
    // null image becomes nullopt, which the reader counts as a failure.
    QList<PictureSource> sources;
    for (const QString &path : paths)
        sources << [path](vp::Error *error) {
            const QImage image = decodePictureFile(path, error);
            return image.isNull() ? std::nullopt : std::optional<QImage>(image);
        };
    readPicturesInBackground(sources, std::move(done));
}

void KTDEDesignViewClipboard::readPicturesInBackground(const QList<PictureSource> &sources,
                                                       std::function<void(const QList<QImage> &)> done)
{
    // The worker carries this guarded pointer and copies of the sources, and does not touch the
    // view through it; only the function it returns does.
    QPointer<KTDEDesignView> self(&m_view);
    vp::runInBackground(&m_view, [sources, self, done = std::move(done)]() -> std::function<void()> {
        QList<QImage> images;
        std::optional<vp::Error> failure;
        for (const PictureSource &source : sources) {
            vp::Error error;
            // Pictures keep the order of their sources, and only the first error is kept. With
            // three sources of which the second and third fail, the result is one image and the
            // second one's error.
            if (const std::optional<QImage> image = source(&error); image && !image->isNull())
                images << *image;
            else if (!failure)
                failure = error;
        }
        return [self, images, failure, done] {
            if (!self)
                return;
            // A partly failed batch does both: the failure is explained and the pictures that
            // could be read are still placed. done never gets an empty list, so it may take the
            // first image unchecked.
            if (failure)
                self->clipboard().explainUnreadablePicture(*failure);
            if (!images.isEmpty() && done)
                done(images);
        };
    });
}

// True means that decoding has started, not that a picture was placed. A file that fails to decode
// is reported later by the alert; false is returned only when nothing was started.
bool KTDEDesignViewClipboard::placePictureFiles(const QStringList &paths, const std::weak_ptr<KTDEObject> &target,
                                                QPointF at, const QString &actionName)
{
    if (!m_view.display().hasLayout() || !m_view.drawDocument())
        return false;
    // Only regular files of a bounded size: a pipe or device would block.
    QStringList taken;
    for (const QString &path : paths)
        if (KTDEFileCheck::isReadablePictureFile(path))
            taken << path;
    if (taken.isEmpty())
        return false;
    // One picture onto a shape or mask group goes into it.
    const std::weak_ptr<KTDEObject> into = paths.size() == 1 ? target : std::weak_ptr<KTDEObject>();
    // The target depends on the number of paths given, not of those taken: two paths of which one
    // passes the check still make a new item and leave the target alone.
    readPictureFilesInBackground(taken, placeDecodedPictures(into, at, actionName));
    return true;
}

bool KTDEDesignViewClipboard::placePictureData(const KTDEDroppedPicture &picture,
                                               const std::weak_ptr<KTDEObject> &target, QPointF at,
                                               const QString &actionName)
{
    if (picture.isEmpty() || !m_view.display().hasLayout() || !m_view.drawDocument())
        return false;
    // The closure holds a copy of the picture, so the caller's object need not outlive this call.
    // There is one source, so the target can be passed on as it is.
    const PictureSource source = [picture](vp::Error *error) { return picture.decode(error); };
    readPicturesInBackground({source}, placeDecodedPictures(target, at, actionName));
    return true;
}

// Builds the step that runs after decoding. Time has passed by then, so the view, its document and
// the target are all checked again instead of being relied on from the start of the drop.
std::function<void(const QList<QImage> &)> KTDEDesignViewClipboard::placeDecodedPictures(
    const std::weak_ptr<KTDEObject> &into, QPointF at, const QString &actionName)
{
    QPointer<KTDEDesignView> self(&m_view);
    return [self, into, at, actionName](const QList<QImage> &images) {
        KTDEDocument *document = self ? self->drawDocument() : nullptr;
        if (!document)
            return;
        KTDEDesignViewClipboard &clipboard = self->clipboard();
        const KTDEObjectRef t = into.lock();
        // A target can still be alive yet no longer belong to the document. The index test catches
        // that, and the picture then becomes a new item instead of changing one that is off the
        // sheet.
        KTDEObject *intoItem = t && document->indexOfGraphic(t.get()) >= 0 ? t.get() : nullptr;
        bool placed = false;
        if (intoItem)
            placed = clipboard.setDropImageWithImage(images.first(), intoItem, at);
        else
            for (const QImage &image : images)
                placed |= clipboard.placeNewPicture(image, at, true);
        // One placed picture is enough for the name; if none was placed, no undo step is named.
        if (placed && !actionName.isEmpty())
            document->undoManager()->setActionName(KTDEDesignItemController::undoString(actionName));
        self->update();
    };
}

bool KTDEDesignViewClipboard::makeNewImageFromContentsOfFile(const QString &path, QPointF P, const QString &actionName)
{
    return placePictureFiles({path}, {}, P, actionName);
}

bool KTDEDesignViewClipboard::placeNewPicture(const QImage &image, QPointF P, bool select)
{
    // The product is widened to 64 bits before multiplying. At four bytes a pixel, 30000 x 30000
    // needs 3,600,000,000 bytes, which would overflow a 32-bit int and defeat the limit.
    KTDEDocument *document = m_view.drawDocument();
    if (!m_view.display().hasLayout() || !document || image.isNull() ||
        qint64(image.width()) * image.height() * 4 > KTDEImage::kMaxDecodedBytes)
        return false;
    const QRectF sheet = m_view.layoutRect();
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(document);
    QSizeF size = image.size();
    bool scaled = false;
    if (size.width() > sheet.width() || size.height() > sheet.height()) {
        size *= KTDEItemFactory::getResizeRatio(sheet, size);
        scaled = true;
    }
    // The point is the picture's centre, not its corner: 200 x 100 at (150, 200) starts at (50,
    // 150). A picture that had to be shrunk goes to the middle of the sheet if the point lies on
    // it; a point outside the sheet is kept.
    QPointF c = P;
    if (scaled && P.x() >= 0 && P.x() <= sheet.width() && P.y() >= 0 && P.y() <= sheet.height())
        c = sheet.center();
    item->setBounds(QRectF(c - QPointF(size.width() / 2, size.height() / 2), size));
    item->setImage(image);
    // The move is worked out from the item itself, so its bounds must already be final in size and
    // position.
    item->moveBy(KTDEItemFactory(*document).moveVectorForGraphic(*item));
    document->insertGraphicAtIndex(item, 0);
    // Each call replaces the selection, so after several pictures in a row only the last one
    // placed is selected.
    if (select) {
        m_view.designItemController()->clearSelection();
        m_view.designItemController()->selectGraphic(item.get());
    }
    return true;
}


void KTDEDesignViewClipboard::explainUnreadablePicture(const vp::Error &error)
{
    KTUnreadablePictureAlert::show(m_view.window(), error);
}

