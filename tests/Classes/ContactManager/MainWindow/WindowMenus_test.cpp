// The address-book window's toolbar and menus, driven as a user does: what
// cannot run is disabled and says why, the 表示 menu switches view types,
// the card, sections and organizations, a new contact comes from the list's
// own add, and undo brings the view type back.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainMenu.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewModes.h"
#include "KTCMMainWindowListModes.h"
#include "KTCMMainWindowLayout.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMToolBarController.h"
#include "KTCMViewSelectorBarController.h"
#include "KTCMWindowUsageReport.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Card/KTCMNameInfoViewController.h"
#include "Classes/ContactManager/Card/KTCMTextField.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/MenuIds.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QWheelEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <functional>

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

// The window's menus join the program's by their ids: a menu that only
// carries the view menu's title is not the view menu, and the book's menu
// goes before the help menu whatever it is called.
TEST(WindowMenuIds, TheBookMenusJoinTheProgramsMenusByIdNotByTitle)
{
    QMenuBar bar;
    QMenu *view = bar.addMenu(QStringLiteral("ビュー"));
    vp::setMenuId(view, vp::MenuId::View);
    QMenu *lookalike = bar.addMenu(QStringLiteral("表示"));
    QMenu *help = bar.addMenu(QStringLiteral("サポート"));
    vp::setMenuId(help, vp::MenuId::Help);
    KTCMMainMenu::install(&bar);

    QMenu *book = vp::menuWithId(&bar, vp::MenuId::AddressBook);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->title(), QStringLiteral("住所録"));
    const QList<QAction *> top = bar.actions();
    EXPECT_EQ(top.indexOf(book->menuAction()) + 1, top.indexOf(help->menuAction()));
    EXPECT_EQ(vp::menuWithId(&bar, vp::MenuId::View), view);
    EXPECT_EQ(view->objectName(), QStringLiteral("KTCMViewMenu"));
    EXPECT_FALSE(view->actions().isEmpty());
    EXPECT_TRUE(lookalike->actions().isEmpty());
    EXPECT_EQ(top.size(), 4) << "no second view menu";
}

TEST_F(WindowMenus, CommandsThatCannotRunAreDisabledWithTheirReason)
{
    open(4);
    c->setCardViewVisible(false);
    doc->addressBook()->setSelectedContacts({});
    // Toolbar buttons of later parts of the program.
    for (const char *command : {"printFromToolBar:", "Synchro:"}) {
        QToolButton *button = toolbarButton(c, QString::fromLatin1(command));
        ASSERT_TRUE(button) << command;
        EXPECT_FALSE(button->isEnabled()) << command;
        EXPECT_FALSE(button->defaultAction()->toolTip().isEmpty()) << command;
        EXPECT_NE(button->defaultAction()->toolTip(), button->defaultAction()->text()) << command;
    }
    // The export runs.
    ASSERT_TRUE(toolbarButton(c, QStringLiteral("exportDocument:")));
    EXPECT_TRUE(toolbarButton(c, QStringLiteral("exportDocument:"))->isEnabled());
    // Menu items: always off, off for now, and on.
    QMenu *book = openedMenu(c, QStringLiteral("KTCMAddressBookMenu"));
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->toolTipsVisible()); // the reasons show on the items
    const struct {
        const char *title;
        bool enabled;
        const char *reasonPart;
    } items[] = {
        {"連絡先と同期", false, "同期"},
        {"条件を指定して検索…", true, ""},
        {"検索と置換…", true, ""},
        {"連絡先を削除", false, "選択されていません"},
        {"新規連絡先", true, ""},
        {"読み込む…", true, ""},
        {"書き出す…", true, ""},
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
        EXPECT_EQ(c->viewTypes().cardViewType(), type);
        EXPECT_EQ(c->viewTypes().viewSelector()->selectedViewType(), type);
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
        EXPECT_EQ(c->listModes().sectionMode(), mode);
        EXPECT_EQ(listPaneOf(c)->sectionMode(), mode);
    }
    QAction *organize = itemTitled(view, QStringLiteral("組織ごとに表示"));
    ASSERT_TRUE(organize);
    const bool organized = c->listModes().organizesByOrganization();
    organize->trigger();
    EXPECT_EQ(c->listModes().organizesByOrganization(), !organized);
    emit view->aboutToShow();
    EXPECT_EQ(organize->isChecked(), !organized);

    // Quick help from the menu, and back.
    itemTitled(view, QStringLiteral("クイックヘルプ"))->trigger();
    EXPECT_EQ(c->viewModes().viewMode(), 2);
    emit view->aboutToShow();
    EXPECT_TRUE(itemTitled(view, QStringLiteral("クイックヘルプを閉じる"))->isEnabled());
    itemTitled(view, QStringLiteral("クイックヘルプを閉じる"))->trigger();
    EXPECT_EQ(c->viewModes().viewMode(), 0);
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
            if (cardShown) {
                EXPECT_TRUE(c->cardPane()->isAncestorOf(c->window()->focusWidget()));
            }
            c->commitEditing();
            book->undoManager()->processEndOfEvent();
        }
    }
}

