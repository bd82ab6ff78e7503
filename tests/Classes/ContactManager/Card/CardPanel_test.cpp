// The contact card on a real book: what it shows for one, several and no
// contacts, what an edit writes (and what passing through writes not), the
// reading captured while a name is composed, undo of name and reading, the
// default print location, record stepping, and the postal look-ups both ways
// through the candidate panels over the shipped dictionaries.
#include "KTCMAddressViewController.h"
#include "KTCMAutoRubyTextView.h"
#include "KTCMCardPanelController.h"
#include "KTCMCardSelectionFields.h"
#include "KTCMContactPictureView.h"
#include "KTCMContactItemList.h"
#include "KTCMJointNameDetailPopOverViewController.h"
#include "KTCMJointNameInfoController.h"
#include "KTCMJointNameIsPrintButton.h"
#include "KTCMMemoViewController.h"
#include "KTCMNameInfoViewController.h"
#include "KTCMOfficeNameViewController.h"
#include "KTCMPickListComboBox.h"
#include "KTCMTextField.h"
#include "TypeText.h"

#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"
#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXMLItem.h"
#include "JointNameItem.h"
#include "SyncMultiValueIds.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/Util/KTTextView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "Platform/UI/Commands.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "KTCMShownItemLists.h"

#include <QApplication>
#include <QUrl>
#include <QDir>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QClipboard>
#include <QPushButton>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the one QApplication of the test process on the first call and hands the same one back on
// later calls. Qt allows no widget before it exists, so the fixture and the plain tests both go
// through here.
QApplication *app()
{
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so all
    // three are static. As locals they would dangle once this function returns.
    static int argc = 1;
    static char name[] = "CardPanel_test";
    static char *argv[] = {name, nullptr};
    // It is not deleted, so its destructor does not run among the other statics at process exit.
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

// Runs action on the next modal dialog, from the event loop the modal run spins.
void onNextModal(std::function<void(QDialog *)> action)
{
    // The helper returns at once and the timer does the waiting, so arm it just before the call
    // that opens the dialog. That call then blocks in its own event loop, where the timer fires.
    // An armed timer keeps polling until a dialog appears and acts on the first one it finds,
    // whichever call opened it.
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // Null both while no modal widget is up and when the modal widget is not a QDialog. In
        // either case the timer tries again 5 ms later.
        auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Stopped before the action runs, because the action may spin the event loop itself and a
        // second timeout would then run it twice.
        timer->stop();
        // Deleting the timer directly would destroy the sender, and this lambda with its captured
        // action, while both are still in use. The deferred delete waits until the slot has
        // returned.
        timer->deleteLater();
        action(w);
    });
    timer->start();
}

// Fixture with a shown card bound to an in-memory book of three contacts. Contacts 0 and 1 differ
// in lastName and share homeAddressLine1, which gives tests a mixed value and a common one. Only
// contact 0 has a reading, and contact 2 starts without any of these values. Many tests count on
// exactly this, so change the starting values with care.
class CardPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        // The folder is put in the environment before the settings are reset, so that the settings
        // object made after the reset belongs to this test's temporary folder and not to the
        // previous test's.
        qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
        // The book is emptied and set up before records are added, since addRecord() works on the
        // store these two calls prepare.
        book.makeEmpty();
        book.setupAfterLoad();
        for (int i = 0; i < 3; ++i)
            contacts << book.addRecord();
        set(contacts[0], "lastName", "山田");
        set(contacts[0], "lastNamePronunciation", "やまだ");
        set(contacts[0], "homeAddressLine1", "東京都千代田区丸の内");
        set(contacts[1], "lastName", "佐藤");
        set(contacts[1], "homeAddressLine1", "東京都千代田区丸の内");
        // The inserts and starting values are processed before the card is attached, so the card
        // meets a finished book and not one with changes still pending.
        settle();
        card.setCurrentDoc(&book);
        card.resize(600, 700);
        // The card has to be shown: the tests move the keyboard focus and ask isVisible(), and a
        // hidden window would answer neither as the tests expect.
        card.show();
    }
    // Runs before the members are destroyed, so the settings object is dropped while its temporary
    // folder still exists and the next test does not inherit it.
    void TearDown() override { vp::UserDefaults::resetStandardUserDefaults(); }

    // Keys are plain ASCII while values may be Japanese, hence Latin-1 for the one and UTF-8 for
    // the other.
    static void set(ContactXMLItem *c, const char *key, const char *value)
    {
        c->setValueForKey(QString::fromUtf8(value), QLatin1String(key));
    }
    // A stored null and a stored empty text both come back as an empty string. A test that must
    // tell them apart asks valueForKey(...).isNull() instead.
    static QString get(ContactXMLItem *c, const char *key) { return c->valueForKey(QLatin1String(key)).toString(); }
    // Stands in for the end of one turn of the event loop: first the model's pending changes, then
    // the undo manager's end of event, then Qt's queue, so that views update from finished data.
    // Tests call it after an edit and before undo(), so that the edit is a completed step by the
    // time it is taken back.
    void settle()
    {
        book.managedObjectContext()->processPendingChanges();
        book.undoManager()->processEndOfEvent();
        QApplication::processEvents();
    }
    // Types text into a card field and leaves it with Tab.
    void type(QLineEdit *field, const QString &text)
    {
        // Selecting everything makes the typed text replace the old one. With an empty text no key
        // is sent at all, so the field keeps its content and is merely passed through with Tab.
        field->setFocus();
        field->selectAll();
        // The two encodings agree for pure ASCII and for nothing else: "1-1" is the same three
        // bytes in both, while a kanji becomes one "?" in Latin-1 and three bytes in UTF-8. ASCII
        // goes through QTest's key clicks, and anything else through typeText().
        if (text.toLatin1() == text.toUtf8())
            QTest::keyClicks(field, text);
        else
            typeText(field, text);
        // Leaving the field is what makes the card write the value, so a test can check the
        // contact as soon as type() returns.
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
    }
    KTCMNameInfoViewController *name() { return card.nameInfoViewController(); }
    // Tag 1 is the home address, and the tests reach the office address with tag 2. The same tags
    // select the tabs in selectAddressTabWithTag().
    KTCMAddressViewController *home() { return card.addressViewController(1); }

    QApplication *application = app();   // before the widgets
    // Outlives the book and the card, which are declared after it and so destroyed before it.
    // Files a test writes here stay in place as long as they are used.
    QTemporaryDir config;
    KTCMAddressBook book;
    QList<ContactXMLItem *> contacts;
    // Declared last so that it is destroyed first, while the book it was given in SetUp() still
    // lives.
    KTCMCardPanelController card;
};

} // namespace

// Walks one card through three selections in turn and checks how the fields tell them apart:
// disabled with a "NotSelected" placeholder, enabled with the contact's values, and mixed.
TEST_F(CardPanel, ShowsNoneOneAndSeveralContacts)
{
    book.setSelectedContacts({});
    settle();
    EXPECT_FALSE(name()->lastNameField()->isEnabled());
    EXPECT_EQ(name()->lastNameField()->placeholderText(), vp::localizedString(QStringLiteral("NotSelected")));
    EXPECT_FALSE(card.selectionFields().defaultAddressPopUp()->isEnabled());
    EXPECT_EQ(card.selectionFields().defaultAddressPopUp()->currentText(), QStringLiteral("選択なし"));

    book.setSelectedContacts({contacts[0]});
    settle();
    EXPECT_TRUE(name()->lastNameField()->isEnabled());
    EXPECT_EQ(name()->lastNameField()->text(), QStringLiteral("山田"));
    EXPECT_EQ(name()->lastNameKanaField()->text(), QStringLiteral("やまだ"));
    EXPECT_EQ(home()->addressField(1)->text(), QStringLiteral("東京都千代田区丸の内"));
    // Only tested for being filled, because the time of the last update depends on when the test
    // runs.
    EXPECT_FALSE(card.selectionFields().updatedAtField()->text().isEmpty());

    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    EXPECT_TRUE(name()->lastNameField()->text().isEmpty());
    // The mark for differing values is the placeholder and the text itself stays empty. The mark
    // can therefore not be mistaken for input and written back to the contacts.
    EXPECT_EQ(name()->lastNameField()->placeholderText(), vp::localizedString(QStringLiteral("MultipleValue")));
    // The same address in both shows it.
    EXPECT_EQ(home()->addressField(1)->text(), QStringLiteral("東京都千代田区丸の内"));
    // Unlike the name field, this field carries the mark as its text.
    EXPECT_EQ(card.selectionFields().updatedAtField()->text(), vp::localizedString(QStringLiteral("MultipleValue")));
}

