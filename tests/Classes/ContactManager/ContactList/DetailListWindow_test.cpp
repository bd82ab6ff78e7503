// The detail list beside the card, in the address-book window: what a drag
// of its rows carries, moving rows by hand (only without sections,
// organizations only whole), drops from outside, and its selection kept
// across a rebuild by records of its rows.
#include "ListWindow.h"

#include "KTCMMainWindowListModes.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMDetailListViewController.h"
#include "KTCMNoDisclosureOutlineView.h"
#include "KTCMProgressPanelController.h"
#include "KTCMSteppedDeletion.h"

#include "KTCMMainWindowBottomBar.h"

#include "Classes/ContactManager/Document/KTCMContactIndexPayload.h"
#include "KTCMContactPayload.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/Pasteboard.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// The window with the card shown, so the detail list stands in for the full list.
struct DetailWindow : ListWindow {
    KTCMDetailListViewController *detail = nullptr;
    DetailWindow(int contacts, qint64 sectionMode, bool organizes) : ListWindow(contacts)
    {
        // As the 表示 menu's section and organization items set them.
        controller->listModes().changeSectionMode(sectionMode);
        controller->listModes().changeOrganizationMode(organizes);
        controller->setCardViewVisible(true);
        detail = pane->detailListController();
        book()->undoManager()->processEndOfEvent();
    }
    KTCMContactListModel *model() const { return detail->model(); }
    QModelIndex topRowOf(ContactXMLItem *c) const
    {
        QModelIndex i = model()->indexForContact(c);
        while (i.parent().isValid() && model()->nodeForIndex(i.parent())->kind != KTCMListNode::Section)
            i = i.parent();
        return i;
    }
    std::unique_ptr<QMimeData> drag(const QModelIndexList &rows) const
    {
        return std::unique_ptr<QMimeData>(model()->mimeData(rows));
    }
    // A drop as the view makes it: asked first, then done, as one event.
    bool drop(const QMimeData *data, int row, const QModelIndex &parent = {}) const
    {
        const bool done = model()->canDropMimeData(data, Qt::MoveAction, row, 0, parent)
            && model()->dropMimeData(data, Qt::MoveAction, row, 0, parent);
        book()->undoManager()->processEndOfEvent();
        return done;
    }
    QList<ContactXMLItem *> shown() const { return pane->contactsInDisplayOrder(); }
    void undo() const { vp::CommandRouter::commandTarget(pane)->performCommand(u"undo:"_qs, nullptr); }
};

// The members share the organization; the contacts of no organization given have none.
void makeOrganization(const QList<ContactXMLItem *> &members, const QString &name)
{
    for (ContactXMLItem *c : members) {
        c->setValueForKey(name, u"organizationName"_qs);
        c->setValueForKey(name, u"organizationNamePronunciation"_qs);
        KTCMContactSearchKeys::updateFilterFieldValue(c);
    }
}

} // namespace

TEST(DetailListDrag, ADragCarriesTheContactsOfItsRowsButNeverASectionRow)
{
    DetailWindow w(4, 0, false);
    ASSERT_TRUE(w.detail);
    const QList<ContactXMLItem *> order = w.shown();
    ASSERT_EQ(order.size(), 4);
    std::unique_ptr<QMimeData> mime = w.drag({w.model()->indexForContact(order[2]), w.model()->indexForContact(order[0])});
    ASSERT_TRUE(mime);
    // The contacts in the order the list shows them, for the sidebar by
    // identity, as a payload for other books and as a vCard file.
    const auto entries = KTCMContactPayload::decode(
        vp::Pasteboard::data(mime.get(), QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)));
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries->size(), 2);
    EXPECT_EQ((*entries)[0].attributes.value(u"uniqueID"_qs).toString(), order[0]->uniqueID());
    EXPECT_EQ((*entries)[1].attributes.value(u"uniqueID"_qs).toString(), order[2]->uniqueID());
    EXPECT_FALSE(vp::Pasteboard::propertyList(mime.get(), QString::fromLatin1(KTCMPasteboardTypes::ContactXMLIndexType))
                     .toList()
                     .isEmpty());
    EXPECT_TRUE(mime->data(u"text/vcard"_qs).startsWith("BEGIN:VCARD"));
    const QStringList files = vp::Pasteboard::filePaths(mime.get());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(u".vcf"_qs));
    // A section row among the dragged rows refuses the drag.
    QModelIndex section;
    for (int r = 0; r < w.model()->rowCount() && !section.isValid(); ++r)
        if (w.model()->nodeForIndex(w.model()->index(r, 0))->kind == KTCMListNode::Section)
            section = w.model()->index(r, 0);
    ASSERT_TRUE(section.isValid());
    EXPECT_FALSE(w.drag({w.model()->indexForContact(order[0]), section}));
}