// The 住所録 menu's commands on the selected contacts: off with the reason
// while none is selected; each sets its value on every selected contact
// and reports its use.
TEST_F(WindowMenus, TheBookMenuSetsPrintTargetCheckMarkAndPrintStatusOfTheSelection)
{
    open(4);
    c->setCardViewVisible(false);
    c->groupList()->selectGroupID(0); // every contact
    KTCMAddressBook *book = doc->addressBook();
    QStringList reports;
    KTCMWindowUsageReport::setHandler([&reports](const QString &function, const QString &, const QString &) {
        reports << function;
    });
    const auto noMoreReports = qScopeGuard([] { KTCMWindowUsageReport::setHandler({}); });
    QMenu *menu = menuNamed(c, QStringLiteral("KTCMAddressBookMenu"));
    ASSERT_TRUE(menu);
    auto item = [menu](const char *command) -> QAction * {
        for (QAction *a : menu->actions())
            if (vp::CommandRouter::shared().commandOf(a) == QLatin1String(command))
                return a;
        return nullptr;
    };
    const struct {
        const char *command, *title, *key;
        QVariant value;
        const char *report;
    } cases[] = {
        {"changeDefaultOfficeMenu:", "会社の住所に印刷", "defaultPrintTargetLocation", QStringLiteral("会社"), "M7-0002"},
        {"changeDefaultEtcMenu:", "その他の住所に印刷", "defaultPrintTargetLocation", QStringLiteral("その他"), "M7-0003"},
        {"changeDefaultHomeMenu:", "自宅の住所に印刷", "defaultPrintTargetLocation", QStringLiteral("自宅"), "M7-0001"},
        {"changeCheckMarkOn:", "チェックマークを付ける", "checkMark", true, "M7-0007"},
        {"changeCheckMarkOff:", "チェックマークを外す", "checkMark", false, "M7-0008"},
        {"changePrintStatusNotPrintMenu:", "印刷しない", "printStatus", 2, "M7-0010"},
        {"changePrintStatusPrintedMenu:", "印刷済", "printStatus", 3, "M7-0011"},
        {"changePrintStatusPrintMenu:", "印刷する", "printStatus", 1, "M7-0009"},
    };
    book->setSelectedContacts({});
    emit menu->aboutToShow();
    for (const auto &k : cases) {
        QAction *a = item(k.command);
        ASSERT_TRUE(a) << k.command;
        EXPECT_EQ(a->text(), QString::fromUtf8(k.title)) << k.command;
        EXPECT_FALSE(a->isEnabled()) << k.command;
        EXPECT_TRUE(a->toolTip().contains(QStringLiteral("選択されていません"))) << k.command;
    }
    // Two contacts chosen in the list, as a user selects them.
    KTCMListTableView *list = listPaneOf(c)->listController();
    const QList<ContactXMLItem *> chosen = list->displayedContacts().mid(1, 2);
    ContactXMLItem *other = list->displayedContacts().first();
    const QVariant otherCheck = other->valueForKey(QStringLiteral("checkMark"));
    const QVariant otherStatus = other->valueForKey(QStringLiteral("printStatus"));
    list->selectContacts(chosen);
    ASSERT_EQ(book->selectedContacts().size(), 2);
    for (const auto &k : cases) {
        emit menu->aboutToShow();
        QAction *a = item(k.command);
        ASSERT_TRUE(a->isEnabled()) << k.command;
        reports.clear();
        a->trigger();
        for (ContactXMLItem *contact : chosen) {
            const QVariant v = contact->valueForKey(QString::fromLatin1(k.key));
            if (k.value.typeId() == QMetaType::Bool)
                EXPECT_EQ(v.toBool(), k.value.toBool()) << k.command;
            else if (k.value.typeId() == QMetaType::Int)
                EXPECT_EQ(v.toInt(), k.value.toInt()) << k.command;
            else
                EXPECT_EQ(v.toString(), k.value.toString()) << k.command;
        }
        EXPECT_EQ(reports, QStringList {QString::fromLatin1(k.report)}) << k.command;
    }
    // The contact outside the selection is left alone.
    EXPECT_EQ(other->valueForKey(QStringLiteral("checkMark")), otherCheck);
    EXPECT_EQ(other->valueForKey(QStringLiteral("printStatus")), otherStatus);
}

