/*
 * Decides whether, when and how a document may open, and leaves the rest to the base controller. A
 * request first passes the held check, then the modal-window check, then waits for the font
 * installation, and its result goes through the launch report and the window placement before the
 * caller's handler sees it. The synchronous forms cannot wait, so they refuse or answer at once.
 * The rules read the application state from the delegate given to setupCtrl(); without one nothing
 * is held. One-shot flags such as the direct-launch mark are cleared by the open that uses them.
 */
#include "Classes/Common/KTDocumentController.h"

#include "Classes/Common/KTDocumentControllerTemplates.h"
#include "Platform/UI/WindowPlacement.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTFileTypeUtil.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "KTLog/KTLog.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"

#include "Platform/UI/WindowController.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace {

const QString AddressBookClass = QStringLiteral("KTCMMainWindow");
const QString DesignClass = QStringLiteral("KTDEDocument");

// Without a shared caller the report is dropped silently, so callers need no check of their own.
void report(const QString &function, const QString &action, const QString &option1 = {}, const QString &option2 = {})
{
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, action, option1, option2);
}

bool modalWindowIsUp()
{
    vp::Application *app = vp::Application::instance();
    return app && app->modalWindow();
}

} // namespace

KTDocumentController::KTDocumentController(QObject *parent)
    : vp::DocumentController(parent), m_templates(std::make_unique<KTDocumentControllerTemplates>(*this))
{
    // The placeholder is an address book that is never shown; a plain document
    // stands in while the address-book kind is not linked.
    setPlaceholderFactory([] { return vp::DocumentController::makeDocumentOfClass(AddressBookClass); });
}

KTDocumentController::~KTDocumentController()
{
    // The pointer is guarded: if a parent widget has already destroyed the accessory it reads
    // null, and deleting null does nothing.
    delete m_accessory.data();
}

KTOpenPanelAccessoryView *KTDocumentController::openPanelOptionView()
{
    // The test is also true again after the accessory was destroyed elsewhere, in which case a new
    // one is made.
    if (!m_accessory)
        m_accessory = new KTOpenPanelAccessoryView;
    return m_accessory;
}

quint32 KTDocumentController::lastOpenedDocumentEncoding()
{
    // Asking for the encoding creates the accessory if there is none yet.
    KTOpenPanelAccessoryView *accessory = openPanelOptionView();
    return accessory->isVisibleInPanel() ? accessory->encoding() : KTOpenPanelAccessoryView::NoEncoding;
}

KTDocumentController *KTDocumentController::sharedController()
{
    // Answers null when the shared controller is of another class, so callers have to check.
    return qobject_cast<KTDocumentController *>(&vp::DocumentController::shared());
}

void KTDocumentController::setupCtrl(KTAppDelegate *delegate)
{
    m_delegate = delegate;
    openPanelOptionView()->setup();
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    if (delegate)
        defaults.setString(delegate->varnoDocumentPath(), QStringLiteral("OPENPANEL_CURDIR"));
    defaults.setInteger(0, QStringLiteral("OPENPANEL_OPENTYPE"));
}
KTAppDelegate *KTDocumentController::appDelegate() const { return m_delegate; }

vp::Error KTDocumentController::busyError()
{
    // The reason is what the user reads, in the alert's text as well.
    const QString reason = vp::localizedString(QStringLiteral("applicatioon is busy"));
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), KTErrorBusy, reason,
                     {{QString::fromLatin1(vp::LocalizedFailureReasonKey), reason}});
}

// The lock holds every open, the wizard's own included; m_openInQuickStart lifts only the wizard's
// hold. With the lock off, the wizard up and that flag set, the answer is false.
bool KTDocumentController::holdsNow() const
{
    if (!m_delegate)
        return false;
    return m_delegate->isLockOpenDoc() || (m_delegate->isInQuickStart() && !m_openInQuickStart);
}

void KTDocumentController::openDocument(const QString &path, bool display, const OpenHandler &handler)
{
    if (holdsNow()) {
        answerHeldOpen(handler);
        return;
    }
    // An open that passed the held check while the wizard is up is the wizard's own, and skips the
    // modal-window refusal.
    const bool inQuickStart = m_delegate && m_delegate->isInQuickStart();
    if (!inQuickStart && modalWindowIsUp() && !m_openDesignFromNetPrintView) {
        if (handler)
            handler(nullptr, false, busyError());
        return;
    }
    // The document opens once the program's fonts are in place; the event loop runs meanwhile.
    KTFontInstallManager::sharedInstance()->waitFontInstall(this, [this, path, display, handler] {
        // Path, display and handler are captured by value because this may run long after
        // openDocument() has returned.
        openDocumentUnheld(path, display, [this, handler](vp::Document *doc, bool alreadyOpen, const vp::Error &error) {
            // The mark is cleared whether or not the document opened, so one launch gives at most
            // one report.
            if (m_directLaunch) {
                const bool addressBook = doc && doc->className() == AddressBookClass;
                // The report names no file: an address book's default name holds the user's name.
                report(addressBook ? kLaunchAddressBookFunctionNo : kLaunchPrintFunctionNo, kLaunchActionID);
                m_directLaunch = false;
            }
            if (m_delegate && m_delegate->isTabbarNewDocment() && m_openStartPanel) {
                m_delegate->setIsTabbarNewDocument(false);
                m_openStartPanel = false;
            }
            // Cleared before the handler is called, so a handler that needs the sender must have
            // kept it itself.
            m_openDocumentSender = nullptr;
            // An address book's window comes back where it was stored, kept on a screen.
            if (doc && error.isNull() && doc->className() == AddressBookClass)
                constrainWindowOfDocument(doc);
            if (handler)
                handler(doc, alreadyOpen, error);
        });
    });
}

