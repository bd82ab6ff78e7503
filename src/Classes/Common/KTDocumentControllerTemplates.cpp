// New designs: a template file (or the blank design the program ships) opens
// as a new untitled design of the current design type; the file itself is
// never written back.
#include "Classes/Common/KTDocumentControllerTemplates.h"

#include "Classes/Common/KTDocumentController.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "KTLog/KTLog.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/WindowController.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

namespace {

const QString DesignClass = QStringLiteral("KTDEDocument");

QString formatted(const QString &key, const QString &value)
{
    return vp::localizedString(key).replace(QLatin1String("%@"), value);
}

} // namespace

void KTDocumentControllerTemplates::alert(const QString &message, const QString &information)
{
    if (m_alert) {
        m_alert(message, information);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("TemplateOpenFailure"));
    box.setInformativeText(information);
    box.exec();
}

QString KTDocumentControllerTemplates::blankTemplateDirectory()
{
    // The blank designs' folder of the application contents.
    const QString blank = KTContentsPathManager::sharedContentsPathManager()->blankTemplate();
    return QFileInfo(blank).isDir() ? blank : QString();
}

namespace {

// The selector's delegate for one run: keeps what was chosen, which opens
// once the selector has closed and the program's fonts are in place.
class SelectorChoice : public KTTemplateSelectorWindowDelegate {
public:
    void readDesignDocument(const QString &path, bool deployAddressItemOnLabel) override
    {
        chosen = true;
        templatePath = path;
        deploy = deployAddressItemOnLabel;
    }
    void openWhitePaper(bool labelLike) override
    {
        chosen = true;
        whitePaper = true;
        deploy = labelLike;
    }

    bool chosen = false;
    bool whitePaper = false;
    QString templatePath;
    bool deploy = false;
};

} // namespace

void KTDocumentControllerTemplates::newDesignDocument(QObject *sender, DesignHandler done)
{
    // A new design starts from a template chosen in the selector, or blank.
    m_controller.setOpenDocumentSender(sender);
    KTTemplateSelectorWindowController *selector =
        KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    SelectorChoice choice;
    selector->setDelegate(&choice);
    selector->runModal();
    selector->setDelegate(nullptr);
    if (!choice.chosen) {
        m_controller.setOpenDocumentSender(nullptr);
        if (done)
            done(nullptr);
        return;
    }
    // The design opens once the program's fonts are in place; the command
    // returns meanwhile.
    KTFontInstallManager::sharedInstance()->waitFontInstall(&m_controller, [this, choice, done] {
        vp::Document *opened = choice.whitePaper ? openWhitePaper(choice.deploy)
                                                 : readDesignDocument(choice.templatePath, choice.deploy);
        if (!opened)
            m_controller.setOpenDocumentSender(nullptr);
        if (done)
            done(opened);
    });
}

vp::Document *KTDocumentControllerTemplates::openWhitePaper(bool labelLike)
{
    KTAppLogDebug(QStringLiteral("Start openWhitePaper:"));
    const QString folder = blankTemplateDirectory();
    const QString name = labelLike ? QStringLiteral("free.xml") : QStringLiteral("BlankDesign.vrd29");
    vp::Document *document = readDesignDocument(folder.isEmpty() ? name : folder + QLatin1Char('/') + name, false);
    KTAppLogDebug(QStringLiteral("End openWhitePaper:"));
    return document;
}

vp::Document *KTDocumentControllerTemplates::makeUntitledDesignDocumentOfURL(const QString &path, const QString &type,
                                                                             vp::Error *error)
{
    vp::Document *document = vp::DocumentController::makeDocumentOfClass(DesignClass);
    if (!document) {
        vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError));
        return nullptr;
    }
    vp::Error readError;
    if (!document->readFromFile(path, type, &readError)) {
        delete document;
        vp::setError(error, readError.isNull() ? vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError)
                                               : readError);
        return nullptr;
    }
    // A new design: no file of its own, so that saving asks where to put it.
    document->setFilePath(QString());
    document->setFileType(type);
    return document;
}

vp::Document *KTDocumentControllerTemplates::readDesignDocument(const QString &path, bool deployAddressItemOnLabel)
{
    if (path.isEmpty())
        return nullptr;
    const QString file = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path)) {
        alert(formatted(QStringLiteral("DesignFile Not Found1"), file), vp::localizedString(QStringLiteral("DesignFile Not Found2")));
        return nullptr;
    }
    QString type;
    for (const vp::DocumentType &t : m_controller.documentTypes())
        if (t.extensions.contains(QLatin1String("vrd29")) && !t.name.isEmpty()) {
            type = t.name;
            break;
        }
    if (type.isEmpty())
        return nullptr;
    vp::Error error;
    vp::Document *document = makeUntitledDesignDocumentOfURL(path, type, &error);
    if (!document) {
        alert(formatted(QStringLiteral("TemplateFile Couldn't Open1"), file),
              vp::localizedString(QStringLiteral("TemplateFile Couldn't Open2")));
        return nullptr;
    }
    // A label template asked for the addressee's items gets them in place;
    // every template's items then take this program's settings.
    QMetaObject::invokeMethod(document, "prepareAsTemplate", Qt::DirectConnection,
                              Q_ARG(bool, deployAddressItemOnLabel));
    document->updateChangeCount(vp::Document::ChangeCleared);
    m_controller.addDocument(document);
    document->makeWindowControllers();
    QWidget *tabTarget = nullptr;
    KTAppDelegate *delegate = m_controller.appDelegate();
    if (delegate && delegate->isTabbarNewDocment()) {
        if (auto *sender = qobject_cast<QWidget *>(m_controller.openDocumentSender()))
            tabTarget = sender->window();
        delegate->setIsTabbarNewDocument(false);
    }
    document->showWindows();
    // Windows here have no tab groups: a new tab opens as a window beside its sender.
    if (tabTarget && !document->windowControllers().isEmpty())
        if (QWidget *w = document->windowControllers().constLast()->window())
            w->move(tabTarget->pos() + QPoint(24, 24));
    m_controller.setOpenDocumentSender(nullptr);
    return document;
}
