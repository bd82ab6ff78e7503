// The address-book window's toolbar and menus, driven as a user does: what
// cannot run is disabled and says why, the 表示 menu switches view types,
// the card, sections and organizations, a new contact comes from the list's
// own add, and undo brings the view type back.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMViewSelectorBarController.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include <QComboBox>
#include <QMainWindow>
#include <QProgressBar>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

QMenu *menuNamed(KTCMMainWindowController *c, const QString &objectName)
{
    return c->window()->menuBar()->findChild<QMenu *>(objectName);
}

// The menu as it stands when the user opens it.
QMenu *openedMenu(KTCMMainWindowController *c, const QString &objectName)
{
    QMenu *menu = menuNamed(c, objectName);
    if (menu)
        emit menu->aboutToShow();
    return menu;
}

QAction *itemTitled(QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == title)
            return a;
        if (a->menu())
            if (QAction *inner = itemTitled(a->menu(), title))
                return inner;
    }
    return nullptr;
}

QToolButton *toolbarButton(KTCMMainWindowController *c, const QString &command)
{
    QAction *a = vp::CommandRouter::shared().existingAction(command);
    return a ? qobject_cast<QToolButton *>(c->toolbar()->widgetForAction(a)) : nullptr;
}

class WindowMenus : public ::testing::Test {
protected:
    void open(int contacts)
    {
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, contacts));
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
        ASSERT_TRUE(listPaneOf(c));
    }
    void TearDown() override
    {
        if (doc)
            doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
};

} // namespace

TEST_F(WindowMenus, CommandsThatCannotRunAreDisabledWithTheirReason)
{
    open(4);
    c->setCardViewVisible(false);
    doc->addressBook()->setSelectedContacts({});
    // Toolbar buttons of later parts of the program.
    for (const char *command : {"print:", "exportDocument:", "syncContacts:"}) {
        QToolButton *button = toolbarButton(c, QString::fromLatin1(command));
        ASSERT_TRUE(button) << command;
        EXPECT_FALSE(button->isEnabled()) << command;
        EXPECT_FALSE(button->defaultAction()->toolTip().isEmpty()) << command;
        EXPECT_NE(button->defaultAction()->toolTip(), button->defaultAction()->text()) << command;
    }
    // Menu items: always off, off for now, and on.
    QMenu *book = openedMenu(c, QStringLiteral("KTCMAddressBookMenu"));
    ASSERT_TRUE(book);
    const struct {
        const char *title;
        bool enabled;
        const char *reasonPart;
    } items[] = {
        {"連絡先と同期", false, "同期"},
        {"条件を指定して検索…", false, "検索"},
        {"検索と置換…", false, "置換"},
        {"連絡先を削除", false, "選択されていません"},
        {"新規連絡先", true, ""},
    };
    for (const auto &i : items) {
        QAction *a = itemTitled(book, QString::fromUtf8(i.title));
        ASSERT_TRUE(a) << i.title;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.title;
        EXPECT_TRUE(a->toolTip().contains(QString::fromUtf8(i.reasonPart))) << i.title << a->toolTip().toStdString();
    }
    // With a selection, deleting is on and the reason goes.
    doc->addressBook()->setSelectedContacts({doc->addressBook()->arrangedContacts().first()});
    emit book->aboutToShow();
    QAction *remove = itemTitled(book, QStringLiteral("連絡先を削除"));
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(remove->toolTip(), remove->text());

    // Display options: the card's display while the card shows; the list's
    // display items are not there yet, so without the card it says why.
    QMenu *view = openedMenu(c, QStringLiteral("KTCMViewMenu"));
    QAction *options = itemTitled(view, QStringLiteral("表示オプション…"));
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->isEnabled());
    EXPECT_FALSE(options->toolTip().isEmpty());
    c->setCardViewVisible(true);
    emit view->aboutToShow();
    EXPECT_TRUE(options->isEnabled());
}

