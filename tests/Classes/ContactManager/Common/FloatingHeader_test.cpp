// The floating section header over an outline of sections and rows: hidden
// at the top, a full row high over a section's rows, pushed up by the next
// section's header row; and the detail list's row colours by row kind.
#include "Classes/ContactManager/Common/KTCMFlatTableRowView.h"
#include "Classes/ContactManager/Common/KTCMFloatingOutlineRowView.h"
#include "KTCommon/KTCommonColorUtil.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Top-level items are sections, their children the rows.
class Sections : public KTCMFloatingSectionSource {
public:
    bool hasSection() const override { return sections; }
    bool isHeader(const QModelIndex &row) const override { return row.isValid() && !row.parent().isValid(); }
    QString titleForSectionHeaderOfItem(const QModelIndex &row) const override
    {
        const QModelIndex section = isHeader(row) ? row : row.parent();
        return section.data().toString();
    }
    bool sections = true;
};

struct Outline {
    Outline()
    {
        for (const char *title : {"あ", "か"}) {
            auto *section = new QStandardItem(QString::fromUtf8(title));
            for (int i = 0; i < 8; ++i)
                section->appendRow(new QStandardItem(QStringLiteral("row %1").arg(i)));
            model.appendRow(section);
        }
        view.setModel(&model);
        view.setUniformRowHeights(true);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.expandAll();
        view.resize(300, 120);
        view.show();
        floating = new KTCMFloatingOutlineRowView(&view, &source);
    }
    int rowHeight() const { return view.visualRect(model.index(0, 0)).height(); }
    void scrollTo(int y)
    {
        view.verticalScrollBar()->setValue(y);
        floating->updateFrame();
    }
    QStandardItemModel model;
    QTreeView view;
    Sections source;
    KTCMFloatingOutlineRowView *floating = nullptr;
};

} // namespace

TEST(FloatingSectionHeader, FollowsTheTopRowsSectionAndIsPushedUpByTheNext)
{
    Outline o;
    const int h = o.rowHeight();
    ASSERT_GT(h, 0);
    // At the very top the first section's own header row is in sight.
    o.scrollTo(0);
    EXPECT_FALSE(o.floating->isVisible());
    // Over the first section's rows: a full row with its title.
    o.scrollTo(3 * h);
    ASSERT_TRUE(o.floating->isVisible());
    EXPECT_EQ(o.floating->title(), QStringLiteral("あ"));
    EXPECT_EQ(o.floating->height(), h);
    // The next section's header row 10 points below the top edge: 10 high.
    const int nextHeaderTop = o.view.visualRect(o.model.index(1, 0)).top() + o.view.verticalScrollBar()->value();
    o.scrollTo(nextHeaderTop - 10);
    ASSERT_TRUE(o.floating->isVisible());
    EXPECT_EQ(o.floating->height(), 10);
    EXPECT_EQ(o.floating->title(), QStringLiteral("あ"));
    // One more row down, the next section's title at full height.
    o.scrollTo(nextHeaderTop + h);
    EXPECT_EQ(o.floating->title(), QStringLiteral("か"));
    EXPECT_EQ(o.floating->height(), h);
    EXPECT_EQ(o.floating->width(), o.view.viewport()->width());
    // A list without sections shows none.
    o.source.sections = false;
    o.floating->updateFrame();
    EXPECT_FALSE(o.floating->isVisible());
}

TEST(FlatTableRowView, OrganizationRowsAndTheirMembersTakeTheirColours)
{
    using R = KTCMFlatTableRowView;
    struct Case {
        int type;
        bool active, expanded;
        QColor expected;
    };
    const Case cases[] = {
        {R::OrganizationRow, true, false, Qt::transparent},
        {R::OrganizationRow, true, true, KTCommonColorUtil::flatTableRowViewParentActiveBackgroundColor()},
        {R::OrganizationRow, false, true, KTCommonColorUtil::flatTableRowViewParentInactiveBackgroundColor()},
        {R::MemberRow, true, false, KTCommonColorUtil::flatTableRowViewChildActiveBackgroundColor()},
        {R::MemberRow, false, false, KTCommonColorUtil::flatTableRowViewChildInactiveBackgroundColor()},
        {R::ContactRow, true, true, Qt::transparent},
        {R::SectionRow, true, true, Qt::transparent},
    };
    for (const Case &c : cases) {
        R row;
        row.setBackgroundColorWithItemTypeIsAcitveIsExpanded(c.type, c.active, c.expanded);
        EXPECT_EQ(row.backgroundColor(), c.expected) << c.type << c.active << c.expanded;
    }
}
