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
#include <QRect>
#include <QSet>

#include <functional>
#include <memory>

class KTAppDelegate;
class KTDocumentControllerTemplates;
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
    // Set by a design window while the print-order window opens a design.
    Q_PROPERTY(bool isOpenDesignFromNetPrintView READ isOpenDesignFromNetPrintView WRITE setIsOpenDesignFromNetPrintView)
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
    // Opens once the program's fonts are in place: the handler may run on a
    // later turn of the event loop while the installation at launch runs.
    void openDocument(const QString &path, bool display, const OpenHandler &handler) override;
    // For callers that take the document at once: nothing waits here, so
    // while the fonts are still being put in place it refuses as busy.
    vp::Document *openDocument(const QString &path, bool display, vp::Error *error) override;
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

    // ---- Open panels of the start panel, the design window and the settings
    // window (KTDocumentControllerPanels.cpp).
    // The start panel's "open" buttons of its address-book and design lists:
    // modes 1 and 2, then the panel; the chosen file opens and closes the start panel.
    void openAddressDocument(QObject *sender);
    void openDesignDocument(QObject *sender);
    void openDocumentFromStartPanelExistingFile();
    // A panel offering only the given type tags (the tag selected, with or
    // without the accessory), run after the current event; the handler gets
    // the chosen files, or an empty list when cancelled.
    using URLsHandler = std::function<void(const QStringList &paths)>;
    void openDocumentForTypeListTags(const QSet<int> &tags, int selectedTag, bool usesAccessory, URLsHandler handler);
    // Mode 3: a design of the current format only ("vrd29"), without accessory.
    void openLatestDesignDocumentWithCompletionHandler(URLsHandler handler);
    // Mode 1 for the design window's bottom bar: the chosen address book is
    // opened and its open handed to the handler; nothing when cancelled.
    void runModalOpenPanelForBottomBarWithCompletionHandler(const OpenHandler &handler);
    // The settings window's default address book: address books preselected,
    // the type pop-up off while the panel runs. The path, or empty.
    QString showOpenDialogForDefaultContactFileOnPreferences(int *modalAnswer);
    // The order window's choice of another design: one "vrd29" file, without
    // accessory, from the folder of the last panel. The path, or empty.
    QString openDesignFromNetPrintDesignSelectView();

    // New designs from templates or the blank design the program ships.
    KTDocumentControllerTemplates &templates() { return *m_templates; }

    // Keeps a window's frame on a screen: the part of its screen's available
    // area nearest to the frame (the whole frame when it fits).
    static QRect constrainedFrame(const QRect &frame, const QRect &available);
    // The refusal while a modal window is up.
    static vp::Error busyError();

private:
    bool holdsNow() const;
    void constrainWindowOfDocument(vp::Document *document);
    std::unique_ptr<KTDocumentControllerTemplates> m_templates;
    QPointer<KTAppDelegate> m_delegate;
    QPointer<QObject> m_openDocumentSender;
    bool m_openInQuickStart = false;
    bool m_openDesignFromNetPrintView = false;
    bool m_directLaunch = false;
    bool m_openStartPanel = false;
    int m_methodOpenDialog = 0;
    QPointer<KTOpenPanelAccessoryView> m_accessory;
};
