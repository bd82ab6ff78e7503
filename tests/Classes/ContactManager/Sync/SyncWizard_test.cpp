// The sync wizard as a user meets it: the address-book window's toolbar
// command "連絡先と同期" opens it over the real window; the start step's next
// button pairs the book with an in-memory desktop address book; a shared name
// shows the pairing step; the confirmation step counts each group, moves a
// kept record between groups and warns before deleting; cancel leaves both
// sides as they were; the log window lists the fields that were shortened.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "KTCMGroupSidebar.h"
#include "KTCMSyncAddressBookWindowController.h"
#include "KTCMSyncConfirmViewController.h"
#include "KTCMSyncRegistration.h"
#include "KTCMSyncTargetSearchViewController.h"
#include "KTSyncLogWindowController.h"
#include "PluginFolder.h"

#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMListTableView.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/MainWindow/KTCMContactsSyncPlugin.h"
#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Classes/Util/KTPanel.h"
#include "ContactXMLItem.h"
#include "SyncResult.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <functional>

namespace {

using vp::contacts::Person;

// Steps run one by one, each once a modal window is up (a step answering
// false is tried again on the next tick); what is left when the command
// returns is reported.
class ModalScript {
public:
    using Step = std::function<bool(QWidget *modal)>;
    void then(Step step) { m_steps.push_back(std::move(step)); }
    void start()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || m_steps.empty() || m_running)
                return;
            m_running = true;
            const bool done = m_steps.front()(modal);
            m_running = false;
            if (done)
                m_steps.pop_front();
        });
        m_timer.start();
    }
    std::size_t left() const { return m_steps.size(); }

private:
    std::deque<Step> m_steps;
    QTimer m_timer;
    bool m_running = false;
};

class SyncWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        vp::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
        registerContactsSync();
        store = std::shared_ptr<vp::contacts::ContactsStore>(vp::contacts::makeMemoryContactsStore());
        KTSyncRunEnvironment::setStoreOpener([this](vp::Error *) { return store; });
        KTPanel::setModalRunner([this](QMessageBox &box) -> QAbstractButton * {
            alerts << box.text();
            const QString wanted = alertAnswers.empty() ? QString() : alertAnswers.front();
            if (!alertAnswers.empty())
                alertAnswers.pop_front();
            for (QAbstractButton *b : box.buttons())
                if (b->text() == wanted)
                    return b;
            return box.buttons().value(0);
        });
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 0));
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    }
    void TearDown() override
    {
        KTPanel::setModalRunner({});
        KTSyncRunEnvironment::setStoreOpener({});
        vp::Clock::reset();
        closeAllDocumentsDiscardingChanges();
    }

    ContactXMLItem *contact(const QString &last, const QString &first)
    {
        KTCMAddressBook *book = doc->addressBook();
        ContactXMLItem *x = KTCMContactDefaults::newRecord(book->managedObjectContext(), int(book->contacts().size()));
        x->setValueForKey(last, QStringLiteral("lastName"));
        x->setValueForKey(first, QStringLiteral("firstName"));
        book->managedObjectContext()->processPendingChanges();
        return x;
    }
    QString person(const QString &last, const QString &first)
    {
        Person p;
        p.lastName = last;
        p.firstName = first;
        EXPECT_TRUE(store->addPerson(p));
        return p.uniqueId;
    }
    // Runs the toolbar's sync command with the script answering the windows.
    void runSync(ModalScript &script)
    {
        QAction *a = vp::CommandRouter::shared().existingAction(QStringLiteral("Synchro:"));
        ASSERT_TRUE(a);
        QToolButton *button = nullptr;
        for (QToolButton *b : c->toolbar()->findChildren<QToolButton *>())
            if (b->defaultAction() == a && !b->isHidden())
                button = b;
        ASSERT_TRUE(button);
        // The command goes to the active window, as a click on its toolbar does.
        c->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
        c->updateViews();
        ASSERT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
        script.start();
        button->click();
        EXPECT_EQ(script.left(), 0u);
    }
    static KTCMSyncAddressBookWindowController *wizard(QWidget *modal)
    {
        return qobject_cast<KTCMSyncAddressBookWindowController *>(modal);
    }
    // Selects the first item row of a group; false when there is none.
    static bool selectFirstOf(KTCMSyncConfirmViewController *step, const QString &label)
    {
        for (const auto &g : step->syncRecords())
            if (g.label == label && !g.items->isEmpty())
                return step->selectItem(g.items->first());
        return false;
    }
    static QStringList groups(KTCMSyncConfirmViewController *step)
    {
        QStringList out;
        for (const auto &g : step->syncRecords())
            out << QStringLiteral("%1 %2").arg(g.label).arg(g.count);
        return out;
    }
    QStringList contactNames() const
    {
        QStringList out;
        for (ContactXMLItem *x : doc->addressBook()->contacts())
            out << x->lastName() + x->firstName();
        out.sort();
        return out;
    }
    QStringList personNames() const
    {
        QStringList out;
        for (const Person &p : QList<Person>(store->people().value()))
            out << p.lastName + p.firstName;
        out.sort();
        return out;
    }

    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    std::shared_ptr<vp::contacts::ContactsStore> store;
    QStringList alerts;
    std::deque<QString> alertAnswers;
};