TEST_F(WindowMenus, UndoBringsBackTheViewType)
{
    open(4);
    KTCMAddressBook *book = doc->addressBook();
    c->setCardViewVisible(false);
    c->viewTypes().setCardViewType(1);
    book->undoManager()->processEndOfEvent();
    book->setSelectedContacts({book->arrangedContacts().first()});
    ASSERT_TRUE(c->performCommand(QStringLiteral("changeCheckMarkOn:"), nullptr));
    book->undoManager()->processEndOfEvent();
    c->viewTypes().setCardViewType(4);
    book->undoManager()->undo();
    EXPECT_EQ(c->viewTypes().cardViewType(), 1);
    EXPECT_EQ(c->viewTypes().viewSelector()->selectedViewType(), 1);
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
    c->viewTypes().setCardViewType(2);
    EXPECT_TRUE(c->bottomBar().subStatusText().startsWith(QStringLiteral(" 金額合計: "))) << c->bottomBar().subStatusText().toStdString();
    EXPECT_TRUE(c->bottomBar().subStatusText().endsWith(QStringLiteral(" 円")));
    // The sum covers the selected contacts' entries, not every shown one
    // (the fixture gives every contact one gift).
    {
        const QList<ContactXMLItem *> shown = book->arrangedContacts();
        ASSERT_GE(shown.size(), 2);
        book->setSelectedContacts({shown[1]});
        QCoreApplication::processEvents();
        const auto gifts = shown[1]->toMany(QStringLiteral("historyGiftItems"));
        ASSERT_EQ(gifts.size(), 1);
        const qint64 amount = gifts.first()->valueForKey(QStringLiteral("amount")).toLongLong();
        EXPECT_EQ(c->bottomBar().subStatusText(),
                  QStringLiteral(" 金額合計: %1 円").arg(QLocale(QLocale::Japanese, QLocale::Japan).toString(amount)));
    }
    c->viewTypes().setCardViewType(4);
    EXPECT_TRUE(c->bottomBar().subStatusText().startsWith(QStringLiteral(" 数量合計: ")));
    c->viewTypes().setCardViewType(0);
    EXPECT_TRUE(c->bottomBar().subStatusText().isEmpty());

    // An event entry is added for the selection from the 住所録 menu's command.
    c->viewTypes().setCardViewType(3);
    // The event views offer a filter.
    QToolButton *filter = c->viewTypes().shownViewSelector()->eventFilterButton();
    EXPECT_TRUE(filter->isVisibleTo(c->window()));
    EXPECT_TRUE(filter->isEnabled());
    book->setSelectedContacts({book->arrangedContacts().first()});
    EXPECT_EQ(c->validateCommand(QStringLiteral("addEventRecord:"), nullptr), vp::CommandResponse::Enabled);
    const qsizetype rows = listPaneOf(c)->listController()->model()->rowCount();
    ASSERT_TRUE(c->performCommand(QStringLiteral("addEventRecord:"), nullptr));
    EXPECT_GT(listPaneOf(c)->listController()->model()->rowCount() +
                  listPaneOf(c)->listController()->selectedHistoryItems().size(),
              rows);
    c->viewTypes().setCardViewType(0);
    EXPECT_EQ(c->validateCommand(QStringLiteral("addEventRecord:"), nullptr), vp::CommandResponse::Disabled);
    EXPECT_FALSE(filter->isVisibleTo(c->window()));

    // The group chooser stands in for a collapsed sidebar.
    auto *chooser = c->window()->findChild<QComboBox *>(QStringLiteral("groupPopUpButton"));
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->isVisibleTo(c->window()));
    c->layout().setGroupViewCollapsed(true);
    ASSERT_TRUE(chooser->isVisibleTo(c->window()));
    // Its entries are the groups in the sidebar's order; the header rows are no choices.
    QList<GroupInfItem *> groups;
    for (int row = 0; row < c->groupList()->model()->rowCount(); ++row)
        if (GroupInfItem *g = c->groupList()->groupAtRow(row))
            groups << g;
    ASSERT_EQ(chooser->count(), groups.size());
    ASSERT_GE(groups.size(), 2);
    EXPECT_EQ(groups.size(), c->groupList()->model()->rowCount() - 3);
    EXPECT_EQ(chooser->currentText(), book->selectedGroup()->groupNameFilledYear());
    EXPECT_EQ(chooser->itemText(1), groups[1]->groupNameFilledYear());
    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    EXPECT_EQ(book->selectedGroup(), groups[1]);
    c->layout().setGroupViewCollapsed(false);
    EXPECT_FALSE(chooser->isVisibleTo(c->window()));

    // A search running in this window shows the indicator until it ends.
    auto *indicator = c->window()->findChild<QProgressBar *>(QStringLiteral("asyncIndicator"));
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->isVisibleTo(c->window()));
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMStartSearchContactXMLItemNotification"));
    EXPECT_TRUE(indicator->isVisibleTo(c->window()));
    EXPECT_EQ(c->bottomBar().statusText(), vp::localizedString(QStringLiteral("isSearching")));
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMEndSearchContactXMLItemNotification"));
    EXPECT_FALSE(indicator->isVisibleTo(c->window()));
}

