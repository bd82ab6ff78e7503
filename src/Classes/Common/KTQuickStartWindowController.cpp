/*
 * Drives one dialog of three stacked pages through a single shared controller. From the start page
 * a settings sheet leads to the address page, where the chosen way yields a document held in
 * m_lastDocument and saved straight away. A successful save stores the backup choices and turns to
 * the completion page; a failed one closes the document and leaves the address page ready for
 * another try. updateControls() derives the address page's state from m_action, m_showSavePanel
 * and the widgets, so code that changes one of these calls it afterwards. Steps that must wait for
 * a close event or a caller to finish are posted with zero timers.
 */
#include "Classes/Common/KTQuickStartWindowController.h"

#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"

#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/ContactManager/MainWindow/KTCMContactsSync.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTOpenPanel.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Classes/Common/KTQuickStartUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/WindowController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// Created on the first shared() call and deleted by releaseShared().
KTQuickStartWindowController *g_wizard = nullptr;

// The order must match the page indexes that showStartView() (0), showAddressView() (1) and
// showCompleteView() (2) set. An index outside the list, such as -1, gives an empty name.
const QStringList pageNames = {QStringLiteral("start"), QStringLiteral("address"), QStringLiteral("complete")};

// Reads the whole dictionary, changes one entry and stores it back, so the other entries under the
// same root survive. It does not flush: callers synchronize once after their last setting.
void setSetting(const char *root, const char *sub, const QVariant &value)
{
    vp::UserDefaults &d = vp::UserDefaults::standard();
    QVariantMap m = d.dictionaryForKey(QString::fromLatin1(root));
    m.insert(QString::fromLatin1(sub), value);
    d.setObject(m, QString::fromLatin1(root));
}

// The wizard's window: its close button ends the wizard like any other close.
class WizardWindow : public QDialog {
public:
    std::function<void()> onClose;

protected:
    // Every way of closing (the close button, Escape, the completion page)
    // ends in this one event.
    void closeEvent(QCloseEvent *event) override
    {
        // Accepted before the handler runs, so the handler cannot keep the window open. QDialog's
        // own closeEvent() is not called, as it would go through reject() again.
        event->accept();
        if (onClose)
            onClose();
    }
    // QDialog's reject() would only hide the dialog without a close event, and Escape would then
    // leave the modal session running.
    void reject() override { close(); }
};

} // namespace

KTQuickStartWindowController *KTQuickStartWindowController::shared()
{
    if (!g_wizard)
        g_wizard = new KTQuickStartWindowController;
    return g_wizard;
}

void KTQuickStartWindowController::releaseShared()
{
    delete g_wizard;
    // Reset so that a later shared() builds a new wizard instead of returning a dangling pointer.
    g_wizard = nullptr;
}

KTQuickStartWindowController::KTQuickStartWindowController()
{
    // Without stand-ins the address book saves itself with its own save panel
    // and the wizard's open panel offers address books only.
    buildWindow();
}

KTQuickStartWindowController::~KTQuickStartWindowController()
{
    // The dialog has no parent, so it is deleted here. The QPointer is null if something else has
    // destroyed it already.
    if (m_window)
        delete m_window.data();
}

QWidget *KTQuickStartWindowController::window() const { return m_window; }

void KTQuickStartWindowController::buildWindow()
{
    auto *w = new WizardWindow;
    w->setObjectName(QStringLiteral("KTQuickStartWindow"));
    w->setWindowTitle(QStringLiteral("クイックスタート"));
    w->onClose = [this] { windowWillClose(); };
    m_ui.setupUi(w, this);
    connect(m_ui.startNext, &QPushButton::clicked, this, &KTQuickStartWindowController::showSenderView);
    connect(m_ui.startSkip, &QPushButton::clicked, this, &KTQuickStartWindowController::showCompleteView);
    // idClicked comes from user clicks only, so the setChecked() calls in updateControls() do not
    // lead back into setAction().
    connect(m_ui.actions, &QButtonGroup::idClicked, this, &KTQuickStartWindowController::setAction);
    connect(m_ui.selectDirectory, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(m_window, QStringLiteral("バックアップのフォルダ"), m_directoryPath);
        // A cancelled dialog returns an empty string, and the earlier folder stays.
        if (!dir.isEmpty())
            setDirectoryPath(dir);
    });
    connect(m_ui.backup, &QCheckBox::toggled, this, [this] { updateControls(); });
    connect(m_ui.location, &QButtonGroup::idClicked, this, [this] { updateControls(); });
    connect(m_ui.addressBack, &QPushButton::clicked, this, &KTQuickStartWindowController::clickGoBackButton);
    connect(m_ui.addressSkip, &QPushButton::clicked, this, &KTQuickStartWindowController::clickGoLastButton);
    connect(m_ui.next, &QPushButton::clicked, this, &KTQuickStartWindowController::clickGoNextButton);
    connect(m_ui.completeButton, &QPushButton::clicked, this, &KTQuickStartWindowController::clickCompleteButton);

    w->resize(520, 380);
    m_window = w;
    m_directoryPath.clear();
    // Needs the widgets from setupUi(). With m_action still 0 it leaves Next disabled and the
    // backup options hidden.
    updateControls();
}

