// The detail list: contacts grouped under their organizations, the two
// lines of each row, the shared selection, print status of organizations.
#include "TestHost.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMDetailListImages.h"
#include "KTCMDetailListViewController.h"

#include <gtest/gtest.h>

#include "KTCMContactPayload.h"
#include "JointNameItem.h"
#include "KTCMIndexStrip.h"
#include "KTCMNoDisclosureOutlineView.h"

#include "KTCommon/KTCommonColorUtil.h"
#include "Platform/UI/Pasteboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

// Runs one list through grouping, row texts, selection and print status. Contacts a and b share an
// organization and start at status 1. Contact c has none and starts at 2, so a change that leaks
// past the organization shows up as c leaving 2.
TEST(DetailList, OrganizationsGroupTheirMembersAndShareThePrintStatus)
{
    ensureApplication();
    ListTestBook book;
    book.recordUndo();
    ContactXMLItem *a = book.add({{u"lastName"_qs, u"青木"_qs}, {u"lastNamePronunciation"_qs, u"アオキ"_qs},
                                  {u"organizationName"_qs, u"見本商事"_qs},
                                  {u"organizationNamePronunciation"_qs, u"ミホンショウジ"_qs},
                                  {u"departmentLine1"_qs, u"営業部"_qs}, {u"printStatus"_qs, 1}});
    // No reading is given for the organization here, yet this contact must still fall under the
    // same organization row as the first one.
    ContactXMLItem *b = book.add({{u"lastName"_qs, u"伊藤"_qs}, {u"lastNamePronunciation"_qs, u"イトウ"_qs},
                                  {u"organizationName"_qs, u"見本商事"_qs}, {u"printStatus"_qs, 1}});
    ContactXMLItem *c = book.add({{u"lastName"_qs, u"上田"_qs}, {u"lastNamePronunciation"_qs, u"ウエダ"_qs},
                                  {u"homePostCode"_qs, u"100-0005"_qs}, {u"homeAddressLine1"_qs, u"東京都千代田区"_qs},
                                  {u"defaultPrintTargetLocation"_qs, u"自宅"_qs}, {u"printStatus"_qs, 2}});
    TestHost host(book);
    KTCMContactListSectionManager sections(book.context.get());
    // Mode 6 gives a list without section rows, so organizations and loose contacts are the
    // top-level rows counted below.
    sections.setSectionMode(6);
    sections.setOrganizesByOrganization(true);
    KTCMDetailListViewController list(&host, &sections);
    list.reload();
    KTCMContactListModel *m = list.model();
    ASSERT_EQ(m->rowCount(), 2) << "one organization and one loose contact";
    KTCMListNode *org = nullptr;
    KTCMListNode *loose = nullptr;
    // The two rows are told apart by kind, so the test does not depend on their order. If both
    // were of one kind, one pointer would stay null and the assertion after the loop would stop
    // the test before it is used.
    for (int r = 0; r < 2; ++r) {
        KTCMListNode *n = m->nodeForIndex(m->index(r, 0));
        (n->kind == KTCMListNode::Organization ? org : loose) = n;
    }
    ASSERT_TRUE(org && loose);
    EXPECT_EQ(org->children.size(), 2u);
    // Both members have status 1, so the organization row shows 1 too; members that differ give 0,
    // as the pop-up test further down checks.
    EXPECT_EQ(org->printStatus, 1);
    EXPECT_EQ(KTCMDetailListCellDelegate::linesForNode(*org).value(0), u"見本商事"_qs);
    // A loose contact has two lines: the name, then the postal code and address joined by a space.
    EXPECT_EQ(KTCMDetailListCellDelegate::linesForNode(*loose), (QStringList {u"上田"_qs, u"100-0005 東京都千代田区"_qs}));
    // Under its organization a member adds its department to the name, and the organization's name
    // is not repeated on that line.
    EXPECT_EQ(KTCMDetailListCellDelegate::linesForNode(*org->children[0]).value(0), u"青木 営業部"_qs);

    // Selecting the organization selects its members everywhere.
    list.outlineView()->selectionModel()->select(m->indexForNode(org),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Compared as sets, because only membership matters here; the order of the selected contacts
    // has its own test.
    EXPECT_EQ(QSet<ContactXMLItem *>(host.selection.begin(), host.selection.end()), (QSet<ContactXMLItem *> {a, b}));
    ASSERT_TRUE(list.setPrintStatusOfSelection(3));
    EXPECT_EQ(a->valueForKey(u"printStatus"_qs).toInt(), 3);
    EXPECT_EQ(b->valueForKey(u"printStatus"_qs).toInt(), 3);
    EXPECT_EQ(c->valueForKey(u"printStatus"_qs).toInt(), 2);
    EXPECT_EQ(org->printStatus, 3);
    // Both members already have 3, so the call reports false. It must not leave an undo step
    // either: the single undo below has to take the change from 1 to 3 back.
    EXPECT_FALSE(list.setPrintStatusOfSelection(3)) << "the same status again writes nothing";
    book.undo.undo();
    EXPECT_EQ(a->valueForKey(u"printStatus"_qs).toInt(), 1);

    // The window's selection is shown back.
    host.selection = {c};
    // The reload takes its selection from the host, so replacing the host's selection first moves
    // the highlight from the organization to c.
    list.reload();
    EXPECT_EQ(list.selectedContacts(), QList<ContactXMLItem *> {c});
    // Either remaining contact is accepted as the next one to select; the one being deleted is
    // not.
    ContactXMLItem *next = list.selectedObjectAfterDelete({a});
    EXPECT_TRUE(next == b || next == c);
    // With every contact going there is nothing left to select, and the answer is null.
    EXPECT_EQ(list.selectedObjectAfterDelete({a, b, c}), nullptr);
}

// The grey joint names after the name: every named slot in order, from the
// first one on, without honorifics.
TEST(DetailList, JointNamesFollowTheNameFromTheFirstSlot)
{
    ensureApplication();
    ListTestBook book;
    ContactXMLItem *c = book.add({{u"lastName"_qs, u"田中"_qs}, {u"firstName"_qs, u"優"_qs}});
    auto *joint = book.context->insertNewObject<JointNameItem>(u"JointNameItem"_qs);
    joint->setValueForKey(u"美咲"_qs, u"name1"_qs);
    joint->setValueForKey(u"様"_qs, u"honorificName1"_qs);
    joint->setValueForKey(true, u"isToPrint1"_qs);
    joint->setValueForKey(u"陽斗"_qs, u"name2"_qs);
    // The second name is marked as not to print and still appears below: the print flags do not
    // filter what the row shows.
    joint->setValueForKey(false, u"isToPrint2"_qs);
    c->setToOne(u"jointNameItems"_qs, joint);
    // The delegate's text functions are static and work from the node alone, so a node filled by
    // hand with a kind and a contact is enough, without a model or a view.
    KTCMListNode node;
    node.kind = KTCMListNode::Contact;
    node.contact = c;
    EXPECT_EQ(KTCMDetailListCellDelegate::jointNamesForNode(node), u"美咲 陽斗"_qs);
    // An emptied first slot is skipped together with its separator, so the second name stands
    // without a leading space.
    joint->setValueForKey(QString(), u"name1"_qs);
    EXPECT_EQ(KTCMDetailListCellDelegate::jointNamesForNode(node), u"陽斗"_qs);
}

TEST(DetailList, BadgeGeometryAndTitle)
{
    const QRectF b(100, 10, 40, 20);
    // The image is 6 by 6, flush with the right edge and centred in height: x is 100 + 40 - 6 =
    // 134, y is 10 + (20 - 6) / 2 = 17.
    EXPECT_EQ(KTCMDLDisclosureCell::imageRectForBounds(b), QRectF(134, 17, 6, 6));
    // The title starts 2 in from the left and half a point down, and is 6 narrower than the badge:
    // 40 - 6 = 34. It ends at 136, so it overlaps the image rectangle by 2.
    EXPECT_EQ(KTCMDLDisclosureCell::titleRectForBounds(b), QRectF(102, 10.5, 34, 20));
    // Triangle bounds (131, 17.5, 6, 6): down when expanded, right when collapsed.
    EXPECT_EQ(KTCMDLDisclosureCell::triangle(b, true),
              QPolygonF({QPointF(131, 18.5), QPointF(137, 18.5), QPointF(134, 23.5)}));
    EXPECT_EQ(KTCMDLDisclosureCell::triangle(b, false),
              QPolygonF({QPointF(132, 17.5), QPointF(132, 23.5), QPointF(137, 20.5)}));
    // Four digits are the most the badge spells out; from 10000 on an ellipsis takes the place of
    // the count.
    EXPECT_EQ(KTCMDLDisclosureCell::title(9999), u"9999"_qs);
    EXPECT_EQ(KTCMDLDisclosureCell::title(10000), u"…"_qs);
}

// Two organizations (A, B and C, D), then a loose contact E, in one section.
struct OrganizedList {
    // The order of these members matters. The host and the section manager are built from the
    // book, and the list gets pointers to both, so it is declared after them and destroyed first.
    // It is created in the constructor's body because the application must exist before its
    // widgets, and the section settings are made before its first load.
    ListTestBook book;
    TestHost host {book};
    KTCMContactListSectionManager sections {book.context.get()};
    std::unique_ptr<KTCMDetailListViewController> list;
    ContactXMLItem *a, *b, *c, *d, *e;
    OrganizedList()
    {
        ensureApplication();
        const auto add = [&](const char16_t *name, const char16_t *reading, const char16_t *org, const char16_t *orgReading) {
            QVariantMap v {{u"lastName"_qs, QString::fromUtf16(name)}, {u"lastNamePronunciation"_qs, QString::fromUtf16(reading)}};
            // A null organization leaves both keys out, which makes a loose contact; the
            // organization's reading is used only when there is a name.
            if (org) {
                v.insert(u"organizationName"_qs, QString::fromUtf16(org));
                v.insert(u"organizationNamePronunciation"_qs, QString::fromUtf16(orgReading));
            }
            return book.add(v);
        };
        // The readings are in kana order, for organizations as for contacts, so the rows come out
        // in the order of the calls: 亜商事 with a and b, 伊工業 with c and d, then e.
        a = add(u"青木", u"アオキ", u"亜商事", u"アショウジ");
        b = add(u"伊藤", u"イトウ", u"亜商事", u"アショウジ");
        c = add(u"上田", u"ウエダ", u"伊工業", u"イコウギョウ");
        d = add(u"江藤", u"エトウ", u"伊工業", u"イコウギョウ");
        e = add(u"大野", u"オオノ", nullptr, nullptr);
        book.recordUndo();
        sections.setSectionMode(6);
        sections.setOrganizesByOrganization(true);
        list = std::make_unique<KTCMDetailListViewController>(&host, &sections);
        list->outlineView()->resize(400, 600);
        list->reload();
    }
    // Takes any top-level row, not only organizations: 0 and 1 are the two organizations and 2 is
    // the loose contact. The index is looked up anew on each call, so none is kept over a reload.
    QModelIndex orgRow(int r) const { return list->model()->index(r, 0); }
    QModelIndex rowOf(ContactXMLItem *contact) const { return list->model()->indexForContact(contact); }
    void select(const QList<QModelIndex> &rows)
    {
        // All rows go into one selection and one call. Selecting them one at a time with
        // ClearAndSelect would leave just the last. Each row is a range of its own, since a range
        // cannot span rows with different parents.
        QItemSelection s;
        for (const QModelIndex &r : rows)
            s.select(r, r);
        list->outlineView()->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST(DetailList, OrganizationRowKeepsItsMembersSelected)
{
    OrganizedList f;
    QTreeView *v = f.list->outlineView();
    // Opened first, so that the members are rows on screen whose selection can be checked one by
    // one.
    v->expand(f.orgRow(0));
    // Only the organization and its first member are asked for; the second member has to be added
    // by the list itself.
    f.select({f.orgRow(0), f.rowOf(f.a)});
    EXPECT_TRUE(v->selectionModel()->isSelected(f.rowOf(f.b))) << "all members come with their organization";
    // Deselecting the organization lets its members go.
    v->selectionModel()->select(f.orgRow(0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // The deselection named the organization's row alone. A selection model does not pass that on
    // to child rows, so the list has to release the members.
    EXPECT_FALSE(v->selectionModel()->isSelected(f.rowOf(f.a)));
    EXPECT_FALSE(v->selectionModel()->isSelected(f.rowOf(f.b)));
    // The badge opens and closes the organization; there is no other disclosure.
    EXPECT_FALSE(v->rootIsDecorated());
    f.list->toggleOrganization(f.orgRow(0));
    EXPECT_FALSE(v->isExpanded(f.orgRow(0)));
    f.list->toggleOrganization(f.orgRow(0));
    EXPECT_TRUE(v->isExpanded(f.orgRow(0)));
}

// Rows picked one after the other from the bottom up give their contacts and
// records in the order of the rows, not in the order they were picked.
TEST(DetailList, SelectedContactsComeInRowOrder)
{
    OrganizedList f;
    QTreeView *v = f.list->outlineView();
    // Only the second organization is opened. This gives both cases at once: a closed organization
    // standing for its members, and a member picked alone in an open one.
    v->expand(f.orgRow(1));
    for (const QModelIndex &picked : {f.rowOf(f.e), f.rowOf(f.c), f.orgRow(0)})
        v->selectionModel()->select(picked, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // 亜商事 is closed: its row stands for both its members, hidden below it.
    EXPECT_EQ(f.list->selectedContacts(), (QList<ContactXMLItem *> {f.a, f.b, f.c, f.e}));
    // Three rows give three records, though they stand for four contacts. An organization's record
    // carries the uuid of its first member, here a, so only the type tells it from a record of
    // that contact itself.
    const QList<KTCMContactListSelection> records = f.list->contactlistSelections();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], (KTCMContactListSelection {f.a->uuid(), KTCMContactListSelection::Organization}));
    EXPECT_EQ(records[1], (KTCMContactListSelection {f.c->uuid(), KTCMContactListSelection::Address}));
    EXPECT_EQ(records[2], (KTCMContactListSelection {f.e->uuid(), KTCMContactListSelection::Address}));
}

TEST(DetailList, ArrowsCollapseAMultipleSelectionAndDeleteIsAsked)
{
    OrganizedList f;
    QTreeView *v = f.list->outlineView();
    f.list->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.list->view()));
    v->setFocus();
    // Rows: 亜商事, 伊工業, 大野. With the last two selected, Up selects the row above them.
    f.select({f.orgRow(1), f.rowOf(f.e)});
    // The move starts from the topmost selected row: from row 1 of the selected 1 and 2, Up
    // arrives at row 0.
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_EQ(v->selectionModel()->selectedRows(), QModelIndexList{f.orgRow(0)});
    // Down from two rows with nothing below keeps the last of them alone.
    f.select({f.orgRow(1), f.rowOf(f.e)});
    // Down starts from the lowest selected row instead. That is row 2, the last one, so the
    // selection shrinks to it.
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(v->selectionModel()->selectedRows(), QModelIndexList{f.rowOf(f.e)});
    // The spy is made after the arrow keys, so it counts just the two presses below: Backspace and
    // Delete ask once each.
    QSignalSpy deletes(f.list.get(), &KTCMDetailListViewController::deleteRequested);
    QTest::keyClick(v, Qt::Key_Backspace);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 2);
}

TEST(DetailList, RowHeightsAndThePrintStatusPopUpOfARow)
{
    OrganizedList f;
    KTCMContactListModel *m = f.list->model();
    f.list->outlineView()->expand(f.orgRow(0));
    // Height follows the node's place as well as its kind: organizations and loose contacts are 41
    // high, a contact inside an organization only 17.
    EXPECT_EQ(KTCMDetailListCellDelegate::rowHeightForNode(m->nodeForIndex(f.orgRow(0))), 41);
    EXPECT_EQ(KTCMDetailListCellDelegate::rowHeightForNode(m->nodeForIndex(f.rowOf(f.a))), 17);
    EXPECT_EQ(KTCMDetailListCellDelegate::rowHeightForNode(m->nodeForIndex(f.rowOf(f.e))), 41);
    // The list has no section rows in this mode, so one is made by hand; its kind alone decides
    // the height.
    KTCMListNode section;
    section.kind = KTCMListNode::Section;
    EXPECT_EQ(KTCMDetailListCellDelegate::rowHeightForNode(&section), 24);

    // An organization's pop-up sets every member; a member's sets only it.
    const int before = f.c->valueForKey(u"printStatus"_qs).toInt();
    // If c already had status 2, the later check that it was left alone would prove nothing.
    ASSERT_NE(before, 2);
    ASSERT_TRUE(f.list->choosePrintStatus(f.orgRow(0), 2));
    EXPECT_EQ(f.a->valueForKey(u"printStatus"_qs).toInt(), 2);
    EXPECT_EQ(f.b->valueForKey(u"printStatus"_qs).toInt(), 2);
    EXPECT_EQ(f.c->valueForKey(u"printStatus"_qs).toInt(), before);
    EXPECT_EQ(KTCMDetailListCellDelegate::printStatusOfNode(*m->nodeForIndex(f.orgRow(0))), 2);
    // Now a has 3 and b keeps 2. With no status in common the organization reports 0, which means
    // mixed and is not a status to choose, so choosing 0 is refused below.
    ASSERT_TRUE(f.list->choosePrintStatus(f.rowOf(f.a), 3));
    EXPECT_EQ(f.b->valueForKey(u"printStatus"_qs).toInt(), 2);
    EXPECT_EQ(KTCMDetailListCellDelegate::printStatusOfNode(*m->nodeForIndex(f.orgRow(0))), 0) << "members differ";
    EXPECT_FALSE(f.list->choosePrintStatus(f.rowOf(f.a), 0));
    // Takes back only the last accepted choice: a returns from 3 to 2, the value the
    // organization's pop-up gave it, not to its first value. The refused 0 left no step of its
    // own.
    f.book.undo.undo();
    EXPECT_EQ(f.a->valueForKey(u"printStatus"_qs).toInt(), 2);
}

TEST(DetailList, IndexStripInKanaSectionsAndCopyOfTheSelectedRows)
{
    OrganizedList f;
    // The view is never shown in this test, so isVisible would be false in every case. isVisibleTo
    // tells whether the strip would appear once the view does.
    EXPECT_FALSE(f.list->indexStrip()->isVisibleTo(f.list->view())) << "no sections, no index";
    f.sections.setSectionMode(0);
    f.sections.setOrganizesByOrganization(false);
    // The new section settings are made on the manager; the reload builds the rows and the strip
    // from them.
    f.list->reload();
    EXPECT_TRUE(f.list->indexStrip()->isVisibleTo(f.list->view()));
    EXPECT_FALSE(f.list->indexStrip()->titles().isEmpty());

    // Selected in reverse, d before a, so that the payload starting with a shows that the copy
    // follows the rows and not the order of the request.
    f.list->selectContacts({f.d, f.a});
    f.list->copy();
    const auto entries = KTCMContactPayload::decode(vp::Pasteboard::data(
        QApplication::clipboard()->mimeData(), QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)));
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries->size(), 2);
    EXPECT_EQ(entries->at(0).attributes.value(u"lastName"_qs).toString(), u"青木"_qs) << "display order";
}