// The sync windows are a plugin: when it cannot load, "連絡先と同期" tells the
// user and neither the book nor the desktop's address book changes.
TEST_F(SyncWizard, WithoutItsPluginTheCommandTellsTheUserAndChangesNothing)
{
    KTCMContactsSync::setRunnersFromPlugin();
    person(QStringLiteral("山田"), QStringLiteral("花子"));
    const qsizetype contacts = doc->addressBook()->contacts().size();
    const qsizetype persons = store->people().value().size();
    for (plugintest::Failure failure : {plugintest::Failure::Missing, plugintest::Failure::Broken}) {
        SCOPED_TRACE(plugintest::describe(failure));
        plugintest::PluginFolder folder(failure, kKTCMContactsSyncPluginName);
        QAction *a = vp::CommandRouter::shared().existingAction(QStringLiteral("Synchro:"));
        ASSERT_TRUE(a);
        c->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
        c->updateViews();
        ASSERT_TRUE(a->isEnabled()) << a->toolTip().toStdString();
        a->trigger();
        plugintest::expectAndCloseAlert(c->window(), kKTCMContactsSyncPluginName);
        EXPECT_EQ(doc->addressBook()->contacts().size(), contacts);
        EXPECT_EQ(store->people().value().size(), persons);
        EXPECT_TRUE(alerts.isEmpty());
    }
}