QString KTQuickStartWindowController::currentPage() const { return pageNames.value(m_ui.pages->currentIndex()); }

void KTQuickStartWindowController::setupBeforeOpeningWindow()
{
    // The start page shows at the next turn, once the caller's modal loop runs.
    QTimer::singleShot(0, this, &KTQuickStartWindowController::showStartView);
    // A flag left set would keep Next disabled for the whole new run.
    m_showSavePanel = false;
    setAction(0);
}

void KTQuickStartWindowController::showStartView() { m_ui.pages->setCurrentIndex(0); }

void KTQuickStartWindowController::showSenderView()
{
    // The start page stays behind the sheet, so Back from the address page also passes through
    // here.
    m_ui.pages->setCurrentIndex(0);
    // The settings window lists the fonts: it opens once they are in place.
    KTFontInstallManager::sharedInstance()->waitFontInstall(this, [this] { openSenderSettings(); });
}

void KTQuickStartWindowController::openSenderSettings()
{
    // Two clicks on Next before the fonts are in place queue two callbacks; the second finds the
    // sheet's controller and stops here.
    if (m_settingWindowController)
        return;
    // The sender is entered in the settings window, shown as a sheet with its
    // guide; the guide's Next button leads on to the address page.
    m_settingWindowController = new KTCMSettingWindowController(this);
    // The sender's postal look-ups use the delegate's dictionary, as the
    // settings window opened from the menu does.
    if (KTAppDelegate *delegate = KTAppDelegate::shared())
        m_settingWindowController->setZipDic(delegate->zipDic());
    m_settingWindowController->loadWindow();
    m_settingWindowController->guideView()->show();
    connect(m_settingWindowController->guideToNextButton(), &QPushButton::clicked, this,
            &KTQuickStartWindowController::clickGuideToNextButton);
    m_settingWindowController->setToolbarVisible(false);
    QWidget *sheet = m_settingWindowController->window();
    // However the settings window closes (the guide's Next, its close box),
    // it stores the sender and the sheet ends.
    m_settingWindowController->setClosedHandler([this, sheet] {
        vp::Application *app = vp::Application::instance();
        // An attached sheet is ended through the application, whose completion callback posts
        // senderSheetDidEnd(). A window shown without a sheet has no such callback, so the step is
        // posted directly.
        if (app && app->attachedSheet(m_window) == sheet)
            app->endSheet(sheet, vp::ModalResponseStop);
        else
            QTimer::singleShot(0, this, &KTQuickStartWindowController::senderSheetDidEnd);
    });
    vp::Application *app = vp::Application::instance();
    // If there is no application object or the sheet is refused, the settings window opens as an
    // ordinary window, and its closed handler still leads on to the address page.
    if (!app || !app->beginSheet(sheet, m_window, [this](int) {
            // After the close event that ended the sheet has been handled.
            QTimer::singleShot(0, this, &KTQuickStartWindowController::senderSheetDidEnd);
        }))
        sheet->show();
}

void KTQuickStartWindowController::clickGuideToNextButton()
{
    // Only closes the window. The closed handler does the advancing, so this button and the close
    // box take the same path.
    if (m_settingWindowController)
        m_settingWindowController->window()->close();
}

void KTQuickStartWindowController::senderSheetDidEnd()
{
    // Makes a repeated call harmless: it neither deletes twice nor turns the page again.
    if (!m_settingWindowController)
        return;
    // Deleted from the event loop, because code of the settings window may still be on the stack.
    if (m_settingWindowController)
        m_settingWindowController->deleteLater();
    // Cleared at once so that going back can open a new settings window before the old one is
    // destroyed.
    m_settingWindowController = nullptr;
    showAddressView();
}