TEST(DetailList, RecordNavigationVisitsContactsAndOpensOrganizations)
{
    OrganizedList f;
    QTreeView *v = f.list->outlineView();
    // Both organizations are closed at the start. Going to the first record opens the first one
    // and selects its first member, not the organization's row.
    f.list->seekFirstSelectableItem();
    EXPECT_TRUE(v->isExpanded(f.orgRow(0)));
    EXPECT_EQ(f.list->selectedContacts(), QList<ContactXMLItem *>{f.a});
    EXPECT_FALSE(f.list->canMoveUpSelection());
    EXPECT_TRUE(f.list->canMoveDownSelection());
    f.list->seekNextSelectableItem();
    EXPECT_EQ(f.list->selectedContacts(), QList<ContactXMLItem *>{f.b});
    // From the last member: the next collapsed organization opens at its first member.
    f.list->seekNextSelectableItem();
    EXPECT_TRUE(v->isExpanded(f.orgRow(1)));
    EXPECT_EQ(f.list->selectedContacts(), QList<ContactXMLItem *>{f.c});
    // The steps follow the contacts a, b, c, d, e across the organizations, so the last record is
    // the loose contact.
    f.list->seekLastSelectableItem();
    EXPECT_EQ(f.list->selectedContacts(), QList<ContactXMLItem *>{f.e});
    f.list->seekNextSelectableItem(); // past the end: nothing changes
    EXPECT_EQ(f.list->selectedContacts(), QList<ContactXMLItem *>{f.e});
    // Going back from the loose contact enters the second organization at its last member, not at
    // its row or its first member.
    f.list->seekPreviousSelectableItem();
    EXPECT_EQ(f.list->selectedContacts(), QList<ContactXMLItem *>{f.d});
    // Both c and d have neighbours, b before and e after, so the refusals come from two rows being
    // selected and not from an end of the list.
    f.select({f.rowOf(f.c), f.rowOf(f.d)});
    EXPECT_FALSE(f.list->canMoveUpSelection());
    EXPECT_FALSE(f.list->canMoveDownSelection());
}

} // namespace

