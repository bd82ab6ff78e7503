// The contact list's sections stay open through every change of its rows: after
// a reload, a key in the search field, a second key that takes rows out here
// and there, and Escape, every row with rows under it is expanded, each row is
// laid out where a click finds it, and the rows are those a rebuild shows.
#include "ListWindow.h"

#include "KTCMMainWindowListModes.h"
#include "KTCMMainWindowSearch.h"
#include "../Card/TypeText.h"

#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>

#include <functional>

namespace {

// Runs of consecutive rows of before that are missing from after.
int removedRuns(const QStringList &before, const QStringList &after)
{
    const QSet<QString> kept(after.begin(), after.end());
    int runs = 0;
    bool inRun = false;
    for (const QString &row : before) {
        const bool gone = !kept.contains(row);
        runs += gone && !inRun;
        inRun = gone;
    }
    return runs;
}

// Every parent row is expanded, and every row is laid out: scrolled to, it
// is where a click at its middle finds it, one row high.
void expectEveryRowShown(const ListWindow &w, const char *when)
{
    SCOPED_TRACE(when);
    KTCMTableView *view = w.outline();
    const KTCMContactListModel *model = w.list->model();
    int sections = 0, rows = 0;
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            ++rows;
            if (model->rowCount(i) > 0) {
                sections += model->nodeForIndex(i)->kind == KTCMListNode::Section;
                EXPECT_TRUE(view->isExpanded(i)) << model->nodeForIndex(i)->name.toStdString();
            }
            view->scrollTo(i);
            const QRect rect = view->visualRect(i);
            ASSERT_FALSE(rect.isEmpty()) << rows;
            EXPECT_GT(rect.height(), 0);
            EXPECT_EQ(view->indexAt(rect.center()).siblingAtColumn(0), i) << rows;
            walk(i);
        }
    };
    walk({});
    EXPECT_GT(sections, 1);
    EXPECT_GT(rows, sections);
}

} // namespace

TEST(ListSectionsExpanded, EveryRowShowsAfterAReloadASearchAndEscape)
{
    ListWindow w(400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    // Each organization a section of its own: many sections, most of them small.
    w.controller->listModes().changeOrganizationMode(true);
    ASSERT_FALSE(w.controller->isCardPanelActive());
    expectEveryRowShown(w, "shown");
    const QStringList all = rowsOf(w.list->model());
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 400);

    // Two keys of the surnames' readings: most contacts' initial, then the
    // reading's next letter of the middle one of those; that contact chosen
    // with the mouse.
    QHash<QChar, int> initials;
    for (ContactXMLItem *c : shown) {
        const QString s = c->valueForKey(u"lastNamePronunciation"_qs).toString();
        if (s.size() >= 2)
            ++initials[s.at(0)];
    }
    ASSERT_FALSE(initials.isEmpty());
    QChar first = initials.begin().key();
    for (auto it = initials.begin(); it != initials.end(); ++it)
        if (it.value() > initials.value(first))
            first = it.key();
    QList<ContactXMLItem *> withInitial;
    for (ContactXMLItem *c : shown) {
        const QString s = c->valueForKey(u"lastNamePronunciation"_qs).toString();
        if (s.size() >= 2 && s.at(0) == first)
            withInitial << c;
    }
    ContactXMLItem *chosen = withInitial.at(withInitial.size() / 2);
    const QChar second = chosen->valueForKey(u"lastNamePronunciation"_qs).toString().at(1);
    const QModelIndex row = w.list->model()->indexForContact(chosen);
    w.outline()->scrollTo(row);
    QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, {}, w.outline()->visualRect(row).center());
    ASSERT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>({chosen}));

    w.list->reload();
    expectEveryRowShown(w, "after a reload");
    EXPECT_EQ(rowsOf(w.list->model()), all);

    QLineEdit *field = w.controller->search().searchField();
    QTest::mouseClick(field, Qt::LeftButton);
    typeText(field, QString(first));
    ASSERT_TRUE(w.book()->searchGroups().isSelected());
    expectEveryRowShown(w, "after the first key");
    const QStringList afterFirst = rowsOf(w.list->model());
    ASSERT_LT(afterFirst.size(), all.size());
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *>({chosen}));
    typeText(field, QString(second));
    expectEveryRowShown(w, "after the second key");
    const QStringList afterSecond = rowsOf(w.list->model());
    EXPECT_GE(removedRuns(afterFirst, afterSecond), 3);
    // The rows taken out leave what the list built anew shows.
    w.list->reload();
    EXPECT_EQ(rowsOf(w.list->model()), afterSecond);
    expectEveryRowShown(w, "after a reload of the search");

    // The chosen contact in view among the search's rows; after Escape the
    // whole list comes back around it.
    w.outline()->scrollTo(w.list->model()->indexForContact(chosen));
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_FALSE(w.book()->searchGroups().searchGroup());
    EXPECT_EQ(rowsOf(w.list->model()), all);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *>({chosen}));
    EXPECT_EQ(w.outline()->currentIndex().siblingAtColumn(0), w.list->model()->indexForContact(chosen));
    EXPECT_TRUE(w.outline()->viewport()->rect().intersects(
        w.outline()->visualRect(w.list->model()->indexForContact(chosen))));
    expectEveryRowShown(w, "after Escape");
}