TEST_F(SyncWizard, ASharedNameGoesToThePairingStepAndCancelLeavesBothSides)
{
    contact(QStringLiteral("やまだ"), QStringLiteral("たろう"));
    contact(QStringLiteral("ヤマダ"), QStringLiteral("タロウ"));
    contact(QStringLiteral("鈴木"), QStringLiteral("花子"));
    person(QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("ﾀﾛｳ"));
    person(QStringLiteral("佐藤"), QStringLiteral("一郎"));
    const QStringList contactsBefore = contactNames(), personsBefore = personNames();

    ModalScript script;
    script.then([](QWidget *modal) {
        auto *w = wizard(modal);
        EXPECT_TRUE(w);
        if (!w)
            return true;
        EXPECT_EQ(w->currentStep(), QStringLiteral("start"));
        w->syncAddressBookViewController()->goNextButton()->click();
        // Two own contacts share the name of one person: the own side is chosen.
        EXPECT_EQ(w->currentStep(), QStringLiteral("targetSearch"));
        KTCMSyncTargetSearchViewController *step = w->syncTargetSearchViewController();
        EXPECT_FALSE(step->vrPopUp()->isHidden());
        EXPECT_TRUE(step->abPopUp()->isHidden());
        EXPECT_EQ(step->abTitle()->text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        EXPECT_EQ(step->vrPopUp()->count(), 4); // two names, a separator, 対象なし
        EXPECT_EQ(step->vrPopUp()->itemText(3), QStringLiteral("対象なし"));
        step->goNextButton()->click();
        EXPECT_EQ(w->currentStep(), QStringLiteral("confirm"));
        KTCMSyncConfirmViewController *confirm = w->syncConfirmViewController();
        // The other 山田, 鈴木 and 佐藤 are added to the other side; the pair updates or not.
        const QStringList shown = groups(confirm);
        EXPECT_TRUE(shown.contains(QStringLiteral("データを追加 3"))) << shown.join(u',').toStdString();
        EXPECT_FALSE(shown.join(u',').contains(QStringLiteral("データを削除")));
        // Cancel asks first; "No" stays, "Yes" ends the wizard.
        confirm->cancelButton()->click();
        EXPECT_EQ(w->currentStep(), QStringLiteral("confirm"));
        return true;
    });
    alertAnswers = {QStringLiteral("いいえ"), QStringLiteral("はい")};
    script.then([](QWidget *modal) {
        if (auto *w = wizard(modal))
            w->syncConfirmViewController()->cancelButton()->click();
        return true;
    });
    runSync(script);
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(contactNames(), contactsBefore);
    EXPECT_EQ(personNames(), personsBefore);
    // Nothing was synced: the book got no sync record either.
    EXPECT_FALSE(SyncResult::existingSyncResultInContext(doc->addressBook()->managedObjectContext()));
}

TEST_F(SyncWizard, KeepingARecordMovesItAndDeletionsAreConfirmedFirst)
{
    contact(QStringLiteral("鈴木"), QStringLiteral("花子"));
    contact(QStringLiteral("山田"), QStringLiteral("太郎"));
    ModalScript first;
    first.then([](QWidget *modal) {
        if (auto *w = wizard(modal)) {
            w->syncAddressBookViewController()->goNextButton()->click();
            EXPECT_EQ(groups(w->syncConfirmViewController()), QStringList({QStringLiteral("データを追加 2")}));
            w->syncConfirmViewController()->updateButton()->click();
        }
        return true;
    });
    runSync(first);
    EXPECT_TRUE(alerts.isEmpty()); // nothing to delete: no warning
    ASSERT_EQ(personNames(), contactNames());

    // The desktop book deletes both persons; the next run plans to delete the contacts.
    vp::Clock::advance(60 * 1000);
    for (const Person &p : QList<Person>(store->people().value()))
        ASSERT_TRUE(store->removePerson(p.uniqueId));
    ModalScript second;
    second.then([](QWidget *modal) {
        auto *w = wizard(modal);
        if (!w)
            return true;
        w->syncAddressBookViewController()->goNextButton()->click();
        KTCMSyncConfirmViewController *confirm = w->syncConfirmViewController();
        EXPECT_EQ(groups(confirm), QStringList({QStringLiteral("データを削除 2")}));
        EXPECT_FALSE(confirm->retainDataButton()->isEnabled()); // nothing selected
        EXPECT_TRUE(selectFirstOf(confirm, QStringLiteral("データを削除")));
        const KTSyncItemPtr kept = confirm->selectedItem();
        EXPECT_TRUE(confirm->retainDataButton()->isEnabled());
        confirm->retainDataButton()->click();
        EXPECT_EQ(groups(confirm), QStringList({QStringLiteral("データを追加 1"), QStringLiteral("データを削除 1")}));
        EXPECT_EQ(confirm->selectedItem(), kept);
        EXPECT_TRUE(confirm->retainDataButton()->isEnabled());
        EXPECT_EQ(kept->syncType(), KTSyncItem::Add);
        // Off again, and back on for the run.
        confirm->retainDataButton()->click();
        EXPECT_EQ(groups(confirm), QStringList({QStringLiteral("データを削除 2")}));
        confirm->retainDataButton()->click();
        // A deletion is confirmed first; Cancel stays on the step.
        confirm->updateButton()->click();
        EXPECT_EQ(w->currentStep(), QStringLiteral("confirm"));
        confirm->updateButton()->click();
        return true;
    });
    alertAnswers = {QStringLiteral("キャンセル"), QStringLiteral("OK")};
    runSync(second);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.first(), vp::localizedString(QStringLiteral("Sync Alert remove data")));
    // One contact was kept and copied back to the desktop book; the other went.
    EXPECT_EQ(contactNames().size(), 1);
    EXPECT_EQ(personNames(), contactNames());
}

