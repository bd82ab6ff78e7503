// The sync windows as the address-book window's sync command: one wizard run
// per command, with the progress panel, the folder choice and the log window.
#pragma once

#include "Classes/KTSync/KTSyncAddressBook.h"

class KTCMAddressBook;
class QWidget;

// What a run started from a window shows, over that window.
class KTCMSyncUI : public KTSyncAddressBookUI {
public:
    explicit KTCMSyncUI(QWidget *window) : m_window(window) {}

    int runWizard(KTSyncAddressBook &driver) override;
    void showTargetSearch(KTSyncAddressBook &driver, bool isCompany, const QList<ContactXMLItem *> &contacts,
                          const QList<KTABPersonPtr> &persons) override;
    void continuePreparation(KTSyncAddressBook &driver) override;
    void showProgressSheet(KTSyncAddressBook &driver) override;
    void stopProgressSheet(KTSyncAddressBook &driver) override;
    GroupInfItem *chooseFolder(ContactXMLItem *contact, const QList<GroupInfItem *> &folders) override;
    void showLog(const QString &text) override;
    void showError(const QString &message, const QString &information) override;

private:
    QWidget *m_window;
    class KTCMSyncAddressBookWindowController *m_wizard = nullptr;
    class KTCMSyncProgressPanelController *m_panel = nullptr;
};

// Runs one sync of the book over the window (mode 0, with the wizard).
void runContactsSync(KTCMAddressBook *book, QWidget *window);
// Fills the book from the desktop's address book without the wizard (mode
// 1), errors shown over the window; true when the run ended.
bool runContactsSyncInQuickStart(KTCMAddressBook *book, QWidget *window);
// Makes the address-book window's "連絡先と同期" run the sync, and the
// first-run wizard offer a book made from the desktop's address book.
void registerContactsSync();