// Undo shows the list where it was scrolled to when the change was made.
TEST_F(WindowMenus, UndoBringsBackTheListScrollPosition)
{
    open(80);
    KTCMAddressBook *book = doc->addressBook();
    c->setCardViewVisible(false);
    c->groupList()->selectGroupID(0);
    QAbstractItemView *list = listPaneOf(c)->listController()->outlineView();
    QCoreApplication::processEvents();
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    const int scrolled = list->verticalScrollBar()->maximum() / 2;
    list->verticalScrollBar()->setValue(scrolled);
    book->undoManager()->processEndOfEvent();
    book->setValueOnContacts({book->arrangedContacts().first()}, QStringLiteral("checkMark"), true);
    book->undoManager()->processEndOfEvent();
    list->verticalScrollBar()->setValue(0);
    book->undoManager()->undo();
    QCoreApplication::processEvents(); // the list rebuilds, then scrolls back
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
}

// Undo of an edit made in the card brings the focus back to that field.
TEST_F(WindowMenus, UndoOfACardEditFocusesTheField)
{
    open(3);
    KTCMAddressBook *book = doc->addressBook();
    c->setCardViewVisible(true);
    book->setSelectedContacts({book->arrangedContacts().first()});
    auto *card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
    ASSERT_TRUE(card && card->nameInfoViewController());
    QWidget *field = card->nameInfoViewController()->getInitActiveField();
    ASSERT_TRUE(field);
    field->setFocus();
    card->enteredTextEditing(field);
    book->undoManager()->processEndOfEvent();
    book->setValueOnContacts({book->arrangedContacts().first()}, QStringLiteral("memoLine1"), QStringLiteral("x"));
    book->undoManager()->processEndOfEvent();
    listPaneOf(c)->setFocus();
    book->undoManager()->undo();
    EXPECT_EQ(c->window()->focusWidget(), field);
}

