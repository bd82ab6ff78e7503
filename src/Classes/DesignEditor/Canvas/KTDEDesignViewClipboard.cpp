// The canvas's clipboard: copy, cut and paste of design items or of the
// edited text's selection, pasted files and image data.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemArrangement.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEDroppedPicture.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"
#include "Classes/DesignEditor/Utils/KTDETempImageController.h"
#include "Platform/Foundation/UndoManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

QString mimeType() { return QString::fromLatin1(KTDEDesignViewClipboard::DesignPasteboardType); }

void name(KTDEDocument *d, const QString &key)
{
    if (d)
        d->undoManager()->setActionName(KTDEDesignItemController::undoString(key));
}

} // namespace

KTDEDesignViewClipboard::KTDEDesignViewClipboard(KTDEDesignView &view) : m_view(view) {}

KTDEDesignViewClipboard::~KTDEDesignViewClipboard() = default;

QMimeData *KTDEDesignViewClipboard::mimeDataForSelection() const
{
    KTDEDocument *document = m_view.drawDocument();
    if (!document)
        return nullptr;
    const QList<KTDEObject *> items =
        KTDESelectionHelper::helperWithObjects(m_view.designItemController()->orderedSelectedGraphics())
            .copyableObjects();
    if (items.isEmpty())
        return nullptr;
    return KTDEPasteboard::mimeDataForGraphics(*document, items, mimeType());
}

void KTDEDesignViewClipboard::copy()
{
    if (KTDETextAreaInPlaceEditor *editor = m_view.editing().textEditor()) {
        editor->commands().copySelection();
        return;
    }
    if (QMimeData *md = mimeDataForSelection())
        QGuiApplication::clipboard()->setMimeData(md);
}

void KTDEDesignViewClipboard::cut()
{
    if (KTDETextAreaInPlaceEditor *editor = m_view.editing().textEditor()) {
        editor->commands().cutSelection();
        return;
    }
    copy();
    m_view.editing().endEditing();
    m_view.designItemController()->arrangement().deleteWithType(1);
    name(m_view.drawDocument(), QStringLiteral("Cut"));
}

void KTDEDesignViewClipboard::paste()
{
    if (KTDETextAreaInPlaceEditor *editor = m_view.editing().textEditor()) {
        editor->commands().paste();
        return;
    }
    pasteFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void KTDEDesignViewClipboard::insertPastedGraphics(const QList<KTDEObjectRef> &items)
{
    KTDEDocument *document = m_view.drawDocument();
    KTDEDesignItemController *c = m_view.designItemController();
    const QPointF offset = KTDEItemFactory(*document).moveVectorForGraphic(*items.first());
    c->clearSelection();
    QList<KTDEObject *> added;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        items[i]->setDocument(document);
        items[i]->moveBy(offset);
        document->insertGraphicAtIndex(items[i], 0);
    }
    for (const KTDEObjectRef &g : items)
        added << g.get();
    c->selectGraphics(added);
}

bool KTDEDesignViewClipboard::pasteFromMimeData(const QMimeData *md)
{
    KTDEDocument *document = m_view.drawDocument();
    if (!md || !document)
        return false;
    if (md->hasFormat(mimeType())) {
        m_view.editing().endEditing();
        const QList<KTDEObjectRef> items = KTDEPasteboard::graphicsFromData(md->data(mimeType()));
        if (items.isEmpty())
            return false;
        if (KTDEPasteboard::storedItemCount(document->graphics()) + KTDEPasteboard::storedItemCount(items)
            > KTDEPasteboard::kMaxItems)
            return false;
        insertPastedGraphics(items);
        name(document, QStringLiteral("Paste"));
        return true;
    }
    if (md->hasUrls()) {
        m_view.editing().endEditing();
        const QList<QUrl> urls = md->urls();
        if (urls.size() != 1 || !urls[0].isLocalFile())
            return false;
        // The step is named once the file is read and placed.
        return makeNewImageFromContentsOfFile(urls[0].toLocalFile(), m_view.layoutRect().center(),
                                              QStringLiteral("Paste"));
    }
    if (pasteClipArtFromMimeData(md))
        return true;
    if (KTDEDroppedPicture::isOffered(md)) {
        endToolModesForNewPicture();
        m_view.editing().endEditing();
        // Decoded on a worker thread and centred once read; the step is
        // named then.
        return placePictureData(KTDEDroppedPicture::fromMimeData(md), {}, m_view.layoutRect().center(),
                                QStringLiteral("Paste"));
    }
    return false;
}
