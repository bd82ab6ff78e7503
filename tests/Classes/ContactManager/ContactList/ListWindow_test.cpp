// The contact list in the address-book window, driven as a user drives it:
// the column titles, sorting by a header click, editing a cell of a saved
// book, the window's delete (in a tag and elsewhere) and add commands.
#include "ListWindow.h"
#include "KTCMContactListColumnLayout.h"
#include "KTCMContactListCellEditing.h"
#include "KTCMContactListRowCommands.h"

#include "KTCMContactListPane.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMDepartmentViewController.h"
#include "KTCMDetailCompanyViewController.h"
#include "KTCMDetailListViewController.h"
#include "KTCMContactListPaneRegistration.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Card/KTCMNameInfoViewController.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Exchange/KTCMContactLimit.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/UI/KTImportErrorWindowController.h"
#include "Classes/Util/KTPanel.h"
#include "ExchangeWaits.h"
#include "ProgressPanelSteps.h"
#include "Platform/Foundation/TextEncoding.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMFetch.h"
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowListModes.h"
#include "KTCMMainWindowSearch.h"
#include "KTCMMainWindowViewTypes.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// The book's root record, after adding the user-defined greeting category
// 寒中見舞い numbered 1 (priority 1000); null when either is missing.
ContactXML *rootWithCustomGreeting(ListWindow &w)
{
    auto *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(w.moc(), u"ContactXML"_qs));
    vp::ManagedObject *custom = KTCMHistoryDataManager::greetingCategoryNamed(w.moc(), u"寒中見舞い"_qs);
    if (!root || !custom)
        return nullptr;
    custom->setValueForKey(1000, u"priorityForEditing"_qs);
    return root;
}

// A file of the bytes in the folder, as the file manager drags it.
void dropOfFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes, QMimeData *drop)
{
    const QString file = dir.filePath(name);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    drop->setUrls({QUrl::fromLocalFile(file)});
}
} // namespace

TEST(ListWindow, ColumnHeadersShowItemNamesAndGreetingYears)
{
    vp::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Tokyo")));
    ListWindow w(3);
    ASSERT_TRUE(w.list);
    ContactXML *root = rootWithCustomGreeting(w);
    ASSERT_TRUE(root);
    root->setDisplayItemsForKey({u"jointNameItems"_qs, u"postCode"_qs, u"addressLine1"_qs, u"phoneItems"_qs,
                                 u"homeEMailItems"_qs, u"greetingSent01CardNY+01"_qs, u"greetingReceivedCardNY-02"_qs,
                                 u"greetingSentCustom1+00"_qs, u"greetingSentCustomMemo1+00"_qs,
                                 u"rirekiNowMyCardNY"_qs, u"rireki2YourMemo"_qs, u"giftAmount"_qs, u"lastName"_qs},
                                u"varno"_qs);
    w.list->addAllTypeColumn();
    const struct {
        const char *identifier, *title;
    } cases[] = {
        {"jointNameItems", "連名"},
        {"postCode", "郵便番号"},
        {"addressLine1", "住所1"},
        {"phoneItems", "電話"},
        {"homeEMailItems", "自宅E-mail"},
        {"greetingReceivedCardNY-02", "2024年 年賀状（受）"},
        {"greetingSentCustom1+00", "2026年 寒中見舞い（送）"},
        {"greetingSentCustomMemo1+00", "2026年 寒中見舞いメモ（送）"},
        {"rirekiNowMyCardNY", "2026年 年賀状（送）"},
        {"rireki2YourMemo", "2024年 メモ（受）"},
        {"giftAmount", "金額"},
        {"lastName", "姓"},
    };
    for (const auto &c : cases) {
        ASSERT_GE(w.column(QString::fromLatin1(c.identifier)), 0) << c.identifier;
        EXPECT_EQ(w.title(QString::fromLatin1(c.identifier)), QString::fromUtf8(c.title)) << c.identifier;
    }
    // The book's own name for an item wins.
    vp::ManagedObject *name = w.moc()->insertNewObject(u"CustomItemName"_qs);
    name->setValueForKey(u"postCode"_qs, u"identifier"_qs);
    name->setValueForKey(u"〒"_qs, u"name"_qs);
    EXPECT_EQ(w.title(u"postCode"_qs), u"〒"_qs);
    // The record number is there but never seen; the duplicate name only in the duplicates group.
    EXPECT_TRUE(w.outline()->header()->isSectionHidden(w.column(u"recordNumber"_qs)));
    EXPECT_TRUE(w.outline()->header()->isSectionHidden(w.column(u"duplicateName"_qs)));
    w.controller->groupList()->selectGroupID(
        KTCMGroupListUtil::systemGroupIDForDivision(KTCMGroupListUtil::Duplicates, w.moc()));
    EXPECT_FALSE(w.outline()->header()->isSectionHidden(w.column(u"duplicateName"_qs)));
    EXPECT_EQ(w.outline()->header()->visualIndex(w.column(u"duplicateName"_qs)), 1);
    vp::Clock::reset();
}

TEST(ListWindow, HeaderClickSortsAndStoresTheOrder)
{
    ListWindow w(12);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    // Without sections the whole list follows the column.
    w.pane->setSectionMode(6);
    ASSERT_GE(w.column(u"lastName"_qs), 0);
    w.clickHeader(u"lastName"_qs);
    QStringList names = w.shownValues(u"lastName"_qs);
    ASSERT_EQ(names.size(), 12);
    const auto sortedBy = [](QStringList l, bool ascending) {
        std::stable_sort(l.begin(), l.end(), [ascending](const QString &a, const QString &b) {
            return ascending ? QString::localeAwareCompare(a, b) < 0 : QString::localeAwareCompare(b, a) < 0;
        });
        return l;
    };
    EXPECT_EQ(names, sortedBy(names, true));
    ContactXML *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(w.moc(), u"ContactXML"_qs));
    const auto stored = root->sortDescriptorsForKey(u"varno"_qs).value_or(QList<vp::SortDescriptor> {});
    ASSERT_GE(stored.size(), 2);
    EXPECT_EQ(stored[0].key(), u"sectionPriority"_qs);
    EXPECT_EQ(stored[1].key(), u"lastName"_qs);
    EXPECT_TRUE(stored[1].ascending());
    // Again: the other way round.
    w.clickHeader(u"lastName"_qs);
    names = w.shownValues(u"lastName"_qs);
    EXPECT_EQ(names, sortedBy(names, false));
    // A phone column has no sort order: the list stays as it is.
    const QList<ContactXMLItem *> before = w.list->displayedContacts();
    if (w.column(u"phoneItems"_qs) >= 0) {
        w.clickHeader(u"phoneItems"_qs);
        EXPECT_EQ(w.list->displayedContacts(), before);
    }
}

TEST(ListWindow, EditingACellOfASavedBookKeepsTheRowWhereItIs)
{
    ListWindow w(8);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    // Sorted by the surname reading, without sections.
    w.pane->setSectionMode(6);
    w.clickHeader(u"lastNamePronunciation"_qs);
    vp::Error e;
    ASSERT_TRUE(w.book()->save(KTCMAddressBook::SaveOperation::Save, w.book()->file().path(), &e))
        << e.localizedDescription().toStdString();
    const QList<ContactXMLItem *> before = w.list->displayedContacts();
    ASSERT_EQ(before.size(), 8);
    // The first row's reading becomes one that sorts last.
    const int column = w.column(u"lastNamePronunciation"_qs);
    ASSERT_GE(column, 0);
    const QModelIndex cell = w.list->model()->indexForContact(before.first(), column);
    ASSERT_TRUE(w.list->model()->setData(cell, u"ん"_qs, Qt::EditRole));
    w.moc()->processPendingChanges();
    w.book()->undoManager()->processEndOfEvent();
    EXPECT_EQ(before.first()->valueForKey(u"lastNamePronunciation"_qs).toString(), u"ん"_qs);
    EXPECT_EQ(w.list->displayedContacts(), before) << "the edited row stays in place";
    EXPECT_EQ(w.list->model()->indexForContact(before.first(), column).data().toString(), u"ん"_qs);
    // Deleting a contact elsewhere takes its row out without re-sorting the rest.
    QList<ContactXMLItem *> rest = before;
    ContactXMLItem *gone = rest.takeAt(3);
    w.moc()->deleteObject(gone);
    w.moc()->processPendingChanges();
    EXPECT_EQ(w.list->displayedContacts(), rest);
}