// Guards the rule that a field writes only what was changed. With several contacts selected an
// untouched field may be blank although the contacts have values, and writing that blank would
// wipe them all.
TEST_F(CardPanel, EditsWriteChangedValuesAndPassingThroughWritesNothing)
{
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    // Tabbing through the last name that shows differing values keeps both.
    name()->lastNameField()->setFocus();
    // The field shows an empty text here. Were it written on leaving, both last names would become
    // empty.
    QTest::keyClick(name()->lastNameField(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(get(contacts[0], "lastName"), QStringLiteral("山田"));
    EXPECT_EQ(get(contacts[1], "lastName"), QStringLiteral("佐藤"));
    // Typing writes to both.
    type(home()->addressField(2), QStringLiteral("1-1"));
    EXPECT_EQ(get(contacts[0], "homeAddressLine2"), QStringLiteral("1-1"));
    EXPECT_EQ(get(contacts[1], "homeAddressLine2"), QStringLiteral("1-1"));
    // An empty address line is stored as none.
    type(home()->addressField(2), QString());
    // type() sent no keys for the empty text, so "1-1" is still in the field. It is cleared here
    // and the write is asked for directly, with the line number that addressField() also takes.
    home()->addressField(2)->clear();
    home()->updateAddress(2);
    // Asks for null and not just for emptiness, since get() would return an empty string for a
    // stored empty text as well.
    EXPECT_TRUE(contacts[0]->valueForKey(QStringLiteral("homeAddressLine2")).isNull());
}

// Follows a name from the input method through the capture into two contact values, and checks
// that the name and its reading form a single undo step.
TEST_F(CardPanel, AComposedNameFillsAnEmptyReadingAndOneUndoTakesBothBack)
{
    book.setSelectedContacts({contacts[2]});
    settle();
    KTCMAutoRubyTextField *field = name()->firstNameField();
    field->setFocus();
    // The card has one capture editor, which follows the focus. Only the field it is attached to
    // has its composition recorded, so the rest of the test would mean nothing if the focus had
    // not moved it here.
    ASSERT_EQ(card.autoRubyTextView()->client(), field);
    // The events an input method sends while composing: growing kana, then the converted kanji.
    // The last one must not replace the captured kana, so the reading stays はなこ.
    for (const QString &p : {QStringLiteral("は"), QStringLiteral("はなこ"), QStringLiteral("花子")}) {
        QInputMethodEvent e(p, {});
        QApplication::sendEvent(field, &e);
    }
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("花子"));
    QApplication::sendEvent(field, &commit);
    // Return finishes the edit while the focus stays in the field, the other way to write besides
    // Tab.
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(get(contacts[2], "firstName"), QStringLiteral("花子"));
    EXPECT_EQ(get(contacts[2], "firstNamePronunciation"), QStringLiteral("はなこ"));
    // The reading's own field was not touched by the test, so its text shows that the card
    // refreshed it from the contact.
    EXPECT_EQ(name()->firstNameKanaField()->text(), QStringLiteral("はなこ"));
    // A single undo has to clear both values. If the reading were registered as a step of its own,
    // the name would still be there afterwards.
    book.undoManager()->undo();
    settle();
    EXPECT_TRUE(get(contacts[2], "firstName").isEmpty());
    EXPECT_TRUE(get(contacts[2], "firstNamePronunciation").isEmpty());
    // The field as well as the contact has to go back, which shows that the card follows changes
    // made by undo.
    EXPECT_TRUE(name()->firstNameField()->text().isEmpty());
}

// The counterpart of the composed name: keys that carry kanji give no kana to capture, so the
// reading stays empty instead of receiving the kanji.
TEST_F(CardPanel, AKanjiNameTypedWithoutAnInputMethodLeavesTheReadingEmpty)
{
    book.setSelectedContacts({contacts[2]});
    settle();
    type(name()->lastNameField(), QStringLiteral("佐藤"));
    EXPECT_EQ(get(contacts[2], "lastName"), QStringLiteral("佐藤"));
    EXPECT_TRUE(get(contacts[2], "lastNamePronunciation").isEmpty());
    EXPECT_TRUE(name()->lastNameKanaField()->text().isEmpty());
    // A name typed in letters is its own reading, as typed.
    type(name()->firstNameField(), QStringLiteral("Ken"));
    // The capture takes typed letters as they are. "Ken" is neither turned into kana nor changed
    // in case.
    EXPECT_EQ(get(contacts[2], "firstNamePronunciation"), QStringLiteral("Ken"));
}

// A reading is filled in only where there is none. Here やまもと is captured, but やまだ is already
// stored and stays, even though it no longer matches the new name.
TEST_F(CardPanel, AReadingAlreadyThereIsKeptAndErasingTheNameClearsIt)
{
    book.setSelectedContacts({contacts[0]});
    settle();
    KTCMAutoRubyTextField *field = name()->lastNameField();
    field->setFocus();
    QInputMethodEvent e(QStringLiteral("やまもと"), {});
    QApplication::sendEvent(field, &e);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("山本"));
    // Selected so that the commit replaces the old name. Without the selection the committed text
    // would be inserted beside it.
    field->selectAll();
    QApplication::sendEvent(field, &commit);
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    EXPECT_EQ(get(contacts[0], "lastName"), QStringLiteral("山本"));
    EXPECT_EQ(get(contacts[0], "lastNamePronunciation"), QStringLiteral("やまだ"));

    // Erasing the name empties its reading at once; undo brings both back.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // Checked before Tab and before settle(): the reading goes at the moment the field becomes
    // empty, not when the name is written.
    EXPECT_TRUE(get(contacts[0], "lastNamePronunciation").isEmpty());
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(get(contacts[0], "lastName").isEmpty());
    book.undoManager()->undo();
    settle();
    // The undo goes back one step, to the name before the erasure, and not to the name the fixture
    // set.
    EXPECT_EQ(get(contacts[0], "lastName"), QStringLiteral("山本"));
    EXPECT_EQ(get(contacts[0], "lastNamePronunciation"), QStringLiteral("やまだ"));
}

// The pop-up shows the location of a single contact, a "several values" entry for differing ones,
// and writes a choice to the whole selection.
TEST_F(CardPanel, DefaultPrintLocationOfOneAndSeveral)
{
    contacts[0]->setDefaultPrintTargetLocation(QStringLiteral("会社"));
    contacts[1]->setDefaultPrintTargetLocation(QStringLiteral("自宅"));
    settle();
    book.setSelectedContacts({contacts[0]});
    settle();
    EXPECT_EQ(card.selectionFields().defaultAddressPopUp()->currentText(), QStringLiteral("会社"));
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    EXPECT_EQ(card.selectionFields().defaultAddressPopUp()->currentText(), QStringLiteral("複数の値"));
    // Choosing a location gives it to both; only the text after the last
    // full-width colon counts.
    card.selectionFields().changeDefaultAddress(QStringLiteral("印刷先：その他"));
    settle();
    EXPECT_EQ(contacts[0]->defaultPrintTargetLocation(), QStringLiteral("その他"));
    EXPECT_EQ(contacts[1]->defaultPrintTargetLocation(), QStringLiteral("その他"));
    // The entry for several values is a mark and not a location, so choosing it must leave the
    // contacts as they are. Otherwise its title would be stored as their print location.
    card.selectionFields().changeDefaultAddress(QStringLiteral("複数の値"));
    EXPECT_EQ(contacts[0]->defaultPrintTargetLocation(), QStringLiteral("その他"));
}

// senderNumber is an index into the KTSenders list: 0 is the first sender written below and 1 the
// second. Two negative values have meanings of their own in the pop-up, -1 for no sender and -999
// for a selection with differing senders.
TEST_F(CardPanel, SenderPopUpOfNoneOneAndSeveralContacts)
{
    QVariantList senders;
    for (const char *name : {"自宅", "会社"})
        senders << QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)},
                               {QStringLiteral("LastName"), QStringLiteral("山田")},
                               {QStringLiteral("FirstName"), QStringLiteral("太郎")}};
    // The senders are in the settings before the selection changes, so the pop-up can list them
    // when it is filled.
    vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
    contacts[0]->setValueForKey(0, QStringLiteral("senderNumber"));
    contacts[1]->setValueForKey(1, QStringLiteral("senderNumber"));
    settle();
    QComboBox *sender = card.selectionFields().senderPopUp();

    book.setSelectedContacts({});
    settle();
    EXPECT_FALSE(sender->isEnabled());
    ASSERT_EQ(sender->count(), 1);
    EXPECT_EQ(sender->itemText(0), vp::localizedString(QStringLiteral("NotSelected")));

    book.setSelectedContacts({contacts[2]});   // no sender of its own
    settle();
    EXPECT_TRUE(sender->isEnabled());
    // Contact 2 was given no sender, so the pop-up stands on the entry with -1.
    EXPECT_EQ(sender->currentData().toLongLong(), -1);
    // The entry for differing values is offered only while the selection is mixed. For one contact
    // it must not be in the list at all.
    EXPECT_EQ(sender->findData(-999), -1);
    // The pop-up is as wide as its longest title: the chosen one reads whole.
    for (int i = 0; i < sender->count(); ++i)
        EXPECT_GT(sender->sizeHint().width(), sender->fontMetrics().horizontalAdvance(sender->itemText(i)))
            << sender->itemText(i).toStdString();

    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    EXPECT_EQ(sender->currentData().toLongLong(), -999);
    EXPECT_EQ(sender->currentText(), vp::localizedString(QStringLiteral("MultipleValue")));
    // "MultipleValue" changes nothing; a sender goes to every selected contact.
    card.selectionFields().senderSelected(-999);
    // Had -999 been treated like a sender, it would have been stored. Contact 0 keeps its index 0.
    EXPECT_EQ(contacts[0]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), 0);
    card.selectionFields().senderSelected(1);
    settle();
    EXPECT_EQ(contacts[0]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), 1);
    EXPECT_EQ(contacts[1]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), 1);
    EXPECT_EQ(sender->currentData().toLongLong(), 1);
    // The title joins the sender's name, a colon, the last name and the first name, in that order.
    // Index 1 is the second sender in the list.
    EXPECT_EQ(sender->currentText(), QStringLiteral("会社:山田 太郎"));
    card.selectionFields().senderSelected(-1);
    settle();
    // Choosing no sender stores -1, the same value the pop-up used above for the contact that had
    // no sender set.
    EXPECT_EQ(contacts[0]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), -1);
    EXPECT_EQ(sender->currentData().toLongLong(), -1);
}

// Checks which fields offer which look-up, and that the dictionary button follows the focus among
// the name fields.
TEST_F(CardPanel, AddressFieldsOfferTheirLookUpsInTheirContextMenus)
{
    book.setSelectedContacts({contacts[0]});
    settle();
    // The titles of the menu a right click on the field opens.
    auto menuTitles = [this](QWidget *field) {
        // Focus is given only within the active window, so the card is activated again on each
        // call, after the menu of the call before has been closed.
        QApplication::setActiveWindow(&card);
        field->setFocus();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(4, 4), field->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(field, &e);
        QStringList titles;
        // The menu is a window of its own, so it is found among the top-level widgets. The
        // visibility test leaves out menus that exist but are not open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible()) {
                for (QAction *a : menu->actions())
                    titles << a->text();
                // Closed right after reading, since the next call would otherwise collect this
                // menu's titles too.
                menu->close();
            }
        QApplication::processEvents();
        return titles;
    };
    const QString toAddress = QStringLiteral("郵便番号から住所を引く...");
    const QString toCode = QStringLiteral("住所から郵便番号を引く...");
    QStringList titles = menuTitles(home()->postCodeField());
    ASSERT_FALSE(titles.isEmpty());
    // The look-up stands after the editing entries of the field, so it is expected at the very end
    // of the menu.
    EXPECT_EQ(titles.last(), toAddress);
    EXPECT_FALSE(titles.contains(toCode));
    titles = menuTitles(home()->addressField(1));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last(), toCode);
    titles = menuTitles(home()->addressField(2));
    EXPECT_FALSE(titles.contains(toCode) || titles.contains(toAddress));
    // The name fields offer the dictionaries, and the dictionary button beside the focused one.
    titles = menuTitles(name()->lastNameField());
    EXPECT_TRUE(titles.contains(QStringLiteral("姓名辞書入力...")));
    QApplication::setActiveWindow(&card);
    name()->lastNameField()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(name()->dictionaryButton()->isVisible());
    name()->firstNameField()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(name()->dictionaryButton()->isVisible());
    // The button moves: with the first name focused it has to start to the right of that field's
    // edge, not stay where it was for the last name.
    EXPECT_GT(name()->dictionaryButton()->x(), name()->firstNameField()->geometry().right());
    home()->postCodeField()->setFocus();
    QApplication::processEvents();
    // A focus outside the name fields hides the button.
    EXPECT_FALSE(name()->dictionaryButton()->isVisible());
}