// Toolbar items carry their tool tips; while a search runs only the display
// options stay on, and every item comes back when it ends.
TEST_F(WindowMenus, ToolbarItemsHaveTipsAndRestWhileASearchRuns)
{
    open(4);
    KTCMToolBarController *toolbar = c->toolBarController();
    ASSERT_TRUE(toolbar);
    c->setCardViewVisible(true);
    doc->addressBook()->setSelectedContacts({doc->addressBook()->arrangedContacts().first()});
    QToolButton *add = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarAddVarnoIdentifier"));
    QToolButton *options = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarShowOptionIdentifier"));
    ASSERT_TRUE(add && options);
    EXPECT_EQ(add->toolTip(), vp::localizedString(QStringLiteral("KTCMToolbarAddToolTip")));
    EXPECT_EQ(options->toolTip(), vp::localizedString(QStringLiteral("KTCMToolbarShowOptionForCardViewToolTip")));
    ASSERT_TRUE(add->menu());
    EXPECT_EQ(add->menu()->actions().value(0)->text(), QStringLiteral("新規住所録データ"));
    EXPECT_TRUE(add->isEnabled());

    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMStartSearchContactXMLItemNotification"));
    EXPECT_TRUE(toolbar->isNowSearching());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(options->isEnabled());
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMEndSearchContactXMLItemNotification"));
    EXPECT_FALSE(toolbar->isNowSearching());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), vp::localizedString(QStringLiteral("KTCMToolbarAddToolTip")));
}