TEST(ListWindow, DeleteAsksAndInATagRemovesFromTheTagOnly)
{
    ListWindow w(6);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> all = w.book()->arrangedContacts();
    GroupInfItem *tag = tagWithContacts(w.moc(), {all[0], all[1], all[2]});
    w.controller->groupList()->selectGroupID(tag->groupIDValue());
    ASSERT_EQ(w.list->displayedContacts().size(), 3);
    ContactXMLItem *first = w.list->displayedContacts().first();
    w.list->selectContacts({first});

    // Cancel changes nothing.
    QStringList buttons;
    answerAlertWith(vp::localizedString(u"Cancel"_qs), &buttons);
    ASSERT_TRUE(w.controller->performCommand(u"deleteAction:"_qs, nullptr));
    EXPECT_EQ(buttons, (QStringList {u"タグから取り除く"_qs, u"住所録から削除"_qs, u"キャンセル"_qs}));
    EXPECT_EQ(w.list->displayedContacts().size(), 3);

    // From the tag: the contact stays in the book, the next one is selected.
    answerAlertWith(u"タグから取り除く"_qs);
    ASSERT_TRUE(w.controller->performCommand(u"deleteAction:"_qs, nullptr));
    EXPECT_FALSE(first->isDeleted());
    EXPECT_FALSE(KTCMGroupListUtil::contactBelongsToGroup(first, tag));
    EXPECT_EQ(w.book()->contacts().size(), 6);
    ASSERT_EQ(w.list->displayedContacts().size(), 2);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {w.list->displayedContacts().first()});

    // From the book, by the Delete key in the list.
    answerAlertWith(u"住所録から削除"_qs);
    ContactXMLItem *second = w.list->selectedContacts().value(0);
    ASSERT_TRUE(second);
    w.outline()->setFocus();
    QTest::keyClick(w.outline(), Qt::Key_Delete);
    EXPECT_TRUE(second->isDeleted());
    EXPECT_EQ(w.book()->contacts().size(), 5);
    EXPECT_EQ(w.list->displayedContacts().size(), 1);

    // Outside a tag the question is a plain OK or cancel.
    w.controller->groupList()->selectGroupID(0);
    w.list->selectContacts({w.list->displayedContacts().last()});
    // It cautions (a question before a step), it does not show an error.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    KTPanel::setModalRunner([&](QMessageBox &box) -> QAbstractButton * {
        icon = box.icon();
        buttons.clear();
        for (QAbstractButton *b : box.buttons())
            buttons << b->text();
        return box.buttons().value(0);
    });
    ASSERT_TRUE(w.controller->performCommand(u"deleteAction:"_qs, nullptr));
    EXPECT_EQ(buttons, (QStringList {u"OK"_qs, u"キャンセル"_qs}));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(w.book()->contacts().size(), 4);
    // The nearest contact before the deleted last one is selected.
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {w.list->displayedContacts().last()});
}

TEST(ListWindow, AddSelectsTheNewContactAndOpensItsFirstCell)
{
    vp::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Tokyo")));
    ListWindow w(4);
    ASSERT_TRUE(w.list);
    w.controller->window()->activateWindow();
    ASSERT_TRUE(w.controller->performCommand(u"addAction:"_qs, nullptr));
    ASSERT_EQ(w.book()->contacts().size(), 5);
    const QList<ContactXMLItem *> selected = w.list->selectedContacts();
    ASSERT_EQ(selected.size(), 1);
    ContactXMLItem *added = selected.first();
    EXPECT_TRUE(added->valueForKey(u"lastName"_qs).toString().isEmpty());
    const QModelIndex current = w.outline()->currentIndex();
    EXPECT_TRUE(w.outline()->indexWidget(current)) << "the first cell is being edited";
    EXPECT_EQ(w.list->model()->nodeForIndex(current)->contact, added);
    // Typing names the new contact.
    auto *editor = qobject_cast<QLineEdit *>(w.outline()->indexWidget(current));
    ASSERT_TRUE(editor);
    editor->setText(u"新井"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    const QString id = w.list->model()->columns().value(current.column());
    EXPECT_EQ(added->valueForKey(id).toString(), u"新井"_qs);
    // It came with its greeting entries.
    EXPECT_FALSE(added->toMany(u"historyGreetingItems"_qs).isEmpty());
    vp::Clock::reset();
}


TEST(ListWindow, OrganizationRowsShowTheOrganizationTabOfTheCard)
{
    ListWindow w(6);
    ASSERT_TRUE(w.pane);
    const QList<ContactXMLItem *> all = w.book()->arrangedContacts();
    for (int i = 0; i < 3; ++i) {
        all[i]->setValueForKey(u"株式会社テスト"_qs, u"organizationName"_qs);
        all[i]->setValueForKey(u"テスト"_qs, u"organizationNamePronunciation"_qs);
        all[i]->setValueForKey(i == 0 ? u"営業部"_qs : u"総務部"_qs, u"departmentLine1"_qs);
        all[i]->setValueForKey(QString(), u"departmentLine2"_qs);
    }
    for (int i = 3; i < 6; ++i)
        all[i]->setValueForKey(QString(), u"organizationName"_qs);
    for (ContactXMLItem *c : all)
        KTCMContactSearchKeys::updateFilterFieldValue(c);
    w.moc()->processPendingChanges();
    w.pane->sectionManager()->setOrganizesByOrganization(true);
    w.controller->setCardViewVisible(true);
    KTCMDetailListViewController *detail = w.pane->detailListController();
    detail->selectContacts({all[4]});
    EXPECT_EQ(w.controller->cardTabIndex(), 0);
    // Choosing the organization's row in the detail list shows the organization view.
    QModelIndex organization;
    std::function<void(const QModelIndex &)> find = [&](const QModelIndex &parent) {
        for (int r = 0; r < detail->model()->rowCount(parent); ++r) {
            const QModelIndex i = detail->model()->index(r, 0, parent);
            const KTCMListNode *n = detail->model()->nodeForIndex(i);
            std::vector<ContactXMLItem *> members;
            n->collectContacts(members);
            if (n->kind == KTCMListNode::Organization && members.size() == 3
                && std::find(members.begin(), members.end(), all[0]) != members.end())
                organization = i;
            find(i);
        }
    };
    find({});
    ASSERT_TRUE(organization.isValid());
    detail->outlineView()->selectionModel()->select(organization, QItemSelectionModel::ClearAndSelect
                                                                      | QItemSelectionModel::Rows);
    EXPECT_EQ(w.controller->cardTabIndex(), 1);
    auto *view = qobject_cast<KTCMDetailCompanyViewController *>(w.controller->organizationView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->organizationNameTextField()->text(), u"株式会社テスト"_qs);
    EXPECT_EQ(view->departmentViewControllers().size(), 2);
    // The views carry the names of their layouts.
    EXPECT_EQ(view->objectName(), u"KTCMDetailCompanyView"_qs);
    for (KTCMDepartmentViewController *department : view->departmentViewControllers())
        EXPECT_EQ(department->objectName(), u"KTCMDepartmentView"_qs);
    // Renaming it there renames every member.
    view->organizationNameTextField()->setText(u"テスト商事"_qs);
    view->setOrganizationNameAction(view->organizationNameTextField());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(all[i]->valueForKey(u"organizationName"_qs).toString(), u"テスト商事"_qs);
    // A contact row shows the card again.
    detail->selectContacts({all[4]});
    EXPECT_EQ(w.controller->cardTabIndex(), 0);
}

TEST(ListWindow, DropsAreRefusedWhereTheyCannotGo)
{
    ListWindow w(4);
    ASSERT_TRUE(w.list);
    QTemporaryDir dir;
    QMimeData files;
    ASSERT_NO_FATAL_FAILURE(dropOfFile(dir, u"card.vcf"_qs,
                                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;花子;;;\r\nFN:山田 花子\r\nEND:VCARD\r\n", &files));
    KTCMContactListModel *model = w.list->model();
    // All contacts and a tag take vCard files; a smart group does not.
    EXPECT_TRUE(model->canDropMimeData(&files, Qt::CopyAction, 0, 0, {}));
    GroupInfItem *smart = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, w.moc()).value(0);
    ASSERT_TRUE(smart);
    w.controller->groupList()->selectGroupID(smart->groupIDValue());
    EXPECT_FALSE(model->canDropMimeData(&files, Qt::CopyAction, 0, 0, {}));
    EXPECT_FALSE(w.list->acceptDrop(&files, 0));
    w.controller->groupList()->selectGroupID(0);
    // Rows of this list move only without sections and between rows.
    std::unique_ptr<QMimeData> rows(w.list->rowCommands()->mimeDataForContacts({w.list->displayedContacts().first()}));
    w.pane->setSectionMode(0);
    EXPECT_FALSE(model->canDropMimeData(rows.get(), Qt::MoveAction, 2, 0, {}));
    w.pane->setSectionMode(6);
    EXPECT_TRUE(model->canDropMimeData(rows.get(), Qt::MoveAction, 2, 0, {}));
    EXPECT_FALSE(model->canDropMimeData(rows.get(), Qt::MoveAction, -1, 0, model->index(1, 0)));
    w.controller->groupList()->selectGroupID(
        KTCMGroupListUtil::systemGroupIDForDivision(KTCMGroupListUtil::Duplicates, w.moc()));
    EXPECT_FALSE(model->canDropMimeData(rows.get(), Qt::MoveAction, 0, 0, {}));
}

TEST(ListWindow, ColumnMovesAndFittedWidthsUndoInOneStep)
{
    ListWindow w(5);
    ASSERT_TRUE(w.list);
    vp::UndoManager *undo = w.book()->undoManager();
    QHeaderView *h = w.outline()->header();
    const int last = w.column(u"lastName"_qs);
    const int first = w.column(u"firstName"_qs);
    ASSERT_GE(last, 0);
    ASSERT_GE(first, 0);
    const int from = h->visualIndex(first);
    const int to = h->visualIndex(last);
    h->moveSection(from, to);
    undo->processEndOfEvent();
    ContactXML *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(w.moc(), u"ContactXML"_qs));
    QStringList stored = root->displayItemsForKey(u"varno"_qs).value_or(QStringList());
    ASSERT_TRUE(stored.contains(u"recordNumber"_qs)) << "the hidden columns are part of the stored order";
    EXPECT_LT(stored.indexOf(u"firstName"_qs), stored.indexOf(u"lastName"_qs));
    w.list->undo();
    EXPECT_EQ(h->visualIndex(first), from);
    stored = root->displayItemsForKey(u"varno"_qs).value_or(QStringList());
    EXPECT_GT(stored.indexOf(u"firstName"_qs), stored.indexOf(u"lastName"_qs));

    // Fitting all widths, then one undo gives every width back.
    QList<int> before;
    for (int c = 0; c < w.list->model()->columnCount(); ++c)
        before << w.outline()->columnWidth(c);
    w.list->columnLayout()->adjustAllColumnWidth();
    undo->processEndOfEvent();
    EXPECT_EQ(w.outline()->columnWidth(w.column(u"checkMark"_qs)) == 24 || w.column(u"checkMark"_qs) < 0, true);
    w.list->undo();
    for (int c = 0; c < w.list->model()->columnCount(); ++c)
        EXPECT_EQ(w.outline()->columnWidth(c), before[c]) << w.list->model()->columns()[c].toStdString();
}

// A new list's columns take their default widths in points, so a surname
// or given name of three characters, a four-kana reading and the print
// status with its arrow show whole at the list's font.
TEST(ListWindow, ANewListsColumnsShowThreeCharacterNamesWhole)
{
    ListWindow w(1);
    ASSERT_TRUE(w.list);
    const QFontMetrics cell(w.outline()->font());
    const struct {
        const char16_t *column, *text;
        int besides;
    } cases[] = {
        {u"lastName", u"大久保", 8},
        {u"firstName", u"久美子", 8},
        {u"lastNamePronunciation", u"おおくぼ", 8},
        {u"printStatus", u"印刷しない", 24},
    };
    for (const auto &c : cases) {
        const int column = w.column(QString::fromUtf16(c.column));
        ASSERT_GE(column, 0) << QString::fromUtf16(c.column).toStdString();
        EXPECT_GE(w.outline()->columnWidth(column), cell.horizontalAdvance(QString::fromUtf16(c.text)) + c.besides)
            << QString::fromUtf16(c.column).toStdString();
    }
}

// "最適な表示幅を適用" in a column header's menu fits the column to the three
// values widest in display width (full-width characters count double), wherever
// they stand in the list, plus the sort arrow's margin.
TEST(ListWindow, FittingAColumnMeasuresItsThreeWidestValues)
{
    ListWindow w(6);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 6);
    // The widest value comes last; "WWWWW" may be wide on screen but counts 5,
    // less than the 6 of three full-width characters, so it is not measured.
    const QStringList names {u"いいい"_qs, u"WWWWW"_qs, u"ううう"_qs, u"あ"_qs, QString(), u"ええええ"_qs};
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setLastName(names[i]);
    const int column = w.column(u"lastName"_qs);
    ASSERT_GE(column, 0);
    QHeaderView *h = w.outline()->header();
    const QFontMetrics cell(w.outline()->font());
    const int margin = std::max(25, cell.horizontalAdvance(u"mmmm"_qs));
    int expected = QFontMetrics(h->font()).horizontalAdvance(w.title(u"lastName"_qs));
    for (const QString &widest : {u"ええええ"_qs, u"いいい"_qs, u"ううう"_qs})
        expected = std::max(expected, cell.horizontalAdvance(widest) + margin);

    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                if (a->text() == u"最適な表示幅を適用"_qs) {
                    chosen = true;
                    a->trigger();
                }
            menu->close();
        }
    });
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    emit h->customContextMenuRequested(at);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(w.outline()->columnWidth(column), expected);
}

