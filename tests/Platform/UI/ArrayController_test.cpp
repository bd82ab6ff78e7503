// Array controllers and their item model: filter, sort, selection kept
// across rearrangements, insertion and removal, and the view link.
#include "Platform/UI/ArrayController.h"
#include "Platform/UI/ArrayTableModel.h"

#include "Platform/Store/KeyValueCoding.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

using vp::ArrayController;

namespace {

// A record is a plain map, so two people with equal fields are equal values; the Person class
// further down is used where identity matters.
QVariant person(const QString &name, int age) { return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("age"), age}}; }

// Reduces objects to their names in list order, so one comparison checks both which objects are
// present and where they stand. An object without the key gives an empty string.
QStringList names(const QVariantList &objects)
{
    QStringList list;
    for (const QVariant &o : objects)
        list << o.toMap().value(QStringLiteral("name")).toString();
    return list;
}

// The content order matches neither sort used below: by name the ages read 30, 50, 20, 40, and by
// age they read 20, 30, 40, 50. A sort that did nothing would therefore show up.
QVariantList people()
{
    return {person(QStringLiteral("さとう"), 40), person(QStringLiteral("あべ"), 30), person(QStringLiteral("かとう"), 20),
            person(QStringLiteral("いとう"), 50)};
}

} // namespace

// One controller goes through all the steps, so each expected index depends on the sort, filter
// and selection left by the steps before it.
TEST(ArrayController, FilterSortAndSelectionThatFollowsTheObjects)
{
    ArrayController ac;
    int selectionSignals = 0;
    QObject::connect(&ac, &ArrayController::selectionChanged, [&] { ++selectionSignals; });
    ac.setContent(people());
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{0}); // avoids an empty selection
    ac.setSortDescriptors({vp::SortDescriptor(QStringLiteral("name"), true, vp::SortComparison::LocalizedCompare)});
    EXPECT_EQ(names(ac.arrangedObjects()),
              (QStringList{QStringLiteral("あべ"), QStringLiteral("いとう"), QStringLiteral("かとう"), QStringLiteral("さとう")}));
    EXPECT_EQ(names(ac.selectedObjects()), QStringList{QStringLiteral("さとう")}); // preserved
    // さとう stood at 0 in the content and comes last by name, so the index moves to 3 while the
    // selected object stays the same.
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{3});

    // Hides かとう (20) and keeps ages 30, 40 and 50. The filter affects the arrangement alone, so
    // the content still counts four.
    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age >= %@"), {30}));
    EXPECT_EQ(names(ac.arrangedObjects()), (QStringList{QStringLiteral("あべ"), QStringLiteral("いとう"), QStringLiteral("さとう")}));
    EXPECT_EQ(ac.content().size(), 4);
    // The indexes may be unsorted, repeated or past the end: with three rows, {2, 0, 2, 9} becomes
    // {0, 2} and the call still returns true.
    EXPECT_TRUE(ac.setSelectionIndexes({2, 0, 2, 9}));
    EXPECT_EQ(ac.selectionIndexes(), (QList<int>{0, 2}));
    // The filter drops a selected object: the rest stays selected.
    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age >= %@"), {40}));
    EXPECT_EQ(names(ac.selectedObjects()), QStringList{QStringLiteral("さとう")});
    // Nothing selected survives: the first place is selected again.
    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age < %@"), {25}));
    EXPECT_EQ(names(ac.selectedObjects()), QStringList{QStringLiteral("かとう")});
    // With no row left there is nothing to fall back on, so the selection is empty although empty
    // selections are avoided, and selectionIndex gives -1.
    ac.setFilterPredicate(vp::Predicate::falsePredicate());
    EXPECT_TRUE(ac.selectionIndexes().isEmpty());
    EXPECT_EQ(ac.selectionIndex(), -1);
    EXPECT_GT(selectionSignals, 0);

    // An empty predicate lifts the filter. Avoiding empty selections is switched off before the
    // clear, because the check after it needs a selection that may stay empty.
    ac.setFilterPredicate({});
    ac.setAvoidsEmptySelection(false);
    ac.clearSelection();
    EXPECT_TRUE(ac.selectedObjects().isEmpty());
}

