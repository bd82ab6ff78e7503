// The first-run wizard's "連絡先から住所録を作る": a new address book filled
// from the desktop's address book (here an in-memory one), numbered
// consecutively in its shown order, with nothing to undo, saved through the save chooser; an
// unreachable address book closes the new book and saves nothing; without
// the sync the way stays disabled with its reason.
#include "WindowTestSupport.h"

#include "KTCMSyncRegistration.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTQuickStartWindowController.h"
#include "Classes/ContactManager/MainWindow/KTCMContactsSync.h"
#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Classes/Util/KTPanel.h"
#include "ContactXMLItem.h"
#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Both hooks are emptied so that this delegate neither opens a start panel nor checks for a new
// release while a test runs.
class Delegate : public KTAppDelegate {
protected:
    void showStartPanel(int) override {}
    void checkNewVersionRelease() override {}
};

// The runners, the store opener and the shared controllers are process-wide, so whatever SetUp
// installs TearDown has to take out again. Several of the installed lambdas capture this fixture
// and would otherwise outlive it.
class QuickStartFromContacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the standard defaults are reset, so that whatever reads the variable from
        // here on gets the test's own temporary folder.
        qputenv("VARNO_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
        vp::DocumentController::resetShared();
        controller = new KTDocumentController;
        vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"),
                                                      [] { return new KTCMMainWindow; });
        controller->setupCtrl(&delegate);
        // Has to come before openWizard(): the way from the contacts is offered only while a
        // quick-start runner is set, as the last test shows by removing it.
        registerContactsSync();
        store = std::shared_ptr<vp::contacts::ContactsStore>(vp::contacts::makeMemoryContactsStore());
        // Each call hands out the same store, so people added by addPerson() after SetUp are seen
        // by the sync as well.
        KTSyncRunEnvironment::setStoreOpener([this](vp::Error *) { return store; });
        // Answers each message box with its first button, or null if it has none, so no alert
        // waits for a user. The texts are kept for the tests to check.
        KTPanel::setModalRunner([this](QMessageBox &box) -> QAbstractButton * {
            alerts << box.text();
            return box.buttons().value(0);
        });
        // A window the run should not show (a log) is recorded and closed.
        QObject::connect(&modalCloser, &QTimer::timeout, [this] {
            // The wizard's own window is let through. While wizard is still null, any modal window
            // counts as unexpected.
            if (QWidget *modal = QApplication::activeModalWidget();
                modal && modal != (wizard ? wizard->window() : nullptr)) {
                unexpectedWindows << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        modalCloser.start(10);
        savePath = dir.filePath(QStringLiteral("連絡先の住所録.vrb29"));
    }
    void TearDown() override
    {
        // Stopped first, because the timer's lambda looks at wizard, which must not be read
        // between releaseShared() and the reset to null.
        modalCloser.stop();
        KTQuickStartWindowController::releaseShared();
        wizard = nullptr;
        // Closed while the modal runner is still installed, so a message box raised by closing is
        // answered instead of blocking the test.
        closeAllDocumentsDiscardingChanges();
        KTPanel::setModalRunner({});
        KTSyncRunEnvironment::setStoreOpener({});
        KTCMContactsSync::setQuickStartRunner({});
        KTCMContactsSync::setRunner({});
        vp::DocumentController::resetShared();
        vp::Clock::reset();
        vp::UserDefaults::resetStandardUserDefaults();
    }

    // Tests that need a different store opener or no runner change that first and then call this.
    // The chooser returns savePath at once in place of a file dialog and ignores the path it is
    // offered; its count shows whether a save was attempted.
    void openWizard()
    {
        wizard = KTQuickStartWindowController::shared();
        wizard->setupBeforeOpeningWindow();
        wizard->setSavePathChooser([this](const QString &) {
            ++saveChooserCalls;
            return savePath;
        });
        delegate.setIsInQuickStart(true);
        wizard->showAddressView();
    }
    // The button is found by its object name, whose digit matches the action() value 2 checked
    // after the click. The result is null if there is no such button, so callers assert it before
    // use.
    QRadioButton *contactsWay() const
    {
        return wizard->window()->findChild<QRadioButton *>(QStringLiteral("action2"));
    }
    void addPerson(const QString &last, const QString &first)
    {
        vp::contacts::Person p;
        p.lastName = last;
        p.firstName = first;
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with the person missing.
        ASSERT_TRUE(store->addPerson(p));
    }
    // Chooses the way as a user does, then Next.
    void makeBookFromContacts()
    {
        QRadioButton *way = contactsWay();
        ASSERT_TRUE(way);
        ASSERT_TRUE(way->isEnabled());
        // A real click rather than setAction(), so the check below also covers the link from the
        // button to the wizard's action.
        way->click();
        ASSERT_EQ(wizard->action(), 2);
        ASSERT_TRUE(wizard->isNextEnabled());
        wizard->clickGoNextButton();
    }
    // Documents of other classes are skipped, so the sizes the tests compare count address books
    // only.
    QList<KTCMMainWindow *> books() const
    {
        QList<KTCMMainWindow *> out;
        for (vp::Document *d : vp::DocumentController::shared().documents())
            if (auto *b = qobject_cast<KTCMMainWindow *>(d))
                out << b;
        return out;
    }

    QTemporaryDir dir;
    Delegate delegate;
    KTDocumentController *controller = nullptr;
    KTQuickStartWindowController *wizard = nullptr;
    std::shared_ptr<vp::contacts::ContactsStore> store;
    QStringList alerts;
    QStringList unexpectedWindows;
    QTimer modalCloser;
    QString savePath;
    int saveChooserCalls = 0;
};

} // namespace