TEST_F(WindowMenus, TheViewMenuSwitchesViewTypeCardSectionsAndOrganizations)
{
    open(6);
    QMenu *view = openedMenu(c, QStringLiteral("KTCMViewMenu"));
    ASSERT_TRUE(view);
    // The view types, checked as the bar shows them.
    const char *types[] = {"連絡先", "挨拶状", "贈答", "約束", "招待", "連絡履歴"};
    for (int type : {2, 4, 0}) {
        QAction *item = itemTitled(view, QString::fromUtf8(types[type]));
        ASSERT_TRUE(item) << types[type];
        item->trigger();
        EXPECT_EQ(c->cardViewType(), type);
        EXPECT_EQ(c->viewSelector()->selectedViewType(), type);
        emit view->aboutToShow();
        EXPECT_TRUE(item->isChecked()) << types[type];
    }
    // The card toggles, and the item says what it will do.
    const bool shown = c->isCardPanelActive();
    QAction *card = itemTitled(view, shown ? QStringLiteral("カードを隠す") : QStringLiteral("カードを表示"));
    ASSERT_TRUE(card);
    card->trigger();
    EXPECT_EQ(c->isCardPanelActive(), !shown);
    EXPECT_EQ(listPaneOf(c)->isCardPanelActive(), !shown);
    emit view->aboutToShow();
    EXPECT_EQ(card->text(), shown ? QStringLiteral("カードを表示") : QStringLiteral("カードを隠す"));

    // Sections and organizations reach the lists.
    c->setCardViewVisible(false);
    emit view->aboutToShow();
    const char *sections[] = {"読みがな", "会社名", "都道府県", "市区町村", "作成日", "更新日", "なし"};
    for (int mode : {2, 6, 0}) {
        QAction *item = itemTitled(view, QString::fromUtf8(sections[mode]));
        ASSERT_TRUE(item && item->isEnabled()) << sections[mode];
        item->trigger();
        EXPECT_EQ(c->sectionMode(), mode);
        EXPECT_EQ(listPaneOf(c)->sectionMode(), mode);
    }
    QAction *organize = itemTitled(view, QStringLiteral("組織ごとに表示"));
    ASSERT_TRUE(organize);
    const bool organized = c->organizesByOrganization();
    organize->trigger();
    EXPECT_EQ(c->organizesByOrganization(), !organized);
    emit view->aboutToShow();
    EXPECT_EQ(organize->isChecked(), !organized);

    // Quick help from the menu, and back.
    itemTitled(view, QStringLiteral("クイックヘルプ"))->trigger();
    EXPECT_EQ(c->viewMode(), 2);
    emit view->aboutToShow();
    EXPECT_TRUE(itemTitled(view, QStringLiteral("クイックヘルプを閉じる"))->isEnabled());
    itemTitled(view, QStringLiteral("クイックヘルプを閉じる"))->trigger();
    EXPECT_EQ(c->viewMode(), 0);
}