TEST(ListWindow, ReturnGoesOnToTheNextCellAndAddsAContactAtTheEnd)
{
    ListWindow w(2);
    ASSERT_TRUE(w.list);
    w.pane->setSectionMode(6);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 2);
    ASSERT_TRUE(w.list->cellEditing()->beginEditingFirstEditableCell(shown.last()));
    // Return through every editable cell of the last row ends in a new contact.
    for (int i = 0; i < 60 && w.book()->contacts().size() == 2; ++i) {
        QWidget *editor = w.outline()->indexWidget(w.outline()->currentIndex());
        ASSERT_TRUE(editor) << "step " << i;
        // A slot cell's combo box types into its line.
        if (auto *line = editor->findChild<QLineEdit *>())
            editor = line;
        const QModelIndex before = w.outline()->currentIndex();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (w.book()->contacts().size() == 2) {
            EXPECT_EQ(w.outline()->currentIndex().row(), before.row());
            EXPECT_GT(w.outline()->header()->visualIndex(w.outline()->currentIndex().column()),
                      w.outline()->header()->visualIndex(before.column()));
        }
    }
    EXPECT_EQ(w.book()->contacts().size(), 3);
}

TEST(ListWindow, DetailListSortsByItsHeaderAndStepsThroughItsRows)
{
    ListWindow w(6);
    ASSERT_TRUE(w.pane);
    w.pane->setSectionMode(6);
    w.pane->sectionManager()->setOrganizesByOrganization(false);
    w.controller->setCardViewVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    KTCMDetailListViewController *detail = w.pane->detailListController();
    QHeaderView *h = detail->outlineView()->header();
    ASSERT_FALSE(h->isHidden());
    const auto readings = [&] {
        QStringList out;
        for (ContactXMLItem *c : w.pane->contactsInDisplayOrder())
            out << c->valueForKey(u"lastNamePronunciation"_qs).toString();
        return out;
    };
    const auto sorted = [](QStringList l, bool ascending) {
        std::stable_sort(l.begin(), l.end(), [ascending](const QString &a, const QString &b) {
            return ascending ? QString::localeAwareCompare(a, b) < 0 : QString::localeAwareCompare(b, a) < 0;
        });
        return l;
    };
    // The list is in reading order already: a click turns it round, the next back.
    const QPoint onName(h->sectionViewportPosition(0) + 10, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, onName);
    EXPECT_EQ(readings(), sorted(readings(), false));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, onName);
    EXPECT_EQ(readings(), sorted(readings(), true));

    // The card's previous and next record step through the rows shown.
    const QList<ContactXMLItem *> order = w.pane->contactsInDisplayOrder();
    ASSERT_EQ(order.size(), 6);
    detail->selectContacts({order[0]});
    EXPECT_FALSE(w.pane->canMoveSelection(-1));
    ASSERT_TRUE(w.pane->moveSelection(+1));
    EXPECT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *> {order[1]});
    detail->selectContacts({order[5]});
    EXPECT_FALSE(w.pane->canMoveSelection(+1));
    // The full list steps the same way.
    w.controller->setCardViewVisible(false);
    w.list->selectContacts({w.list->displayedContacts()[2]});
    ASSERT_TRUE(w.pane->moveSelection(-1));
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {w.list->displayedContacts()[1]});
}