// Switches the memo area between its two displays. Type 0 hides tab 0 and leaves the appendix, and
// type 1 shows both tabs.
TEST_F(CardPanel, SimpleDisplayShowsOnlyTheAppendixAndTheDetailedOneBoth)
{
    KTCMMemoViewController *memo = card.memoViewController();
    // No display stored: the simple display.
    EXPECT_TRUE(card.isSimpleCardWindowDisplay());
    EXPECT_FALSE(memo->remarksTabView()->isTabVisible(0));
    EXPECT_EQ(memo->remarksTabView()->currentWidget(), memo->appendixInfoViewController());
    // Emptied so that canUndo() below answers for the change of display alone and not for the
    // records the fixture added.
    book.undoManager()->removeAllActions();
    card.setDisplayType(1);
    settle();
    EXPECT_FALSE(card.isSimpleCardWindowDisplay());
    EXPECT_TRUE(memo->remarksTabView()->isTabVisible(0));
    EXPECT_FALSE(book.undoManager()->canUndo());   // a window setting, not an edit
    card.setDisplayType(0);
    EXPECT_TRUE(memo->isSimpleDisplay());
    EXPECT_FALSE(memo->remarksTabView()->isTabVisible(0));
}

TEST_F(CardPanel, AContactWithoutPictureShowsThePlaceholder)
{
    book.setSelectedContacts({contacts[2]});
    settle();
    KTCMContactPictureView *picture = name()->picView();
    EXPECT_FALSE(picture->icon().isNull()) << "the shipped placeholder image";
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    // With several contacts the picture area is blank. The placeholder stands for one contact
    // without a picture, not for a mixed selection.
    EXPECT_TRUE(picture->icon().isNull());
}

// Edit commands go to whatever has the focus, so the same command router is tried twice: on the
// picture, where paste stores an image, and on a text field, where copy takes its text.
TEST_F(CardPanel, ThePictureTakesPastesAndTheDeleteKeyAndEditCommandsStopInTheCard)
{
    book.setSelectedContacts({contacts[0]});
    settle();
    book.undoManager()->removeAllActions();
    KTCMContactPictureView *pic = name()->picView();
    QApplication::setActiveWindow(&card);
    pic->setFocus();
    QApplication::processEvents();
    // The router finds its target through the focus. If the picture did not have it, the paste
    // below would go elsewhere and the later checks would mislead.
    ASSERT_EQ(QApplication::focusWidget(), pic);
    // A picture on the clipboard is pasted through the edit command.
    QImage image(640, 320, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_EQ(vp::CommandRouter::shared().validate(QStringLiteral("paste:")), vp::CommandResponse::Enabled);
    EXPECT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("paste:")));
    settle();
    const QImage stored = QImage::fromData(contacts[0]->valueForKey(QStringLiteral("picture")).toByteArray(), "JPEG");
    // The longer side is brought down to 300 and the other follows in proportion: 640x320 becomes
    // 300x150.
    EXPECT_EQ(stored.size(), QSize(300, 150));
    // The Delete key removes it in a named step; with none, it does nothing.
    QTest::keyClick(pic, Qt::Key_Delete);
    settle();
    EXPECT_TRUE(contacts[0]->valueForKey(QStringLiteral("picture")).toByteArray().isEmpty());
    EXPECT_EQ(book.undoManager()->undoActionName(),
              vp::localizedString(QStringLiteral("KTCM Del Picture"), QStringLiteral("UndoStrings")));
    // The removal just made is itself undoable, so it is dropped first. Anything undoable after
    // the second Delete would then come from that key alone.
    book.undoManager()->removeAllActions();
    QTest::keyClick(pic, Qt::Key_Delete);
    settle();
    EXPECT_FALSE(book.undoManager()->canUndo());
    // A file on the clipboard: its picture.
    QImage file(100, 50, QImage::Format_RGB32);
    file.fill(Qt::green);
    const QString path = config.filePath(QStringLiteral("pasted.png"));
    ASSERT_TRUE(file.save(path));
    // Allocated without a matching delete because the clipboard takes ownership in setMimeData().
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(pic->pastePicture());
    // Both sides are under 300, so the picture keeps its own size.
    EXPECT_EQ(QImage::fromData(contacts[0]->valueForKey(QStringLiteral("picture")).toByteArray()).size(), QSize(100, 50));

    // In a card field the field performs them.
    home()->addressField(2)->setFocus();
    home()->addressField(2)->setText(QStringLiteral("二丁目"));
    home()->addressField(2)->selectAll();
    QApplication::processEvents();
    EXPECT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("copy:")));
    // The clipboard held a picture file before. Finding the field's text shows that the command
    // reached the text field and not the picture.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("二丁目"));
}

// Takes the click popup through its cases in turn: no picture, a chosen one, removal, a cancelled
// choice and several contacts. Later parts rely on the state the earlier ones leave, so their
// order matters.
TEST_F(CardPanel, AClickOnThePictureOffersChoosingAndRemovingIt)
{
    book.setSelectedContacts({contacts[2]});
    settle();
    book.undoManager()->removeAllActions();
    KTCMContactPictureView *pic = name()->picView();
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = config.filePath(QStringLiteral("chosen.png"));
    ASSERT_TRUE(image.save(path));

    // Without a picture only choosing is offered.
    QTest::mouseClick(pic, Qt::LeftButton);
    // A QPointer, because the popup may be destroyed when it closes. It then reads as null, which
    // the checks below accept just like a hidden popup.
    QPointer<QWidget> popover = pic->settingPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(popover->isWindow());
    auto *choose = popover->findChild<QPushButton *>(QStringLiteral("selectButton"));
    auto *remove = popover->findChild<QPushButton *>(QStringLiteral("deleteButton"));
    ASSERT_TRUE(choose && remove);
    EXPECT_FALSE(remove->isEnabled());
    // The panel starts in the folder a picture was last chosen from.
    const QString start = config.filePath(QStringLiteral("写真"));
    ASSERT_TRUE(QDir().mkpath(start));
    // A different folder from the one holding chosen.png. The test can thus tell the folder that
    // was read for opening the panel from the one written after the choice.
    vp::UserDefaults::standard().setString(start, QStringLiteral("OPENDLG_IMG"));
    QString shownFolder;
    // Armed before the click, as the click does not return until the file dialog has been closed.
    onNextModal([&](QDialog *dialog) {
        auto *panel = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(panel);
        shownFolder = panel->directory().absolutePath();
        panel->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs and takes over the selected file.
        static_cast<QDialog *>(panel)->accept();
    });
    QTest::mouseClick(choose, Qt::LeftButton);
    settle();
    EXPECT_TRUE(!popover || !popover->isVisible()); // closed
    EXPECT_EQ(shownFolder, QDir(start).absolutePath());
    // The folder of the chosen file is remembered for the next time.
    EXPECT_EQ(vp::UserDefaults::standard().stringForKey(QStringLiteral("OPENDLG_IMG")), QDir(config.path()).absolutePath());
    EXPECT_EQ(QImage::fromData(contacts[2]->valueForKey(QStringLiteral("picture")).toByteArray()).size(), QSize(80, 60));
    EXPECT_EQ(book.undoManager()->undoActionName(),
              vp::localizedString(QStringLiteral("KTCM Set Picture"), QStringLiteral("UndoStrings")));

    // With one, removing is offered too.
    QTest::mouseClick(pic, Qt::LeftButton);
    // Fetched again because the earlier popup has closed and may be gone.
    popover = pic->settingPopover();
    ASSERT_TRUE(popover);
    remove = popover->findChild<QPushButton *>(QStringLiteral("deleteButton"));
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    EXPECT_TRUE(!popover || !popover->isVisible());
    EXPECT_TRUE(contacts[2]->valueForKey(QStringLiteral("picture")).toByteArray().isEmpty());

    // A cancelled choice changes nothing.
    QTest::mouseClick(pic, Qt::LeftButton);
    popover = pic->settingPopover();
    ASSERT_TRUE(popover);
    onNextModal([](QDialog *dialog) { dialog->reject(); });
    QTest::mouseClick(popover->findChild<QPushButton *>(QStringLiteral("selectButton")), Qt::LeftButton);
    settle();
    // The picture was removed just before, so this shows that the cancelled panel stored nothing
    // in its place.
    EXPECT_TRUE(contacts[2]->valueForKey(QStringLiteral("picture")).toByteArray().isEmpty());

    // Several contacts: no popup.
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    QTest::mouseClick(pic, Qt::LeftButton);
    EXPECT_TRUE(!pic->settingPopover() || !pic->settingPopover()->isVisible());
}