TEST(DetailListDrag, RowsMoveByHandOnlyInAListWithoutSections)
{
    DetailWindow w(5, 6, false);
    ASSERT_TRUE(w.detail);
    const QList<ContactXMLItem *> before = w.shown();
    ASSERT_EQ(before.size(), 5);
    auto rows = w.drag({w.topRowOf(before[0]), w.topRowOf(before[1])});
    ASSERT_TRUE(rows);
    // Onto a row or onto the whole list is no place to move to.
    EXPECT_FALSE(w.model()->canDropMimeData(rows.get(), Qt::MoveAction, -1, 0, w.topRowOf(before[3])));
    EXPECT_FALSE(w.model()->canDropMimeData(rows.get(), Qt::MoveAction, -1, 0, {}));
    // The first two to the end: 3, 4, 5, 1, 2, in the stored manual order too.
    ASSERT_TRUE(w.drop(rows.get(), 5));
    const QList<ContactXMLItem *> moved {before[2], before[3], before[4], before[0], before[1]};
    EXPECT_EQ(w.shown(), moved);
    for (int i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i]->valueForKey(u"varnoModeCustomIndex"_qs).toLongLong(), i + 1) << i;
    EXPECT_EQ(w.book()->undoManager()->undoActionName(), u"KTCM Drag Move Item"_qs);
    // The last to the top takes manual order 1.
    ASSERT_TRUE(w.drop(w.drag({w.topRowOf(moved[4])}).get(), 0));
    EXPECT_EQ(w.shown().first(), moved[4]);
    EXPECT_EQ(moved[4]->valueForKey(u"varnoModeCustomIndex"_qs).toLongLong(), 1);
    // Undo in the window brings the order back, step by step.
    w.undo();
    EXPECT_EQ(w.shown(), moved);
    w.undo();
    EXPECT_EQ(w.shown(), before);
    // Redo moves them again.
    vp::CommandRouter::commandTarget(w.pane)->performCommand(u"redo:"_qs, nullptr);
    EXPECT_EQ(w.shown(), moved);

    // With sections, or in the duplicates group, rows of the list do not move.
    w.controller->listModes().changeSectionMode(0);
    auto again = w.drag({w.model()->indexForContact(w.shown()[0])});
    ASSERT_TRUE(again);
    for (int r = 0; r <= w.model()->rowCount(); ++r)
        EXPECT_FALSE(w.model()->canDropMimeData(again.get(), Qt::MoveAction, r, 0, {})) << r;
    EXPECT_FALSE(w.model()->dropMimeData(again.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(w.book()->contacts().size(), 5) << "a refused move pastes nothing either";
    w.controller->listModes().changeSectionMode(6);
    w.controller->groupList()->selectGroupID(
        KTCMGroupListUtil::systemGroupIDForDivision(KTCMGroupListUtil::Duplicates, w.moc()));
    EXPECT_FALSE(w.model()->canDropMimeData(again.get(), Qt::MoveAction, 0, 0, {}));
}

TEST(DetailListDrag, InAListOfOrganizationsOnlyWholeOrganizationsMove)
{
    DetailWindow w(6, 6, false);
    ASSERT_TRUE(w.detail);
    const QList<ContactXMLItem *> all = w.shown();
    ASSERT_EQ(all.size(), 6);
    makeOrganization(all, QString());
    makeOrganization({all[1], all[2], all[3]}, u"見本商事"_qs);
    w.moc()->processPendingChanges();
    w.controller->listModes().changeOrganizationMode(true);
    const QModelIndex organization = w.topRowOf(all[1]);
    ASSERT_EQ(w.model()->nodeForIndex(organization)->kind, KTCMListNode::Organization);
    ASSERT_EQ(w.model()->rowCount(organization), 3);
    w.detail->outlineView()->expand(organization);

    // Some members only: refused.
    auto some = w.drag({w.model()->indexForContact(all[1]), w.model()->indexForContact(all[2])});
    ASSERT_TRUE(some);
    EXPECT_FALSE(w.model()->canDropMimeData(some.get(), Qt::MoveAction, 0, 0, {}));
    // Between the members of an organization: refused.
    auto loose = w.drag({w.topRowOf(all[0])});
    EXPECT_FALSE(w.model()->canDropMimeData(loose.get(), Qt::MoveAction, 1, 0, organization));

    // The whole organization to the end: its members stay together, behind the loose contacts.
    const QList<ContactXMLItem *> before = w.shown();
    ASSERT_TRUE(w.drop(w.drag({organization}).get(), w.model()->rowCount()));
    const QList<ContactXMLItem *> after = w.shown();
    ASSERT_EQ(after.size(), 6);
    const QSet<ContactXMLItem *> members {all[1], all[2], all[3]};
    EXPECT_EQ(QSet<ContactXMLItem *>(after.end() - 3, after.end()), members);
    QList<ContactXMLItem *> rest;
    for (ContactXMLItem *c : before)
        if (!members.contains(c))
            rest << c;
    EXPECT_EQ(after.mid(0, 3), rest);
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i]->valueForKey(u"varnoModeCustomIndex"_qs).toLongLong(), i + 1) << i;
    EXPECT_TRUE(w.detail->outlineView()->isExpanded(w.topRowOf(all[1]))) << "the organization stays open";
}

