// The card's group bar on a real book: the folder pop-up and the tag field
// of no, one and several contacts, adding, renaming and removing tags by
// typing, moving to a folder (asking when the contacts are in several), the
// additional-tags popover, and the toolbar's tag editor.
#include "KTCMCardPanelController.h"
#include "KTCMGroupBarTokenField.h"
#include "KTCMGroupBarViewController.h"
#include "TypeText.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the group bar inside a real card on a real address book, entering tags and folders through
// the widgets and checking the result in the book. The fixture makes three contacts, two folders
// and three tags, and gives the first two contacts one tag in common. Changes to the book reach
// the views after settle(), which is why nearly every step is followed by it. Questions are
// answered by a timer armed beforehand, because a message box holds up the call that opens it. The
// last test checks the token field's static helpers without a book.
QApplication *app()
{
    static int argc = 1;
    static char name[] = "GroupBar_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

// Answers the next message box with its button of the given role.
void answerNextBox(QMessageBox::ButtonRole role, int *asked)
{
    // The timer looks every 5 ms for an active modal message box and does nothing until there is
    // one. It has to be started before the call that asks, and just where a question is expected,
    // since it goes on waiting until a box appears.
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, role, asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so that events handled while the box closes can't fire it
        // again; deleteLater is used because the timer is still emitting the signal that runs
        // this.
        timer->stop();
        timer->deleteLater();
        ++*asked;
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == role)
                b->click();
    });
    timer->start();
}

class GroupBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set before the defaults and the bundle are reset, so that what they read
        // afresh comes from the temporary folder and not from the user's settings.
        qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
        book.makeEmpty();
        book.setupAfterLoad();
        moc = book.managedObjectContext();
        for (int i = 0; i < 3; ++i)
            contacts << book.addRecord();
        folders << KTCMGroupListUtil::newFolderGroup(moc) << KTCMGroupListUtil::newFolderGroup(moc);
        folders[0]->setGroupName(QStringLiteral("親戚"));
        folders[1]->setGroupName(QStringLiteral("会社"));
        // Contact 0 gets 家族 and 友人, contact 1 gets 友人 and 趣味, and contact 2 stays without tags.
        // The shared 友人 is what lets a test tell a union from a plain joining of the lists.
        KTCMGroupListUtil::addTagsWithNames({QStringLiteral("家族"), QStringLiteral("友人")}, {contacts[0]}, moc);
        KTCMGroupListUtil::addTagsWithNames({QStringLiteral("友人"), QStringLiteral("趣味")}, {contacts[1]}, moc);
        settle();
        card.setCurrentDoc(&book);
        card.resize(600, 900);
        card.show();
    }
    void settle()
    {
        // Does what the end of an event would do: the store's pending changes first, then the undo
        // manager's end of event, then the Qt events that result. Checks made before this may see
        // the old state.
        moc->processPendingChanges();
        book.undoManager()->processEndOfEvent();
        QApplication::processEvents();
    }
    QStringList tagsOf(ContactXMLItem *c)
    {
        // Asks the book rather than the token field, so a test sees what was stored and not what
        // is displayed. The names come in the order of the book's tag groups.
        QStringList out;
        for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc))
            if (KTCMGroupListUtil::contactBelongsToGroup(c, g))
                out << g->groupName();
        return out;
    }
    KTCMGroupBarViewController *bar() { return card.groupBarViewController(); }
    void typeTag(KTCMGroupBarTokenField *field, const QString &text)
    {
        // Goes through the editor as a user would: the focus first, then the characters, then
        // Return to turn the text into a token.
        field->editor()->setFocus();
        typeText(field->editor(), text);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        settle();
    }

    // Built first because the card below is a widget. The card is declared after the book, so it
    // is destroyed before the book it shows.
    QApplication *application = app();
    QTemporaryDir config;
    KTCMAddressBook book;
    vp::ManagedObjectContext *moc = nullptr;
    QList<ContactXMLItem *> contacts;
    QList<GroupInfItem *> folders;
    KTCMCardPanelController card;
};

} // namespace

TEST_F(GroupBar, ShowsTheFolderAndTheUnionOfTheTagsOfTheSelection)
{
    book.setSelectedContacts({});
    settle();
    EXPECT_FALSE(bar()->tagsTokenField()->isEnabled());
    EXPECT_FALSE(bar()->folderPopUpButton()->isEnabled());
    EXPECT_EQ(bar()->folderPopUpButton()->currentText(), QStringLiteral("選択なし"));

    book.setSelectedContacts({contacts[0]});
    settle();
    EXPECT_EQ(bar()->tagsTokenField()->tokens(), (QStringList{QStringLiteral("家族"), QStringLiteral("友人")}));
    // Contact 0 is in neither folder yet, so the pop-up shows the title for contacts without one.
    EXPECT_EQ(bar()->folderPopUpButton()->currentText(), QStringLiteral("未分類"));

    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    // Each tag once, in group order.
    EXPECT_EQ(bar()->tagsTokenField()->tokens(),
              (QStringList{QStringLiteral("家族"), QStringLiteral("友人"), QStringLiteral("趣味")}));
    // These assignments go straight to the book and not through the bar, so the card is told to
    // synchronize before the pop-up is read.
    KTCMGroupListUtil::assignContactToGroup(contacts[0], folders[0]);
    KTCMGroupListUtil::assignContactToGroup(contacts[1], folders[1]);
    settle();
    card.synchronizeViews();
    EXPECT_EQ(bar()->folderPopUpButton()->currentText(), QStringLiteral("複数の値"));
    // The mixed-value title appears beside the real folders, which must stay available as targets.
    EXPECT_GE(bar()->folderPopUpButton()->findText(QStringLiteral("会社")), 0);
}