// Drops each kind of data the picture accepts and one it refuses. Every accepted picture has its
// own size, so the size stored in the contact tells which drop it came from.
TEST_F(CardPanel, ThePictureTakesWhatTheDesignCanvasTakes)
{
    book.setSelectedContacts({contacts[1]});
    settle();
    KTCMContactPictureView *pic = name()->picView();
    // Writes a test image and returns its path. The ending of the file name decides the image
    // format.
    const auto picture = [&](const char *file, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        const QString path = config.filePath(QString::fromLatin1(file));
        EXPECT_TRUE(image.save(path));
        return path;
    };
    const auto stored = [&] { return QImage::fromData(contacts[1]->valueForKey(QStringLiteral("picture")).toByteArray()).size(); };
    // Plays the three events of a real drag in order. As in Qt, a target that does not accept the
    // enter event gets no move and no drop, so a refusal is reported as false.
    const auto drop = [&](QMimeData &data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &drop);
        return drop.isAccepted();
    };
    // The picture may be stored after the drop event has returned, so the condition is polled for
    // up to 30 seconds. Calling settle() in each round lets pending changes through.
    const auto waitFor = [&](const std::function<bool()> &condition) {
        return QTest::qWaitFor([&] { settle(); return condition(); }, 30000);
    };

    // An image file.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(picture("dropped.jpg", QSize(50, 40)))});
    ASSERT_TRUE(drop(file));
    ASSERT_TRUE(waitFor([&] { return stored() == QSize(50, 40); }));

    // Picture bytes of another program.
    QMimeData bytes;
    QByteArray png;
    {
        // The inner scope destroys the buffer before the bytes are used, so png is complete when
        // it is put into the mime data.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(&buffer, "PNG");
    }
    bytes.setData(QStringLiteral("image/png"), png);
    ASSERT_TRUE(drop(bytes));
    ASSERT_TRUE(waitFor([&] { return stored() == QSize(60, 30); }));

    // A photo of the photo panel.
    QMimeData photo;
    // The photo panel's format is a property list holding an array of file paths, so even a single
    // photo is wrapped in a list.
    photo.setData(QStringLiteral("application/x-varno-photo-panel"),
                  vp::PropertyList::write(QVariantList{picture("photo.png", QSize(70, 35))}).value());
    ASSERT_TRUE(drop(photo));
    ASSERT_TRUE(waitFor([&] { return stored() == QSize(70, 35); }));

    // A file another program is still writing: awaited under the waiting sheet.
    const QString promised = config.filePath(QStringLiteral("promised.png"));
    QMimeData later;
    // The data names a file that does not exist yet. The drop is accepted all the same, and the
    // picture arrives once the file has been written.
    later.setData(QStringLiteral("application/x-varno-promised-file-url"), QUrl::fromLocalFile(promised).toEncoded());
    ASSERT_TRUE(drop(later));
    QWidget *sheet = card.window()->findChild<QWidget *>(QStringLiteral("KTPhotoDragDrop"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // Writing the file now plays the part of the other program finishing, which ends the wait.
    picture("promised.png", QSize(90, 45));
    ASSERT_TRUE(waitFor([&] { return stored() == QSize(90, 45); }));
    EXPECT_TRUE(waitFor([&] {
        // Looked up afresh in each round, since the sheet may be deleted after closing and a kept
        // pointer would then dangle.
        QWidget *s = card.window()->findChild<QWidget *>(QStringLiteral("KTPhotoDragDrop"));
        return !s || !s->isVisible();
    }));

    // Nothing of a picture: refused.
    QMimeData words;
    words.setText(QStringLiteral("文字"));
    EXPECT_FALSE(drop(words));
}

// Stepping follows the order in which the book shows its contacts, which need not be the order
// they were added in, so the test takes its contacts from arrangedContacts().
TEST_F(CardPanel, StepsThroughTheShownContacts)
{
    const QList<ContactXMLItem *> shown = book.arrangedContacts();
    ASSERT_GE(shown.size(), 3);
    book.setSelectedContacts({shown.first()});
    settle();
    // The argument is the direction: false asks about the contact above and true about the one
    // below. The first contact has none above it.
    EXPECT_FALSE(card.canShiftSelection(false));
    EXPECT_TRUE(card.canShiftSelection(true));
    card.MoveDownRecord();
    settle();
    EXPECT_EQ(book.selectedContacts(), QList<ContactXMLItem *> {shown.at(1)});
    card.MoveUpRecord();
    settle();
    EXPECT_EQ(book.selectedContacts(), QList<ContactXMLItem *> {shown.first()});
    book.setSelectedContacts({shown.at(0), shown.at(1)});
    card.MoveDownRecord();   // several selected: nothing
    EXPECT_EQ(book.selectedContacts().size(), 2);
}

// Runs both look-ups against the shipped dictionaries. Each opens a modal candidate panel, so the
// answer has to be armed before the look-up is called.
TEST_F(CardPanel, PostalLookUpsBothWaysThroughTheCandidatePanels)
{
    // Two folders joined by a colon, the build's resources first and then the source's. The bundle
    // is reset afterwards so that it is set up from the new value.
    qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
    vp::Bundle::resetMainBundle();
    book.setSelectedContacts({contacts[2]});
    settle();
    KTCMAddressViewController *office = card.addressViewController(2);
    // The tag matches the one the controller was fetched with, which brings the edited tab to the
    // front.
    card.selectAddressTabWithTag(2);
    office->postCodeField()->setText(QStringLiteral("1000005"));
    onNextModal([](QDialog *d) { d->accept(); });   // the first candidate
    office->performPostCodeToAddress();
    settle();
    // The field was given seven digits without a hyphen, and the stored code has one after the
    // third.
    EXPECT_EQ(get(contacts[2], "officePostCode"), QStringLiteral("100-0005"));
    EXPECT_TRUE(get(contacts[2], "officeAddressLine1").startsWith(QStringLiteral("東京都千代田区丸の内")))
        << get(contacts[2], "officeAddressLine1").toStdString();

    // Back from the address: the code of the town.
    contacts[2]->setValueForKey(QVariant(), QStringLiteral("officePostCode"));
    settle();
    // Brings the field in line with the contact, whose code was just removed. The code found in
    // the field at the end can then come only from the look-up.
    office->synchronizeViews();
    onNextModal([](QDialog *d) { d->accept(); });
    office->performAddressToPostCode();
    settle();
    // The first candidate of the town's codes.
    EXPECT_TRUE(get(contacts[2], "officePostCode").startsWith(QStringLiteral("100-")))
        << get(contacts[2], "officePostCode").toStdString();
    EXPECT_EQ(office->postCodeField()->text(), get(contacts[2], "officePostCode"));
}

// The organization fields keep the same rules as the name fields, namely no write on passing
// through, a captured reading, and clearing along with the name. They are edited through a
// different controller, so they are tested again here.
TEST_F(CardPanel, OrganizationEditorOnTheOfficeTab)
{
    set(contacts[0], "jobTitle", "部長");
    set(contacts[1], "jobTitle", "課長");
    settle();
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    KTCMOfficeNameViewController *org = card.officeNameViewController();
    KTCMTextField *job = org->field(QStringLiteral("jobTitle"));
    EXPECT_TRUE(job->text().isEmpty());
    EXPECT_EQ(job->placeholderText(), vp::localizedString(QStringLiteral("MultipleValue")));
    card.selectAddressTabWithTag(2);
    job->setFocus();
    QTest::keyClick(job, Qt::Key_Tab);   // passing through writes nothing
    settle();
    EXPECT_EQ(get(contacts[0], "jobTitle"), QStringLiteral("部長"));
    EXPECT_EQ(get(contacts[1], "jobTitle"), QStringLiteral("課長"));

    // The organization name composed through the input method fills the empty reading.
    book.setSelectedContacts({contacts[2]});
    settle();
    KTCMTextField *nameField = org->field(QStringLiteral("organizationName"));
    nameField->setFocus();
    // The capture editor has to follow the focus to this field as well, or the composition below
    // would not be recorded.
    ASSERT_EQ(card.autoRubyTextView()->client(), nameField);
    QInputMethodEvent pre(QStringLiteral("みほんしょうじ"), {});
    QApplication::sendEvent(nameField, &pre);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("見本商事"));
    QApplication::sendEvent(nameField, &commit);
    QTest::keyClick(nameField, Qt::Key_Tab);
    settle();
    EXPECT_EQ(get(contacts[2], "organizationName"), QStringLiteral("見本商事"));
    EXPECT_EQ(get(contacts[2], "organizationNamePronunciation"), QStringLiteral("みほんしょうじ"));
    EXPECT_EQ(org->field(QStringLiteral("organizationNamePronunciation"))->text(), QStringLiteral("みほんしょうじ"));
    // Clearing the name stores the empty text and empties the reading.
    nameField->setFocus();
    nameField->selectAll();
    QTest::keyClick(nameField, Qt::Key_Backspace);
    QTest::keyClick(nameField, Qt::Key_Tab);
    settle();
    // An erased organization name is kept as an empty text and not as null. An emptied address
    // line, in contrast, is stored as null.
    EXPECT_FALSE(contacts[2]->valueForKey(QStringLiteral("organizationName")).isNull());
    EXPECT_TRUE(get(contacts[2], "organizationName").isEmpty());
    EXPECT_TRUE(get(contacts[2], "organizationNamePronunciation").isEmpty());

    // The mixed flag set on both by one click.
    contacts[0]->setValueForKey(1, QStringLiteral("occupationToPrint"));
    contacts[1]->setValueForKey(0, QStringLiteral("occupationToPrint"));
    settle();
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    // Values 1 and 0 in the selection show as the third state of the check box.
    EXPECT_EQ(org->occupationToPrintCheckBox()->checkState(), Qt::PartiallyChecked);
    ASSERT_TRUE(org->occupationToPrintCheckBox()->isVisible());
    QCheckBox *flag = org->occupationToPrintCheckBox();
    // The click is aimed near the left edge, at half the height, because a click in the middle of
    // a wide check box can miss its box and label.
    QTest::mouseClick(flag, Qt::LeftButton, {}, QPoint(8, flag->height() / 2));   // on the box itself
    EXPECT_EQ(org->occupationToPrintCheckBox()->checkState(), Qt::Checked);
    settle();
    EXPECT_EQ(contacts[0]->valueForKey(QStringLiteral("occupationToPrint")).toInt(),
              contacts[1]->valueForKey(QStringLiteral("occupationToPrint")).toInt());
}

