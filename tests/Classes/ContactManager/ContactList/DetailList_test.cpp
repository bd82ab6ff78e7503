// The detail list: contacts grouped under their organizations, the two
// lines of each row, the shared selection, print status of organizations.
#include "TestHost.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMDetailListViewController.h"

#include <gtest/gtest.h>

#include <QTreeView>

namespace {

TEST(DetailList, OrganizationsGroupTheirMembersAndShareThePrintStatus)
{
    ensureApplication();
    ListTestBook book;
    book.recordUndo();
    ContactXMLItem *a = book.add({{u"lastName"_qs, u"青木"_qs}, {u"lastNamePronunciation"_qs, u"アオキ"_qs},
                                  {u"organizationName"_qs, u"見本商事"_qs},
                                  {u"organizationNamePronunciation"_qs, u"ミホンショウジ"_qs},
                                  {u"departmentLine1"_qs, u"営業部"_qs}, {u"printStatus"_qs, 1}});
    ContactXMLItem *b = book.add({{u"lastName"_qs, u"伊藤"_qs}, {u"lastNamePronunciation"_qs, u"イトウ"_qs},
                                  {u"organizationName"_qs, u"見本商事"_qs}, {u"printStatus"_qs, 1}});
    ContactXMLItem *c = book.add({{u"lastName"_qs, u"上田"_qs}, {u"lastNamePronunciation"_qs, u"ウエダ"_qs},
                                  {u"homePostCode"_qs, u"100-0005"_qs}, {u"homeAddressLine1"_qs, u"東京都千代田区"_qs},
                                  {u"defaultPrintTargetLocation"_qs, u"自宅"_qs}, {u"printStatus"_qs, 2}});
    TestHost host(book);
    KTCMContactListSectionManager sections(book.context.get());
    sections.setSectionMode(6);
    sections.setOrganizesByOrganization(true);
    KTCMDetailListViewController list(&host, &sections);
    list.reload();
    KTCMContactListModel *m = list.model();
    ASSERT_EQ(m->rowCount(), 2) << "one organization and one loose contact";
    KTCMListNode *org = nullptr;
    KTCMListNode *loose = nullptr;
    for (int r = 0; r < 2; ++r) {
        KTCMListNode *n = m->nodeForIndex(m->index(r, 0));
        (n->kind == KTCMListNode::Organization ? org : loose) = n;
    }
    ASSERT_TRUE(org && loose);
    EXPECT_EQ(org->children.size(), 2u);
    EXPECT_EQ(org->printStatus, 1);
    EXPECT_EQ(KTCMDetailListCellDelegate::linesForNode(*org).value(0), u"見本商事  (2)"_qs);
    EXPECT_EQ(KTCMDetailListCellDelegate::linesForNode(*loose), (QStringList {u"上田"_qs, u"100-0005 東京都千代田区"_qs}));
    EXPECT_EQ(KTCMDetailListCellDelegate::linesForNode(*org->children[0]).value(0), u"青木 営業部"_qs);

    // Selecting the organization selects its members everywhere.
    list.outlineView()->selectionModel()->select(m->indexForNode(org),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(QSet<ContactXMLItem *>(host.selection.begin(), host.selection.end()), (QSet<ContactXMLItem *> {a, b}));
    ASSERT_TRUE(list.setPrintStatusOfSelection(3));
    EXPECT_EQ(a->valueForKey(u"printStatus"_qs).toInt(), 3);
    EXPECT_EQ(b->valueForKey(u"printStatus"_qs).toInt(), 3);
    EXPECT_EQ(c->valueForKey(u"printStatus"_qs).toInt(), 2);
    EXPECT_EQ(org->printStatus, 3);
    EXPECT_FALSE(list.setPrintStatusOfSelection(3)) << "the same status again writes nothing";
    book.undo.undo();
    EXPECT_EQ(a->valueForKey(u"printStatus"_qs).toInt(), 1);

    // The window's selection is shown back.
    host.selection = {c};
    list.reload();
    EXPECT_EQ(list.selectedContacts(), QList<ContactXMLItem *> {c});
    ContactXMLItem *next = list.selectedObjectAfterDelete({a});
    EXPECT_TRUE(next == b || next == c);
    EXPECT_EQ(list.selectedObjectAfterDelete({a, b, c}), nullptr);
}

} // namespace