// Organized by organization, choosing only organizations in the detail list
// shows the organization view in the card's place; a contact brings the card back.
TEST_F(WindowMenus, SelectingOrganizationsShowsTheOrganizationView)
{
    open(30);
    c->groupList()->selectGroupID(0);
    c->setCardViewVisible(true);
    c->viewTypes().setCardViewType(0);
    c->listModes().changeOrganizationMode(true);
    ASSERT_TRUE(c->organizationView());
    KTCMDetailListViewController *detail = listPaneOf(c)->detailListController();
    QTreeView *outline = detail->outlineView();
    QAbstractItemModel *model = outline->model();
    // The first row, at any depth, that is an organization.
    QModelIndex organization;
    std::function<void(const QModelIndex &)> find = [&](const QModelIndex &parent) {
        for (int row = 0; row < model->rowCount(parent) && !organization.isValid(); ++row) {
            const QModelIndex i = model->index(row, 0, parent);
            outline->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (!detail->selectedOrganizations().isEmpty())
                organization = i;
            else
                find(i);
        }
    };
    find({});
    ASSERT_TRUE(organization.isValid()) << "the fixture has an organization with several members";
    c->updateCardView();
    EXPECT_EQ(c->cardTabIndex(), 1);
    EXPECT_TRUE(c->organizationView()->isVisibleTo(c->window()));

    // No organization selected: the card again.
    outline->selectionModel()->clearSelection();
    c->updateCardView();
    EXPECT_EQ(c->cardTabIndex(), 0);
    // Another view type never shows the organization view: the card area
    // shows that type's history view.
    outline->selectionModel()->select(organization, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    c->viewTypes().setCardViewType(2);
    c->updateCardView();
    EXPECT_NE(c->cardTabIndex(), 1);
    EXPECT_FALSE(c->organizationView()->isVisibleTo(c->window()));
}

// Choosing a view type in the bar ends the edit in progress and reports the
// choice with the layout it was made in.
TEST_F(WindowMenus, TheViewSelectorEndsTheEditAndReportsTheChoice)
{
    open(3);
    QStringList reports;
    KTCMWindowUsageReport::setHandler(
        [&](const QString &function, const QString &, const QString &) { reports << function; });
    c->setCardViewVisible(false);
    ASSERT_TRUE(c->addRecord()); // a cell in editing
    ASSERT_TRUE(c->isEditing());
    QList<QToolButton *> buttons = c->viewTypes().viewSelector()->findChildren<QToolButton *>();
    QToolButton *gifts = nullptr;
    for (QToolButton *b : buttons)
        if (b->text() == QStringLiteral("贈答"))
            gifts = b;
    ASSERT_TRUE(gifts);
    QTest::mouseClick(gifts, Qt::LeftButton);
    EXPECT_FALSE(c->isEditing());
    EXPECT_EQ(c->viewTypes().cardViewType(), 2);
    EXPECT_EQ(reports, QStringList{QStringLiteral("JA-0003")});
    c->setCardViewVisible(true);
    reports.clear();
    for (QToolButton *b : buttons)
        if (b->text() == QStringLiteral("連絡先"))
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(reports, QStringList{QStringLiteral("JB-0001")});
    KTCMWindowUsageReport::setHandler({});
}

TEST_F(WindowMenus, ThePreviousAndNextContactItemsStepThroughTheList)
{
    open(4);
    KTCMAddressBook *book = doc->addressBook();
    c->groupList()->selectGroupID(0);
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    book->setSelectedContacts({shown[1]});
    QMenu *menu = openedMenu(c, QStringLiteral("KTCMAddressBookMenu"));
    QAction *next = itemTitled(menu, QStringLiteral("次の連絡先"));
    QAction *previous = itemTitled(menu, QStringLiteral("前の連絡先"));
    ASSERT_TRUE(next && previous);
    ASSERT_TRUE(next->isEnabled());
    next->trigger();
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{shown[2]});
    emit menu->aboutToShow();
    previous->trigger();
    previous->trigger();
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{shown[0]});
    // Two selected: nowhere to step, and the item says why.
    book->setSelectedContacts({shown[0], shown[1]});
    emit menu->aboutToShow();
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(next->toolTip().isEmpty());
}

// A wheel over the card's pick lists, while the focus is in the contact list,
// scrolls the card and changes nothing; with the focus, a pick list takes it.
TEST_F(WindowMenus, TheWheelOverTheCardsPickListsScrollsTheCard)
{
    open(3);
    KTCMAddressBook *book = doc->addressBook();
    c->setCardViewVisible(true);
    c->viewTypes().setCardViewType(0);
    c->listModes().changeOrganizationMode(false);
    book->setSelectedContacts({book->arrangedContacts().first()});
    c->window()->resize(900, 420);
    QCoreApplication::processEvents();
    auto *card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->isVisible());
    auto *scroll = card->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    listPaneOf(c)->setFocus();
    book->undoManager()->processEndOfEvent();
    const QString before = AddressBookFixture::describe(*book->managedObjectContext());
    const bool edited = doc->isDocumentEdited();
    auto wheel = [](QWidget *w, int notches) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    };
    int boxes = 0, scrolled = 0;
    for (QComboBox *box : card->findChildren<QComboBox *>()) {
        if (!box->isVisible() || box->count() < 2)
            continue;
        ++boxes;
        const int index = box->currentIndex();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        const int position = scroll->verticalScrollBar()->value();
        wheel(box, box->currentIndex() + 1 < box->count() ? -1 : 1);
        EXPECT_EQ(box->currentIndex(), index) << box->objectName().toStdString();
        // The sender list sits below the card's scroll area.
        if (scroll->isAncestorOf(box) && scroll->verticalScrollBar()->maximum() > 0) {
            EXPECT_NE(scroll->verticalScrollBar()->value(), position) << box->objectName().toStdString();
            ++scrolled;
        }
    }
    ASSERT_GT(boxes, 0);
    EXPECT_GT(scrolled, 0);
    book->undoManager()->processEndOfEvent();
    EXPECT_EQ(AddressBookFixture::describe(*book->managedObjectContext()).toStdString(), before.toStdString());
    EXPECT_EQ(doc->isDocumentEdited(), edited);

    auto *defaultAddress = card->findChild<QComboBox *>(QStringLiteral("DefaultAddress"));
    ASSERT_TRUE(defaultAddress);
    defaultAddress->setFocus();
    const int index = defaultAddress->currentIndex();
    wheel(defaultAddress, index + 1 < defaultAddress->count() ? -1 : 1);
    EXPECT_NE(defaultAddress->currentIndex(), index);
}