// A first pairing, confirmed as a user does: the row of the pair, clicked,
// shows how many fields each side receives, and after the update both sides
// hold every value either had (the book's readings and company reach the
// desktop book; its newer job title reaches the book).
TEST_F(SyncWizard, TheConfirmationCountsWhatEachSideOfAFirstPairingGains)
{
    ContactXMLItem *own = contact(QStringLiteral("山田"), QStringLiteral("太郎"));
    own->setValueForKey(QStringLiteral("やまだ"), QStringLiteral("lastNamePronunciation"));
    own->setValueForKey(QStringLiteral("たろう"), QStringLiteral("firstNamePronunciation"));
    own->setValueForKey(QStringLiteral("山田商事"), QStringLiteral("organizationName"));
    doc->addressBook()->managedObjectContext()->processPendingChanges();
    vp::Clock::advance(60 * 1000);
    Person p;
    p.lastName = QStringLiteral("山田");
    p.firstName = QStringLiteral("太郎");
    p.jobTitle = QStringLiteral("部長");
    ASSERT_TRUE(store->addPerson(p));
    vp::Clock::advance(60 * 1000);

    QString ownGains, contactsGains;
    ModalScript script;
    script.then([&](QWidget *modal) {
        auto *w = wizard(modal);
        if (!w)
            return true;
        w->syncAddressBookViewController()->goNextButton()->click();
        KTCMSyncConfirmViewController *confirm = w->syncConfirmViewController();
        EXPECT_EQ(groups(confirm), QStringList({QStringLiteral("更新する 1")}));
        QTreeWidget *list = confirm->syncRecordListView();
        QTreeWidgetItem *row = list->topLevelItem(0) ? list->topLevelItem(0)->child(0) : nullptr;
        EXPECT_TRUE(row);
        if (!row)
            return true;
        list->scrollToItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        EXPECT_TRUE(confirm->selectedItem());
        ownGains = confirm->vrGainsLabel()->text();
        contactsGains = confirm->abGainsLabel()->text();
        confirm->updateButton()->click();
        return true;
    });
    runSync(script);
    EXPECT_EQ(ownGains, QStringLiteral("1項目"));      // the job title
    EXPECT_EQ(contactsGains, QStringLiteral("3項目")); // two readings and the company
    const std::optional<Person> after = store->personForUniqueId(p.uniqueId);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->lastNamePhonetic, QStringLiteral("やまだ"));
    EXPECT_EQ(after->firstNamePhonetic, QStringLiteral("たろう"));
    EXPECT_EQ(after->organization, QStringLiteral("山田商事"));
    EXPECT_EQ(after->jobTitle, QStringLiteral("部長"));
    EXPECT_EQ(own->valueForKey(QStringLiteral("lastNamePronunciation")).toString(), QStringLiteral("やまだ"));
    EXPECT_EQ(own->organizationName(), QStringLiteral("山田商事"));
    EXPECT_EQ(own->valueForKey(QStringLiteral("jobTitle")).toString(), QStringLiteral("部長"));
}