vp::Document *KTDocumentController::openDocument(const QString &path, bool display, vp::Error *error)
{
    // The base answers through a handler that must run before it returns.
    const KTFontInstallManager *fonts = KTFontInstallManager::sharedInstance();
    // Refuses only between the start of the installation and its end or the end of the wait. An
    // installation that was never started does not block the open.
    if (fonts->isInstallStarted() && !fonts->isFinished() && !fonts->isWaitOver()) {
        vp::setError(error, busyError());
        return nullptr;
    }
    return vp::DocumentController::openDocument(path, display, error);
}

QRect KTDocumentController::constrainedFrame(const QRect &frame, const QRect &available)
{
    return vp::constrainedFrame(frame, available);
}

void KTDocumentController::constrainWindowOfDocument(vp::Document *document)
{
    if (document->windowControllers().isEmpty())
        return;
    // The window of the controller added last is the one that is moved.
    QWidget *window = document->windowControllers().constLast()->window();
    if (!window)
        return;
    const QRect frame = window->geometry();
    // screenAt() answers null when the frame's centre lies on no screen, as after a monitor was
    // unplugged. The window's own screen is tried next, then the primary one.
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect kept = constrainedFrame(frame, screen->availableGeometry());
    // A frame that already fits is left untouched, which spares the window a needless geometry
    // change.
    if (kept != frame)
        window->setGeometry(kept);
}

// While opens are held the caller gets the first open document or a placeholder, not the file it
// asked for, and no error is set. Callers must not assume that the result belongs to path.
vp::Document *KTDocumentController::openDocumentSync(const QString &path, bool display, vp::Error *error)
{
    if (holdsNow()) {
        if (!documents().isEmpty())
            return documents().first();
        vp::Document *placeholder = nullptr;
        // The lambda writes to a local variable by reference, so answerHeldOpen() has to call it
        // before returning.
        answerHeldOpen([&placeholder](vp::Document *d, bool, const vp::Error &) { placeholder = d; });
        return placeholder;
    }
    if (modalWindowIsUp()) {
        vp::setError(error, busyError());
        return nullptr;
    }
    vp::Document *result = nullptr;
    // Everything is captured by reference, so this also depends on the handler running before
    // openDocumentUnheld() returns.
    openDocumentUnheld(path, display, [&](vp::Document *doc, bool, const vp::Error &e) {
        result = doc;
        if (!e.isNull())
            vp::setError(error, e);
    });
    return result;
}

void KTDocumentController::addDocument(vp::Document *document)
{
    // The test keeps the placeholder from removing placeholders when it is itself added; a real
    // document clears them before it joins the list.
    if (document && !document->isPlaceholder())
        removeDummyDocument();
    vp::DocumentController::addDocument(document);
}

// XML is decided by content and never reaches the extension lookup. The old signature is read only
// when the extension names no type, so files of known types are not opened for it.
QString KTDocumentController::typeForPath(const QString &path) const
{
    if (QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        return KTFileTypeUtil::typeForXMLFile(path);
    const QString byExtension = vp::DocumentController::typeForPath(path);
    // Address books of earlier releases carry no extension: their signature names them.
    if (byExtension.isEmpty() && KTCMVarnoOldDocumentReader::isOldBinaryFile(path))
        return QStringLiteral("VarnoPellik Classic Address Book");
    return byExtension;
}

void KTDocumentController::removeDummyDocument() { removePlaceholderDocuments(); }

vp::Document *KTDocumentController::makeUntitledDocumentOfType(const QString &type, vp::Error *error)
{
    // New designs come only from templates.
    if (documentClassForType(type) == DesignClass) {
        // The refusal carries the user-cancelled code and no text of its own.
        vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), UserCancelledError));
        return nullptr;
    }
    return vp::DocumentController::makeUntitledDocumentOfType(type, error);
}

vp::Document *KTDocumentController::newDocument(QObject *sender)
{
    Q_UNUSED(sender);
    // The error stays local, so the caller learns of a failure only through the returned pointer.
    vp::Error error;
    return openUntitledDocument(true, &error);
}

void KTDocumentController::noteNewRecentDocumentPath(const QString &path)
{
    vp::DocumentController::noteNewRecentDocumentPath(path);
    // Posted after the base has updated the list, so that observers reading it now find the new
    // entry.
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ChangeRecentDocNotification), this);
}

void KTDocumentController::clearRecentDocuments()
{
    KTLogInfo("clearRecentDocuments");
    vp::DocumentController::clearRecentDocuments();
    report(kFileRecentFunctionNo, kClickActionID);
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ChangeRecentDocNotification), this);
}

void KTDocumentController::openDocumentInQuickStart(const QString &path, const OpenHandler &handler)
{
    // The flag is needed only for the held check, which openDocument() makes before it returns. It
    // can therefore be dropped at once, even if the open itself still waits for the fonts.
    m_openInQuickStart = true;
    openDocument(path, true, handler);
    m_openInQuickStart = false;
}

bool KTDocumentController::hasDocumentsOfClass(const QString &className) const
{
    // Placeholders are passed over: they share the address-book class but are no document of the
    // user's.
    for (vp::Document *doc : documents())
        if (doc->className() == className && !doc->isPlaceholder())
            return true;
    return false;
}