// Each command of the window's menus stands under its menu with its title,
// as the user meets it when the menu opens.
TEST_F(WindowMenus, EachMenuCommandStandsUnderItsTitle)
{
    open(3);
    struct Row {
        const char *menu;
        const char *command;
        const char *title;
    };
    const Row rows[] = {
        {"KTCMAddressBookMenu", "addAction:", "新規連絡先"},
        {"KTCMAddressBookMenu", "addEventRecord:", "履歴を追加"},
        {"KTCMAddressBookMenu", "MoveUpRecord:", "前の連絡先"},
        {"KTCMAddressBookMenu", "MoveDownRecord:", "次の連絡先"},
        {"KTCMAddressBookMenu", "SelectDesign_Varno:", "新規デザイン…"},
        {"KTCMAddressBookMenu", "searchInDocument:", "検索"},
        {"KTCMAddressBookMenu", "replaceInDocument:", "検索と置換…"},
        {"KTCMAddressBookMenu", "printContactList:", "連絡先リストをプリント…"},
        {"KTCMAddressBookMenu", "Synchro:", "連絡先と同期"},
        {"KTCMAddressBookMenu", "updateOldAddress:", "旧住所の更新…"},
        {"KTCMAddressBookMenu", "chooseFromSharingServicePicker:", "共有…"},
        {"KTCMAddressBookMenu", "shareByMail:", "メールで送る"},
        {"KTCMViewMenu", "showGroupViewAction:", "グループを隠す"},
        {"KTCMViewMenu", "showCardViewAction:", "カードエリアを表示"},
        {"KTCMViewMenu", "changeOrganizationMode:", "組織ごとに表示"},
        {"KTCMViewMenu", "atesakiListViewOption:", "表示オプション…"},
        {"KTCMViewMenu", "customizeToolbar:", "ツールバーをカスタマイズ…"},
        {"KTCMViewMenu", "showQuickHelp:", "クイックヘルプ"},
        {"KTCMSectionMenu", "changeSectionMode:", "読みがな"},
    };
    const vp::CommandRouter &router = vp::CommandRouter::shared();
    for (const Row &row : rows) {
        QMenu *menu = openedMenu(c, QString::fromLatin1(row.menu));
        ASSERT_TRUE(menu) << row.menu;
        QAction *item = itemTitled(menu, QString::fromUtf8(row.title));
        ASSERT_TRUE(item) << row.menu << " lacks " << row.title;
        EXPECT_EQ(router.commandOf(item), QString::fromLatin1(row.command)) << row.title;
        EXPECT_FALSE(item->text().contains(QLatin1Char(':'))) << "a raw command id shows: " << row.title;
    }
    // The card-area item is checked while the card area shows and puts it away.
    c->setCardViewVisible(true);
    QMenu *view = openedMenu(c, QStringLiteral("KTCMViewMenu"));
    QAction *cardArea = itemTitled(view, QStringLiteral("カードエリアを表示"));
    ASSERT_TRUE(cardArea);
    EXPECT_TRUE(cardArea->isChecked());
    cardArea->trigger();
    EXPECT_FALSE(c->isCardPanelActive());
    emit view->aboutToShow();
    EXPECT_FALSE(cardArea->isChecked());
}