// Rows in the card count from 0 and slots in the store from 1, so row 2 edits id3. The test goes
// through closing a gap, adding, removing and hiding, each working on what the step before left.
TEST_F(CardPanel, ItemRowsCloseGapsWithoutUndoAndAddAndRemoveRows)
{
    ContactXMLItem *c = contacts[2];
    // The value comes wrapped, so it is unwrapped first and then cast. The cast gives null if it
    // is not a managed object, which the next line checks.
    auto *phones = dynamic_cast<vp::ManagedObject *>(vp::keyValueObject(c->valueForKey(QStringLiteral("homePhoneItems"))));
    ASSERT_TRUE(phones);
    // Slots 1 and 3 filled, 2 blank: the card shows two rows and closes the gap.
    phones->setValueForKey(QStringLiteral("03-1111-1111"), QStringLiteral("id1"));
    phones->setValueForKey(QStringLiteral("090-3333-3333"), QStringLiteral("id3"));
    phones->setValueForKey(QStringLiteral("携帯"), QStringLiteral("phoneDevice3"));
    settle();
    // Emptied before the selection, because selecting the contact is what triggers the repair
    // whose lack of an undo step is checked below.
    book.undoManager()->removeAllActions();
    book.setSelectedContacts({c});
    settle();
    KTCMContactItemList *list = home()->itemList(QStringLiteral("phone"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->visibleRows(), 2);
    // The number and its label move together from slot 3 to slot 2, and slot 3 is left empty.
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id2")).toString(), QStringLiteral("090-3333-3333"));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("phoneDevice2")).toString(), QStringLiteral("携帯"));
    EXPECT_TRUE(phones->valueForKey(QStringLiteral("id3")).toString().isEmpty());
    EXPECT_EQ(list->valueField(1)->text(), QStringLiteral("090-3333-3333"));
    EXPECT_FALSE(book.undoManager()->canUndo());   // the repair leaves no undo step

    // A row added after the last, typed into.
    list->addRow(1);
    EXPECT_EQ(list->visibleRows(), 3);
    type(list->valueField(2), QStringLiteral("0120-000-000"));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id3")).toString(), QStringLiteral("0120-000-000"));

    // Removing the first row moves the others up; undo brings it back.
    list->removeRow(0);
    settle();
    // Before the removal the slots held 03-1111-1111, 090-3333-3333 and 0120-000-000. Without the
    // first, the other two move to slots 1 and 2.
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("090-3333-3333"));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id2")).toString(), QStringLiteral("0120-000-000"));
    book.undoManager()->undo();
    settle();
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("03-1111-1111"));
    EXPECT_EQ(list->valueField(0)->text(), QStringLiteral("03-1111-1111"));

    // A kind added from the menu shows its list; the last row removed hides it.
    home()->addDisplayAddressItem(QStringLiteral("url"));
    // This list is asked for with 0 although the home address has tag 1 in the card, so the two
    // numberings must not be mixed.
    EXPECT_TRUE(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0).contains(QStringLiteral("url")));
    KTCMContactItemList *urls = home()->itemList(QStringLiteral("url"));
    // Asks for visibility relative to the card, which does not depend on the state of the card's
    // own window.
    EXPECT_TRUE(urls->isVisibleTo(&card));
    urls->removeRow(0);
    EXPECT_FALSE(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0).contains(QStringLiteral("url")));
    EXPECT_FALSE(urls->isVisibleTo(&card));

    // The only URL row holding a URL: removing it hides the list, and one
    // undo brings back both the list and the value.
    home()->addDisplayAddressItem(QStringLiteral("url"));
    type(urls->valueField(0), QStringLiteral("https://example.jp/"));
    settle();
    urls->removeRow(0);
    settle();
    EXPECT_FALSE(urls->isVisibleTo(&card));
    // The value and the hidden list come back in the same step. A list restored without its value,
    // or the other way round, would fail the checks below.
    book.undoManager()->undo();
    settle();
    EXPECT_TRUE(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0).contains(QStringLiteral("url")));
    EXPECT_TRUE(urls->isVisibleTo(&card));
    EXPECT_EQ(urls->valueField(0)->text(), QStringLiteral("https://example.jp/"));
}

// 上へ移動 and 下へ移動 move the focused item row and report their click.
TEST_F(CardPanel, MovingARowReportsTheMove)
{
    ContactXMLItem *c = contacts[2];
    auto *phones = dynamic_cast<vp::ManagedObject *>(vp::keyValueObject(c->valueForKey(QStringLiteral("homePhoneItems"))));
    ASSERT_TRUE(phones);
    phones->setValueForKey(QStringLiteral("03-1111-1111"), QStringLiteral("id1"));
    phones->setValueForKey(QStringLiteral("090-3333-3333"), QStringLiteral("id2"));
    settle();
    book.setSelectedContacts({c});
    settle();
    KTOperationAPICaller::setUpWithSerialNumberProductId(QStringLiteral("serial"), QStringLiteral("product"));
    QStringList reports;
    // The observer writes into the local list by reference, so it is taken off at the end of the
    // test before that list goes out of scope.
    KTOperationAPICaller::setReportObserver(
        [&reports](const QString &f, const QString &a, const QString &, const QString &) { reports << f + QLatin1Char(' ') + a; });
    KTCMContactItemList *list = home()->itemList(QStringLiteral("phone"));
    ASSERT_TRUE(list);
    card.activateWindow();
    list->valueField(1)->setFocus();
    // Gives the event loop a turn, so that the focus has arrived when the command is validated.
    QTest::qWait(0);
    // Row 1 has a row above it, so moving up is possible.
    ASSERT_EQ(vp::CommandRouter::shared().validate(QStringLiteral("upItem:")), vp::CommandResponse::Enabled);
    EXPECT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("upItem:")));
    settle();
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("090-3333-3333"));
    // The whole list is compared: one move makes one report, and neither the focus change nor the
    // validation adds another.
    EXPECT_EQ(reports, QStringList{QStringLiteral("M5-0021 0001")});
    KTOperationAPICaller::setReportObserver({});
}

// Sync ids belong to the rows and not to the slot numbers, so they have to travel with the values
// when rows are added, removed or moved up. A wrong pairing would tie one number's id to another
// number.
TEST_F(CardPanel, AddedAndRemovedRowsKeepTheirSyncIds)
{
    ContactXMLItem *c = contacts[2];
    auto *phones = dynamic_cast<vp::ManagedObject *>(vp::keyValueObject(c->valueForKey(QStringLiteral("homePhoneItems"))));
    auto *joint = dynamic_cast<JointNameItem *>(vp::keyValueObject(c->valueForKey(QStringLiteral("jointNameItems"))));
    ASSERT_TRUE(phones && joint);
    phones->setValueForKey(QStringLiteral("03-1111-1111"), QStringLiteral("id1"));
    phones->setValueForKey(QStringLiteral("03-2222-2222"), QStringLiteral("id2"));
    joint->setValueForKey(QStringLiteral("花子"), QStringLiteral("name1"));
    SyncMultiValueIds *ids = SyncMultiValueIds::syncMultiValueIdsForContact(c);
    // Ids are handed out from one running count for the whole contact: the two phones take 1 and
    // 2, and the joint name then takes 3.
    ASSERT_EQ(ids->multiValueIdsForTarget(0, phones), QList<qint64>({1, 2}));
    ASSERT_EQ(ids->multiValueIdsForTarget(0, joint), QList<qint64>({3}));
    settle();
    book.setSelectedContacts({c});
    settle();

    // A phone row added after the first gets a new id at its place; the ids
    // of the other rows stay with their numbers.
    KTCMContactItemList *list = home()->itemList(QStringLiteral("phone"));
    list->addRow(0);
    type(list->valueField(1), QStringLiteral("0120-000-000"));
    // The new row takes 4, the next free id, at the second place. The number that had id 2 is now
    // third and keeps it.
    EXPECT_EQ(ids->multiValueIdsForTarget(0, phones), QList<qint64>({1, 4, 2}));
    // Removing the first row takes its id away; the next row's moves up.
    list->removeRow(0);
    settle();
    EXPECT_EQ(ids->multiValueIdsForTarget(0, phones), QList<qint64>({4, 2}));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("0120-000-000"));

    KTCMJointNameInfoController *editor = card.jointNameInfoViewController();
    editor->addRow(0);
    settle();
    // The added row is still blank and gets an id all the same. It is 5, since 4 went to the phone
    // row.
    EXPECT_EQ(ids->multiValueIdsForTarget(0, joint), QList<qint64>({3, 5}));
    editor->removeRow(0);
    settle();
    // Removing the first row takes id 3 with it. Id 5 moves up and is not renumbered.
    EXPECT_EQ(ids->multiValueIdsForTarget(0, joint), QList<qint64>({5}));
}

// A move exchanges two neighbouring rows with both their number and their label, takes the focus
// along and can be undone in one step.
TEST_F(CardPanel, ItemRowsMoveUpAndDownInOneUndoStep)
{
    ContactXMLItem *c = contacts[2];
    auto *phones = dynamic_cast<vp::ManagedObject *>(vp::keyValueObject(c->valueForKey(QStringLiteral("homePhoneItems"))));
    ASSERT_TRUE(phones);
    phones->setValueForKey(QStringLiteral("03-1111-1111"), QStringLiteral("id1"));
    phones->setValueForKey(QStringLiteral("自宅"), QStringLiteral("phoneDevice1"));
    phones->setValueForKey(QStringLiteral("090-2222-2222"), QStringLiteral("id2"));
    phones->setValueForKey(QStringLiteral("携帯"), QStringLiteral("phoneDevice2"));
    settle();
    book.setSelectedContacts({c});
    settle();
    book.undoManager()->removeAllActions();
    KTCMContactItemList *list = home()->itemList(QStringLiteral("phone"));
    QApplication::setActiveWindow(&card);
    list->valueField(0)->setFocus();
    QApplication::processEvents();
    // The argument is the direction, true for up and false for down, for this call and for
    // moveFocusedItem().
    EXPECT_FALSE(card.canMoveFocusedItem(true));   // the first row
    EXPECT_TRUE(card.canMoveFocusedItem(false));
    card.moveFocusedItem(false);
    settle();
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("090-2222-2222"));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("phoneDevice1")).toString(), QStringLiteral("携帯"));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id2")).toString(), QStringLiteral("03-1111-1111"));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("phoneDevice2")).toString(), QStringLiteral("自宅"));
    // The focus went with the value, to the last shown row: down is off there.
    EXPECT_EQ(QApplication::focusWidget(), list->valueField(1));
    EXPECT_FALSE(card.canMoveFocusedItem(false));
    EXPECT_TRUE(card.canMoveFocusedItem(true));
    EXPECT_EQ(book.undoManager()->undoActionName(),
              vp::localizedString(QStringLiteral("KTCM UpDown Item's item"), QStringLiteral("UndoStrings")));
    book.undoManager()->undo();
    settle();
    EXPECT_EQ(phones->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("03-1111-1111"));
    EXPECT_EQ(phones->valueForKey(QStringLiteral("phoneDevice2")).toString(), QStringLiteral("携帯"));
    // The move wrote four values, and the undo list was empty before it. With nothing left after
    // one undo, all four belonged to the same step.
    EXPECT_FALSE(book.undoManager()->canUndo());
    // Outside the rows nothing moves.
    name()->lastNameField()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(card.canMoveFocusedItem(true));
    EXPECT_FALSE(card.canMoveFocusedItem(false));
}

