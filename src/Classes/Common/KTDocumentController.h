// The program's document controller: every address book and design opens
// through it. On top of the desktop layer's controller it holds opens while
// the start-up lock or the first-run wizard is up (a placeholder address book
// answers them), refuses opens while an application-modal window is up (a
// window-modal sheet does not count), waits for the program's font
// installation before reading, reports the first open after launch, never
// makes untitled designs the ordinary way, and announces changes of the
// recent-documents list.
#pragma once

#include "Platform/UI/DocumentController.h"

#include <QPointer>

class KTAppDelegate;
class KTOpenPanelAccessoryView;

// The error codes of KTErrorDomain the program uses.
enum KTErrorCode : long {
    KTErrorBusy = -1,
    KTErrorDesignOpenCancelled = 128,
    KTErrorListCannotPrint = 1000,
    KTErrorAddressBookPassword = 3000,
};

class KTDocumentController : public vp::DocumentController {
    Q_OBJECT
public:
    // The notification posted (object: the controller) when the recent list changed.
    static constexpr const char *ChangeRecentDocNotification = "KTDocumentChangeRecentDoc";
    // The platform's user-cancelled code in its general domain.
    static constexpr long UserCancelledError = 3072;

    explicit KTDocumentController(QObject *parent = nullptr);
    ~KTDocumentController() override;
    // The shared controller when it is one of ours.
    static KTDocumentController *sharedController();

    // The application state the rules consult (held opens, wizard, panels);
    // also sets up the accessory and the panel folder.
    void setupCtrl(KTAppDelegate *delegate);
    KTAppDelegate *appDelegate() const;

    bool isOpenDesignFromNetPrintView() const { return m_openDesignFromNetPrintView; }
    void setIsOpenDesignFromNetPrintView(bool on) { m_openDesignFromNetPrintView = on; }
    bool isDirectLaunch() const { return m_directLaunch; }
    void setIsDirectLaunch(bool on) { m_directLaunch = on; }
    bool isOpenStartPanel() const { return m_openStartPanel; }
    void setIsOpenStartPanel(bool on) { m_openStartPanel = on; }
    bool isOpenInQuickStart() const { return m_openInQuickStart; }
    // The open mode of the next panel: 0 menu Open, 1 address book, 2 design, 3 current design only.
    int methodOpenDialog() const { return m_methodOpenDialog; }
    void setMethodOpenDialog(int mode) { m_methodOpenDialog = mode; }
    QObject *openDocumentSender() const { return m_openDocumentSender; }
    void setOpenDocumentSender(QObject *sender) { m_openDocumentSender = sender; }
    // The accessory of the open panels, made on first use.
    KTOpenPanelAccessoryView *openPanelOptionView();
    // The encoding for text imports: the accessory's choice when it was shown,
    // else 4294967295 (detect the encoding).
    quint32 lastOpenedDocumentEncoding();

    // Held, busy and font rules, then the platform's open with the launch report.
    void openDocument(const QString &path, bool display, const OpenHandler &handler) override;
    using vp::DocumentController::openDocument;
    // The older direct form: held opens answer the first document or a
    // placeholder, a modal window refuses; no font wait, no report.
    vp::Document *openDocumentSync(const QString &path, bool display, vp::Error *error);

    void addDocument(vp::Document *document) override;
    // XML files go by what they hold: a label layout to the design side.
    QString typeForPath(const QString &path) const override;
    void removeDummyDocument();
    vp::Document *makeUntitledDocumentOfType(const QString &type, vp::Error *error) override;
    // A new address book (the default type), shown; nothing while the wizard
    // holds opens of other kinds.
    vp::Document *newDocument(QObject *sender);

    void noteNewRecentDocumentPath(const QString &path) override;
    void clearRecentDocuments() override;

    // The wizard's own open: lets exactly this one open pass the held rule.
    void openDocumentInQuickStart(const QString &path, const OpenHandler &handler);

    bool hasDocumentsOfClass(const QString &className) const;
    // The refusal while a modal window is up.
    static vp::Error busyError();

private:
    bool holdsNow() const;
    QPointer<KTAppDelegate> m_delegate;
    QPointer<QObject> m_openDocumentSender;
    bool m_openInQuickStart = false;
    bool m_openDesignFromNetPrintView = false;
    bool m_directLaunch = false;
    bool m_openStartPanel = false;
    int m_methodOpenDialog = 0;
    QPointer<KTOpenPanelAccessoryView> m_accessory;
};
