// The application-modal wizard of an interactive sync run: the start step
// (which groups take part, whether the stored pairing is cleared), the
// progress step, the manual pairing step and the confirmation step. The
// start step's next button starts the driver's preparation; a name that
// several records share shows the pairing step, whose last choice lets the
// preparation go on; the confirmation step ends the wizard with 1 (apply)
// and every cancel with 0.
#pragma once

#include "Platform/Contacts/ContactsPerson.h"

#include <QDialog>
#include <QList>

class GroupInfItem;
class KTCMAddressBook;
class KTCMSyncConfirmViewController;
class KTCMSyncProgressViewController;
class KTCMSyncTargetSearchViewController;
class KTSyncAddressBook;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class KTCMSyncAddressBookWindowController;

// The start step.
class KTCMSyncAddressBookViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMSyncAddressBookViewController(KTCMSyncAddressBookWindowController *window);

    // Rebuilds both group lists (every row ticked), group choice off, the
    // detail area closed.
    void initView();
    bool clearSyncPair() const;
    void setClearSyncPair(bool on);

    // The choice handed to the driver.
    QList<vp::contacts::Group> selectedAddressBookGroups() const;
    bool isAllAddressBookSelected() const;
    QList<GroupInfItem *> selectedVarnoGroups() const;
    bool isAllVarnoSelected() const;

    void clickGoNextButton();
    void clickCancelButton();
    void clickDisclosure();
    void clickSpecifyGroup();
    // A check mark of a table changed (row 0 ticks every row; unticking another unticks row 0).
    void setSelection(bool addressBookTable, int row, bool ticked);

    QCheckBox *clearSyncPairBox() const { return m_clearSyncPair; }
    QCheckBox *specifyGroup() const { return m_specifyGroup; }
    QToolButton *disclosure() const { return m_disclosure; }
    QPushButton *goNextButton() const { return m_goNext; }
    QPushButton *cancelButton() const { return m_cancel; }
    QTableWidget *addressBookGroupTableView() const { return m_addressBookTable; }
    QTableWidget *varnoGroupTableView() const { return m_varnoTable; }
    const QList<int> &addressBookGroupSelections() const { return m_addressBookSelections; }
    const QList<int> &varnoGroupSelections() const { return m_varnoSelections; }

private:
    // The desktop groups sorted by name, as row n (from 1) stands for element n-1.
    QList<vp::contacts::Group> sortedAddressBookGroups() const;
    QList<GroupInfItem *> syncableVarnoGroups() const;
    void reloadTables();
    void updateGoNextButton();
    void tableItemChanged(QTableWidgetItem *item);

    KTCMSyncAddressBookWindowController *m_window;
    QCheckBox *m_clearSyncPair = nullptr;
    QCheckBox *m_specifyGroup = nullptr;
    QToolButton *m_disclosure = nullptr;
    QWidget *m_detail = nullptr;
    QLabel *m_detailText = nullptr;
    QPushButton *m_goNext = nullptr;
    QPushButton *m_cancel = nullptr;
    QTableWidget *m_addressBookTable = nullptr;
    QTableWidget *m_varnoTable = nullptr;
    QStringList m_addressbookGroups;
    QList<GroupInfItem *> m_varnoGroupItems;
    QList<int> m_addressBookSelections;
    QList<int> m_varnoSelections;
    bool m_reloading = false;
};

class KTCMSyncAddressBookWindowController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMSyncAddressBookWindowController(QWidget *parent = nullptr);
    ~KTCMSyncAddressBookWindowController() override;

    void setDoc(KTCMAddressBook *doc) { m_doc = doc; }
    KTCMAddressBook *doc() const { return m_doc; }
    void setSyncAddressBook(KTSyncAddressBook *driver) { m_syncAddressBook = driver; }
    KTSyncAddressBook *syncAddressBook() const { return m_syncAddressBook; }

    void showStartView();
    void showProgressView();
    void showTargetSearchView();
    void showConfirmView();
    // Starts or continues the driver's preparation with the start step's choice.
    void prepareSynchro();
    // Ends the wizard with 0.
    void cancelSynchro();

    // The remembered state of the clear-pairing box for the rest of the program's run.
    static bool isClearSyncPair();
    static void setClearSyncPair(bool on);

    // The selected step: "start", "progress", "targetSearch" or "confirm".
    QString currentStep() const;

    KTCMSyncAddressBookViewController *syncAddressBookViewController() const { return m_start; }
    KTCMSyncProgressViewController *syncProgressViewController() const { return m_progress; }
    KTCMSyncTargetSearchViewController *syncTargetSearchViewController() const { return m_targetSearch; }
    KTCMSyncConfirmViewController *syncConfirmViewController() const { return m_confirm; }

private:
    KTCMAddressBook *m_doc = nullptr;
    KTSyncAddressBook *m_syncAddressBook = nullptr;
    QStackedWidget *m_tabView = nullptr;
    KTCMSyncAddressBookViewController *m_start = nullptr;
    KTCMSyncProgressViewController *m_progress = nullptr;
    KTCMSyncTargetSearchViewController *m_targetSearch = nullptr;
    KTCMSyncConfirmViewController *m_confirm = nullptr;
    QList<vp::contacts::Group> m_addressBookGroups;
    QList<GroupInfItem *> m_varnoGroups;
    bool m_preparing = false;
};