TEST(DetailListDrag, AMoveInATagKeepsTheHiddenContactsInTheirPlaces)
{
    DetailWindow w(5, 6, false);
    ASSERT_TRUE(w.detail);
    const QList<ContactXMLItem *> all = w.shown();
    ASSERT_EQ(all.size(), 5);
    // Manual order 1..5 as shown; the tag shows the 1st, 3rd and 5th.
    for (int i = 0; i < all.size(); ++i)
        all[i]->setValueForKey(qint64(i + 1), u"varnoModeCustomIndex"_qs);
    GroupInfItem *tag = tagWithContacts(w.moc(), {all[0], all[2], all[4]});
    w.controller->groupList()->selectGroupID(tag->groupIDValue());
    ASSERT_EQ(w.shown().size(), 3);
    ASSERT_TRUE(w.drop(w.drag({w.topRowOf(all[0])}).get(), 3));
    EXPECT_EQ(w.shown(), (QList<ContactXMLItem *> {all[2], all[4], all[0]}));
    // The hidden ones keep their numbers relative to the others.
    const auto number = [](ContactXMLItem *c) { return c->valueForKey(u"varnoModeCustomIndex"_qs).toLongLong(); };
    EXPECT_LT(number(all[1]), number(all[2]));
    EXPECT_LT(number(all[3]), number(all[4]));
    EXPECT_LT(number(all[4]), number(all[0]));
}

TEST(DetailListDrag, CardsDroppedFromOutsideJoinTheGroupShown)
{
    DetailWindow w(2, 0, false);
    ASSERT_TRUE(w.detail);
    QMimeData card;
    card.setData(u"text/vcard"_qs, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;花子;;;\r\nFN:山田 花子\r\nEND:VCARD\r\n");
    // Anywhere on the list, onto a row too.
    EXPECT_TRUE(w.model()->canDropMimeData(&card, Qt::CopyAction, -1, 0, w.model()->index(0, 0)));
    ASSERT_TRUE(w.model()->dropMimeData(&card, Qt::CopyAction, -1, 0, {}));
    EXPECT_EQ(w.book()->contacts().size(), 3);
    bool found = false;
    for (ContactXMLItem *c : w.shown())
        found = found || c->valueForKey(u"lastName"_qs).toString() == u"山田"_qs;
    EXPECT_TRUE(found) << "the detail list shows the new contact";
    // A smart group cannot show dropped cards: refused there.
    GroupInfItem *smart = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, w.moc()).value(0);
    ASSERT_TRUE(smart);
    w.controller->groupList()->selectGroupID(smart->groupIDValue());
    EXPECT_FALSE(w.model()->canDropMimeData(&card, Qt::CopyAction, -1, 0, {}));
}