// 新規連絡先 from the toolbar and from the menu goes through the list's own
// add: the contact is numbered after the list, has its greeting entries, is
// selected, shown and put into editing.
TEST_F(WindowMenus, ANewContactIsSelectedShownAndPutIntoEditing)
{
    open(5);
    KTCMAddressBook *book = doc->addressBook();
    auto highestNumber = [&] {
        qint64 n = 0;
        for (ContactXMLItem *contact : book->arrangedContacts())
            n = qMax(n, contact->valueForKey(QStringLiteral("recordNumber")).toLongLong());
        return n;
    };
    for (const bool fromToolbar : {true, false}) {
        for (const bool cardShown : {false, true}) {
            c->setCardViewVisible(cardShown);
            const qsizetype before = book->contacts().size();
            const qint64 number = highestNumber();
            if (fromToolbar) {
                QToolButton *add = toolbarButton(c, QStringLiteral("addAction:"));
                ASSERT_TRUE(add);
                QTest::mouseClick(add, Qt::LeftButton);
            } else {
                QMenu *menu = openedMenu(c, QStringLiteral("KTCMAddressBookMenu"));
                itemTitled(menu, QStringLiteral("新規連絡先"))->trigger();
            }
            ASSERT_EQ(book->contacts().size(), before + 1) << fromToolbar << cardShown;
            ASSERT_EQ(book->selectedContacts().size(), 1);
            ContactXMLItem *added = book->selectedContacts().first();
            EXPECT_EQ(added->valueForKey(QStringLiteral("recordNumber")).toLongLong(), number + 1);
            EXPECT_FALSE(added->toMany(QStringLiteral("historyGreetingItems")).isEmpty());
            EXPECT_TRUE(listPaneOf(c)->listController()->displayedContacts().contains(added));
            EXPECT_TRUE(c->isEditing()) << fromToolbar << cardShown;
            if (cardShown)
                EXPECT_TRUE(c->cardPane()->isAncestorOf(c->window()->focusWidget()));
            c->commitEditing();
            book->undoManager()->processEndOfEvent();
        }
    }
}

TEST_F(WindowMenus, UndoBringsBackTheViewType)
{
    open(4);
    KTCMAddressBook *book = doc->addressBook();
    c->setCardViewVisible(false);
    c->setCardViewType(1);
    book->undoManager()->processEndOfEvent();
    book->setSelectedContacts({book->arrangedContacts().first()});
    ASSERT_TRUE(c->performCommand(QStringLiteral("changeCheckMarkOn:"), nullptr));
    book->undoManager()->processEndOfEvent();
    c->setCardViewType(4);
    book->undoManager()->undo();
    EXPECT_EQ(c->cardViewType(), 1);
    EXPECT_EQ(c->viewSelector()->selectedViewType(), 1);
}

TEST_F(WindowMenus, CtrlDigitsChooseTheCardsAddressTab)
{
    open(3);
    c->setCardViewVisible(true);
    auto *card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
    ASSERT_TRUE(card);
    for (int tag : {2, 3, 1}) {
        QTest::keyClick(c->window(), Qt::Key(Qt::Key_0 + tag), Qt::ControlModifier);
        EXPECT_EQ(card->selectedAddressTabTag(), tag);
    }
    QTest::keyClick(c->window(), Qt::Key_4, Qt::ControlModifier); // not an address tab
    EXPECT_EQ(card->selectedAddressTabTag(), 1);
}

// A double click on a contact: the settings decide whether it toggles the card.
TEST_F(WindowMenus, ADoubleClickOnAContactFollowsTheSettings)
{
    open(3);
    const struct {
        bool showCardPanel;
        quint64 action;
        bool alt;
        bool toggles;
    } cases[] = {
        {true, 1, false, false}, // the stored default: a plain double click edits
        {true, 1, true, true},   // with Alt it toggles the card
        {true, 0, false, true},
        {true, 0, true, false},
        {false, 0, false, false},
    };
    QAbstractItemView *list = listPaneOf(c)->listController()->outlineView();
    for (const auto &t : cases) {
        vp::UserDefaults::standard().setObject(
            QVariantMap{{QStringLiteral("showCardPanel"), t.showCardPanel},
                        {QStringLiteral("showCardPanelAction"), t.action},
                        {QStringLiteral("showDesignDocument"), false}},
            QStringLiteral("KTEtcSettings"));
        c->setCardViewVisible(false);
        QCoreApplication::processEvents();
        // A name cell of the first contact (other cells may be pop-ups).
        KTCMContactListModel *model = listPaneOf(c)->listController()->model();
        const QModelIndex first = model->indexForContact(listPaneOf(c)->listController()->displayedContacts().first(),
                                                         int(model->columns().indexOf(QStringLiteral("lastName"))));
        ASSERT_TRUE(first.isValid());
        // As a mouse sends it: a click, then the second press as a double click.
        const Qt::KeyboardModifiers keys = t.alt ? Qt::AltModifier : Qt::NoModifier;
        const QPoint at = list->visualRect(first).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, keys, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, keys, at);
        EXPECT_EQ(c->isCardPanelActive(), t.toggles) << t.showCardPanel << t.action << t.alt;
        c->commitEditing();
    }
}