TEST(ListWindow, AddEventCommandGivesTheSelectedContactsANewEntry)
{
    ListWindow w(3);
    ASSERT_TRUE(w.pane);
    vp::CommandTarget *target = vp::CommandRouter::commandTarget(w.pane);
    ASSERT_TRUE(target);
    // The contacts view has no events to add.
    w.list->selectContacts({w.list->displayedContacts().first()});
    EXPECT_EQ(target->validateCommand(u"addEventRecord:"_qs, nullptr), vp::CommandResponse::Disabled);
    w.pane->setViewType(2);
    ContactXMLItem *c = w.list->displayedContacts().first();
    const qsizetype before = c->toMany(u"historyGiftItems"_qs).size();
    w.list->selectContacts({c});
    ASSERT_EQ(target->validateCommand(u"addEventRecord:"_qs, nullptr), vp::CommandResponse::Enabled);
    ASSERT_TRUE(target->performCommand(u"addEventRecord:"_qs, nullptr));
    EXPECT_EQ(c->toMany(u"historyGiftItems"_qs).size(), before + 1);
}

TEST(ListWindow, APageSwipeStepsToThePreviousOrNextContact)
{
    ListWindow w(4);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    w.list->selectContacts({shown[1]});
    const auto swipe = [&](qreal amount) {
        QNativeGestureEvent e(Qt::SwipeNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(5, 5),
                              QPointF(5, 5), QPointF(5, 5), amount, QPointF());
        QCoreApplication::sendEvent(w.outline()->viewport(), &e);
    };
    swipe(1);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {shown[0]});
    swipe(-1);
    swipe(-1);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {shown[2]});
    swipe(0);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {shown[2]});
}

namespace {

// Opens the menu the point asks for through the view's own request, runs the
// entry of that command when it is there and enabled, and gives back the
// commands the menu and its submenus held with their enabled states.
QMap<QString, bool> chooseFromMenu(QWidget *view, const QPoint &at, const QString &command)
{
    QMap<QString, bool> seen;
    QTimer::singleShot(0, [&seen, command] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        std::function<void(QMenu *)> walk = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (a->menu())
                    walk(a->menu());
                else if (!a->objectName().isEmpty())
                    seen.insert(a->objectName(), a->isEnabled());
                if (a->objectName() == command && a->isEnabled())
                    chosen = a;
            }
        };
        walk(menu);
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    emit view->customContextMenuRequested(at);
    return seen;
}

} // namespace

// A contact row's menu: a new contact as the window makes it, the cut of the
// selected contacts and the selection of every contact shown.
TEST(ListWindow, TheRowMenuAddsCutsAndSelectsAll)
{
    ListWindow w(3);
    ASSERT_TRUE(w.list);
    QApplication::setActiveWindow(w.controller->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.controller->window()));
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 3);
    w.list->selectContacts({shown[1]});
    const QPoint row = w.outline()->visualRect(w.list->model()->indexForContact(shown[1])).center();
    const QMap<QString, bool> commands = chooseFromMenu(w.outline(), row, u"selectAll:"_qs);
    for (const char *c : {"addContactRecord:", "cut:", "copy:", "paste:", "delete:", "selectAll:"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(commands.value(u"addContactRecord:"_qs));
    EXPECT_EQ(w.book()->selectedContacts().size(), 3);

    w.list->selectContacts({shown[1]});
    chooseFromMenu(w.outline(), row, u"cut:"_qs);
    EXPECT_EQ(w.book()->contacts().size(), 2);
    EXPECT_FALSE(w.book()->contacts().contains(shown[1]));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->formats().isEmpty());

    const QPoint first = w.outline()->visualRect(w.list->model()->indexForContact(shown[0])).center();
    // The window has the keyboard again once the menu is gone, as on a desktop.
    QApplication::setActiveWindow(w.controller->window());
    w.outline()->setFocus();
    const QMap<QString, bool> again = chooseFromMenu(w.outline(), first, u"addContactRecord:"_qs);
    ASSERT_TRUE(again.value(u"addContactRecord:"_qs));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.book()->contacts().size(), 3);

    // The detail list beside the card has the same entries.
    w.pane->sectionManager()->setOrganizesByOrganization(false);
    w.controller->setCardViewVisible(true);
    QApplication::setActiveWindow(w.controller->window());
    KTCMDetailListViewController *detail = w.pane->detailListController();
    const QList<ContactXMLItem *> beside = w.pane->contactsInDisplayOrder();
    ASSERT_EQ(beside.size(), 3);
    detail->selectContacts({beside[0]});
    QTreeView *view = detail->outlineView();
    QModelIndex at;
    for (int r = 0; r < 60 && !at.isValid(); ++r) {
        const QModelIndex i = view->indexAt(QPoint(20, 4 + r * 8));
        const KTCMListNode *node = i.isValid() ? detail->model()->nodeForIndex(i) : nullptr;
        if (node && node->kind != KTCMListNode::Section)
            at = i;
    }
    ASSERT_TRUE(at.isValid());
    const QMap<QString, bool> inDetail = chooseFromMenu(view, view->visualRect(at).center(), u"selectAll:"_qs);
    for (const char *c : {"addContactRecord:", "cut:", "copy:", "paste:", "delete:", "selectAll:"})
        EXPECT_TRUE(inDetail.contains(QString::fromLatin1(c))) << c;
    EXPECT_EQ(detail->selectedContacts().size(), 3);
}

// The header menu of a greeting column offers the marks of its kind: New
// Year columns also mourning, other greetings only sent or received and
// blank, memos none; "”喪”に設定" marks every selected contact.
TEST(ListWindow, TheGreetingHeaderMenuOffersTheMarksOfItsColumn)
{
    ListWindow w(3);
    ASSERT_TRUE(w.list);
    ContactXML *root = rootWithCustomGreeting(w);
    ASSERT_TRUE(root);
    root->setDisplayItemsForKey({u"lastName"_qs, u"greetingSentCardNY+00"_qs, u"greetingReceivedMailNY+00"_qs,
                                 u"greetingSentCustom1+00"_qs, u"greetingReceivedCustom1+00"_qs,
                                 u"greetingSentCardNYMemo+00"_qs},
                                u"varno"_qs);
    w.list->addAllTypeColumn();
    const QStringList marks = {u"setSelectedRecordsAsSent:"_qs, u"setSelectedRecordsAsReceived:"_qs,
                               u"setSelectedRecordsAsMourning:"_qs, u"setSelectedRecordsAsBlank:"_qs};
    const struct {
        const char *identifier;
        QStringList offered;
    } cases[] = {
        {"greetingSentCardNY+00", {marks[0], marks[2], marks[3]}},
        {"greetingReceivedMailNY+00", {marks[1], marks[2], marks[3]}},
        {"greetingSentCustom1+00", {marks[0], marks[3]}},
        {"greetingReceivedCustom1+00", {marks[1], marks[3]}},
        {"greetingSentCardNYMemo+00", {}},
        {"lastName", {}},
    };
    QHeaderView *h = w.outline()->header();
    auto headerPoint = [&](const QString &id) {
        const int c = w.column(id);
        return QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    };
    for (const auto &k : cases) {
        const QString id = QString::fromLatin1(k.identifier);
        ASSERT_GE(w.column(id), 0) << k.identifier;
        const QMap<QString, bool> seen = chooseFromMenu(h, headerPoint(id), QString());
        QStringList offered;
        for (const QString &m : marks)
            if (seen.contains(m))
                offered << m;
        EXPECT_EQ(offered, k.offered) << k.identifier;
        EXPECT_TRUE(seen.contains(u"adjustColumnWidth:"_qs)) << k.identifier;
    }
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    w.list->selectContacts({shown[0], shown[2]});
    chooseFromMenu(h, headerPoint(u"greetingSentCardNY+00"_qs), marks[2]);
    KTCMContactListHistoryDataSource *history = w.list->historyDataSource();
    EXPECT_EQ(history->greetingValue(shown[0], u"greetingSentCardNY+00"_qs).toInt(), 2);
    EXPECT_EQ(history->greetingValue(shown[2], u"greetingSentCardNY+00"_qs).toInt(), 2);
    EXPECT_NE(history->greetingValue(shown[1], u"greetingSentCardNY+00"_qs).toInt(), 2);
    chooseFromMenu(h, headerPoint(u"greetingSentCardNY+00"_qs), marks[3]);
    EXPECT_EQ(history->greetingValue(shown[0], u"greetingSentCardNY+00"_qs).toInt(), 0);
}