void KTQuickStartWindowController::showAddressView() { m_ui.pages->setCurrentIndex(1); }

bool KTQuickStartWindowController::canEndEditing() const
{
    // A field being edited keeps its page until its entry is done.
    QWidget *focus = m_window ? m_window->focusWidget() : nullptr;
    auto *field = qobject_cast<QLineEdit *>(focus);
    // No focus, or focus on something other than a line edit, counts as finished. A line edit with
    // neither validator nor input mask has acceptable input whatever it holds.
    return !field || field->hasAcceptableInput();
}

void KTQuickStartWindowController::clickGoBackButton()
{
    if (canEndEditing())
        showSenderView();
}

void KTQuickStartWindowController::clickGoLastButton()
{
    if (canEndEditing())
        showCompleteView();
}

void KTQuickStartWindowController::showCompleteView()
{
    m_ui.pages->setCurrentIndex(2);
    vp::Application *app = vp::Application::instance();
    // Starts a modal session only when none runs and the window is hidden; in a normal run the
    // page is simply turned. The start is posted so that the caller returns first.
    if (app && !app->modalWindow() && m_window && !m_window->isVisible())
        QTimer::singleShot(0, this, [this] {
            if (vp::Application *a = vp::Application::instance())
                a->beginModalForWindow(m_window);
        });
}

void KTQuickStartWindowController::setAction(int action)
{
    m_action = action;
    updateControls();
}

void KTQuickStartWindowController::setBackup(bool on) { m_ui.backup->setChecked(on); updateControls(); }

void KTQuickStartWindowController::setBackupLocation(int row)
{
    // The row is the button's id in the group: 0, or 1 for a chosen folder. An unknown row leaves
    // the selection as it was.
    if (QAbstractButton *b = m_ui.location->button(row))
        b->setChecked(true);
    // Needed because setChecked() does not emit idClicked.
    updateControls();
}

// The check box has the opposite sense: setBackupLimit(true) unchecks it, and
// finalizeSuccessfulFileOpen() inverts it again and stores true.
void KTQuickStartWindowController::setBackupLimit(bool limited) { m_ui.backupLimit->setChecked(!limited); }

void KTQuickStartWindowController::setDirectoryPath(const QString &path)
{
    QString chosen = path;
    // An empty path counts as missing too. The delegate's document path is preferred as the
    // replacement, then the documents folder.
    if (!QFileInfo::exists(chosen)) {
        KTAppDelegate *delegate = KTAppDelegate::shared();
        chosen = delegate && !delegate->varnoDocumentPath().isEmpty() ? delegate->varnoDocumentPath()
                                                                       : vp::Paths::documentsDirectory();
    }
    // Kept cleaned and with forward slashes, so "/a//b/" becomes "/a/b"; only the field shows
    // native separators.
    m_directoryPath = QDir::cleanPath(chosen);
    m_ui.directoryField->setText(QDir::toNativeSeparators(m_directoryPath));
    updateControls();
}

// Recomputes everything from the current state rather than from what changed, so it can be called
// at any time and repeatedly.
void KTQuickStartWindowController::updateControls()
{
    if (m_action != 0) {
        if (QAbstractButton *b = m_ui.actions->button(m_action))
            b->setChecked(true);
    } else {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the choice is cleared.
        m_ui.actions->setExclusive(false);
        for (QAbstractButton *b : m_ui.actions->buttons())
            b->setChecked(false);
        m_ui.actions->setExclusive(true);
    }
    m_ui.backupView->setVisible(m_action != 0);
    const bool chooseFolder = m_ui.location->checkedId() == 1;
    const bool backup = m_ui.backup->isChecked();
    for (QWidget *c : {static_cast<QWidget *>(m_ui.backupLimit), static_cast<QWidget *>(m_ui.location->button(0)),
                       static_cast<QWidget *>(m_ui.location->button(1))})
        c->setVisible(backup);
    m_ui.directoryField->setVisible(backup);
    m_ui.selectDirectory->setVisible(backup);
    m_ui.directoryField->setEnabled(chooseFolder);
    m_ui.selectDirectory->setEnabled(chooseFolder);
    // m_showSavePanel keeps Next off while a save is running, so a second click cannot start
    // another one. For example, action 3 with backup on, location 1 and an empty folder field
    // gives false; choosing a folder fills the field and gives true.
    bool next = m_action != 0 && !m_showSavePanel;
    if (backup && chooseFolder && m_ui.directoryField->text().isEmpty())
        next = false;
    m_ui.next->setEnabled(next);
}