TEST_F(QuickStartFromContacts, ThreePeopleBecomeANewBookNumberedInOrderAndSaved)
{
    addPerson(QStringLiteral("山田"), QStringLiteral("太郎"));
    addPerson(QStringLiteral("佐藤"), QStringLiteral("花子"));
    addPerson(QStringLiteral("鈴木"), QStringLiteral("一郎"));
    openWizard();
    makeBookFromContacts();

    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unexpectedWindows.isEmpty()) << unexpectedWindows.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("complete"));
    EXPECT_EQ(saveChooserCalls, 1);
    EXPECT_TRUE(QFile::exists(savePath));

    const QList<KTCMMainWindow *> open = books();
    ASSERT_EQ(open.size(), 1);
    KTCMMainWindow *doc = open.first();
    EXPECT_EQ(doc->filePath(), savePath);
    KTCMAddressBook *book = doc->addressBook();
    // Only the three people: the new book's empty first record is gone.
    const QList<ContactXMLItem *> contacts = book->contacts();
    // Has to be an ASSERT, since the loop below reads contacts[0].
    ASSERT_EQ(contacts.size(), 3);
    QStringList names;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        // One number each, consecutive in the list's order (the list's save
        // numbers them again from 1).
        EXPECT_EQ(contacts[i]->recordNumber(), contacts[0]->recordNumber() + i);
        names << contacts[i]->lastName() + contacts[i]->firstName();
    }
    // Sorted because the test leaves open which person gets which number. The sort goes by
    // character code, not by reading: 佐 (U+4F50), 山 (U+5C71), 鈴 (U+9234), which gives the order
    // expected below.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("佐藤花子"), QStringLiteral("山田太郎"), QStringLiteral("鈴木一郎")}));
    // The shown list follows the numbers.
    EXPECT_EQ(book->arrangedContacts(), contacts);
    // The book starts as the copy: nothing to undo.
    EXPECT_FALSE(book->undoManager()->canUndo()) << book->undoManager()->undoActionName().toStdString();

    // The saved file holds the three contacts.
    KTCMMainWindow *reread = openWindow(savePath);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->addressBook()->contacts().size(), 3);
}

TEST_F(QuickStartFromContacts, AnUnreachableAddressBookClosesTheNewBookAndSavesNothing)
{
    // Replaces the opener from SetUp with one that fails: it returns a null store and fills in the
    // error only if the caller passed a place for it.
    KTSyncRunEnvironment::setStoreOpener([](vp::Error *error) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::contacts::ContactsErrorDomain),
                               vp::contacts::ContactsServiceUnavailable, QStringLiteral("no service"));
        return std::shared_ptr<vp::contacts::ContactsStore>();
    });
    openWizard();
    makeBookFromContacts();
    // Objects released with deleteLater() go only when their DeferredDelete event is delivered. It
    // is delivered here by hand, so a closed book waiting for deletion cannot still turn up in
    // books().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(alerts.size(), 1); // the reason, once
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("address"));
    EXPECT_EQ(wizard->lastDocument(), nullptr);
    EXPECT_FALSE(wizard->lastOperationResult());
    EXPECT_EQ(saveChooserCalls, 0);
    EXPECT_FALSE(QFile::exists(savePath));
    EXPECT_TRUE(books().isEmpty());
    // The way can be tried again once the address book answers.
    KTSyncRunEnvironment::setStoreOpener([this](vp::Error *) { return store; });
    addPerson(QStringLiteral("山田"), QStringLiteral("太郎"));
    makeBookFromContacts();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("complete"));
    // Exactly one book: the failed first try, made with this same wizard, has left none behind.
    ASSERT_EQ(books().size(), 1);
    EXPECT_EQ(books().first()->addressBook()->contacts().size(), 1);
}

TEST_F(QuickStartFromContacts, WithoutTheSyncTheWayStaysDisabledWithItsReason)
{
    // Takes out the runner that SetUp registered, before the wizard is opened, so the address page
    // is shown without it.
    KTCMContactsSync::setQuickStartRunner({});
    openWizard();
    QRadioButton *way = contactsWay();
    ASSERT_TRUE(way);
    EXPECT_FALSE(way->isEnabled());
    EXPECT_FALSE(way->toolTip().isEmpty());
    // Next does nothing for a way that is not offered.
    wizard->setAction(2);
    // A click on a disabled button has no effect, so the action was set on the wizard directly.
    // This way Next itself has to refuse it.
    wizard->clickGoNextButton();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("address"));
    EXPECT_TRUE(books().isEmpty());
}