// A vCard 2.1 file in Shift_JIS (as this program's own 2.1 export writes it)
// dropped on the list comes in readable, its over-long fields cut to their
// limits and listed, as the vCard import does.
TEST(ListWindow, ADroppedShiftJISVCardIsDecodedAndLengthChecked)
{
    ListWindow w(2);
    ASSERT_TRUE(w.list);
    QTemporaryDir dir;
    const QString longName(20, QChar(u'長'));
    const QString text = u"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:三ツ藤;花子;;;\r\nFN;CHARSET=SHIFT_JIS:三ツ藤 花子\r\nEND:VCARD\r\n"
                         u"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:"_qs
                         + longName + u";太郎;;;\r\nEND:VCARD\r\n"_qs;
    QMimeData files;
    ASSERT_NO_FATAL_FAILURE(dropOfFile(dir, u"cards.vcf"_qs, vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS), &files));
    ASSERT_TRUE(w.list->acceptDrop(&files, 0));
    waitForExchanges();
    QStringList surnames;
    for (ContactXMLItem *c : w.book()->contacts())
        surnames << c->lastName();
    EXPECT_TRUE(surnames.contains(u"三ツ藤"_qs)) << surnames.join(u',').toStdString();
    EXPECT_TRUE(surnames.contains(longName.left(15))) << surnames.join(u',').toStdString();
    EXPECT_FALSE(surnames.contains(longName));
    // The cut is reported beside the window.
    KTImportErrorWindowController *report = KTImportErrorWindowController::shared();
    EXPECT_TRUE(report->isVisible());
    report->close();
    // One undo step takes the new contacts away again.
    w.book()->undoManager()->undo();
    EXPECT_EQ(w.book()->contacts().size(), 2u);
}

// A vCard file dropped on the list is read as the vCard import reads files:
// beside the window under the import sheet (whose cancel leaves the book as
// it was), counted against the book's contact limit with its refusal.
TEST(ListWindow, ADroppedVCardFileIsReadBesideTheWindowUnderTheSheet)
{
    ListWindow w(2);
    ASSERT_TRUE(w.list);
    QTemporaryDir dir;
    QByteArray cards;
    for (int i = 0; i < 1500; ++i)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田" + QByteArray::number(i) + ";花子;;;\r\nEND:VCARD\r\n";
    QMimeData files;
    ASSERT_NO_FATAL_FAILURE(dropOfFile(dir, u"many.vcf"_qs, cards, &files));
    // The sheet's last count, read as it goes.
    QString caption;
    struct Watch : QObject {
        QString *caption;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Hide && watched->objectName() == QLatin1String("ProgressPanelController"))
                if (auto *label = static_cast<QWidget *>(watched)->findChild<QLabel *>(u"ProgressCaption"_qs))
                    *caption = label->text();
            return false;
        }
    } watch;
    watch.caption = &caption;
    qApp->installEventFilter(&watch);
    // The drop is taken at once; the contacts come in the window's turns.
    ASSERT_TRUE(w.list->acceptDrop(&files, 0));
    waitForExchanges();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(caption, u"連絡先を読み込んでいます...[1500/1500]"_qs);
    EXPECT_EQ(w.book()->contacts().size(), 1502u);
    EXPECT_EQ(w.list->displayedContacts().size(), 1502);
    EXPECT_EQ(w.book()->selectedContacts().size(), 1500);
    w.book()->undoManager()->undo();
    EXPECT_EQ(w.book()->contacts().size(), 2u);

    // Cancelled at the sheet: nothing stays, and no message is shown.
    const bool editedBefore = w.book()->file().isEdited();
    const bool canUndoBefore = w.book()->undoManager()->canUndo();
    {
        CancelWhenProgressShows cancel;
        ASSERT_TRUE(w.list->acceptDrop(&files, 0));
        waitForExchanges();
        EXPECT_TRUE(cancel.clicked);
    }
    EXPECT_EQ(w.book()->contacts().size(), 2u);
    EXPECT_EQ(w.book()->file().isEdited(), editedBefore);
    EXPECT_EQ(w.book()->undoManager()->canUndo(), canUndoBefore);
    EXPECT_FALSE(w.book()->undoManager()->canRedo());

    // More than the book may take: refused with the import's message.
    vp::UserDefaults::standard().setInteger(1000, QString::fromLatin1(KTCMContactLimit::MaxContactCountKey));
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    poll.start(0);
    EXPECT_TRUE(w.list->acceptDrop(&files, 0));
    waitForExchanges();
    poll.stop();
    const QString refusal = KTCMContactLimit::refusal(u"many.vcf"_qs, 2);
    vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(KTCMContactLimit::MaxContactCountKey));
    EXPECT_EQ(shown.toStdString(), refusal.toStdString());
    EXPECT_EQ(w.book()->contacts().size(), 2u);
    EXPECT_EQ(w.book()->undoManager()->canUndo(), canUndoBefore);
}

// Two vCard files dropped together on a tag's list are read one after the
// other, each beside the window: their contacts join the tag, each file an
// undo step of its own.
TEST(ListWindow, VCardFilesDroppedOnATagJoinItOneFileAfterTheOther)
{
    ListWindow w(2);
    ASSERT_TRUE(w.list);
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroups({u"友人"_qs}, w.moc()).value(0);
    ASSERT_TRUE(tag);
    w.moc()->processPendingChanges();
    w.book()->undoManager()->processEndOfEvent();
    w.controller->groupList()->selectGroupID(tag->groupIDValue());
    ASSERT_TRUE(w.list->displayedContacts().isEmpty());
    QTemporaryDir dir;
    QMimeData first, second;
    ASSERT_NO_FATAL_FAILURE(dropOfFile(dir, u"a.vcf"_qs,
                                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;花子;;;\r\nEND:VCARD\r\n"
                                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:佐藤;一郎;;;\r\nEND:VCARD\r\n",
                                       &first));
    ASSERT_NO_FATAL_FAILURE(dropOfFile(dir, u"b.vcf"_qs, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:鈴木;次郎;;;\r\nEND:VCARD\r\n",
                                       &second));
    QMimeData both;
    both.setUrls(first.urls() + second.urls());
    ASSERT_TRUE(w.list->acceptDrop(&both, 0));
    waitForExchanges();
    QStringList inTag;
    for (ContactXMLItem *c : w.list->displayedContacts())
        inTag << c->lastName();
    inTag.sort();
    EXPECT_EQ(inTag, (QStringList{u"佐藤"_qs, u"山田"_qs, u"鈴木"_qs}));
    EXPECT_EQ(w.book()->contacts().size(), 5u);
    // The second file's step first.
    w.book()->undoManager()->undo();
    EXPECT_EQ(w.book()->contacts().size(), 4u);
    w.book()->undoManager()->undo();
    EXPECT_EQ(w.book()->contacts().size(), 2u);
}

// The greeting view's default columns are the sent and received columns of
// the first greeting category, next year and this year; a book that stored
// the names earlier versions made of the category's name shows them too.
TEST(ListWindow, TheDefaultGreetingViewShowsTheFirstCategorysColumns)
{
    ListWindow w(2);
    ASSERT_TRUE(w.list);
    ContactXML *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(w.moc(), u"ContactXML"_qs));
    ASSERT_TRUE(root);
    const int year = int(root->valueForKey(u"nowYear"_qs).toLongLong());
    const QStringList expected = {u"greetingSentCardNY+01"_qs, u"greetingSentCardNY+00"_qs,
                                  u"greetingReceivedCardNY+01"_qs, u"greetingReceivedCardNY+00"_qs};
    const QStringList greeting = root->defaultDisplayItemList().value(u"greeting"_qs).toStringList();
    EXPECT_EQ(greeting.mid(greeting.size() - 4), expected);

    // The names of earlier versions are read as the columns they stood for.
    QStringList stored = greeting.mid(0, greeting.size() - 4);
    stored << u"greetingSent+01年賀状"_qs << u"greetingSent+00年賀状"_qs << u"greetingReceived+01年賀状"_qs
           << u"greetingReceived+00年賀状"_qs;
    root->setDisplayItemsForKey(stored, u"greeting"_qs);
    EXPECT_EQ(root->displayItemsForKey(u"greeting"_qs)->mid(stored.size() - 4), expected);

    // In the window: the list of the greeting view titles them by year.
    w.controller->viewTypes().setCardViewType(1);
    QCoreApplication::processEvents();
    const struct {
        const char *identifier;
        int year;
        const char *side;
    } cases[] = {{"greetingSentCardNY+01", year + 1, "送"}, {"greetingSentCardNY+00", year, "送"},
                 {"greetingReceivedCardNY+01", year + 1, "受"}, {"greetingReceivedCardNY+00", year, "受"}};
    for (const auto &c : cases) {
        ASSERT_GE(w.column(QString::fromLatin1(c.identifier)), 0) << c.identifier;
        EXPECT_FALSE(w.outline()->header()->isSectionHidden(w.column(QString::fromLatin1(c.identifier)))) << c.identifier;
        EXPECT_EQ(w.title(QString::fromLatin1(c.identifier)),
                  QStringLiteral("%1年 年賀状（%2）").arg(c.year).arg(QString::fromUtf8(c.side)))
            << c.identifier;
        // Wide enough to show the whole title, where sent and received differ.
        const int column = w.column(QString::fromLatin1(c.identifier));
        EXPECT_GE(w.outline()->columnWidth(column), w.outline()->header()->sectionSizeHint(column)) << c.identifier;
    }
}

