// Find-and-replace through the address-book window: the menu item opens the
// sheet, a replace-all over contacts and history is one undo step that gives
// back the exact texts, step-by-step replacements share one undo step, and a
// search that finds nothing leaves none.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMReplaceWindowController.h"
#include "KTCMReplaceOptionsMenu.h"

#include "Classes/Util/KTCMUserDefaultsUtil.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Shared fixture for the replace tests: opens a book, plants exactly three texts that match あおば in
// different kana forms, and drives the sheet the way a user would. The constructor can't report a
// fatal failure, so it returns early with c still null; each test must therefore check w.c before
// using anything else. env is declared first and so is destroyed last, after the destructor body
// has closed the book.
struct ReplaceWindow {
    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    vp::ManagedObject *gift = nullptr;
    // Taken once in the constructor, so an index keeps meaning the same contact for the whole
    // test, even if an edit changes the order in the list.
    QList<ContactXMLItem *> contacts;
    // The same word in half-width katakana, hiragana and full-width katakana. The half-width form
    // is four characters long (ﾊ and ﾞ are separate) against three in the others, so a match may
    // differ in length from the search text.
    const QString org = QStringLiteral("ｱｵﾊﾞ商事(株)");
    const QString memo = QStringLiteral("あおば会\n二次会");
    const QString giftMemo = QStringLiteral("アオバ様より");

    ReplaceWindow()
    {
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 6));
        if (!doc)
            return;
        c = doc->mainWindowController();
        book = doc->addressBook();
        // The menus run the commands of the active window.
        c->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(c->window()));
        // The texts to find, set outside undo: the steps under test are the only ones.
        book->undoManager()->processEndOfEvent();
        // From here until registration is enabled again, the edits leave no undo actions. The
        // final canUndo() checks of the tests depend on this.
        book->undoManager()->disableUndoRegistration();
        contacts = book->contacts();
        // The three contacts with texts to find come first in the list, in this order.
        for (int i = 0; i < contacts.size(); ++i) {
            ContactXMLItem *contact = contacts.at(i);
            // Empties the fields that could hold fixture text, so that the number of hits depends
            // only on the three texts planted below.
            for (const char *key : {"organizationName", "memoLine1", "organizationNamePronunciation", "lastName",
                                    "firstName", "nickName", "memoLine2"})
                contact->setValueForKey(QString(), QString::fromLatin1(key));
            // Contacts 0 to 2 get あ0, あ1 and あ2, which sort before the わ of the rest. None of
            // these contains a searched word, so a search over all fields doesn't count them.
            contact->setValueForKey(i < 3 ? QStringLiteral("あ%1").arg(i) : QStringLiteral("わ"),
                                    QStringLiteral("lastNamePronunciation"));
        }
        contacts.at(0)->setValueForKey(org, QStringLiteral("organizationName"));
        contacts.at(1)->setValueForKey(memo, QStringLiteral("memoLine1"));
        // The third hit lies in a history object and not in a contact; it belongs to the book
        // through contact 2's to-many list.
        gift = book->managedObjectContext()->insertNewObject(QStringLiteral("HistoryGiftItem"));
        gift->setValueForKey(giftMemo, QStringLiteral("memo"));
        contacts.at(2)->addToMany(QStringLiteral("historyGiftItems"), gift);
        // Must come before registration is enabled: changes still pending at that point could
        // otherwise be recorded as an undo step.
        book->managedObjectContext()->processPendingChanges();
        book->undoManager()->enableUndoRegistration();
        book->undoManager()->removeAllActions();
    }
    // Runs also when an ASSERT ends a test early. The tests leave the book edited, so it is closed
    // without saving.
    ~ReplaceWindow() { closeAllDocumentsDiscardingChanges(); }

    QString value(int contact, const char *key) const
    {
        return contacts.at(contact)->valueForKey(QString::fromLatin1(key)).toString();
    }
    // The address-book menu's item, as the user opens the menu and picks it.
    KTCMReplaceWindowController *openFromMenu()
    {
        QMenu *menu = c->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
        if (!menu)
            return nullptr;
        c->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(c->window()));
        emit menu->aboutToShow();
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("検索と置換…")) {
                EXPECT_TRUE(a->isEnabled()) << a->toolTip().toStdString();
                a->trigger();
            }
        return c->window()->findChild<KTCMReplaceWindowController *>();
    }
    // Japanese text arrives as the input method's committed string.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
    }
    // Both fields are cleared first because the sheet keeps its texts between searches: typing 二次会
    // after アオバ would otherwise search for アオバ二次会.
    static void typeConditions(KTCMReplaceWindowController *sheet, const QString &find, const QString &replacement)
    {
        KTCMBeforeReplaceViewController *before = sheet->beforeReplaceView();
        before->beforeReplaceSearchField()->clear();
        type(before->beforeReplaceSearchField(), find);
        before->afterReplaceSearchField()->clear();
        type(before->afterReplaceSearchField(), replacement);
    }
    // The replace button must be enabled, as a click on a disabled button does nothing. Waiting
    // for the search lets the caller look at the next view at once: the confirmation when it is
    // checked and something was found, else the completion view.
    static void clickReplace(KTCMReplaceWindowController *sheet)
    {
        QTest::mouseClick(sheet->beforeReplaceView()->replaceButton(), Qt::LeftButton);
        sheet->waitForSearch();
    }
};

} // namespace

