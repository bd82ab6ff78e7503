// Clip art of the clip-art browser placed as new pictures: a double click
// in the browser and a paste of the clip-art pasteboard type. The item's
// file is fetched by its catalogue id (at once when it is on disk), then
// read on a worker thread and centred on the sheet (whatever the point) as
// one undo step.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEFileCheck.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Canvas/KTDEClipArtFetcher.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Pasteboard.h"

#include <QApplication>
#include <QMimeData>
#include <QPointer>

namespace {

// The usage report of a clip-art item placed on a design.
const QString kStampSelectMaterialFunctionNo = QStringLiteral("I6-0002");

} // namespace

void KTDEDesignViewClipboard::makeNewImageItemFromUniqueId(const QString &uniqueId)
{
    pasteNewImageFromNewIBWithUniqueId(uniqueId, QPointF(50, 50), QStringLiteral("Create Item"));
}

void KTDEDesignViewClipboard::pasteNewImageFromNewIBWithUniqueId(const QString &uniqueId, QPointF,
                                                                 const QString &actionName)
{
    // Nothing while a sheet (or another modal panel) is up on the window.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_view.window())
        return;
    QPointer<KTDEDesignView> self(&m_view);
    KTDEClipArtFetcher::fetch(uniqueId, &m_view, [self, actionName](const QString &path) {
        if (!self || path.isEmpty())
            return;
        if (!KTDEFileCheck::isReadablePictureFile(path))
            return;
        self->clipboard().readPictureFilesInBackground({path}, [self, actionName](const QList<QImage> &images) {
            KTDEDocument *document = self ? self->drawDocument() : nullptr;
            if (!document || !self->clipboard().setNewImageItemFromImage(images.first()))
                return;
            document->undoManager()->setActionName(KTDEDesignItemController::undoString(actionName));
            self->update();
        });
    });
}

bool KTDEDesignViewClipboard::pasteClipArtFromMimeData(const QMimeData *md)
{
    const QString type = QString::fromLatin1(ClipArtPasteboardType);
    if (!md || !vp::Pasteboard::hasType(md, type))
        return false;
    const QVariant plist = vp::Pasteboard::propertyList(md, type);
    const QVariantMap item = plist.typeId() == QMetaType::QVariantMap ? plist.toMap() : QVariantMap();
    const QVariant id = item.value(QStringLiteral("UniqueId"));
    // An empty list (Copy with nothing to copy) is ignored.
    if (id.typeId() != QMetaType::QString || id.toString().isEmpty())
        return false;
    m_view.editing().endEditing();
    KTDEUsageReport::send(kStampSelectMaterialFunctionNo, QString::fromLatin1(KTDEUsageReport::kClickActionID),
                          item.value(QStringLiteral("DisplayName")).toString(), QString());
    pasteNewImageFromNewIBWithUniqueId(id.toString(), m_view.layoutRect().center(), QStringLiteral("Paste"));
    return true;
}
