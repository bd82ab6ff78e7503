// The first-run wizard: a start page, the sender step, the first address
// book (a new one or an existing file, saved at once, with the backup
// settings) and a completion page that marks the wizard completed. It runs
// application-modal; while it runs the document controller holds every other
// open.
#pragma once

#include "KTQuickStartPages.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class KTCMSettingWindowController;
class QAbstractButton;
class QWidget;

namespace vp {
class Document;
}

class KTQuickStartWindowController : public QObject {
    Q_OBJECT
public:
    static KTQuickStartWindowController *shared();
    static void releaseShared();

    QWidget *window() const;
    void setupBeforeOpeningWindow();

    // Pages: "start", "address", "complete".
    QString currentPage() const;
    void showStartView();
    // The sender page: the settings window as a sheet, once the program's fonts are in place.
    void showSenderView();
    // The sender sheet's guide button: closes the settings window and ends the sheet.
    void clickGuideToNextButton();
    void senderSheetDidEnd();
    // The settings window of the sender step while it runs.
    KTCMSettingWindowController *settingWindowController() const { return m_settingWindowController; }
    void showAddressView();
    void showCompleteView();

    // The address page. Ways: 0 none, 1 open a file, 2 a new address book
    // made from the desktop's contacts (offered when the program has the
    // sync), 3 a new address book.
    int action() const { return m_action; }
    void setAction(int action);
    bool isNextEnabled() const;
    void setBackup(bool on);
    void setBackupLocation(int row);
    void setBackupLimit(bool limited);
    // A folder that does not exist is replaced by the documents folder.
    void setDirectoryPath(const QString &path);
    QString directoryPath() const { return m_directoryPath; }
    // Next on the address page.
    void clickGoNextButton();
    // Back (to the sender step) and the jump to the completion page, when
    // the field being edited can end its edit.
    void clickGoBackButton();
    void clickGoLastButton();
    // The completion page's button.
    void clickCompleteButton();

    vp::Document *lastDocument() const;
    void setLastDocument(vp::Document *document);
    void clearLastDocument();
    bool lastOperationResult() const { return m_lastResult; }
    void setLastOperationResult(bool result) { m_lastResult = result; }

    // Stand-ins for the panels (tests): where the first address book is saved
    // (default: the book's own save panel) and which file is opened (default:
    // the wizard's open panel).
    using SavePathChooser = std::function<QString(const QString &suggestedPath)>;
    using OpenPathChooser = std::function<QString()>;
    void setSavePathChooser(SavePathChooser chooser) { m_saveChooser = std::move(chooser); }
    void setOpenPathChooser(OpenPathChooser chooser) { m_openChooser = std::move(chooser); }
    // "<documents>/<localized VarnoPellik>" and "<full name>の住所録".
    static QString defaultDirectoryPath();
    static QString defaultFileName();

signals:
    void finished();

private:
    void openSenderSettings();
    KTQuickStartWindowController();
    ~KTQuickStartWindowController() override;
    void buildWindow();
    void updateControls();
    bool saveLastDocument();
    QString chooseFileToOpen();
    // Way 2: a new book filled from the desktop's contacts; on failure it is closed.
    bool makeBookFromContacts(class KTDocumentController *dc);
    bool canEndEditing() const;
    void finalizeSuccessfulFileOpen();
    void windowWillClose();

    QPointer<QWidget> m_window;
    QPointer<KTCMSettingWindowController> m_settingWindowController;
    KTQuickStartPages m_ui;
    int m_action = 0;
    QString m_directoryPath;
    bool m_lastResult = false;
    bool m_showSavePanel = false;
    QPointer<vp::Document> m_lastDocument;
    // The address book the wizard made or opened: it shows its quick help next.
    QPointer<vp::Document> m_quickHelpDocument;
    SavePathChooser m_saveChooser;
    OpenPathChooser m_openChooser;
};