TEST(DetailListSelection, RecordsKeepOrganizationRowsAndOpenCollapsedOrganizations)
{
    DetailWindow w(5, 6, false);
    ASSERT_TRUE(w.detail);
    const QList<ContactXMLItem *> all = w.shown();
    ASSERT_EQ(all.size(), 5);
    makeOrganization(all, QString());
    makeOrganization({all[0], all[1]}, u"見本商事"_qs);
    makeOrganization({all[2], all[3]}, u"試験工業"_qs);
    w.moc()->processPendingChanges();
    w.controller->listModes().changeOrganizationMode(true);
    QTreeView *view = w.detail->outlineView();
    const QModelIndex first = w.topRowOf(all[0]);
    ASSERT_EQ(w.model()->nodeForIndex(first)->kind, KTCMListNode::Organization);
    view->expand(first);
    // An open organization's row with its members: still the organization row after a rebuild.
    view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QList<KTCMContactListSelection> records = w.detail->contactlistSelections();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_TRUE(records.first().isOrganization());
    w.detail->reload();
    EXPECT_EQ(w.detail->selectedOrganizations().size(), 1);
    EXPECT_EQ(w.controller->cardTabIndex(), 1) << "the organization view stays";
    // And after the card was hidden and shown again.
    w.controller->setCardViewVisible(false);
    w.controller->setCardViewVisible(true);
    EXPECT_EQ(w.detail->selectedOrganizations().size(), 1);
    EXPECT_EQ(w.controller->cardTabIndex(), 1);
    // Two organizations and a contact give the records in row order.
    view->selectionModel()->select(w.topRowOf(all[4]), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->selectionModel()->select(w.topRowOf(all[2]), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<KTCMContactListSelection> two = w.detail->contactlistSelections();
    ASSERT_EQ(two.size(), 2);
    EXPECT_NE(two[0].type, two[1].type);
    // A record of a member of a collapsed organization opens it and selects the member.
    view->collapse(w.topRowOf(all[2]));
    w.detail->selectByContactlistSelections({{all[3]->uuid(), KTCMContactListSelection::Address}, {QUuid::createUuid(), 1}});
    EXPECT_TRUE(view->isExpanded(w.topRowOf(all[2])));
    EXPECT_EQ(w.detail->selectedContacts(), QList<ContactXMLItem *> {all[3]});
    // No record that finds anything clears the selection.
    w.detail->selectByContactlistSelections({{QUuid::createUuid(), KTCMContactListSelection::Organization}});
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
}

TEST(DetailListCommands, CutBesideTheCardCutsTheRowsTheDetailListSelected)
{
    DetailWindow w(4, 0, false);
    ASSERT_TRUE(w.detail);
    const QList<ContactXMLItem *> all = w.shown();
    ASSERT_EQ(all.size(), 4);
    // The full list had another contact selected before the card came up.
    w.controller->setCardViewVisible(false);
    w.list->selectContacts({all[0]});
    w.controller->setCardViewVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    // A click on a row of the detail list.
    QTreeView *view = w.detail->outlineView();
    const QModelIndex row = w.model()->indexForContact(all[2]);
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    ASSERT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *> {all[2]});
    vp::CommandTarget *target = vp::CommandRouter::commandTarget(w.pane);
    ASSERT_EQ(target->validateCommand(u"cut:"_qs, nullptr), vp::CommandResponse::Enabled);
    const QString cutID = all[2]->uniqueID();
    ASSERT_TRUE(target->performCommand(u"cut:"_qs, nullptr));
    QStringList left;
    for (ContactXMLItem *c : w.book()->contacts())
        left << c->uniqueID();
    EXPECT_EQ(left.size(), 3);
    EXPECT_FALSE(left.contains(cutID));
    EXPECT_TRUE(left.contains(all[0]->uniqueID())) << "not the full list's old selection";
    EXPECT_EQ(w.shown().size(), 3);
    const auto entries = KTCMContactPayload::decode(vp::Pasteboard::data(
        QApplication::clipboard()->mimeData(), QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)));
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries->size(), 1);
    EXPECT_EQ((*entries)[0].attributes.value(u"uniqueID"_qs).toString(), cutID);
}