// The last entry type of the label pop-up opens a sheet instead of storing a label. The test
// cancels it once and confirms it once.
TEST_F(CardPanel, CustomLabelsFromTheSheetJoinEveryRowsMenu)
{
    ContactXMLItem *c = contacts[2];
    auto *phones = dynamic_cast<vp::ManagedObject *>(vp::keyValueObject(c->valueForKey(QStringLiteral("homePhoneItems"))));
    phones->setValueForKey(QStringLiteral("03-1111-1111"), QStringLiteral("id1"));
    phones->setValueForKey(QStringLiteral("090-2222-2222"), QStringLiteral("id2"));
    settle();
    book.setSelectedContacts({c});
    settle();
    KTCMContactItemList *list = home()->itemList(QStringLiteral("phone"));
    QComboBox *popUp = list->labelPopUp(1);
    // The entry is found by its tag and not by its title or position, which shift as labels are
    // added.
    const int customAt = popUp->findData(KTCMContactItemMenuUtil::kCustomLabelTag);
    ASSERT_GE(customAt, 0);
    EXPECT_EQ(popUp->itemText(customAt), QStringLiteral("カスタム..."));
    EXPECT_GE(popUp->findText(QStringLiteral("選択なし")), 0);
    const QString before = phones->valueForKey(QStringLiteral("phoneDevice2")).toString();
    auto *sheet = KTCMContactCustomLabelWindowController::sheetForWindow(card.window());
    ASSERT_TRUE(sheet);

    // Cancelled: the stored label and the pop-up stay.
    popUp->setCurrentIndex(customAt);
    // Setting the index from code does not emit activated(), which Qt sends when the user picks an
    // entry. The test sends it itself to start the card's handling.
    emit popUp->activated(customAt);
    ASSERT_TRUE(sheet->isSheetOpen());
    // No label has been entered yet, so there is nothing to confirm.
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    sheet->cancelButtonClicked();
    settle();
    EXPECT_EQ(phones->valueForKey(QStringLiteral("phoneDevice2")).toString(), before);
    // Choosing the entry moved the pop-up, and cancelling has to move it back. It returns to the
    // stored label, or to its first entry if none was stored.
    EXPECT_EQ(popUp->currentText(), before.isEmpty() ? popUp->itemText(0) : before);

    // Confirmed: the label is stored and every row offers it.
    popUp->setCurrentIndex(customAt);
    emit popUp->activated(customAt);
    ASSERT_TRUE(sheet->isSheetOpen());
    sheet->setLabel(QStringLiteral("実家"));
    sheet->okButtonClicked();
    settle();
    EXPECT_EQ(phones->valueForKey(QStringLiteral("phoneDevice2")).toString(), QStringLiteral("実家"));
    EXPECT_EQ(popUp->currentText(), QStringLiteral("実家"));
    // The label was made in row 1 but has to be on offer in row 0 as well.
    EXPECT_GE(list->labelPopUp(0)->findText(QStringLiteral("実家")), 0);
    // "選択なし" is stored as that text.
    QComboBox *first = list->labelPopUp(0);
    const int none = first->findText(QStringLiteral("選択なし"));
    first->setCurrentIndex(none);
    emit first->activated(none);
    settle();
    EXPECT_EQ(phones->valueForKey(QStringLiteral("phoneDevice1")).toString(), QStringLiteral("選択なし"));
}

// Tests the gap repair on its own with a bare PhoneItem, without a book or a card. Each case gives
// the numbers before and after, how many are filled, and whether a gap lies before a filled slot.
TEST(ContactItemList, SlotRepairsTable)
{
    app();
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext ctx(model);
    auto *item = ctx.insertNewObject(QStringLiteral("PhoneItem"));
    ASSERT_TRUE(item);
    const KTCMContactItemList::Kind &phone = KTCMContactItemList::kind(QStringLiteral("phone"));
    struct Case {
        QStringList before;   // id1..idN, "" blank
        QStringList after;
        int count;
        bool gap;
    };
    const Case cases[] = {
        {{"a", "", "b"}, {"a", "b", ""}, 2, true},
        {{"", "", "c"}, {"c", "", ""}, 1, true},
        {{"a", "b", ""}, {"a", "b", ""}, 2, false},
        {{"", "", ""}, {"", "", ""}, 0, false},
        {{"", "x", "", "y", "", "", "", "", "", "z"}, {"x", "y", "z", "", "", "", "", "", "", ""}, 3, true},
    };
    for (const Case &c : cases) {
        // Goes through every slot and not just those the case names, because the item is reused
        // and would otherwise still hold numbers from the case before.
        for (int s = 1; s <= phone.slotCount; ++s) {
            item->setValueForKey(s <= c.before.size() && !c.before.at(s - 1).isEmpty() ? QVariant(c.before.at(s - 1)) : QVariant(),
                                 QStringLiteral("id%1").arg(s));
            // Every slot gets a label, the blank ones too. A label alone must not make a row
            // count: the case with three blank numbers expects a count of 0.
            item->setValueForKey(QStringLiteral("L%1").arg(s), QStringLiteral("phoneDevice%1").arg(s));
        }
        bool gap = false;
        EXPECT_EQ(KTCMContactItemList::numberOfValidItems(item, phone, &gap), c.count);
        EXPECT_EQ(gap, c.gap);
        // Moves the filled slots forward in their order. With x in slot 2, y in 4 and z in 10, the
        // numbers end up in slots 1, 2 and 3 and the rest are blank.
        KTCMContactItemList::deleteBlankRows(item, phone);
        for (int s = 1; s <= c.after.size(); ++s)
            EXPECT_EQ(item->valueForKey(QStringLiteral("id%1").arg(s)).toString(), c.after.at(s - 1)) << s;
        // Run again on the repaired item: nothing may be left to close, which also means a second
        // repair would find no work.
        KTCMContactItemList::numberOfValidItems(item, phone, &gap);
        EXPECT_FALSE(gap);
    }
}

TEST_F(CardPanel, AgeSignAndYearAnimalIncludingYearOmittedDates)
{
    book.setSelectedContacts({contacts[0]});
    settle();
    KTCMPersonalInfoViewController *info = card.memoViewController()->personalInfoViewController();
    // Taken in Japanese time, since around New Year another time zone could still be in a
    // different year.
    const int thisYear = vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")).date().year();
    struct Case {
        QString typed, shown, age, sign, animal;
    } cases[] = {
        {QStringLiteral("1990/04/15"), QStringLiteral("1990/04/15"), QString(), QStringLiteral("おひつじ座"),
         QStringLiteral("午")},
        // Month and day only: the sign, but no age and no year animal.
        {QStringLiteral("02/29"), QStringLiteral("02/29"), QString(), QStringLiteral("うお座"), QString()},
        {QStringLiteral("12/25"), QStringLiteral("12/25"), QString(), QStringLiteral("やぎ座"), QString()},
        // A birth date after today is 0 years old.
        {QStringLiteral("%1/01/01").arg(thisYear + 2), QStringLiteral("%1/01/01").arg(thisYear + 2),
         QStringLiteral("0歳"), QStringLiteral("やぎ座"), QString()},
    };
    // An empty age in a case has two meanings. With an animal given (1990/04/15) the age depends
    // on today and just has to be there. Without one (02/29) the year is unknown and the age field
    // has to be blank.
    for (const Case &c : cases) {
        type(info->dateOfBirthField(), c.typed);
        EXPECT_EQ(info->dateOfBirthField()->text(), c.shown) << qPrintable(c.typed);
        if (!c.age.isEmpty())
            EXPECT_EQ(info->ageField()->text(), c.age) << qPrintable(c.typed);
        else if (c.animal.isEmpty())
            EXPECT_TRUE(info->ageField()->text().isEmpty()) << qPrintable(c.typed);
        else
            EXPECT_FALSE(info->ageField()->text().isEmpty()) << qPrintable(c.typed);
        EXPECT_EQ(info->constellationField()->text(), c.sign) << qPrintable(c.typed);
        // Skips the date two years ahead, the one case that gives an age but no animal: its animal
        // changes with the year the test runs in, so no fixed value can be expected.
        if (!c.animal.isEmpty() || c.age.isEmpty()) {
            EXPECT_EQ(info->etoField()->text(), c.animal) << qPrintable(c.typed);
        }
    }
}

