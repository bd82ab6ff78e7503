// Array controllers and their item model: filter, sort, selection kept
// across rearrangements, insertion and removal, and the view link.
#include "Platform/UI/ArrayController.h"
#include "Platform/UI/ArrayTableModel.h"

#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>

#include <gtest/gtest.h>

using vp::ArrayController;

namespace {

QVariant person(const QString &name, int age) { return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("age"), age}}; }

QStringList names(const QVariantList &objects)
{
    QStringList list;
    for (const QVariant &o : objects)
        list << o.toMap().value(QStringLiteral("name")).toString();
    return list;
}

QVariantList people()
{
    return {person(QStringLiteral("さとう"), 40), person(QStringLiteral("あべ"), 30), person(QStringLiteral("かとう"), 20),
            person(QStringLiteral("いとう"), 50)};
}

} // namespace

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
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{3});

    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age >= %@"), {30}));
    EXPECT_EQ(names(ac.arrangedObjects()), (QStringList{QStringLiteral("あべ"), QStringLiteral("いとう"), QStringLiteral("さとう")}));
    EXPECT_EQ(ac.content().size(), 4);
    EXPECT_TRUE(ac.setSelectionIndexes({2, 0, 2, 9}));
    EXPECT_EQ(ac.selectionIndexes(), (QList<int>{0, 2}));
    // The filter drops a selected object: the rest stays selected.
    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age >= %@"), {40}));
    EXPECT_EQ(names(ac.selectedObjects()), QStringList{QStringLiteral("さとう")});
    // Nothing selected survives: the first place is selected again.
    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age < %@"), {25}));
    EXPECT_EQ(names(ac.selectedObjects()), QStringList{QStringLiteral("かとう")});
    ac.setFilterPredicate(vp::Predicate::falsePredicate());
    EXPECT_TRUE(ac.selectionIndexes().isEmpty());
    EXPECT_EQ(ac.selectionIndex(), -1);
    EXPECT_GT(selectionSignals, 0);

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
    ac.setFilterPredicate(vp::Predicate::format(QStringLiteral("age < %@"), {45}));
    // An added object shows at the end until the next rearrangement, even when filtered out.
    ac.addObject(person(QStringLiteral("うえだ"), 99));
    EXPECT_EQ(names(ac.arrangedObjects()).last(), QStringLiteral("うえだ"));
    EXPECT_EQ(names(ac.selectedObjects()), QStringList{QStringLiteral("うえだ")});
    ac.rearrangeObjects();
    EXPECT_FALSE(names(ac.arrangedObjects()).contains(QStringLiteral("うえだ")));
    EXPECT_EQ(ac.content().size(), 5);

    ac.insertObject(person(QStringLiteral("えのき"), 10), 1);
    EXPECT_EQ(names(ac.arrangedObjects()).at(1), QStringLiteral("えのき"));
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{1});

    // Removing the selection selects the object that takes its place.
    ac.remove();
    EXPECT_EQ(ac.content().size(), 5);
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{1});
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
    ageColumn.value = [](const QVariant &o, int role) {
        return role == Qt::DisplayRole ? QVariant(o.toMap().value(QStringLiteral("age")).toString() + QStringLiteral("歳"))
                                       : QVariant();
    };
    model.setColumns({nameColumn, ageColumn});
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("年齢"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("40歳"));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("さとう"));
    model.sort(1); // no sort key: nothing changes
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("さとう"));

    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setModel(&model);
    model.bindSelection(view.selectionModel());
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
    ac.setSelectionIndexes({1, 3});
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);
    view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(ac.selectionIndexes(), QList<int>{2});
    view.selectionModel()->clearSelection();
    EXPECT_TRUE(ac.selectionIndexes().isEmpty());
    // Out-of-range indexes alone are refused and the view keeps showing the controller's choice.
    ac.setSelectionIndex(2);
    EXPECT_FALSE(ac.setSelectionIndexes({17}));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));

    model.setMimeDataProvider([](const QVariantList &objects) {
        auto *m = new QMimeData;
        m->setText(names(objects).join(QLatin1Char(',')));
        return m;
    });
    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(3, 0), model.index(1, 1), model.index(1, 0)}));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->text(), names({ac.arrangedObjectAt(1), ac.arrangedObjectAt(3)}).join(QLatin1Char(',')));
}