// Beside the card, Ctrl+A and Delete on more contacts than go at once: the
// deletion runs under its sheet, the detail list is built once at its end,
// and one 取り消す brings every contact back, chosen again.
TEST(DetailListCommands, ABigDeletionBesideTheCardRunsUnderItsSheet)
{
    const int contacts = int(KTCMSteppedDeletion::ContactsAtOnce) + 500;
    DetailWindow w(contacts, 6, false);
    ASSERT_TRUE(w.detail);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    QTreeView *view = w.detail->outlineView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(w.book()->selectedContacts().size(), contacts);
    KTPanel::setModalRunner([](QMessageBox &box) -> QAbstractButton * { return box.buttons().value(0); });
    QTest::keyClick(view, Qt::Key_Delete);
    KTPanel::setModalRunner({});
    const auto sheet = [&] {
        for (auto *s : w.controller->window()->findChildren<KTCMProgressPanelController *>())
            if (s->isVisible())
                return s;
        return static_cast<KTCMProgressPanelController *>(nullptr);
    };
    ASSERT_TRUE(sheet());
    EXPECT_EQ(w.shown().size(), contacts);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet(), 120000);
    EXPECT_TRUE(w.book()->contacts().isEmpty());
    EXPECT_TRUE(w.shown().isEmpty());

    // Its undo runs in turns under a sheet too; the detail list shows it once, whole.
    w.book()->undoManager()->processEndOfEvent();
    w.undo();
    ASSERT_TRUE(sheet());
    EXPECT_TRUE(w.shown().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!sheet(), 120000);
    // The rows of so many come over a few turns more.
    ASSERT_TRUE(w.waitForRows());
    EXPECT_EQ(w.book()->contacts().size(), contacts);
    EXPECT_EQ(w.shown().size(), contacts);
    EXPECT_EQ(w.book()->selectedContacts().size(), contacts);
    EXPECT_EQ(w.detail->selectedContacts().size(), contacts);
}

TEST(DetailListSettings, TheListFontOfTheSettingsReachesTheDetailList)
{
    DetailWindow w(3, 0, false);
    ASSERT_TRUE(w.detail);
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    const QVariantMap saved = defaults.dictionaryForKey(u"KTInputSettings"_qs);
    QVariantMap input = saved;
    input.insert(u"ListFontName"_qs, u"IPAMincho"_qs);
    ASSERT_TRUE(defaults.setObject(input, u"KTInputSettings"_qs));
    const QList<ContactXMLItem *> selected {w.shown().value(1)};
    w.detail->outlineView()->selectionModel()->select(w.model()->indexForContact(selected.first()),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    vp::NotificationCenter::defaultCenter().postNotification(u"KTCMSettingDidChange"_qs, nullptr, {});
    EXPECT_EQ(w.detail->outlineView()->font().family(), u"IPAMincho"_qs);
    EXPECT_EQ(w.detail->selectedContacts(), selected) << "the rebuilt list keeps its selection";
    defaults.setObject(saved.isEmpty() ? QVariant() : QVariant(saved), u"KTInputSettings"_qs);
}

namespace {

// The first row of a tag's detail list, by its own title, and a member of it by name.
QModelIndex organizationRowNamed(KTCMContactListModel *model, const QString &name)
{
    const std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QModelIndex {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            const KTCMListNode *n = model->nodeForIndex(i);
            if (n->kind == KTCMListNode::Organization && n->name == name)
                return i;
            if (n->kind == KTCMListNode::Section)
                if (const QModelIndex inside = find(i); inside.isValid())
                    return inside;
        }
        return {};
    };
    return find({});
}

} // namespace