// Covers the memo area as a whole: the birth date and its readings, the alert for dates that are
// refused, sex, a plain text field, and the appendix texts.
TEST_F(CardPanel, PersonalInformationBirthDateAndAppendix)
{
    book.setSelectedContacts({contacts[0]});
    settle();
    KTCMPersonalInfoViewController *info = card.memoViewController()->personalInfoViewController();
    // A birth date gives the age, zodiac sign and year animal.
    type(info->dateOfBirthField(), QStringLiteral("1990/04/15"));
    ASSERT_TRUE(contacts[0]->dateOfBirth().isValid());
    EXPECT_EQ(contacts[0]->dateOfBirth().toLocalTime().date(), QDate(1990, 4, 15));
    EXPECT_FALSE(info->ageField()->text().isEmpty());
    EXPECT_EQ(info->constellationField()->text(), contacts[0]->birthReadings().constellation());
    EXPECT_EQ(info->etoField()->text(), contacts[0]->birthReadings().eto());
    // A date the field cannot read is refused with the formatting alert, the
    // stored one kept: "OK" leaves the typed text to correct, "入力を取り消す"
    // puts the stored date back. A date after 9999/01/01 says why.
    struct Refusal {
        QString typed, information, button, shownAfter;
    } refusals[] = {
        {QStringLiteral("1990/13/45"), QString(), QStringLiteral("OK"), QStringLiteral("1990/13/45")},
        {QStringLiteral("1990/14/45"), QString(), QStringLiteral("入力を取り消す"), QStringLiteral("1990/04/15")},
        {QStringLiteral("9999/06/01"),
         QStringLiteral("日付が正しくありません。0001年1月1日から9999年1月1日までの日付を入力してください。"),
         QStringLiteral("入力を取り消す"), QStringLiteral("1990/04/15")},
    };
    for (const Refusal &r : refusals) {
        type(info->dateOfBirthField(), r.typed);
        // The alert is a child of the window and does not block, so type() has returned and the
        // alert is found by its name.
        auto *alert = info->window()->findChild<QMessageBox *>(QStringLiteral("KTCMDateFormattingAlert"));
        ASSERT_NE(alert, nullptr) << qPrintable(r.typed);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->informativeText(), r.information) << qPrintable(r.typed);
        QStringList titles;
        QAbstractButton *answer = nullptr;
        for (QAbstractButton *b : alert->buttons()) {
            titles << b->text();
            if (b->text() == r.button)
                answer = b;
        }
        EXPECT_TRUE(titles.contains(QStringLiteral("OK")) && titles.contains(QStringLiteral("入力を取り消す")))
            << qPrintable(titles.join(u','));
        ASSERT_NE(answer, nullptr) << qPrintable(r.button);
        QPointer<QMessageBox> closing(alert);
        answer->click();
        // Deferred deletes are not carried out by the processEvents() in settle() when called
        // straight from a test, so they are sent explicitly. Without this the next round could
        // find the answered alert instead of its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        EXPECT_TRUE(closing.isNull()) << "the answered alert is gone";
        // The window the alert blocked is the active one again, as the desktop makes it.
        QApplication::setActiveWindow(&card);
        // Whichever button was pressed, the refused text must not reach the contact. The buttons
        // differ only in what the field shows afterwards.
        EXPECT_EQ(contacts[0]->dateOfBirth().toLocalTime().date(), QDate(1990, 4, 15)) << qPrintable(r.typed);
        EXPECT_EQ(info->dateOfBirthField()->text(), r.shownAfter) << qPrintable(r.typed);
    }
    // Sex is shown as 男性/女性 and stored as 男/女.
    info->sex()->setCurrentIndex(info->sex()->findText(QStringLiteral("女性")));
    // Changing the index from code does not count as a choice by the user, so the write is asked
    // for directly.
    info->updateSex();
    EXPECT_EQ(get(contacts[0], "sex"), QStringLiteral("女"));
    EXPECT_EQ(KTCMPersonalInfoViewController::changeSexStr(QStringLiteral("男")), QStringLiteral("男性"));
    // A text that is neither of the two known values passes through unchanged.
    EXPECT_EQ(KTCMPersonalInfoViewController::changeSexStr(QStringLiteral("不明")), QStringLiteral("不明"));
    KTCMTextField *hobby = info->textField(QStringLiteral("hobby"));
    hobby->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("釣り"));
    QApplication::sendEvent(hobby, &commit);
    QTest::keyClick(hobby, Qt::Key_Tab);
    settle();
    EXPECT_EQ(get(contacts[0], "hobby"), QStringLiteral("釣り"));

    // An appendix text is written when it loses the focus, cut to 250 characters.
    KTCMAppendixViewController *appendix = card.memoViewController()->appendixInfoViewController();
    // The appendix tab has to be in front, since a text on a hidden tab cannot take the focus.
    card.memoViewController()->remarksTabView()->setCurrentWidget(appendix);
    KTTextView *text = appendix->appendixTextView(2);
    text->setFocus();
    text->setPlainText(QString(251, QChar(0x3042)));
    // setPlainText() leaves the document marked as unmodified. The mark is set by hand to make the
    // text count as an edit, as typing would.
    text->document()->setModified(true);
    name()->lastNameField()->setFocus();
    settle();
    // One character over the limit went in, so exactly the last one is cut.
    EXPECT_EQ(get(contacts[0], "appendixInf2").size(), 250);

    // Tab in an appendix text goes on to the next control and types no tab.
    text->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), text);
    const QString typed = text->toPlainText();
    QTest::keyClick(text, Qt::Key_Tab);
    settle();
    EXPECT_EQ(text->toPlainText(), typed);
    EXPECT_NE(QApplication::focusWidget(), text);
}

// The two rows are filled unevenly: slot 1 has a reading and a relation, slot 2 has a print mark.
// The move has to carry over every value, so that nothing of one person stays behind in the
// other's row.
TEST_F(CardPanel, JointNamesMoveWithAllTheirValues)
{
    ContactXMLItem *c = contacts[0];
    auto *joint = dynamic_cast<JointNameItem *>(vp::keyValueObject(c->valueForKey(QStringLiteral("jointNameItems"))));
    ASSERT_TRUE(joint);
    joint->setValueForKey(QStringLiteral("花子"), QStringLiteral("name1"));
    joint->setValueForKey(QStringLiteral("はなこ"), QStringLiteral("namePronunciation1"));
    joint->setValueForKey(QStringLiteral("妻"), QStringLiteral("relation1"));
    joint->setValueForKey(QStringLiteral("一郎"), QStringLiteral("name2"));
    joint->setValueForKey(1, QStringLiteral("isToPrint2"));
    settle();
    book.setSelectedContacts({c});
    settle();
    book.undoManager()->removeAllActions();
    KTCMJointNameInfoController *editor = card.jointNameInfoViewController();
    ASSERT_EQ(editor->visibleRows(), 2);
    QApplication::setActiveWindow(&card);
    editor->nameField(1)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(card.canMoveFocusedItem(true));
    EXPECT_FALSE(card.canMoveFocusedItem(false));   // the last row
    card.moveFocusedItem(true);
    settle();
    EXPECT_EQ(joint->valueForKey(QStringLiteral("name1")).toString(), QStringLiteral("一郎"));
    EXPECT_EQ(joint->valueForKey(QStringLiteral("isToPrint1")).toInt(), 1);
    EXPECT_EQ(joint->valueForKey(QStringLiteral("name2")).toString(), QStringLiteral("花子"));
    EXPECT_EQ(joint->valueForKey(QStringLiteral("namePronunciation2")).toString(), QStringLiteral("はなこ"));
    EXPECT_EQ(joint->valueForKey(QStringLiteral("relation2")).toString(), QStringLiteral("妻"));
    // The focus goes along with the moved name, so that repeated moves keep acting on the same
    // person.
    EXPECT_EQ(QApplication::focusWidget(), editor->nameField(0));
    EXPECT_EQ(editor->nameField(0)->text(), QStringLiteral("一郎"));
    book.undoManager()->undo();
    settle();
    EXPECT_EQ(joint->valueForKey(QStringLiteral("name1")).toString(), QStringLiteral("花子"));
    EXPECT_EQ(joint->valueForKey(QStringLiteral("relation1")).toString(), QStringLiteral("妻"));
    // An empty row takes no part in a move, and goes without an undo step.
    editor->addRow(1);
    QApplication::processEvents();
    editor->nameField(2)->setFocus();
    QApplication::processEvents();
    // Row 2 was just added and is blank. Although there is a row above it, moving is not offered.
    EXPECT_FALSE(card.canMoveFocusedItem(true));
    book.undoManager()->removeAllActions();
    editor->removeRow(2);
    settle();
    // Nothing was stored in the row, so its removal leaves nothing to undo.
    EXPECT_FALSE(book.undoManager()->canUndo());
    EXPECT_EQ(editor->visibleRows(), 2);
}

// Every joint name has an honorific of its own: each row shows its slot's,
// and an edit typed, picked from the list or made in the detail popover
// reaches that slot alone.
TEST_F(CardPanel, EachJointNameKeepsItsOwnHonorific)
{
    ContactXMLItem *c = contacts[0];
    auto *joint = dynamic_cast<JointNameItem *>(vp::keyValueObject(c->valueForKey(QStringLiteral("jointNameItems"))));
    ASSERT_TRUE(joint);
    const char *names[] = {"花子", "一郎", "次郎"};
    const char *honorifics[] = {"様", "君", ""};
    for (int i = 0; i < 3; ++i) {
        joint->setValueForKey(QString::fromUtf8(names[i]), QStringLiteral("name%1").arg(i + 1));
        joint->setValueForKey(QString::fromUtf8(honorifics[i]), QStringLiteral("honorificName%1").arg(i + 1));
    }
    settle();
    book.setSelectedContacts({c});
    settle();
    KTCMJointNameInfoController *editor = card.jointNameInfoViewController();
    ASSERT_EQ(editor->visibleRows(), 3);
    QApplication::setActiveWindow(&card);
    // Reads the three slots from the contact. Together with shown(), which reads the boxes of the
    // three rows, it lets every step check that one slot changed and the other two did not.
    const auto stored = [joint] {
        QStringList out;
        for (int slot = 1; slot <= 3; ++slot)
            out << joint->valueForKey(QStringLiteral("honorificName%1").arg(slot)).toString();
        return out;
    };
    const auto shown = [editor] {
        QStringList out;
        for (int row = 0; row < 3; ++row)
            out << KTCMPickListComboBox::field(editor->honorificBox(row))->text();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{u"様"_qs, u"君"_qs, QString()}));

    type(KTCMPickListComboBox::field(editor->honorificBox(1)), u"殿"_qs);
    EXPECT_EQ(stored(), (QStringList{u"様"_qs, u"殿"_qs, QString()}));

    // A pick from the third row's list of the user's honorifics.
    vp::UserDefaults::standard().setObject(
        QVariantMap{{u"honorificNameList"_qs, QVariantList{u"様"_qs, u"ちゃん"_qs, u"くん"_qs}}}, u"KTInputLists"_qs);
    QComboBox *third = editor->honorificBox(2);
    // The list of honorifics was changed after the row was built, so the box is filled again to
    // offer the new entries.
    KTCMPickListComboBox::fill(third, u"honorificNameList"_qs);
    const int pick = third->findText(u"ちゃん"_qs);
    ASSERT_GE(pick, 0);
    const QString picked = third->itemText(pick);
    third->setFocus();
    third->setCurrentIndex(pick);
    // As with any pick made from code, the signal has to be sent by hand. The Tab that follows
    // leaves the field, as a user would after picking.
    emit third->activated(pick);
    QTest::keyClick(KTCMPickListComboBox::field(third), Qt::Key_Tab);
    settle();
    EXPECT_EQ(stored(), (QStringList{u"様"_qs, u"殿"_qs, picked}));

    // The first row's popover shows and writes the first slot's.
    editor->showDetailPopOver(0);
    KTCMJointNameDetailPopOverViewController *popover = editor->detailPopOverViewController();
    ASSERT_TRUE(popover);
    KTCMTextField *inPopover = KTCMPickListComboBox::field(popover->honorificComboBox());
    EXPECT_EQ(inPopover->text(), u"様"_qs);
    type(inPopover, u"さん"_qs);
    // Only slot 1 changed. The values typed and picked in the rows below are still there.
    EXPECT_EQ(stored(), (QStringList{u"さん"_qs, u"殿"_qs, picked}));
    // The row behind the popover has to show the edit too, not just the contact.
    EXPECT_EQ(shown(), stored());
    editor->closeDetailPopover();

    // Another contact and back: each row again shows its own.
    book.setSelectedContacts({contacts[1]});
    settle();
    book.setSelectedContacts({c});
    settle();
    // The boxes were reused for another contact in between, so nothing of that contact may be left
    // in them.
    EXPECT_EQ(shown(), stored());
}