bool KTQuickStartWindowController::isNextEnabled() const { return m_ui.next->isEnabled(); }

void KTQuickStartWindowController::setLastDocument(vp::Document *document)
{
    // Only warns: the new document still replaces the old one, which is not closed here.
    if (m_lastDocument)
        qWarning("lastDocument NOT nil.");
    m_lastDocument = document;
}

void KTQuickStartWindowController::clearLastDocument() { m_lastDocument = nullptr; }

QString KTQuickStartWindowController::defaultDirectoryPath() { return KTQuickStartUtil::defaultDirectoryPath(); }
QString KTQuickStartWindowController::defaultFileName() { return KTQuickStartUtil::defaultFileName(); }

void KTQuickStartWindowController::clickGoNextButton()
{
    if (!isNextEnabled())
        return;
    KTDocumentController *dc = KTDocumentController::sharedController();
    if (!dc)
        return;
    // A document already held skips the choice of way and goes straight to saving.
    if (!m_lastDocument) {
        if (m_action == 1) {
            const QString path = m_openChooser ? m_openChooser() : chooseFileToOpen();
            if (path.isEmpty())
                return;
            // Reset first, since only the callback sets it to true. The check after the call
            // relies on the callback having run by then.
            m_lastResult = false;
            dc->openDocumentInQuickStart(path, [this](vp::Document *doc, bool, const vp::Error &error) {
                if (!error.isNull() || !doc)
                    return;
                // Keeps a document that was set during the opening and avoids the warning in
                // setLastDocument().
                if (!m_lastDocument)
                    setLastDocument(doc);
                m_lastResult = true;
            });
            if (!m_lastResult || !m_lastDocument) {
                clearLastDocument();
                return;
            }
        } else if (m_action == 2) {
            if (!makeBookFromContacts(dc))
                return;
        } else if (m_action == 3) {
            vp::Document *doc = dc->newDocument(this);
            if (!doc)
                return;
            setLastDocument(doc);
        } else {
            // Reached only for a value outside 0 to 3, as 0 keeps Next disabled.
            return;
        }
    }
    // A cancelled or failed save closes the document and forgets it, so the next click starts from
    // the chosen way again. The pointer is tested because the document may have been destroyed
    // during the save.
    if (saveLastDocument())
        finalizeSuccessfulFileOpen();
    else if (m_lastDocument) {
        m_lastDocument->close();
        clearLastDocument();
    }
}

bool KTQuickStartWindowController::makeBookFromContacts(KTDocumentController *dc)
{
    // Tested before a document is created, so there is nothing to close when no sync is available.
    if (!KTCMContactsSync::quickStartRunner())
        return false;
    vp::Document *doc = dc->newDocument(this);
    if (!doc)
        return false;
    setLastDocument(doc);
    auto *book = qobject_cast<KTCMMainWindow *>(doc);
    m_lastResult = false;
    if (book && book->addressBook()) {
        // The new book's selected records (its first empty one) make way for the contacts.
        KTCMAddressBook *contacts = book->addressBook();
        // Done outside undo, so that Undo in the new book cannot bring the removed record back.
        contacts->undoManager()->performWithoutUndoRegistration([contacts] {
            contacts->deleteContacts(contacts->selectedContacts());
            contacts->setSelectedContacts({});
        });
        m_lastResult = book->synchronizeAddressBookInQuickStart();
    }
    // Covers a failed sync as well as a document that is not an address book, as the result was
    // set to false above.
    if (!m_lastResult) {
        if (m_lastDocument)
            m_lastDocument->close();
        clearLastDocument();
    }
    return m_lastResult;
}

QString KTQuickStartWindowController::chooseFileToOpen()
{
    // The wizard's panel offers address books only; the accessory is restored after it.
    const QString path = KTOpenPanel::runModalOpenPanel(m_window);
    if (KTDocumentController *dc = KTDocumentController::sharedController())
        dc->openPanelOptionView()->enableDocTypeInQuickStart();
    return path;
}