TEST(DetailListSelection, TheCardTheStatusLineAndDeleteNameTheRowsTheListHighlights)
{
    BookEnvironment env;
    registerContactListPane();
    const QString path = writeFixtureBook(env.path(u"b.vrb29"_qs), 18, 200, 5);
    auto *doc = new KTCMMainWindow;
    vp::Error e;
    ASSERT_TRUE(doc->readFromFile(path, u"VarnoPellik 住所録"_qs, &e)) << e.localizedDescription().toStdString();
    doc->setFilePath(path);
    doc->makeWindowControllers();
    doc->showWindows();
    // The contacts come after the window, as in the program.
    waitForContactsIn(doc->addressBook());
    QCoreApplication::processEvents();
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    auto *pane = qobject_cast<KTCMContactListPane *>(c->contactListPane());
    ASSERT_TRUE(pane);
    KTCMDetailListViewController *detail = pane->detailListController();
    QTreeView *view = detail->outlineView();
    const auto highlighted = [&] { return detail->selectedContacts(); };
    const auto agree = [&](const char *when) {
        SCOPED_TRACE(when);
        const QList<ContactXMLItem *> rows = highlighted();
        const QList<ContactXMLItem *> window = book->selectedContacts();
        EXPECT_EQ(QSet<ContactXMLItem *>(rows.begin(), rows.end()), QSet<ContactXMLItem *>(window.begin(), window.end()));
        const QString status = c->bottomBar().statusText();
        EXPECT_EQ(status, rows.isEmpty() ? QString()
                                         : u"%1 件中の %2 件を選択"_qs.arg(book->arrangedContacts().size()).arg(rows.size()));
    };
    c->setCardViewVisible(true);
    agree("at open");

    // The tag 仕事 chosen in the sidebar: its first row a closed organization.
    GroupInfItem *work = nullptr;
    for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book->managedObjectContext()))
        if (g->valueForKey(u"groupName"_qs).toString() == u"仕事"_qs)
            work = g;
    ASSERT_TRUE(work);
    KTCMGroupSidebar *sidebar = c->groupList();
    const QModelIndex tagRow = sidebar->model()->index(sidebar->rowOfGroup(work), 0);
    sidebar->scrollTo(tagRow);
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(tagRow).center());
    ASSERT_EQ(book->selectedGroup(), work);
    agree("the tag chosen");
    // Its first row, a closed organization, is chosen: it stands for its members.
    const QModelIndex org = organizationRowNamed(detail->model(), u"朝日新聞"_qs);
    ASSERT_TRUE(org.isValid());
    EXPECT_FALSE(view->isExpanded(org));
    std::vector<ContactXMLItem *> members;
    detail->model()->nodeForIndex(org)->collectContacts(members);
    EXPECT_EQ(highlighted(), QList<ContactXMLItem *>(members.begin(), members.end()));

    // Opened by its badge, closed and opened again.
    const auto clickBadge = [&] {
        view->scrollTo(org, QAbstractItemView::PositionAtCenter);
        const KTCMListNode *orgNode = detail->model()->nodeForIndex(org);
        const QRectF badge = KTCMDLDisclosureCell::badgeRect(
            view->visualRect(org), view->fontMetrics(), KTCMDLDisclosureCell::title(qsizetype(orgNode->children.size())));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, badge.center().toPoint());
    };
    clickBadge();
    ASSERT_TRUE(view->isExpanded(org));
    agree("the organization opened");
    QModelIndex member;
    for (int r = 0; r < detail->model()->rowCount(org); ++r) {
        const QModelIndex i = detail->model()->index(r, 0, org);
        ContactXMLItem *m = detail->model()->nodeForIndex(i)->contact;
        if (m->lastName() + u' ' + m->firstName() == u"足摺 百合花"_qs)
            member = i;
    }
    ASSERT_TRUE(member.isValid());
    ContactXMLItem *contact = detail->model()->nodeForIndex(member)->contact;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(member).center());
    EXPECT_EQ(highlighted(), QList<ContactXMLItem *> {contact});
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *> {contact});
    agree("the member clicked");
    // Closed, the member is out of sight and no longer chosen; opened, it is again.
    clickBadge();
    ASSERT_FALSE(view->isExpanded(org));
    agree("the organization closed over its chosen member");
    clickBadge();
    ASSERT_TRUE(view->isExpanded(org));
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *> {contact});
    agree("the organization opened again");

    // Delete asks about the contact the card shows, and takes that one only out of the tag.
    const QList<ContactXMLItem *> inTag = book->arrangedContacts();
    QString question;
    KTPanel::setModalRunner([&](QMessageBox &box) -> QAbstractButton * {
        question = box.text();
        for (QAbstractButton *b : box.buttons())
            if (b->text() == u"タグから取り除く"_qs)
                return b;
        return nullptr;
    });
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(question, u"選択した 1 件の連絡先をタグから取り除きますか？"_qs);
    EXPECT_FALSE(KTCMGroupListUtil::contactBelongsToGroup(contact, work));
    for (ContactXMLItem *other : inTag)
        EXPECT_EQ(KTCMGroupListUtil::contactBelongsToGroup(other, work), other != contact);
    KTPanel::setModalRunner({});
    doc->close();
}