TEST_F(WindowMenus, TheBottomBarShowsSumsGroupChooserAndSearchIndicator)
{
    open(8);
    KTCMAddressBook *book = doc->addressBook();
    c->setCardViewVisible(false);
    c->groupList()->selectGroupID(0);
    // The gift view sums the amounts, the invitation view the quantities.
    c->setCardViewType(2);
    EXPECT_TRUE(c->subStatusText().startsWith(QStringLiteral(" 金額合計: "))) << c->subStatusText().toStdString();
    EXPECT_TRUE(c->subStatusText().endsWith(QStringLiteral(" 円")));
    c->setCardViewType(4);
    EXPECT_TRUE(c->subStatusText().startsWith(QStringLiteral(" 数量合計: ")));
    c->setCardViewType(0);
    EXPECT_TRUE(c->subStatusText().isEmpty());

    // An event entry is added for the selection from the 住所録 menu's command.
    c->setCardViewType(3);
    book->setSelectedContacts({book->arrangedContacts().first()});
    EXPECT_EQ(c->validateCommand(QStringLiteral("addEventRecord:"), nullptr), vp::CommandResponse::Enabled);
    const qsizetype rows = listPaneOf(c)->listController()->model()->rowCount();
    ASSERT_TRUE(c->performCommand(QStringLiteral("addEventRecord:"), nullptr));
    EXPECT_GT(listPaneOf(c)->listController()->model()->rowCount() +
                  listPaneOf(c)->listController()->selectedHistoryItems().size(),
              rows);
    c->setCardViewType(0);
    EXPECT_EQ(c->validateCommand(QStringLiteral("addEventRecord:"), nullptr), vp::CommandResponse::Disabled);

    // The group chooser stands in for a collapsed sidebar.
    auto *chooser = c->window()->findChild<QComboBox *>(QStringLiteral("groupPopUpButton"));
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->isVisibleTo(c->window()));
    c->setGroupViewCollapsed(true);
    ASSERT_TRUE(chooser->isVisibleTo(c->window()));
    // Its entries are the groups in the sidebar's order; the header rows are no choices.
    QList<GroupInfItem *> groups;
    for (int row = 0; row < c->groupList()->topLevelItemCount(); ++row)
        if (GroupInfItem *g = c->groupList()->groupAtRow(row))
            groups << g;
    ASSERT_EQ(chooser->count(), groups.size());
    ASSERT_GE(groups.size(), 2);
    EXPECT_EQ(groups.size(), c->groupList()->topLevelItemCount() - 3);
    EXPECT_EQ(chooser->currentText(), book->selectedGroup()->groupNameFilledYear());
    EXPECT_EQ(chooser->itemText(1), groups[1]->groupNameFilledYear());
    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    EXPECT_EQ(book->selectedGroup(), groups[1]);
    c->setGroupViewCollapsed(false);
    EXPECT_FALSE(chooser->isVisibleTo(c->window()));

    // A search running in this window shows the indicator until it ends.
    auto *indicator = c->window()->findChild<QProgressBar *>(QStringLiteral("asyncIndicator"));
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->isVisibleTo(c->window()));
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMStartSearchContactXMLItemNotification"));
    EXPECT_TRUE(indicator->isVisibleTo(c->window()));
    EXPECT_EQ(c->statusText(), vp::localizedString(QStringLiteral("isSearching")));
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMEndSearchContactXMLItemNotification"));
    EXPECT_FALSE(indicator->isVisibleTo(c->window()));
}
