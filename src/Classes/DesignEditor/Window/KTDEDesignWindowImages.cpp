// Pictures of the design window's sheet: JPEG export and sharing.
#include "Classes/DesignEditor/Window/KTDEDesignWindowImages.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEExportJpegWindowController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/Util/KTSharing.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/UI/Document.h"

#include <QFileInfo>
#include <QEvent>
#include <QMainWindow>

// While the design is being shared, its window does not close when the
// design has unsaved changes or lies in the cloud drive: the service may
// still be reading it.
class KTDEDesignWindowImages::SharingCloseGuard : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so the guard ends with the
    // scope that holds it and needs no removal call. Without a window nothing is installed.
    explicit SharingCloseGuard(KTDEDesignWindowImages &images) : m_images(images)
    {
        if (QMainWindow *w = m_images.m_window.window())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Filters only close events of this one window. Ignoring the event keeps the window open,
        // and returning true stops the event before the window handles it.
        if (event->type() != QEvent::Close || watched != m_images.m_window.window() || m_images.canCloseWhileSharing())
            return false;
        event->ignore();
        return true;
    }

private:
    KTDEDesignWindowImages &m_images;
};

bool KTDEDesignWindowImages::canCloseWhileSharing() const
{
    if (!m_isSharing)
        return true;
    const vp::Document *document = m_window.document();
    const KTDEDocument *design = m_window.designDocument();
    // Either record of unsaved changes is enough to hold the window: the platform document's or
    // the design's own.
    if ((document && document->isDocumentEdited()) || (design && design->changes().isDocumentEdited()))
        return false;
    // The platform document's path wins over the design's file name. With neither, the path is
    // empty, contains no folder name, and the window may close.
    const QString path = document ? document->filePath() : design ? design->file().fileName() : QString();
    return !path.contains(QLatin1String("Mobile Documents"));
}

QString KTDEDesignWindowImages::documentName() const
{
    KTDEDocument *d = m_window.designDocument();
    if (!d)
        return QString();
    // A saved design gives its file name with the suffix but without the folder: "/a/card.xyz"
    // becomes "card.xyz".
    return d->file().fileName().isEmpty() ? d->file().defaultDraftName() : QFileInfo(d->file().fileName()).fileName();
}

bool KTDEDesignWindowImages::exportJpeg()
{
    KTDEDocument *d = m_window.designDocument();
    if (!d)
        return false;
    // An edit still open on the canvas is ended first, so that the export reads the design after
    // it.
    if (m_window.canvas())
        m_window.canvas()->editing().endEditing();
    return KTDEExportJpegWindowController::saveJpegFile(m_window.window(), *d, documentName(), m_window.binding().currentContact());
}

QByteArray KTDEDesignWindowImages::makeJpeg() const
{
    const KTDEDocument *d = m_window.designDocument();
    // An empty array stands for "no picture"; executeSharingService() takes it as a failure.
    return d ? KTDEDesignViewImageCreator::createJpegImageData(*d, 0.8, 350, m_window.binding().currentContact(), false) : QByteArray();
}

QString KTDEDesignWindowImages::functionIDShareForOperationAPI(const QString &serviceName)
{
    // Only "mail" has a function number. An empty result means that no usage report is sent.
    return serviceName == QLatin1String("mail") ? kDesignWindowShareMailFunctionNo : QString();
}

bool KTDEDesignWindowImages::executeSharingService(const QString &serviceName, vp::Error *error)
{
    if (!m_window.designDocument())
        return false;
    const QString report = functionIDShareForOperationAPI(serviceName);
    if (!report.isEmpty())
        KTDEUsageReport::send(report);
    // The flag goes up before the guard exists and comes down before the guard goes. The guard
    // blocks a close only while it is set, so each way out below this line has to clear it.
    m_isSharing = true;
    const SharingCloseGuard guard(*this);
    KTDEToolBarController *toolbar = m_window.toolbarController();
    if (toolbar)
        toolbar->setDisabled(true);
    // The picture is the canvas as shown, with the contact it shows.
    const QByteArray data = makeJpeg();
    // Drops the last suffix only: "card.v2.xyz" becomes "card.v2". A name such as ".xyz" leaves
    // nothing, hence the fallback.
    QString name = QFileInfo(documentName()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("名称未設定");
    bool ok = false;
    // Without picture data nothing is saved, the path stays empty and the result stays false;
    // error is not filled in that case.
    const QString path = data.isEmpty() ? QString() : KTSharing::saveJpeg(data, name, error);
    if (!path.isEmpty())
        ok = KTSharing::shareItems(serviceName, QStringLiteral("VarnoPellikで作成しました。"), path, error);
    m_isSharing = false;
    if (toolbar)
        toolbar->setDisabled(false);
    return ok;
}
