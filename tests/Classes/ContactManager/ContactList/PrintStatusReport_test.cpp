// Usage reports of the print-status choices: the function number of every
// status in both lists, a report for a repeated choice, none for no status.
#include "TestHost.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMDetailListViewController.h"
#include "KTCMListTableView.h"
#include "KTCMPrintStatusUsageReport.h"

#include <gtest/gtest.h>

#include <QTreeView>

namespace {

// Gathers the function number of each report sent while it lives and checks that the second
// argument is "0001" every time. The handler captures this and is set through a static call, so
// the destructor puts an empty handler in its place; a handler left behind would write into a dead
// object at the next report.
struct Reports {
    QStringList sent;
    Reports()
    {
        KTCMPrintStatusUsageReport::setHandler([this](const QString &f, const QString &a) {
            EXPECT_EQ(a, u"0001"_qs);
            sent << f;
        });
    }
    ~Reports() { KTCMPrintStatusUsageReport::setHandler({}); }
};

TEST(PrintStatusReport, FunctionNumbersByStatus)
{
    // Statuses 1 to 3 have a number in each list, the detail number three above the list number: 2
    // gives JC-0002 and JC-0005. The values 0, 4 and -1 lie outside that range and give an empty
    // string.
    const struct {
        qint64 status;
        const char *list;
        const char *detail;
    } cases[] = {{1, "JC-0001", "JC-0004"}, {2, "JC-0002", "JC-0005"}, {3, "JC-0003", "JC-0006"},
                 {0, "", ""},               {4, "", ""},               {-1, "", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(KTCMPrintStatusUsageReport::functionIDVarnoListPrintStatus(c.status), QLatin1String(c.list));
        EXPECT_EQ(KTCMPrintStatusUsageReport::functionIDVarnoDetailPrintStatus(c.status), QLatin1String(c.detail));
    }
}

TEST(PrintStatusReport, ListCellChoiceReportsEvenWhenUnchanged)
{
    ensureApplication();
    Reports reports;
    ListTestBook book;
    ContactXMLItem *c = book.add({{u"lastName"_qs, u"青木"_qs}, {u"printStatus"_qs, 1}});
    book.recordUndo();
    TestHost host(book);
    KTCMContactListSectionManager sections(book.context.get());
    sections.setSectionMode(6);
    KTCMListTableView list(&host, &sections);
    list.model()->setColumns({u"index"_qs, u"printStatus"_qs});
    list.enableRebuildDataTree();
    list.reload();
    // Column 1 is printStatus, the second name given to setColumns above.
    const QModelIndex cell = list.model()->indexForContact(c, 1);
    // Pop-up index 1 is "印刷しない" (status 2).
    ASSERT_TRUE(list.model()->setData(cell, 1, Qt::EditRole));
    EXPECT_EQ(c->valueForKey(u"printStatus"_qs).toInt(), 2);
    // The same choice again leaves the status at 2, yet a second JC-0002 is expected: the report
    // follows the choice, not a change of value.
    list.model()->setData(cell, 1, Qt::EditRole);
    EXPECT_EQ(c->valueForKey(u"printStatus"_qs).toInt(), 2);
    EXPECT_EQ(reports.sent, (QStringList{u"JC-0002"_qs, u"JC-0002"_qs}));
}

TEST(PrintStatusReport, DetailListChoiceReportsWithItsOwnNumbers)
{
    ensureApplication();
    Reports reports;
    ListTestBook book;
    book.add({{u"lastName"_qs, u"青木"_qs}, {u"lastNamePronunciation"_qs, u"アオキ"_qs}});
    book.recordUndo();
    TestHost host(book);
    KTCMContactListSectionManager sections(book.context.get());
    // With no sections, and a contact without an organization, the contact itself is row 0 at the
    // top level, which the selection below relies on.
    sections.setSectionMode(6);
    KTCMDetailListViewController list(&host, &sections);
    list.reload();
    list.outlineView()->selectionModel()->select(list.model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(list.setPrintStatusOfSelection(3));
    // Status 0 is refused and reports nothing, so the list of reports holds just the one entry for
    // status 3.
    EXPECT_FALSE(list.setPrintStatusOfSelection(0));
    EXPECT_EQ(reports.sent, QStringList{u"JC-0006"_qs});
}

} // namespace