TEST(ArrayController, InsertAddAndRemove)
{
    ArrayController ac;
    ac.setContent(people());
    ac.setSortDescriptors({vp::SortDescriptor(QStringLiteral("age"))});
    // The arrangement is now かとう (20), あべ (30) and さとう (40); いとう (50) stays in the content but has
    // no row.
    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age < %@"), {45}));
    // An added object shows at the end until the next rearrangement, even when filtered out.
    ac.addObject(person(QStringLiteral("うえだ"), 99));
    EXPECT_EQ(names(ac.arrangedObjects()).last(), QStringLiteral("うえだ"));
    EXPECT_EQ(names(ac.selectedObjects()), QStringList{QStringLiteral("うえだ")});
    // Rearranging applies the filter again: 99 is not below 45, so the row goes while the content
    // keeps its five objects.
    ac.rearrangeObjects();
    EXPECT_FALSE(names(ac.arrangedObjects()).contains(QStringLiteral("うえだ")));
    EXPECT_EQ(ac.content().size(), 5);

    // The index counts arranged rows and wins over the sort for now: age 10 would sort first, yet
    // the object stands at 1 and is selected there.
    ac.insertObject(person(QStringLiteral("えのき"), 10), 1);
    EXPECT_EQ(names(ac.arrangedObjects()).at(1), QStringLiteral("えのき"));
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{1});

    // Removing the selection selects the object that takes its place.
    ac.remove();
    EXPECT_EQ(ac.content().size(), 5);
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{1});
    // The rows left are ages 20, 30 and 40 at 0 to 2. Index 7 has no row and must not stop the
    // others from being removed. The objects still in the content, aged 50 and 99, fail the
    // filter, so nothing is left to select.
    ac.removeObjectsAtArrangedObjectIndexes({0, 1, 2, 7});
    EXPECT_TRUE(ac.arrangedObjects().isEmpty());
    EXPECT_TRUE(ac.selectionIndexes().isEmpty());
}

TEST(ArrayTableModel, RowsColumnsSortingAndTheSelectionLink)
{
    ArrayController ac;
    ac.setContent(people());
    vp::ArrayTableModel model(&ac);
    vp::ArrayColumn nameColumn;
    nameColumn.title = QStringLiteral("名前");
    nameColumn.keyPath = QStringLiteral("name");
    nameColumn.sortKey = QStringLiteral("name");
    nameColumn.sortSelector = QStringLiteral("localizedCompare:");
    vp::ArrayColumn ageColumn;
    ageColumn.title = QStringLiteral("年齢");
    // This column computes its text instead of naming a key path. It answers the display role and
    // gives an invalid variant for other roles.
    ageColumn.value = [](const QVariant &o, int role) {
        return role == Qt::DisplayRole ? QVariant(o.toMap().value(QStringLiteral("age")).toString() + QStringLiteral("歳"))
                                       : QVariant();
    };
    model.setColumns({nameColumn, ageColumn});
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("年齢"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("40歳"));
    // The name column has no setValue here, so its cells are expected to be read-only.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("さとう"));
    model.sort(1); // no sort key: nothing changes
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("さとう"));

    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setModel(&model);
    // Binding brings the controller's selection into the view at once: さとう has been selected since
    // setContent, and the descending sort puts it in row 0.
    model.bindSelection(view.selectionModel());
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
    // The link is checked in both directions, first from the controller to the view, then from the
    // view to the controller.
    ac.setSelectionIndexes({1, 3});
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);
    view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{2});
    // A clear made in the view reaches the controller as it is, even though avoidsEmptySelection
    // was not switched off in this test.
    view.selectionModel()->clearSelection();
    EXPECT_TRUE(ac.selectionIndexes().isEmpty());
    // Out-of-range indexes alone are refused and the view keeps showing the controller's choice.
    ac.setSelectionIndex(2);
    EXPECT_FALSE(ac.setSelectionIndexes({17}));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));

    // The provider allocates the data and gives up ownership; it passes through the model to the
    // caller of mimeData, which holds it in a unique_ptr below.
    model.setMimeDataProvider([](const QVariantList &objects) {
        auto *m = new QMimeData;
        m->setText(names(objects).join(QLatin1Char(',')));
        return m;
    });
    // Three indexes cover two rows and come out of order. The provider must get one object per row
    // in row order, so rows 1 and 3 give かとう and あべ.
    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(3, 0), model.index(1, 1), model.index(1, 0)}));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->text(), names({ac.arrangedObjectAt(1), ac.arrangedObjectAt(3)}).join(QLatin1Char(',')));
}

namespace {

// An object with identity: the rows must follow it, not its values.
class Person : public vp::KeyValueCoding {
public:
    Person(const QString &name, int age) : name(name), age(age) {}
    // An unknown key gives an invalid variant.
    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("name"))
            return name;
        if (key == QLatin1String("age"))
            return age;
        return {};
    }
    // Only the name can be written. The result tells the caller whether the key was accepted, and
    // the age key is refused.
    bool setValueForKey(const QVariant &value, const QString &key) override
    {
        if (key != QLatin1String("name"))
            return false;
        name = value.toString();
        return true;
    }
    // Public, so a test can change the name behind the controller's back, without any
    // notification.
    QString name;
    int age;
};