// The Edit menu's undo and redo items name the step they would take back.
TEST(ListWindow, TheEditMenuNamesTheStepToUndoAndRedo)
{
    ListWindow w(2);
    ASSERT_TRUE(w.list);
    QApplication::setActiveWindow(w.controller->window());
    // Contacts dropped as a vCard come in as one named step.
    QTemporaryDir dir;
    QMimeData files;
    ASSERT_NO_FATAL_FAILURE(dropOfFile(dir, u"card.vcf"_qs,
                                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;花子;;;\r\nFN:山田 花子\r\nEND:VCARD\r\n", &files));
    ASSERT_TRUE(w.list->acceptDrop(&files, 0));
    waitForExchanges();
    w.book()->undoManager()->processEndOfEvent();
    w.outline()->setFocus();
    ASSERT_EQ(w.book()->undoManager()->undoActionName(), u"KTCM Import Item"_qs);
    const QString name = u"連絡先の読み込み"_qs; // the key's text in the table of undo names
    // The shared items, validated along the window's responder chain as
    // before the Edit menu shows.
    const auto item = [](const QString &command) {
        vp::CommandRouter &router = vp::CommandRouter::shared();
        QAction *a = router.action(command);
        a->setEnabled(router.validate(command, a) == vp::CommandResponse::Enabled);
        return a;
    };
    EXPECT_EQ(item(u"undo:"_qs)->text(), u"「%1」を取り消す"_qs.arg(name));
    EXPECT_TRUE(item(u"undo:"_qs)->isEnabled());
    EXPECT_EQ(item(u"redo:"_qs)->text(), u"やり直す"_qs);
    ASSERT_TRUE(vp::CommandRouter::shared().perform(u"undo:"_qs, item(u"undo:"_qs)));
    EXPECT_EQ(item(u"redo:"_qs)->text(), u"「%1」をやり直す"_qs.arg(name));
}

TEST(ListWindow, ClicksAfterSelectAllKeepTheSetAcrossSectionsAndTheCardShowsItOnReturn)
{
    ListWindow w(12);
    ASSERT_TRUE(w.list);
    QApplication::setActiveWindow(w.controller->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.controller->window()));
    // Sections by reading: the contacts are rows under several parents.
    w.controller->listModes().changeSectionMode(1);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 12);
    ASSERT_GE(w.column(u"lastName"_qs), 0);
    const auto click = [&](ContactXMLItem *c, Qt::KeyboardModifiers modifiers) {
        const QModelIndex at = w.list->model()->indexForContact(c, w.column(u"lastName"_qs));
        w.outline()->scrollTo(at);
        QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, modifiers, w.outline()->visualRect(at).center());
    };
    const auto from = [&](int first, int last) { return shown.mid(first, last - first + 1); };
    w.outline()->setFocus();
    QTest::keyClick(w.outline(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(w.book()->selectedContacts(), shown);

    // Ctrl-click takes one contact out; the rest stay, in the order shown.
    click(shown[3], Qt::ControlModifier);
    QList<ContactXMLItem *> allBut3 = shown;
    allBut3.removeAt(3);
    EXPECT_EQ(w.book()->selectedContacts(), allBut3);
    EXPECT_EQ(w.list->selectedContacts(), allBut3);
    // And puts it back.
    click(shown[3], Qt::ControlModifier);
    EXPECT_EQ(w.book()->selectedContacts(), shown);

    // A plain click on the first row after a select-all, then a shift-click
    // far down: the contacts between, over the sections' rows.
    QTest::keyClick(w.outline(), Qt::Key_A, Qt::ControlModifier);
    click(shown[10], Qt::ControlModifier);
    click(shown[10], {});
    EXPECT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>{shown[10]});
    click(shown[2], Qt::ShiftModifier);
    EXPECT_EQ(w.book()->selectedContacts(), from(2, 10));
    EXPECT_EQ(w.list->selectedContacts(), from(2, 10));
    // Ctrl-clicks spread the selection over sections: the window names the
    // same set the rows show.
    click(shown[0], Qt::ControlModifier);
    click(shown[11], Qt::ControlModifier);
    click(shown[5], Qt::ControlModifier);
    QList<ContactXMLItem *> spread = from(0, 11);
    spread.removeAll(shown[1]);
    spread.removeAll(shown[5]);
    EXPECT_EQ(w.book()->selectedContacts(), spread);
    EXPECT_EQ(w.list->selectedContacts(), spread);

    // The card, hidden meanwhile, shows the last choice when it comes back.
    click(shown[1], {});
    ASSERT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>{shown[1]});
    auto *card = qobject_cast<KTCMCardPanelController *>(w.controller->cardPane());
    ASSERT_TRUE(card);
    w.controller->setCardViewVisible(true);
    EXPECT_EQ(card->shownContacts(), QList<ContactXMLItem *>{shown[1]});
    EXPECT_EQ(card->nameInfoViewController()->lastNameField()->text(), shown[1]->valueForKey(u"lastName"_qs).toString());

    // Beside the card: select-all in the detail list, then a ctrl-click
    // there; the window, the rows and the card name the same contacts (no
    // organization rows, each contact a row of its own).
    w.controller->setCardViewVisible(false);
    w.pane->sectionManager()->setOrganizesByOrganization(false);
    w.controller->setCardViewVisible(true);
    KTCMDetailListViewController *detail = w.pane->detailListController();
    QTreeView *rows = detail->outlineView();
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_A, Qt::ControlModifier);
    const QList<ContactXMLItem *> all = w.book()->selectedContacts();
    ASSERT_EQ(all.size(), 12);
    EXPECT_EQ(card->shownContacts(), all);
    const QModelIndex fifth = detail->model()->indexForContact(all[4]);
    rows->scrollTo(fifth);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier, rows->visualRect(fifth).center());
    QList<ContactXMLItem *> rest = all;
    rest.removeAt(4);
    EXPECT_EQ(w.book()->selectedContacts(), rest);
    EXPECT_EQ(detail->selectedContacts(), rest);
    EXPECT_EQ(card->shownContacts(), rest);
}

TEST(ListWindow, SelectAllDeleteAndUndoInASectionedOrganizedList)
{
    ListWindow w(60);
    ASSERT_TRUE(w.list);
    QApplication::setActiveWindow(w.controller->window());
    // Sections by reading, organizations grouped: rows under many parents.
    w.controller->listModes().changeSectionMode(1);
    w.controller->listModes().changeOrganizationMode(true);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 60);
    w.outline()->setFocus();
    QTest::keyClick(w.outline(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w.outline(), Qt::Key_A, Qt::ControlModifier);
    // The window and the list name every contact, in the order shown.
    EXPECT_EQ(w.book()->selectedContacts(), shown);
    EXPECT_EQ(w.list->selectedContacts(), shown);
    // The selection holds runs of rows, not a range per contact.
    int parents = 0;
    const std::function<void(const KTCMListNode &)> count = [&](const KTCMListNode &n) {
        if (!n.children.empty() && n.kind != KTCMListNode::Contact)
            ++parents;
        for (const auto &c : n.children)
            count(*c);
    };
    count(*w.list->model()->root());
    EXPECT_LE(w.outline()->selectionModel()->selection().size(), parents);

    // A second select-all from the window's side keeps the rows' selection whole.
    w.list->selectContacts(shown);
    EXPECT_LE(w.outline()->selectionModel()->selection().size(), parents);
    EXPECT_EQ(w.book()->selectedContacts(), shown);

    // Delete of all asks once; 取り消す brings every contact back in its place.
    int asked = 0;
    KTPanel::setModalRunner([&asked](QMessageBox &box) -> QAbstractButton * {
        ++asked;
        return box.buttons().value(0); // OK
    });
    QTest::keyClick(w.outline(), Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w.book()->contacts().isEmpty());
    EXPECT_TRUE(w.list->displayedContacts().isEmpty());
    EXPECT_TRUE(w.book()->selectedContacts().isEmpty());
    w.book()->undoManager()->processEndOfEvent();
    w.outline()->setFocus();
    ASSERT_TRUE(vp::CommandRouter::shared().perform(u"undo:"_qs, vp::CommandRouter::shared().action(u"undo:"_qs)));
    EXPECT_EQ(w.book()->contacts().size(), 60);
    EXPECT_EQ(w.list->displayedContacts(), shown);
}