bool KTQuickStartWindowController::saveLastDocument()
{
    if (!m_lastDocument)
        return false;
    // Holds Next disabled until the save returns; it is reset below for success and failure alike.
    m_showSavePanel = true;
    updateControls();
    bool saved = false;
    if (m_saveChooser) {
        // With directory "/a/b" and name "c" the suggestion is "/a/b/c.vrb29". An empty answer
        // counts as a cancelled save.
        const QString suggested = defaultDirectoryPath() + QLatin1Char('/') + defaultFileName() + QStringLiteral(".vrb29");
        const QString path = m_saveChooser(suggested);
        if (!path.isEmpty()) {
            vp::Error error;
            const QString type = vp::DocumentController::shared().typeForExtension(QStringLiteral("vrb29"));
            saved = m_lastDocument->saveAs(path, type, &error);
        }
    } else {
        // The address book saves itself, with its own save panel and backups,
        // starting in the program's working folder.
        KTQuickStartUtil::createApplicationWorkingDirectory();
        vp::DocumentController &dc = vp::DocumentController::shared();
        dc.setSavePanelDirectory(defaultDirectoryPath());
        if (auto *book = qobject_cast<KTCMMainWindow *>(m_lastDocument.data()))
            saved = book->saveDocumentInQuickStart();
        else
            saved = dc.saveDocumentInteractively(m_lastDocument, true, m_window) && m_lastDocument &&
                    !m_lastDocument->filePath().isEmpty();
    }
    m_showSavePanel = false;
    updateControls();
    return saved;
}

void KTQuickStartWindowController::finalizeSuccessfulFileOpen()
{
    const bool backup = m_ui.backup->isChecked();
    setSetting("KTEtcSettings", "backup", backup);
    // With backup off only that switch is written, and location, folder and limit keep their
    // earlier stored values.
    if (backup) {
        const int row = m_ui.location->checkedId();
        setSetting("KTEtcSettings", "backupLocation", qint64(row));
        if (row == 1)
            setSetting("KTEtcSettings", "backupPath", m_directoryPath);
        setSetting("KTEtcSettings", "backupLimit", !m_ui.backupLimit->isChecked());
    }
    vp::UserDefaults::standard().synchronize();
    // Handed over before m_lastDocument is cleared, so that clickCompleteButton() can still find
    // the book.
    m_quickHelpDocument = m_lastDocument;
    clearLastDocument();
    showCompleteView();
}

void KTQuickStartWindowController::clickCompleteButton()
{
    // Skipping also leads to this page, so the wizard can be marked completed without any book.
    setSetting("KTQuickStartSettings", "IsCompleted", true);
    vp::UserDefaults::standard().synchronize();
    // Taken into a local before the window closes, so the posted step needs nothing from this
    // controller. The book is the timer's context, so the step is dropped if the book is destroyed
    // first.
    QPointer<vp::Document> book = m_quickHelpDocument;
    m_quickHelpDocument = nullptr;
    if (m_window)
        m_window->close();
    // The first address book opens with its quick help, once the wizard is gone.
    if (book)
        QTimer::singleShot(0, book, [book] {
            for (vp::WindowController *wc : book->windowControllers())
                wc->performCommand(QStringLiteral("showQuickHelp:"), nullptr);
        });
}

void KTQuickStartWindowController::windowWillClose()
{
    // Drops the reference only; the document itself is not closed.
    clearLastDocument();
    KTAppDelegate *delegate = KTAppDelegate::shared();
    // Cleared before the posted step below, which opens the held files and may show the start
    // panel.
    if (delegate)
        delegate->setIsInQuickStart(false);
    if (vp::Application *app = vp::Application::instance())
        app->abortModal();
    // Once the wizard is gone (its modal session too), the files asked for
    // while it held the opens open; without an open address book after that
    // the start panel comes next.
    if (delegate)
        QTimer::singleShot(0, delegate, [delegate] {
            // Held files come first so that an address book among them counts in the test below
            // and the start panel stays away. The delegate is the timer's context, so this runs
            // even if the wizard has been deleted.
            delegate->openFilesHeldByQuickStart();
            KTDocumentController *dc = KTDocumentController::sharedController();
            if (!(dc && dc->hasDocumentsOfClass(QStringLiteral("KTCMMainWindow"))))
                delegate->showStartPanelProc(0);
        });
    // Emitted inside the window's close event, before the step posted above has run.
    emit finished();
}
// Becomes null by itself when the document is destroyed, as the member is a QPointer.
vp::Document *KTQuickStartWindowController::lastDocument() const { return m_lastDocument; }