namespace {

TEST(DetailList, RowsShowTheContactsPictureOrTheStandInImage)
{
    ensureApplication();
    ListTestBook book;
    ContactXMLItem *without = book.add({{u"lastName"_qs, u"青木"_qs}});
    ContactXMLItem *broken = book.add({{u"lastName"_qs, u"伊藤"_qs}, {u"picture"_qs, QByteArray("not an image")}});
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    ContactXMLItem *with = book.add({{u"lastName"_qs, u"上田"_qs}, {u"picture"_qs, png}});
    const QImage user = KTCMDetailListImages::userImage(30).toImage();
    EXPECT_EQ(KTCMDetailListImages::imageForContact(without, 30).toImage(), user);
    EXPECT_EQ(KTCMDetailListImages::imageForContact(broken, 30).toImage(), user);
    const QImage picture = KTCMDetailListImages::imageForContact(with, 30).toImage();
    // The longer side fills the 30: 8 wide becomes 30, a factor of 3.75, and 4 high becomes 15.
    EXPECT_EQ(picture.size(), QSize(30, 15)) << "scaled into the square, keeping its shape";
    // Sampled at the centre, where scaling cannot have mixed the colour with the edges.
    EXPECT_EQ(QColor(picture.pixel(15, 7)), QColor(Qt::red));
    const QImage office = KTCMDetailListImages::officeImage(30).toImage();
    EXPECT_NE(office, user);
    // The shipped images: opaque in the middle, clear at the corners.
    for (const QImage &image : {user, office}) {
        ASSERT_EQ(image.size(), QSize(30, 30));
        EXPECT_EQ(qAlpha(image.pixel(15, 12)), 255);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

} // namespace

namespace {

// Checks painted pixels, not colour settings: the list is drawn with one open organization, and
// one point is read from its row and one from a member's row.
TEST(DetailList, AnOpenOrganizationAndItsMembersHaveTheirOwnBackground)
{
    ensureApplication();
    ListTestBook book;
    ContactXMLItem *a = book.add({{u"lastName"_qs, u"青木"_qs}, {u"organizationName"_qs, u"見本商事"_qs},
                                  {u"organizationNamePronunciation"_qs, u"ミホンショウジ"_qs}});
    book.add({{u"lastName"_qs, u"伊藤"_qs}, {u"organizationName"_qs, u"見本商事"_qs},
              {u"organizationNamePronunciation"_qs, u"ミホンショウジ"_qs}});
    TestHost host(book);
    KTCMContactListSectionManager sections(book.context.get());
    sections.setSectionMode(6);
    sections.setOrganizesByOrganization(true);
    KTCMDetailListViewController list(&host, &sections);
    list.view()->resize(400, 300);
    list.view()->show();
    list.reload();
    KTCMContactListModel *m = list.model();
    const QModelIndex org = m->index(0, 0);
    ASSERT_EQ(m->nodeForIndex(org)->kind, KTCMListNode::Organization);
    // The organization starts closed; opening it puts the members on screen. A row under a closed
    // parent has no visual rectangle, which the assertion below would catch.
    list.toggleOrganization(org);
    QTreeView *view = list.outlineView();
    view->selectionModel()->clearSelection(); // a selected row shows the selection instead
    const QRect member = view->visualRect(m->indexForContact(a));
    ASSERT_TRUE(member.isValid());
    // The viewport is grabbed, not the whole view, because visualRect gives viewport coordinates;
    // a header or frame in the picture would shift the points read.
    const QImage shot = view->viewport()->grab().toImage();
    const QColor child = KTCommonColorUtil::flatTableRowViewChildInactiveBackgroundColor();
    // The point lies 2 pixels from the left edge at half the row's height, to meet the background
    // and not the row's contents.
    EXPECT_EQ(QColor(shot.pixel(2, member.center().y())).rgb(), child.rgb());
    const QRect parent = view->visualRect(org);
    EXPECT_EQ(QColor(shot.pixel(2, parent.center().y())).rgb(),
              KTCommonColorUtil::flatTableRowViewParentInactiveBackgroundColor().rgb());
}

} // namespace
