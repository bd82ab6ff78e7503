// The sync windows behind the address-book window's command (see
// KTCMSyncRegistration.h).
#include "KTCMSyncRegistration.h"

#include "KTCMSyncAddressBookWindowController.h"
#include "KTCMSyncProgress.h"
#include "KTCMSyncSelectFolderWindowController.h"
#include "KTCMSyncTargetSearchViewController.h"
#include "KTSyncLogWindowController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/MainWindow/KTCMContactsSync.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Connects the sync driver with its windows. The two run functions at the end create a KTCMSyncUI
// and a driver on the stack and start the driver, which calls back through the UI object for each
// window it needs. The wizard is modal and exists only during runWizard, so m_wizard is set just
// for that time and the callbacks that need it do nothing otherwise. The progress panel lives on
// the heap from showProgressSheet until stopProgressSheet.
int KTCMSyncUI::runWizard(KTSyncAddressBook &driver)
{
    // An edit in progress ends before the run reads the book.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    KTCMSyncAddressBookWindowController wizard(m_window);
    m_wizard = &wizard;
    wizard.setDoc(driver.doc());
    wizard.setSyncAddressBook(&driver);
    wizard.showStartView();
    const int code = wizard.exec();
    // The wizard is a local object, so the pointer must be cleared before it goes out of scope.
    m_wizard = nullptr;
    return code;
}

void KTCMSyncUI::showTargetSearch(KTSyncAddressBook &, bool isCompany, const QList<ContactXMLItem *> &contacts,
                                  const QList<KTABPersonPtr> &persons)
{
    if (!m_wizard)
        return;
    KTCMSyncTargetSearchViewController *step = m_wizard->syncTargetSearchViewController();
    step->setIsCompanyMode(isCompany);
    // The step gets its mode and candidates before it is shown.
    step->setUpTargetList(contacts, persons);
    m_wizard->showTargetSearchView();
}

void KTCMSyncUI::continuePreparation(KTSyncAddressBook &)
{
    if (m_wizard)
        m_wizard->prepareSynchro();
}

void KTCMSyncUI::showProgressSheet(KTSyncAddressBook &driver)
{
    auto *panel = new KTCMSyncProgressPanelController(m_window);
    // The panel outlives this function; closing it in stopProgressSheet also deletes it.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setSyncAddressBook(&driver);
    panel->setMinValue(0);
    // A maximum of 100 makes the panel's unit 1, so the driver's percentages are used unchanged.
    panel->setMaxValue(100);
    panel->setProgress(0);
    panel->setCaption(vp::localizedString(QStringLiteral("Synchronizing Target")));
    panel->showSheet();
    m_panel = panel;
}

void KTCMSyncUI::stopProgressSheet(KTSyncAddressBook &)
{
    if (m_panel) {
        // Detached first because deletion on close is deferred, and the panel must not hold on to
        // a driver that may be gone by then.
        m_panel->setSyncAddressBook(nullptr);
        m_panel->stopSheet();
        m_panel->close();
    }
    m_panel = nullptr;
}

GroupInfItem *KTCMSyncUI::chooseFolder(ContactXMLItem *contact, const QList<GroupInfItem *> &folders)
{
    KTCMSyncSelectFolderWindowController window(m_window);
    window.setContactXMLItem(contact);
    window.setFolders(folders);
    return window.run();
}

void KTCMSyncUI::showLog(const QString &text)
{
    KTSyncLogWindowController window(m_window);
    window.setLogText(text);
    window.exec();
}

void KTCMSyncUI::showError(const QString &message, const QString &information)
{
    KTPanel::showAlert(KTPanelAlertStyleWarning, message, information, vp::localizedString(QStringLiteral("OK")),
                       QString(), QString());
}

void runContactsSync(KTCMAddressBook *book, QWidget *window)
{
    if (!book)
        return;
    // Declared before the driver and so destroyed after it, which keeps the pointer given to setUI
    // valid for the driver's whole life.
    KTCMSyncUI ui(window);
    KTSyncAddressBook driver(book, false);
    driver.setUI(&ui);
    driver.start(0);
}

bool runContactsSyncInQuickStart(KTCMAddressBook *book, QWidget *window)
{
    if (!book)
        return false;
    KTCMSyncUI ui(window);
    KTSyncAddressBook driver(book, false);
    driver.setUI(&ui);
    // Only a result of exactly 1 counts as success; any other result, like a missing book, gives
    // false.
    return driver.start(1) == 1;
}

// Installs the two functions above as runners. They hold no state between calls, since each run
// creates its own UI object and driver.
void registerContactsSync()
{
    KTCMContactsSync::setRunner(runContactsSync);
    KTCMContactsSync::setQuickStartRunner(runContactsSyncInQuickStart);
}