TEST(ListWindow, AHeaderClickInASectionedListKeepsTheSelectionAndTheCurrentRowOnTheirContacts)
{
    ListWindow w(40);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    // Sections by reading: the rows move under many parents at once.
    w.controller->listModes().changeSectionMode(0);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 40);
    const QList<ContactXMLItem *> chosen {shown[1], shown[17], shown[38]};
    w.list->selectContacts(chosen);
    const QModelIndex current = w.outline()->currentIndex();
    ASSERT_TRUE(current.isValid());
    ContactXMLItem *currentContact = w.list->model()->nodeForIndex(current)->contact;
    const auto sectionOf = [&](ContactXMLItem *c) {
        return w.list->model()->nodeForIndex(w.list->model()->indexForContact(c))->parent;
    };
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        w.clickHeader(u"postCode"_qs);
        const QList<ContactXMLItem *> sorted = w.list->displayedContacts();
        ASSERT_EQ(QSet<ContactXMLItem *>(sorted.begin(), sorted.end()), QSet<ContactXMLItem *>(shown.begin(), shown.end()));
        // Within each section the postal codes follow the column.
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            if (sectionOf(sorted[i]) != sectionOf(sorted[i - 1]))
                continue;
            const QString a = sorted[i - 1]->valueForKey(u"postCode"_qs).toString();
            const QString b = sorted[i]->valueForKey(u"postCode"_qs).toString();
            EXPECT_LE(ascending ? QString::localeAwareCompare(a, b) : QString::localeAwareCompare(b, a), 0) << i;
        }
        // The rows selected and the current row are those of the same contacts.
        const QList<ContactXMLItem *> selected = w.list->selectedContacts();
        EXPECT_EQ(QSet<ContactXMLItem *>(selected.begin(), selected.end()),
                  QSet<ContactXMLItem *>(chosen.begin(), chosen.end()));
        const QModelIndex now = w.outline()->currentIndex();
        ASSERT_TRUE(now.isValid());
        EXPECT_EQ(w.list->model()->nodeForIndex(now)->contact, currentContact);
        EXPECT_EQ(now.row(), w.list->model()->indexForContact(currentContact).row());
    }
}

TEST(ListWindow, AHeaderClickKeepsASelectionOfAnySizeOnItsContactsInJoinedRanges)
{
    ListWindow w(60);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    QApplication::setActiveWindow(w.controller->window());
    // Sections by reading: the selected rows stand under many parents.
    w.controller->listModes().changeSectionMode(0);
    w.outline()->resize(w.outline()->width(), 2000);
    KTCMContactListModel *model = w.list->model();
    const auto clickRow = [&](ContactXMLItem *c, Qt::KeyboardModifiers modifiers) {
        const QModelIndex at = model->indexForContact(c);
        w.outline()->scrollTo(at);
        QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, modifiers, w.outline()->visualRect(at).center());
    };
    // How many ranges the selected rows make at least: one per run of
    // neighbours under one parent.
    const auto runsOfSelectedRows = [&] {
        // (The ranges themselves: a section's row is not selectable, so the
        // selection model denies it is selected, yet a selection of all covers it.)
        int runs = 0;
        const QItemSelection ranges = w.outline()->selectionModel()->selection();
        const auto covered = [&](int row, const QModelIndex &parent) {
            return std::any_of(ranges.begin(), ranges.end(), [&](const QItemSelectionRange &range) {
                return range.parent() == parent && range.top() <= row && row <= range.bottom();
            });
        };
        const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex row = model->index(r, 0, parent);
                if (covered(r, parent) && !(r > 0 && covered(r - 1, parent)))
                    ++runs;
                walk(row);
            }
        };
        walk({});
        return runs;
    };
    struct Case {
        const char *name;
        std::function<void(const QList<ContactXMLItem *> &)> choose;
    };
    const Case cases[] {
        {"one row", [&](const QList<ContactXMLItem *> &shown) { clickRow(shown[23], {}); }},
        {"every row",
         [&](const QList<ContactXMLItem *> &) {
             w.outline()->setFocus();
             QTest::keyClick(w.outline(), Qt::Key_A, Qt::ControlModifier);
         }},
        {"many ranges",
         [&](const QList<ContactXMLItem *> &shown) {
             clickRow(shown[0], {});
             for (qsizetype i = 1; i < shown.size(); ++i)
                 if (i % 3 != 2)
                     clickRow(shown[i], Qt::ControlModifier);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.choose(w.list->displayedContacts());
        const QList<ContactXMLItem *> chosen = w.list->selectedContacts();
        ASSERT_FALSE(chosen.isEmpty());
        const QSet<ContactXMLItem *> chosenSet(chosen.begin(), chosen.end());
        ContactXMLItem *current = model->nodeForIndex(w.outline()->currentIndex())->contact;
        // The last sort follows an edit: the rows are built again, those
        // that keep their parent moving in one layout change.
        for (const char *column : {"postCode", "postCode", "firstName"}) {
            SCOPED_TRACE(column);
            if (QByteArray(column) == "firstName") {
                ContactXMLItem *edited = w.list->displayedContacts().value(7);
                edited->setValueForKey(edited->valueForKey(u"firstName"_qs).toString() + u"子"_qs, u"firstName"_qs);
                w.moc()->processPendingChanges();
            }
            w.clickHeader(QString::fromLatin1(column));
            const QList<ContactXMLItem *> selected = w.list->selectedContacts();
            EXPECT_EQ(QSet<ContactXMLItem *>(selected.begin(), selected.end()), chosenSet);
            const QList<ContactXMLItem *> told = w.book()->selectedContacts();
            EXPECT_EQ(QSet<ContactXMLItem *>(told.begin(), told.end()), chosenSet);
            EXPECT_EQ(model->nodeForIndex(w.outline()->currentIndex())->contact, current);
            // Neighbouring rows share a range, as the selection stood before.
            EXPECT_EQ(w.outline()->selectionModel()->selection().size(), runsOfSelectedRows());
        }
    }
}

TEST(ListWindow, ASearchOverABigSectionedListShowsTheWindowsSelectionInItsRows)
{
    // Enough contacts that most rows go under many sections at the first key.
    ListWindow w(6000);
    ASSERT_TRUE(w.list);
    // A big list fills from the event loop.
    const auto filled = [&w] {
        for (int turn = 0; turn < 10000 && w.pane->isFilling(); ++turn)
            QCoreApplication::processEvents();
        return !w.pane->isFilling();
    };
    ASSERT_TRUE(filled());
    const QList<ContactXMLItem *> all = w.list->displayedContacts();
    ASSERT_EQ(all.size(), 6000);
    const QStringList allRows = rowsOf(w.list->model());
    const auto reading = [](ContactXMLItem *c) { return c->valueForKey(u"lastNamePronunciation"_qs).toString(); };
    // Two contacts the search keeps, far apart, and one it drops.
    QList<ContactXMLItem *> kept;
    ContactXMLItem *dropped = nullptr;
    for (ContactXMLItem *c : all) {
        if (reading(c).contains(u"ふ"_qs) || reading(c).contains(u"フ"_qs)) {
            if (kept.isEmpty() || (kept.size() == 1 && all.indexOf(c) > 3000))
                kept << c;
        } else if (!dropped) {
            dropped = c;
        }
    }
    ASSERT_EQ(kept.size(), 2);
    ASSERT_TRUE(dropped);
    w.list->selectContacts({kept[0], dropped, kept[1]});
    QSignalSpy resets(w.list->model(), &QAbstractItemModel::modelReset);
    QLineEdit *field = w.controller->search().searchField();
    QTest::mouseClick(field, Qt::LeftButton);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"ふ"_qs);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, u"ふ"_qs);
    QApplication::sendEvent(field, &release);
    ASSERT_TRUE(filled());
    const QList<ContactXMLItem *> found = w.list->displayedContacts();
    ASSERT_LT(found.size(), all.size());
    EXPECT_TRUE(found.contains(kept[0]) && found.contains(kept[1]) && !found.contains(dropped));
    EXPECT_GE(resets.count(), 1) << "most rows went, under many sections";
    // The rows show the window's selection: the contacts still shown.
    const QList<ContactXMLItem *> window = w.book()->selectedContacts();
    EXPECT_EQ(QSet<ContactXMLItem *>(window.begin(), window.end()), (QSet<ContactXMLItem *> {kept[0], kept[1]}));
    const QList<ContactXMLItem *> rows = w.list->selectedContacts();
    EXPECT_EQ(QSet<ContactXMLItem *>(rows.begin(), rows.end()), (QSet<ContactXMLItem *> {kept[0], kept[1]}));
    // Every section shown is open.
    for (int r = 0; r < w.list->model()->rowCount(); ++r) {
        const QModelIndex top = w.list->model()->index(r, 0);
        EXPECT_TRUE(w.list->model()->rowCount(top) == 0 || w.outline()->isExpanded(top)) << r;
    }

    // Escape brings every contact back, the selection with it: the rows
    // shown before the search, as a new build shows them.
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(filled());
    EXPECT_EQ(w.list->displayedContacts().size(), all.size());
    EXPECT_EQ(rowsOf(w.list->model()), allRows);
    const QList<ContactXMLItem *> after = w.list->selectedContacts();
    EXPECT_EQ(QSet<ContactXMLItem *>(after.begin(), after.end()), (QSet<ContactXMLItem *> {kept[0], kept[1]}));
    w.list->reload();
    EXPECT_EQ(rowsOf(w.list->model()), allRows);
}