TEST_F(GroupBar, TypingAddsRenamesAndRemovesTagsOfEverySelectedContact)
{
    book.setSelectedContacts({contacts[0], contacts[2]});
    settle();
    KTCMGroupBarTokenField *field = bar()->tagsTokenField();
    const qsizetype tagsBefore = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).size();
    typeTag(field, QStringLiteral("同窓会"));
    EXPECT_TRUE(tagsOf(contacts[0]).contains(QStringLiteral("同窓会")));
    EXPECT_TRUE(tagsOf(contacts[2]).contains(QStringLiteral("同窓会")));
    // Two contacts received the tag, but one group was made for both.
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).size(), tagsBefore + 1);
    // A name already shown adds nothing; a known tag is reused.
    typeTag(field, QStringLiteral("同窓会"));
    // 趣味 already exists through contact 1, so contact 2 joins that group and the count stays at
    // tagsBefore + 1.
    typeTag(field, QStringLiteral("趣味"));
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).size(), tagsBefore + 1);
    EXPECT_TRUE(tagsOf(contacts[2]).contains(QStringLiteral("趣味")));

    // Renaming a token moves the contacts from the old tag to the new one.
    field->beginRenaming(QStringLiteral("家族"));
    // beginRenaming() puts the token into editing; the new text replaces the old name and Return
    // commits it.
    field->editor()->setText(QStringLiteral("家族会"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(tagsOf(contacts[0]).contains(QStringLiteral("家族")));
    EXPECT_TRUE(tagsOf(contacts[0]).contains(QStringLiteral("家族会")));
    // Back to the same name: the tag stays.
    field->beginRenaming(QStringLiteral("家族会"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(tagsOf(contacts[0]).contains(QStringLiteral("家族会")));

    // Removing a token takes the tag from every selected contact; removing
    // the sidebar's group shows all contacts.
    GroupInfItem *hobby = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).at(2);
    // The position depends on the book's group order, so the name is checked before the group is
    // used.
    ASSERT_EQ(hobby->groupName(), QStringLiteral("趣味"));
    book.viewState().selectGroup(hobby);
    book.setSelectedContacts({contacts[0], contacts[2]});
    settle();
    field->removeToken(QStringLiteral("趣味"));
    settle();
    EXPECT_FALSE(tagsOf(contacts[2]).contains(QStringLiteral("趣味")));
    EXPECT_TRUE(tagsOf(contacts[1]).contains(QStringLiteral("趣味"))) << "a contact not selected keeps it";
    // The sidebar leaves the removed tag for the group with ID 0 even though contact 1 still
    // carries that tag.
    EXPECT_EQ(book.selectedGroup()->groupIDValue(), 0u);
    // A token's own menu removes it too.
    QToolButton *token = field->tokenButtons().value(0);
    ASSERT_TRUE(token && token->menu());
    // The name is copied before the action runs, because removing the token may take its button
    // along.
    const QString first = token->text();
    token->menu()->actions().last()->trigger();
    settle();
    EXPECT_FALSE(tagsOf(contacts[0]).contains(first));
    // Text still composed when the editing ends becomes a tag.
    field->editor()->setFocus();
    // The event carries preedit text and no commit string, so QLineEdit's text() doesn't hold it
    // yet; finalizeEditing() has to pick it up.
    QInputMethodEvent composing(QStringLiteral("しんゆう"), {});
    QApplication::sendEvent(field->editor(), &composing);
    field->finalizeEditing();
    settle();
    EXPECT_TRUE(tagsOf(contacts[0]).contains(QStringLiteral("しんゆう")));
}

TEST_F(GroupBar, ChoosingAFolderAsksWhenTheContactsAreInSeveral)
{
    KTCMGroupListUtil::assignContactToGroup(contacts[0], folders[0]);
    KTCMGroupListUtil::assignContactToGroup(contacts[1], folders[1]);
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    card.synchronizeViews();
    QComboBox *popUp = bar()->folderPopUpButton();
    const int target = popUp->findText(QStringLiteral("会社"));
    ASSERT_GE(target, 0);
    int asked = 0;
    answerNextBox(QMessageBox::RejectRole, &asked);
    bar()->selectFolder(target);
    EXPECT_EQ(asked, 1);
    // Refusing puts the pop-up back to the mixed value and leaves contact 0 in its own folder.
    EXPECT_EQ(popUp->currentText(), QStringLiteral("複数の値"));
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(contacts[0]), folders[0]);
    answerNextBox(QMessageBox::AcceptRole, &asked);
    // The index is looked up again instead of reusing target, so this step doesn't rely on the
    // pop-up keeping its items after the refusal.
    bar()->selectFolder(popUp->findText(QStringLiteral("会社")));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(contacts[0]), folders[1]);
    // After the move the sidebar's selection follows the contacts to their new folder.
    EXPECT_EQ(book.selectedGroup(), folders[1]);
    // One folder: no question.
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    card.synchronizeViews();
    // Both contacts are now in folders[1]. No answer is armed here, so a box would hold up this
    // call; asked staying at 2 shows there was none.
    bar()->selectFolder(popUp->findText(QStringLiteral("親戚")));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(contacts[1]), folders[0]);
}