TEST_F(SyncWizard, TheLogWindowListsTheFieldsThatWereShortened)
{
    person(QString(20, u'長'), QStringLiteral("名前"));
    QString logText;
    ModalScript script;
    script.then([](QWidget *modal) {
        if (auto *w = wizard(modal)) {
            w->syncAddressBookViewController()->goNextButton()->click();
            w->syncConfirmViewController()->updateButton()->click();
        }
        return true;
    });
    script.then([&logText](QWidget *modal) {
        auto *log = qobject_cast<KTSyncLogWindowController *>(modal);
        if (!log)
            return false;
        logText = log->logView()->toPlainText();
        log->okButton()->click();
        return true;
    });
    runSync(script);
    EXPECT_TRUE(logText.startsWith(vp::localizedString(QStringLiteral("sync error maxlength msg")))) << logText.toStdString();
    EXPECT_TRUE(logText.contains(QString(15, u'長'))) << logText.toStdString();
    ASSERT_EQ(contactNames().size(), 1);
    EXPECT_EQ(doc->addressBook()->contacts().first()->lastName(), QString(15, u'長'));
}

TEST_F(SyncWizard, TheStartStepsGroupChoiceFollowsItsCheckMarks)
{
    store->addGroup(QStringLiteral("友人"));
    store->addGroup(QStringLiteral("仕事"));
    ModalScript script;
    script.then([](QWidget *modal) {
        auto *w = wizard(modal);
        if (!w)
            return true;
        KTCMSyncAddressBookViewController *start = w->syncAddressBookViewController();
        // Off: no group arrays, both select-all flags.
        EXPECT_TRUE(start->selectedAddressBookGroups().isEmpty());
        EXPECT_TRUE(start->isAllAddressBookSelected());
        EXPECT_TRUE(start->isAllVarnoSelected());
        EXPECT_FALSE(start->addressBookGroupTableView()->isEnabled());
        EXPECT_EQ(start->addressBookGroupSelections(), QList<int>({1, 1, 1}));
        start->specifyGroup()->click();
        EXPECT_TRUE(start->addressBookGroupTableView()->isEnabled());
        // Unticking a group unticks row 0 only; ticking row 0 ticks all.
        start->setSelection(true, 2, false);
        EXPECT_EQ(start->addressBookGroupSelections(), QList<int>({0, 1, 0}));
        EXPECT_EQ(start->selectedAddressBookGroups().size(), 1);
        EXPECT_FALSE(start->isAllAddressBookSelected());
        start->setSelection(true, 1, false);
        EXPECT_FALSE(start->goNextButton()->isEnabled());
        start->setSelection(true, 0, true);
        EXPECT_EQ(start->addressBookGroupSelections(), QList<int>({1, 1, 1}));
        EXPECT_TRUE(start->goNextButton()->isEnabled());
        EXPECT_EQ(start->selectedAddressBookGroups().size(), 2);
        // Smart groups and the other system groups are not offered.
        for (int r = 0; r < start->varnoGroupTableView()->rowCount(); ++r)
            EXPECT_FALSE(start->varnoGroupTableView()->item(r, 1)->text().contains(QStringLiteral("未分類")));
        start->cancelButton()->click();
        return true;
    });
    ASSERT_FALSE(doc->isDocumentEdited());
    runSync(script);
    // Opened and cancelled, the wizard leaves the book as it was.
    QCoreApplication::processEvents();
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(doc->addressBook()->undoManager()->canUndo());
}

// The wizard opens in the middle of the book window's screen, short; its
// detail area opens downwards, the top edge staying where it was.
TEST_F(SyncWizard, TheWizardOpensCentredAndItsDetailsGrowDownwards)
{
    ModalScript script;
    script.then([](QWidget *modal) {
        auto *w = wizard(modal);
        if (!w)
            return true;
        const QRect screen = vp::screenForWindow(w)->availableGeometry();
        const QRect frame = w->frameGeometry();
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 8) << frame.x() << " " << screen.x();
        EXPECT_GT(frame.top(), screen.top() + 20);
        // As short as its closed details allow.
        EXPECT_LT(w->height(), 300);
        KTCMSyncAddressBookViewController *start = w->syncAddressBookViewController();
        QToolButton *disclosure = start->disclosure();
        EXPECT_TRUE(disclosure);
        if (disclosure) {
            QTest::mouseClick(disclosure, Qt::LeftButton);
            EXPECT_EQ(w->height(), 583);
            EXPECT_EQ(w->frameGeometry().top(), frame.top());
        }
        start->cancelButton()->click();
        return true;
    });
    runSync(script);
}

} // namespace