TEST(ListWindow, AHeaderClickShowsTheChangesOfTheBookNotYetShown)
{
    // An edit and a delete the list has not heard of yet, then a header
    // click: the sorted rows show the new value in its place and the
    // deleted contact neither in the rows nor in the window's selection.
    ListWindow w(20);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    for (const qint64 mode : {qint64(0), qint64(6)}) {
        SCOPED_TRACE(mode);
        w.controller->listModes().changeSectionMode(mode);
        const QList<ContactXMLItem *> shown = w.list->displayedContacts();
        ASSERT_EQ(shown.size(), mode == 0 ? 20 : 19);
        ContactXMLItem *edited = shown[3];
        ContactXMLItem *deleted = shown[5];
        w.list->selectContacts({edited, deleted});
        edited->setValueForKey(mode == 0 ? u"000-0001"_qs : u"999-9999"_qs, u"postCode"_qs);
        w.moc()->deleteObject(deleted);
        w.clickHeader(u"postCode"_qs);
        const QList<ContactXMLItem *> sorted = w.list->displayedContacts();
        EXPECT_EQ(sorted.size(), shown.size() - 1);
        EXPECT_FALSE(sorted.contains(deleted));
        EXPECT_FALSE(w.book()->selectedContacts().contains(deleted));
        EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {edited});
        const QModelIndex cell = w.list->model()->indexForContact(edited, w.column(u"postCode"_qs));
        ASSERT_TRUE(cell.isValid());
        EXPECT_TRUE(cell.data().toString().contains(mode == 0 ? u"000-0001"_qs : u"999-9999"_qs));
        // Within each parent the codes follow the header, the new one among them.
        const bool ascending = w.outline()->header()->sortIndicatorOrder() == Qt::AscendingOrder;
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            const QModelIndex a = w.list->model()->indexForContact(sorted[i - 1]);
            const QModelIndex b = w.list->model()->indexForContact(sorted[i]);
            if (a.parent() != b.parent())
                continue;
            const QString x = sorted[i - 1]->valueForKey(u"postCode"_qs).toString();
            const QString y = sorted[i]->valueForKey(u"postCode"_qs).toString();
            EXPECT_LE(ascending ? QString::localeAwareCompare(x, y) : QString::localeAwareCompare(y, x), 0) << i;
        }
    }
}

TEST(ListWindow, ADeletedContactsRowShownStillTakesNoClickAfterTheRowsAreLaidOutAgain)
{
    // The view lays its rows out without asking whether contacts are
    // deleted; the row of a contact deleted elsewhere, shown until the list
    // hears of it, is still not chosen by a click after such a layout.
    ListWindow w(12);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ContactXMLItem *kept = shown[1];
    ContactXMLItem *deleted = shown[2];
    w.list->selectContacts({kept});
    w.moc()->deleteObject(deleted);
    w.outline()->doItemsLayout();
    const QModelIndex row = w.list->model()->indexForContact(deleted);
    ASSERT_TRUE(row.isValid()) << "the list has not heard of the deletion yet";
    EXPECT_FALSE(w.list->model()->flags(row) & Qt::ItemIsSelectable);
    EXPECT_TRUE(w.list->model()->flags(w.list->model()->indexForContact(kept)) & Qt::ItemIsSelectable);
    w.outline()->scrollTo(row);
    const QPoint at = w.outline()->visualRect(row).center();
    QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_FALSE(w.list->selectedContacts().contains(deleted));
    EXPECT_FALSE(w.book()->selectedContacts().contains(deleted));
    EXPECT_TRUE(w.list->selectedContacts().contains(kept));
}

TEST(ListWindow, AHeaderClickSortsTheRowsWhereTheyStandInTheOrderARebuildGives)
{
    // Equal postal codes among the contacts: their order is the one a
    // rebuild gives, in every section and without sections, both ways.
    ListWindow w(60);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    const QList<ContactXMLItem *> contacts = w.list->displayedContacts();
    ASSERT_EQ(contacts.size(), 60);
    for (qsizetype i = 0; i < contacts.size(); i += 3)
        contacts[i]->setValueForKey(u"100-0001"_qs, u"postCode"_qs);
    contacts[4]->setValueForKey(QVariant(), u"firstName"_qs);
    contacts[7]->setValueForKey(u""_qs, u"firstName"_qs);
    w.outline()->resize(w.outline()->width(), 200);
    for (const qint64 mode : {qint64(0), qint64(6)}) {
        SCOPED_TRACE(mode);
        w.controller->listModes().changeSectionMode(mode);
        const QList<ContactXMLItem *> shown = w.list->displayedContacts();
        const QList<ContactXMLItem *> chosen {shown[2], shown[31], shown[57]};
        w.list->selectContacts(chosen);
        ContactXMLItem *current = w.list->model()->nodeForIndex(w.outline()->currentIndex())->contact;
        for (const char *column : {"postCode", "postCode", "firstName", "firstName"}) {
            SCOPED_TRACE(column);
            QScrollBar *bar = w.outline()->verticalScrollBar();
            bar->setValue(bar->maximum() / 2);
            const int scrolled = bar->value();
            QSignalSpy resets(w.list->model(), &QAbstractItemModel::modelReset);
            QSignalSpy removed(w.list->model(), &QAbstractItemModel::rowsRemoved);
            QSignalSpy inserted(w.list->model(), &QAbstractItemModel::rowsInserted);
            QSignalSpy layouts(w.list->model(), &QAbstractItemModel::layoutChanged);
            w.clickHeader(QString::fromLatin1(column));
            const QList<ContactXMLItem *> sorted = w.list->displayedContacts();
            // The rows took their new order where they stand.
            EXPECT_EQ(resets.count() + removed.count() + inserted.count(), 0);
            EXPECT_GE(layouts.count(), 1);
            EXPECT_EQ(bar->value(), scrolled);
            const QList<ContactXMLItem *> selected = w.list->selectedContacts();
            EXPECT_EQ(QSet<ContactXMLItem *>(selected.begin(), selected.end()),
                      QSet<ContactXMLItem *>(chosen.begin(), chosen.end()));
            EXPECT_EQ(w.list->model()->nodeForIndex(w.outline()->currentIndex())->contact, current);
            // The record numbers count the rows in their new order.
            for (qsizetype i = 0; i < sorted.size(); ++i)
                EXPECT_EQ(sorted[i]->recordNumber(), i + 1) << i;
            // The same rows, sections and order as the list built anew.
            QStringList sections;
            for (ContactXMLItem *c : sorted)
                sections << w.list->model()->nodeForIndex(w.list->model()->indexForContact(c))->parent->name;
            w.list->reload();
            EXPECT_EQ(w.list->displayedContacts(), sorted);
            QStringList rebuilt;
            for (ContactXMLItem *c : w.list->displayedContacts())
                rebuilt << w.list->model()->nodeForIndex(w.list->model()->indexForContact(c))->parent->name;
            EXPECT_EQ(rebuilt, sections);
        }
    }
}