TEST_F(GroupBar, TagsThatDoNotFitGoToThePopover)
{
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("とても長いタグの名前%1").arg(i);
    KTCMGroupListUtil::addTagsWithNames(many, {contacts[2]}, moc);
    book.setSelectedContacts({contacts[2]});
    settle();
    // Narrowing the card from 600 to 320 is what leaves too little room for the twelve long names.
    card.resize(320, 900);
    settle();
    KTCMGroupBarTokenField *field = bar()->tagsTokenField();
    EXPECT_TRUE(field->isTruncated());
    EXPECT_TRUE(bar()->additionalTagsButton()->isVisible());
    // At least one tag must stay in the bar, and fewer than all twelve.
    EXPECT_GE(field->shownTokens().size(), 1);
    EXPECT_LT(field->shownTokens().size(), many.size());

    // The popover holds them all; removing one there and closing it takes
    // the tag from the contact.
    bar()->showPopover();
    KTCMGroupBarTokenField *all = bar()->popoverViewController()->additionalTagsTokenField();
    EXPECT_EQ(all->tokens().size(), many.size());
    EXPECT_GE(all->width(), 183);
    all->removeToken(many[3]);
    all->addTokens({QStringLiteral("新しい")});
    // Both edits are made while the popover is open and are checked in the book after it closes.
    // many[4] shows that the tags left alone survive.
    bar()->popoverViewController()->hide();
    settle();
    EXPECT_FALSE(tagsOf(contacts[2]).contains(many[3]));
    EXPECT_TRUE(tagsOf(contacts[2]).contains(QStringLiteral("新しい")));
    EXPECT_TRUE(tagsOf(contacts[2]).contains(many[4]));
}

TEST_F(GroupBar, TheToolbarTagEditorTagsTheContactsSelectedWhenItOpened)
{
    book.setSelectedContacts({contacts[0], contacts[2]});
    settle();
    KTCMEditTagViewController editor(&book);
    editor.showBelow(nullptr);
    EXPECT_EQ(editor.tagNameLabel()->text(), QStringLiteral("2 件の宛名にタグを設定する"));
    typeTag(editor.tagTokenField(), QStringLiteral("年賀"));
    // The selection changes while the editor is open. The tag must still go to contacts 0 and 2,
    // which it was opened for, and not to contact 1.
    book.setSelectedContacts({contacts[1]});
    editor.hide();
    settle();
    EXPECT_TRUE(tagsOf(contacts[0]).contains(QStringLiteral("年賀")));
    EXPECT_TRUE(tagsOf(contacts[2]).contains(QStringLiteral("年賀")));
    EXPECT_FALSE(tagsOf(contacts[1]).contains(QStringLiteral("年賀")));
}

TEST(GroupBarTokenField, NewNamesOfKnownTagsKeepTheBooksOrder)
{
    app();
    const QStringList known{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    const struct {
        QStringList tokens;
        const char *name;
        int at;
    } cases[] = {
        {{QStringLiteral("A"), QStringLiteral("D")}, "C", 1},
        {{QStringLiteral("B")}, "A", 0},
        {{QStringLiteral("A"), QStringLiteral("B")}, "X", 2},
        {{}, "D", 0},
    };
    // With A and D shown, C goes between them at 1 because the known order is A, B, C, D. X isn't
    // known, so it goes to the end, after A and B, at 2.
    for (const auto &c : cases)
        EXPECT_EQ(KTCMGroupBarTokenField::insertionIndex(c.tokens, QString::fromLatin1(c.name), known), c.at) << c.name;
    // Both the Japanese and the ASCII comma separate names. Outer spaces, the empty piece between
    // the two commas and the second 家族 are dropped.
    EXPECT_EQ(KTCMGroupBarTokenField::splitNames(QStringLiteral(" 家族、友人,,家族 ")),
              (QStringList{QStringLiteral("家族"), QStringLiteral("友人")}));
}