// At most five joint names can be marked for printing. The test fills up the five, frees one, and
// then adds, removes and restores rows.
TEST_F(CardPanel, JointNamesRowsAndTheFivePrintFlags)
{
    ContactXMLItem *c = contacts[0];
    auto *joint = dynamic_cast<JointNameItem *>(vp::keyValueObject(c->valueForKey(QStringLiteral("jointNameItems"))));
    ASSERT_TRUE(joint);
    // Six joint names with a gap before the last: the gap is closed without undo.
    const char *names[] = {"花子", "一郎", "次郎", "三郎", "四郎", "", "五郎"};
    // The blank entry is skipped, so slot 6 is left unset with a name in slot 7 behind it.
    // Selecting the contact moves that name to slot 6.
    for (int i = 0; i < 7; ++i)
        if (*names[i])
            joint->setValueForKey(QString::fromUtf8(names[i]), QStringLiteral("name%1").arg(i + 1));
    for (int i = 1; i <= 5; ++i)
        joint->setValueForKey(1, QStringLiteral("isToPrint%1").arg(i));
    settle();
    book.undoManager()->removeAllActions();
    book.setSelectedContacts({c});
    settle();
    KTCMJointNameInfoController *editor = card.jointNameInfoViewController();
    EXPECT_EQ(editor->visibleRows(), 6);
    EXPECT_EQ(joint->valueForKey(QStringLiteral("name6")).toString(), QStringLiteral("五郎"));
    EXPECT_FALSE(book.undoManager()->canUndo());
    // Five marked: the sixth cannot be marked, the marked ones can be cleared.
    EXPECT_FALSE(editor->printCheckBox(5)->isEnabled());
    EXPECT_TRUE(editor->printCheckBox(0)->isEnabled());
    // The switches are print-mark check boxes.
    EXPECT_TRUE(qobject_cast<KTCMJointNameIsPrintButton *>(editor->printCheckBox(0)));
    editor->printCheckBox(0)->setChecked(false);
    // Changing the box from code is not a click, so the row's update is called directly to write
    // the flag.
    editor->updateIsToPrint(0);
    EXPECT_EQ(joint->valueForKey(QStringLiteral("isToPrint1")).toInt(), 0);
    // Four marks are left, so the sixth row may be marked now.
    EXPECT_TRUE(editor->printCheckBox(5)->isEnabled());

    // A row added after the last and typed into becomes slot 7.
    editor->addRow(5);
    EXPECT_EQ(editor->visibleRows(), 7);
    type(editor->nameField(6), QStringLiteral("Ken"));
    EXPECT_EQ(joint->valueForKey(QStringLiteral("name7")).toString(), QStringLiteral("Ken"));
    // Removing the first moves the others up in one undo step.
    editor->removeRow(0);
    settle();
    EXPECT_EQ(joint->valueForKey(QStringLiteral("name1")).toString(), QStringLiteral("一郎"));
    EXPECT_EQ(editor->nameField(0)->text(), QStringLiteral("一郎"));
    book.undoManager()->undo();
    settle();
    EXPECT_EQ(joint->valueForKey(QStringLiteral("name1")).toString(), QStringLiteral("花子"));
    EXPECT_EQ(editor->nameField(0)->text(), QStringLiteral("花子"));

    // Several contacts: one disabled row.
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    // The first contact has seven joint names, but a mixed selection shows a single row that
    // cannot be edited, whatever the contacts hold.
    EXPECT_EQ(editor->visibleRows(), 1);
    EXPECT_FALSE(editor->nameField(0)->isEnabled());
}

TEST_F(CardPanel, JointNameDetailPopoverEditsReadingAndBirthDate)
{
    ContactXMLItem *c = contacts[1];
    auto *joint = dynamic_cast<JointNameItem *>(vp::keyValueObject(c->valueForKey(QStringLiteral("jointNameItems"))));
    ASSERT_TRUE(joint);
    joint->setValueForKey(QStringLiteral("花子"), QStringLiteral("name1"));
    joint->setValueForKey(QStringLiteral("次郎"), QStringLiteral("name2"));
    joint->setValueForKey(QStringLiteral("三郎"), QStringLiteral("name3"));
    settle();
    book.setSelectedContacts({c});
    settle();
    KTCMJointNameInfoController *editor = card.jointNameInfoViewController();
    // Rows are counted from 0 here, while the popover and the slots count from 1: row 2 opens as
    // index 3 and edits name3 and its companions.
    editor->showDetailPopOver(2);
    KTCMJointNameDetailPopOverViewController *pop = editor->detailPopOverViewController();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->index(), 3);
    EXPECT_EQ(pop->nameField()->placeholderText(), QStringLiteral("連名3"));
    EXPECT_EQ(pop->kanaField()->placeholderText(), QStringLiteral("連名ふりがな3"));
    EXPECT_EQ(pop->nameField()->text(), QStringLiteral("三郎"));

    // The reading typed in the popover goes into slot 3.
    pop->kanaField()->setText(QStringLiteral("さぶろう"));
    editor->updateKanaWithIndex(pop->kanaField(), 3);
    EXPECT_EQ(joint->valueForKey(QStringLiteral("namePronunciation3")).toString(), QStringLiteral("さぶろう"));
    // A birth date gives sign, animal and age; an unreadable one is refused.
    pop->dateOfBirthField()->setText(QStringLiteral("1990/03/21"));
    editor->updateDateOfBirthWithIndex(pop->dateOfBirthField(), 3);
    // Loads the popover's fields again from the contact, so the sign, animal and age below are
    // read from the stored date.
    pop->setupFieldValue();
    // Compared in Japanese time, because the same moment can fall on the day before in another
    // zone.
    EXPECT_EQ(joint->dateOfBirthAtIndex(3).toTimeZone(QTimeZone("Asia/Tokyo")).date(), QDate(1990, 3, 21));
    // March 21 is the first day of this sign, so a boundary off by one day would show here.
    EXPECT_EQ(pop->constellationField()->text(), QStringLiteral("おひつじ座"));
    EXPECT_EQ(pop->etoField()->text(), QStringLiteral("午"));
    EXPECT_FALSE(pop->ageField()->text().isEmpty());
    pop->dateOfBirthField()->setText(QStringLiteral("1990/02/31"));
    editor->updateDateOfBirthWithIndex(pop->dateOfBirthField(), 3);
    // February has no 31st. The date is refused and the one stored before stays.
    EXPECT_EQ(joint->dateOfBirthAtIndex(3).toTimeZone(QTimeZone("Asia/Tokyo")).date(), QDate(1990, 3, 21));
    // A birthday without a year (the placeholder year) shows the sign only.
    pop->synchronizeWithDateOfBirth(QDateTime(QDate(1604, 12, 22), QTime(0, 0), QTimeZone("Asia/Tokyo")));
    // December 22 is again the first day of its sign. The sign needs just the month and day, while
    // the animal and the age would need a real year and stay blank.
    EXPECT_EQ(pop->constellationField()->text(), QStringLiteral("やぎ座"));
    EXPECT_TRUE(pop->etoField()->text().isEmpty());
    EXPECT_TRUE(pop->ageField()->text().isEmpty());
    // An invalid date stands for no birth date and has to clear what the call before it had shown.
    pop->synchronizeWithDateOfBirth(QDateTime());
    EXPECT_TRUE(pop->constellationField()->text().isEmpty());
    editor->closeDetailPopover();
}

// Follows a picture from a file to the stored bytes and back through undo, then tries the inputs
// that must store nothing.
TEST_F(CardPanel, PictureScaledToThreeHundredPixelsWithUndo)
{
    book.setSelectedContacts({contacts[0]});
    settle();
    KTCMContactPictureView *pic = name()->picView();
    EXPECT_TRUE(pic->isEnabled());
    // A large picture from a file is stored as a JPEG of at most 300 pixels a side.
    QImage big(1200, 600, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString path = config.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(big.save(path));
    ASSERT_TRUE(pic->setPictureFromFile(path));
    settle();
    const QImage stored = QImage::fromData(contacts[0]->valueForKey(QStringLiteral("picture")).toByteArray(), "JPEG");
    // 1200x600 is reduced by a factor of four to 300x150, keeping its proportions.
    EXPECT_EQ(stored.size(), QSize(300, 150));
    // Small pictures are never enlarged.
    EXPECT_EQ(KTCMContactPictureView::scaledPicture(QImage(40, 80, QImage::Format_RGB32)).size(), QSize(40, 80));
    EXPECT_EQ(book.undoManager()->undoActionName(), vp::localizedString(QStringLiteral("KTCM Set Picture"), QStringLiteral("UndoStrings")));
    book.undoManager()->undo();
    settle();
    EXPECT_TRUE(contacts[0]->valueForKey(QStringLiteral("picture")).toByteArray().isEmpty());
    // Not a picture: nothing stored. Several contacts: the view is off.
    const QString text = config.filePath(QStringLiteral("note.png"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image");
    f.close();
    // The file has a picture's name but no picture in it. The content decides, and the caller
    // learns of the refusal from the result.
    EXPECT_FALSE(pic->setPictureFromFile(text));
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    EXPECT_FALSE(pic->isEnabled());
    // The image itself is fine. It is refused because several contacts are selected, so the rule
    // holds for direct calls and not just for the disabled view.
    EXPECT_FALSE(pic->setPictureFromImage(big));
}