// Counts a model's change signals by kind. The spies record from construction on, so create this
// after the setup whose signals should not count.
struct ModelSignals {
    explicit ModelSignals(QAbstractItemModel *m)
        : resets(m, &QAbstractItemModel::modelReset), removed(m, &QAbstractItemModel::rowsRemoved),
          inserted(m, &QAbstractItemModel::rowsInserted), layouts(m, &QAbstractItemModel::layoutChanged),
          changed(m, &QAbstractItemModel::dataChanged)
    {
    }
    void clear()
    {
        resets.clear();
        removed.clear();
        inserted.clear();
        layouts.clear();
        changed.clear();
    }
    QSignalSpy resets, removed, inserted, layouts, changed;
};

// Reads column 0 through the model's own interface, so the result is what a view would show.
QStringList shownTexts(const QAbstractItemModel &model)
{
    QStringList list;
    for (int r = 0; r < model.rowCount(); ++r)
        list << model.data(model.index(r, 0)).toString();
    return list;
}

// Makes one string value per character. Equal letters become equal values, which is how "aab"
// gives a repeated object.
QVariantList plainValues(const QString &letters)
{
    QVariantList list;
    for (QChar c : letters)
        list << QString(c);
    return list;
}

} // namespace

// Content changes reach the model as removed, moved and inserted rows, never
// as a reset; plain values match by value, repeated ones one for one.
TEST(ArrayTableModel, ContentChangesAreReportedAsRowChanges)
{
    // The counts are signals, not rows: "abcde" to "ae" drops three adjacent rows in one removal,
    // while "ace" needs two because b and d are apart. In "abcde" to "bXdaY", c and e go in two
    // removals, the remaining a, b, d become b, d, a in one layout change, and X and Y arrive in
    // two insertions.
    struct Case {
        const char *from, *to;
        int removals, insertions, layouts;
    };
    const Case cases[] = {
        {"abcde", "abcde", 0, 0, 0}, {"abcde", "abde", 1, 0, 0}, {"abcde", "ae", 1, 0, 0},
        {"abcde", "ace", 2, 0, 0},   {"abcde", "xabcdey", 0, 2, 0}, {"abcde", "abXYcde", 0, 1, 0},
        {"abcde", "edcba", 0, 0, 1}, {"abcde", "bXdaY", 2, 2, 1},  {"", "abc", 0, 1, 0},
        {"abc", "", 1, 0, 0},        {"aab", "aba", 0, 0, 1},       {"aab", "ab", 1, 0, 0},
        {"abc", "xyz", 1, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        ArrayController ac;
        ac.setContent(plainValues(QString::fromLatin1(c.from)));
        vp::ArrayTableModel model(&ac);
        vp::ArrayColumn column;
        column.value = [](const QVariant &o, int role) { return role == Qt::DisplayRole ? o : QVariant(); };
        model.setColumns({column});
        // The tester follows the model's signals and aborts the run if they contradict its rows,
        // which the counts below would not reveal.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Created after setColumns, so only signals from the content change are counted.
        ModelSignals spy(&model);
        ac.setContent(plainValues(QString::fromLatin1(c.to)));
        EXPECT_EQ(shownTexts(model).join(QString()), QString::fromLatin1(c.to));
        EXPECT_EQ(spy.resets.size(), 0);
        EXPECT_EQ(spy.removed.size(), c.removals);
        EXPECT_EQ(spy.inserted.size(), c.insertions);
        EXPECT_EQ(spy.layouts.size(), c.layouts);
    }
}

// A table view over the model keeps its selection, current row and scroll
// position by itself across an insert, a delete, an edit and a sort.
TEST(ArrayTableModel, ViewsKeepSelectionAndScrollAcrossChanges)
{
    // The content refers to these objects by pointer, so they are declared before the controller
    // and model and destroyed after them. Growing the vector moves the unique_ptrs but not the
    // objects.
    std::vector<std::unique_ptr<Person>> owned;
    QVariantList content;
    for (int i = 0; i < 200; ++i) {
        // Names run from p0000 to p1990 in steps of ten. Zero padding makes text order equal
        // number order, and the gaps leave room for new or edited names that keep their place.
        owned.push_back(std::make_unique<Person>(QStringLiteral("p%1").arg(i * 10, 4, 10, QLatin1Char('0')), i));
        content << vp::objectValue(owned.back().get());
    }
    auto make = [&](const QString &name) {
        owned.push_back(std::make_unique<Person>(name, -1));
        return vp::objectValue(owned.back().get());
    };

    struct Step {
        const char *what;
        std::function<void(ArrayController &, vp::ArrayTableModel &)> change;
        bool layoutChange;
    };
    // The steps run in order on one controller and model, so each starts from the rows the last
    // one left.
    const Step steps[] = {
        {"insert above", [&](ArrayController &ac, vp::ArrayTableModel &) { ac.insertObject(make(QStringLiteral("p0001")), 1); }, false},
        {"add at the end", [&](ArrayController &ac, vp::ArrayTableModel &) { ac.addObject(make(QStringLiteral("p9999"))); }, false},
        {"delete above", [&](ArrayController &ac, vp::ArrayTableModel &) { ac.removeObject(ac.arrangedObjectAt(0)); }, false},
        {"delete below", [&](ArrayController &ac, vp::ArrayTableModel &) { ac.removeObject(ac.arrangedObjectAt(150)); }, false},
        {"edit a shown value", [&](ArrayController &ac, vp::ArrayTableModel &) {
             // This changes p1010, which stays between p1000 and p1020, so its data changes but
             // its row does not move.
             owned.at(101)->name = QStringLiteral("p1011");
             ac.rearrangeObjects();
         }, false},
        {"edit in the table", [&](ArrayController &, vp::ArrayTableModel &m) {
             // Row 99 holds p0990 by now. p0985 still sorts between p0980 and p1000, so no layout
             // change is expected.
             EXPECT_TRUE(m.setData(m.index(99, 0), QStringLiteral("p0985")));
         }, false},
        {"sort descending", [&](ArrayController &, vp::ArrayTableModel &m) { m.sort(0, Qt::DescendingOrder); }, true},
        {"sort ascending", [&](ArrayController &, vp::ArrayTableModel &m) { m.sort(0, Qt::AscendingOrder); }, true},
        {"filter", [&](ArrayController &ac, vp::ArrayTableModel &) {
             ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age != %@"), {3}));
         }, false},
    };

    ArrayController ac;
    // Both settings keep the controller from selecting anything itself, so the two rows picked
    // below stay the whole selection when objects are inserted.
    ac.setAvoidsEmptySelection(false);
    ac.setSelectsInsertedObjects(false);
    ac.setContent(content);
    ac.setSortDescriptors({vp::SortDescriptor(QStringLiteral("name"))});
    vp::ArrayTableModel model(&ac);
    vp::ArrayColumn nameColumn;
    nameColumn.title = QStringLiteral("名前");
    nameColumn.keyPath = QStringLiteral("name");
    nameColumn.sortKey = QStringLiteral("name");
    nameColumn.setValue = [](const QVariant &o, const QVariant &v) {
        return vp::keyValueObject(o)->setValueForKey(v, QStringLiteral("name"));
    };
    model.setColumns({nameColumn});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setModel(&model);
    model.bindSelection(view.selectionModel());
    view.resize(300, 200);
    view.show();
    // The view must be shown and laid out before its scroll bar has a usable range.
    QApplication::processEvents();

    // The user picks two rows, the second one current, and scrolls elsewhere.
    const QVariant first = ac.arrangedObjectAt(100), second = ac.arrangedObjectAt(102);
    view.selectionModel()->select(model.index(100, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Select without Clear adds row 102 to row 100 and makes it current.
    view.selectionModel()->setCurrentIndex(model.index(102, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(ac.selectedObjects().size(), 2);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 3);
    QApplication::processEvents();

    ModelSignals spy(&model);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        spy.clear();
        // Taken anew for each step, after the signal counts are cleared, so a failure belongs to
        // the step named in the trace.
        const int scroll = view.verticalScrollBar()->value();
        step.change(ac, model);
        QApplication::processEvents();
        EXPECT_EQ(spy.resets.size(), 0);
        EXPECT_EQ(spy.layouts.size(), step.layoutChange ? 1 : 0);
        EXPECT_GE(spy.changed.size(), 1);
        EXPECT_EQ(view.verticalScrollBar()->value(), scroll);
        EXPECT_TRUE(vp::valuesEqual(model.objectAt(view.currentIndex().row()), second));
        QVariantList shownSelected;
        // selectedRows promises no order, so the checks below accept either object in either
        // place.
        for (const QModelIndex &i : view.selectionModel()->selectedRows())
            shownSelected << model.objectAt(i.row());
        ASSERT_EQ(shownSelected.size(), 2);
        EXPECT_TRUE(ac.indexOfArrangedObject(first) >= 0 && ac.selectedObjects().size() == 2);
        EXPECT_TRUE(vp::valuesEqual(shownSelected.at(0), first) || vp::valuesEqual(shownSelected.at(1), first));
        EXPECT_TRUE(vp::valuesEqual(shownSelected.at(0), second) || vp::valuesEqual(shownSelected.at(1), second));
        EXPECT_EQ(shownTexts(model).size(), ac.arrangedCount());
        for (int r = 0; r < ac.arrangedCount(); ++r)
            ASSERT_TRUE(vp::valuesEqual(model.objectAt(r), ac.arrangedObjectAt(r))) << r;
    }
    // The row is looked up by object, because the filter removed p0030 above it and moved it from
    // 101 to 100.
    EXPECT_EQ(model.data(model.index(ac.indexOfArrangedObject(vp::objectValue(owned.at(101).get())), 0)).toString(),
              QStringLiteral("p1011"));
}