// Once the wizard is cancelled, the window's keys are the book's again: a
// click on the list, then Ctrl+S saves the change made before the wizard
// (read back from the file), Ctrl+Z takes back the book's last step and
// Ctrl+S saves again.
TEST_F(SyncWizard, AfterTheWizardTheWindowsKeysSaveAndUndo)
{
    contact(QStringLiteral("鈴木"), QStringLiteral("花子"));
    person(QStringLiteral("佐藤"), QStringLiteral("一郎"));
    // The save and undo keys the program's menus give the window.
    addSaveShortcut(c->window());
    c->window()->addAction(vp::CommandRouter::shared().action(QStringLiteral("undo:"), QStringLiteral("取り消す"),
                                                              QKeySequence::Undo));
    KTCMAddressBook *book = doc->addressBook();
    const QString path = book->file().path();
    vp::Error e;
    ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
    ContactXMLItem *first = book->contacts().value(0);
    ASSERT_TRUE(first);
    const QString id = first->valueForKey(QStringLiteral("uniqueID")).toString();
    book->setValueOnContacts({first}, QStringLiteral("memoLine1"), QStringLiteral("同期の前"));
    book->undoManager()->processEndOfEvent();

    ModalScript script;
    script.then([](QWidget *modal) {
        auto *w = wizard(modal);
        if (!w)
            return true;
        w->syncAddressBookViewController()->goNextButton()->click();
        if (w->currentStep() == QStringLiteral("targetSearch"))
            w->syncTargetSearchViewController()->goNextButton()->click();
        EXPECT_EQ(w->currentStep(), QStringLiteral("confirm"));
        w->syncConfirmViewController()->cancelButton()->click();
        return true;
    });
    alertAnswers = {QStringLiteral("はい")};
    runSync(script);
    EXPECT_EQ(first->valueForKey(QStringLiteral("memoLine1")).toString(), QStringLiteral("同期の前"));

    c->setCardViewVisible(false);
    c->groupList()->selectGroupID(0);
    QCoreApplication::processEvents();
    KTCMListTableView *list = listPaneOf(c)->listController();
    list->reload();
    const QModelIndex row = list->model()->indexForContact(list->displayedContacts().value(0));
    ASSERT_TRUE(row.isValid());
    QTest::mouseClick(list->outlineView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->outlineView()->visualRect(row).center());
    QCoreApplication::processEvents();
    const auto press = [](const QKeySequence &keys) {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(focus);
        QTest::keySequence(focus, keys);
        QCoreApplication::processEvents();
    };
    const auto memoInFile = [&path, &id] {
        const auto saved = openBook(path);
        for (ContactXMLItem *x : saved->contacts())
            if (x->valueForKey(QStringLiteral("uniqueID")).toString() == id)
                return x->valueForKey(QStringLiteral("memoLine1")).toString();
        return QStringLiteral("(none)");
    };
    press(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_FALSE(book->file().isEdited()) << "Ctrl+S saved nothing";
    EXPECT_EQ(memoInFile(), QStringLiteral("同期の前"));
    // The key takes back the book's last step.
    ASSERT_TRUE(book->undoManager()->canUndo());
    press(QKeySequence::Undo);
    EXPECT_TRUE(book->undoManager()->canRedo()) << "Ctrl+Z took nothing back";
    EXPECT_TRUE(book->file().isEdited());
    press(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_FALSE(book->file().isEdited()) << "Ctrl+S saved nothing";
}