TEST(WindowReplace, ReplaceAllOverContactsAndHistoryIsOneUndoStep)
{
    ReplaceWindow w;
    ASSERT_TRUE(w.c);
    int historyNotices = 0;
    // Declared after w, so the observer goes away before the window and the counter it refers to.
    vp::ScopedObserver watch = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTCMHistoryDataDidChanged"), w.c, [&](const vp::Notification &) { ++historyNotices; });

    KTCMReplaceWindowController *sheet = w.openFromMenu();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    KTCMBeforeReplaceViewController *before = sheet->beforeReplaceView();
    EXPECT_EQ(before->replaceItemPopUpButton()->currentText(), QStringLiteral("すべての項目"));
    // With no search text there is nothing to look for, so the button stays disabled until the
    // conditions are typed.
    EXPECT_FALSE(before->replaceButton()->isEnabled());
    ReplaceWindow::typeConditions(sheet, QStringLiteral("あおば"), QStringLiteral("みどり"));
    EXPECT_TRUE(before->replaceButton()->isEnabled());
    // Aimed near the corner, where the box is drawn; the default click position is the widget's
    // centre, which may lie outside the part that reacts.
    QTest::mouseClick(before->preConfirmCheckButton(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_FALSE(before->preConfirmCheckButton()->isChecked());
    ReplaceWindow::clickReplace(sheet);

    ASSERT_TRUE(sheet->completeReplaceView());
    // One hit each in organizationName of contact 0, memoLine1 of contact 1 and the gift's memo.
    EXPECT_EQ(sheet->replacedCount(), 3);
    EXPECT_TRUE(sheet->completeReplaceView()->message().startsWith(QStringLiteral("3 件")));
    // Only the matches change; each text keeps its other forms.
    EXPECT_EQ(w.value(0, "organizationName"), QStringLiteral("みどり商事(株)"));
    EXPECT_EQ(w.value(1, "memoLine1"), QStringLiteral("みどり会\n二次会"));
    EXPECT_EQ(w.gift->valueForKey(QStringLiteral("memo")).toString(), QStringLiteral("みどり様より"));
    EXPECT_EQ(historyNotices, 1);

    QTest::mouseClick(sheet->completeReplaceView()->okButton(), Qt::LeftButton);
    // The closed sheet is deleted later through a posted event. No event loop runs between these
    // lines, so the deletion is forced here before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.c->window()->findChild<KTCMReplaceWindowController *>());

    // Ends the current event's undo group, so that the replacement stands as a finished step with
    // its name.
    w.book->undoManager()->processEndOfEvent();
    EXPECT_EQ(w.book->undoManager()->undoActionName(), QStringLiteral("置き換え"));
    w.book->undoManager()->undo();
    EXPECT_EQ(w.value(0, "organizationName"), w.org);
    EXPECT_EQ(w.value(1, "memoLine1"), w.memo);
    EXPECT_EQ(w.gift->valueForKey(QStringLiteral("memo")).toString(), w.giftMemo);
    // The stack was emptied by the fixture, so nothing left after one undo proves that all three
    // replacements shared a single step.
    EXPECT_FALSE(w.book->undoManager()->canUndo());
}

TEST(WindowReplace, StepByStepReplacementsOfOneOpeningAreOneUndoStep)
{
    ReplaceWindow w;
    ASSERT_TRUE(w.c);
    KTCMReplaceWindowController *sheet = w.openFromMenu();
    ASSERT_TRUE(sheet);
    ReplaceWindow::typeConditions(sheet, QStringLiteral("アオバ"), QStringLiteral("緑"));
    ASSERT_TRUE(sheet->beforeReplaceView()->preConfirmCheckButton()->isChecked());
    ReplaceWindow::clickReplace(sheet);

    ASSERT_TRUE(sheet->confirmReplaceView());
    EXPECT_EQ(sheet->confirmReplaceView()->foundLine()->text(),
              QStringLiteral("置換対象の文字列が見つかりました。（1/3件目）"));
    // Every field but the memo is replaced; the confirmation shows each one's new text.
    QStringList shownAfter;
    // Fetches the confirmation anew for each hit, since every click moves on to the next one. The
    // completion view is what ends the loop; the confirmation may still be returned once it is
    // there.
    while (KTCMConfirmReplaceViewController *confirm = sheet->confirmReplaceView()) {
        if (sheet->completeReplaceView())
            break;
        shownAfter << confirm->afterText()->text();
        // The confirmation shows the memo on one line: 緑会, newline, 二次会 appears as 緑会二次会. Its
        // beginning tells it from 緑商事(株) and 緑様より.
        const bool memo = confirm->afterText()->text().startsWith(QStringLiteral("緑会"));
        QTest::mouseClick(memo ? confirm->doNotReplaceButton() : confirm->replaceButton(), Qt::LeftButton);
    }
    // Sorted so that the check doesn't depend on the order in which the hits are offered.
    shownAfter.sort();
    EXPECT_EQ(shownAfter, (QStringList{QStringLiteral("緑会二次会"), QStringLiteral("緑商事(株)"),
                                       QStringLiteral("緑様より")}));
    ASSERT_TRUE(sheet->completeReplaceView());
    // Three hits were offered and the memo was skipped, which leaves two.
    EXPECT_EQ(sheet->replacedCount(), 2);
    EXPECT_EQ(w.value(0, "organizationName"), QStringLiteral("緑商事(株)"));
    EXPECT_EQ(w.value(1, "memoLine1"), w.memo);
    EXPECT_EQ(w.gift->valueForKey(QStringLiteral("memo")).toString(), QStringLiteral("緑様より"));

    // Back to the conditions, a second search, one more replacement, then OK.
    QTest::mouseClick(sheet->completeReplaceView()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(sheet->beforeReplaceView());
    EXPECT_EQ(sheet->beforeReplaceView()->beforeReplaceSearchField()->text(), QStringLiteral("アオバ"));
    // Only the memo contains 二次会, and it is still whole because it was skipped above. The single
    // click on replace therefore finishes this search and brings up the completion view.
    ReplaceWindow::typeConditions(sheet, QStringLiteral("二次会"), QStringLiteral("懇親会"));
    ReplaceWindow::clickReplace(sheet);
    ASSERT_TRUE(sheet->confirmReplaceView());
    QTest::mouseClick(sheet->confirmReplaceView()->replaceButton(), Qt::LeftButton);
    EXPECT_EQ(w.value(1, "memoLine1"), QStringLiteral("あおば会\n懇親会"));
    QTest::mouseClick(sheet->completeReplaceView()->okButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w.book->undoManager()->processEndOfEvent();
    // One undo takes back three replacements made in two searches, because the sheet stayed open
    // between them.
    w.book->undoManager()->undo();
    EXPECT_EQ(w.value(0, "organizationName"), w.org);
    EXPECT_EQ(w.value(1, "memoLine1"), w.memo);
    EXPECT_EQ(w.gift->valueForKey(QStringLiteral("memo")).toString(), w.giftMemo);
    EXPECT_FALSE(w.book->undoManager()->canUndo());
}

TEST(WindowReplace, NothingFoundOrEverythingSkippedLeavesNoUndoStep)
{
    ReplaceWindow w;
    ASSERT_TRUE(w.c);
    KTCMReplaceWindowController *sheet = w.openFromMenu();
    ASSERT_TRUE(sheet);
    ReplaceWindow::typeConditions(sheet, QStringLiteral("存在しない文字列"), QStringLiteral("x"));
    ReplaceWindow::clickReplace(sheet);
    ASSERT_TRUE(sheet->completeReplaceView());
    EXPECT_EQ(sheet->completeReplaceView()->message(), QStringLiteral("置換対象の文字列は見つかりませんでした。"));

    QTest::mouseClick(sheet->completeReplaceView()->backButton(), Qt::LeftButton);
    ReplaceWindow::typeConditions(sheet, QStringLiteral("あおば"), QStringLiteral("x"));
    ReplaceWindow::clickReplace(sheet);
    // あおば has exactly three hits, so the third skip leads to the completion view.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(sheet->confirmReplaceView()->doNotReplaceButton(), Qt::LeftButton);
    ASSERT_TRUE(sheet->completeReplaceView());
    EXPECT_EQ(sheet->replacedCount(), 0);
    QTest::mouseClick(sheet->completeReplaceView()->okButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.book->undoManager()->processEndOfEvent();
    // Stepping through hits without replacing any must not leave an empty step that would undo
    // nothing.
    EXPECT_FALSE(w.book->undoManager()->canUndo());
    EXPECT_EQ(w.value(1, "memoLine1"), w.memo);
}

TEST(WindowReplace, TheConditionsKeepTheirFieldEntriesAndComeBackOnReopening)
{
    ReplaceWindow w;
    ASSERT_TRUE(w.c);
    // A field entry that is not used often, chosen last time, is offered for this opening only.
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceMenu1(QStringLiteral("電話"));
    KTCMReplaceWindowController *sheet = w.openFromMenu();
    ASSERT_TRUE(sheet);
    KTCMBeforeReplaceViewController *before = sheet->beforeReplaceView();
    QComboBox *fields = before->replaceItemPopUpButton();
    EXPECT_EQ(fields->currentText(), QStringLiteral("電話"));
    EXPECT_EQ(fields->itemText(fields->count() - 1), QStringLiteral("その他の項目…"));
    // Setting the index from code doesn't emit activated, which QComboBox sends only for a user's
    // choice, so it is emitted by hand. A failed ASSERT in here leaves only the lambda, not the
    // test.
    auto choose = [&](const QString &title) {
        const int i = fields->findText(title);
        ASSERT_GE(i, 0) << title.toStdString();
        fields->setCurrentIndex(i);
        emit fields->activated(i);
    };
    choose(QStringLiteral("名前"));
    // The entry offered for this opening disappears as soon as another one is chosen.
    EXPECT_EQ(fields->findText(QStringLiteral("電話")), -1);
    EXPECT_FALSE(before->replaceItemPopUpButton2()->isVisibleTo(sheet));

    // The chooser adds an entry; cancelling the next one keeps it chosen.
    std::optional<int> answer;
    // Stands in for the chooser dialog. Only whether answer is set matters, not its number: set
    // picks 連名 by its position in the list, unset acts as a cancel.
    KTCMBeforeReplaceViewController::setItemChooser([&](QWidget *, QList<KTCMReplaceItem> &items) {
        for (int i = 0; i < items.size(); ++i)
            if (answer && items[i].displayName() == QStringLiteral("連名"))
                return std::optional<int>(i);
        return std::optional<int>();
    });
    answer = 1;
    choose(QStringLiteral("その他の項目…"));
    EXPECT_EQ(fields->currentText(), QStringLiteral("連名"));
    answer.reset();
    choose(QStringLiteral("その他の項目…"));
    EXPECT_EQ(fields->currentText(), QStringLiteral("連名"));
    // The chooser is static and refers to the local answer, so it must be removed before this test
    // ends.
    KTCMBeforeReplaceViewController::setItemChooser({});

    // A grouped entry shows its detail pop-up.
    choose(QStringLiteral("住所"));
    EXPECT_TRUE(before->replaceItemPopUpButton2()->isVisibleTo(sheet));
    EXPECT_EQ(before->replaceItemPopUpButton2()->currentText(), QStringLiteral("〒"));

    // Texts are at most 120 characters; options and the confirmation are kept.
    EXPECT_EQ(before->beforeReplaceSearchField()->maxLength(), 120);
    EXPECT_EQ(before->afterReplaceSearchField()->maxLength(), 120);
    // A text that isn't in the book ends the search without touching any contact, while the
    // conditions are still kept for the next opening.
    ReplaceWindow::typeConditions(sheet, QStringLiteral("見つからない"), QStringLiteral("置換後"));
    // This is the one option switched. After reopening, isDistinguishedCharType is expected on and
    // isDistinguishedFirmName still off.
    for (QAction *a : before->options().menu()->actions())
        if (a->data().toInt() == 100)
            a->trigger();
    QTest::mouseClick(before->preConfirmCheckButton(), Qt::LeftButton, {}, QPoint(4, 4));
    ReplaceWindow::clickReplace(sheet);
    ASSERT_TRUE(sheet->completeReplaceView());
    QTest::mouseClick(sheet->completeReplaceView()->okButton(), Qt::LeftButton);
    // Without this the old sheet could still be a child of the window, and openFromMenu might
    // return it instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    KTCMReplaceWindowController *again = w.openFromMenu();
    ASSERT_TRUE(again);
    KTCMBeforeReplaceViewController *restored = again->beforeReplaceView();
    EXPECT_EQ(restored->beforeReplaceSearchField()->text(), QStringLiteral("見つからない"));
    EXPECT_EQ(restored->afterReplaceSearchField()->text(), QStringLiteral("置換後"));
    EXPECT_EQ(restored->replaceItemPopUpButton()->currentText(), QStringLiteral("住所"));
    EXPECT_TRUE(restored->options().isDistinguishedCharType());
    EXPECT_FALSE(restored->options().isDistinguishedFirmName());
    // Unchecked before the last search, so this shows that the off state is kept too; a fresh
    // sheet starts with it checked.
    EXPECT_FALSE(restored->preConfirmCheckButton()->isChecked());
    // The reset brings every condition back to its start.
    restored->selectedResetConditionButton();
    EXPECT_TRUE(restored->beforeReplaceSearchField()->text().isEmpty());
    EXPECT_FALSE(restored->replaceButton()->isEnabled());
    EXPECT_TRUE(restored->preConfirmCheckButton()->isChecked());
    EXPECT_FALSE(restored->options().isDistinguishedCharType());
    again->doCancel();
}
