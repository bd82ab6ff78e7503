// Collection helpers, tree models, the rectangle of two points and the process look-up.
#include "Classes/Util/KTArrayAdditions.h"
#include "Classes/Util/KTGeometryUtil.h"
#include "Classes/Util/KTProcessUtil.h"
#include "Classes/Util/SimpleTreeNode.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Three empty classes, each with its own staticMetaObject, which the class tests compare. Q_OBJECT
// in a source file needs the .moc include at the end.
class ItemA : public QObject { Q_OBJECT };
class ItemB : public QObject { Q_OBJECT };
class ItemC : public QObject { Q_OBJECT };
bool isEven(int v) { return v % 2 == 0; }
} // namespace

TEST(KTArray, BlockOperations)
{
    const QList<int> list{1, 2, 3, 4};
    // Elements that fail the test come first and those that pass come second, each in list order.
    EXPECT_EQ(KTArray::partition(list, isEven), (QList<QList<int>>{{1, 3}, {2, 4}}));
    EXPECT_EQ(KTArray::filter(list, isEven), (QList<int>{2, 4}));
    // The third argument ends the search at the first match, so 4 is left out.
    EXPECT_EQ(KTArray::filter(list, isEven, true), QList<int>{2});
    EXPECT_EQ(KTArray::reject(list, isEven), (QList<int>{1, 3}));
    EXPECT_EQ(KTArray::find(list, isEven), 2);
    // No element matches, which gives -1 and not the list's size.
    EXPECT_EQ(KTArray::findIndex(list, [](int v) { return v > 10; }), -1);
    EXPECT_EQ(KTArray::findIndex(list, isEven), 1);
    EXPECT_EQ(KTArray::count(list, isEven), 2u);
    EXPECT_TRUE(KTArray::any(list, isEven));
    EXPECT_FALSE(KTArray::none(list, isEven));
    EXPECT_TRUE(KTArray::one(list, [](int v) { return v == 3; }));
    EXPECT_EQ(KTArray::map(list, [](int v) { return QString::number(v * 10); }),
              (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40")}));
    // Folds from the left, starting at 100: 99, 97, 94, 90. The accumulator is the first argument,
    // which matters for a subtraction.
    EXPECT_EQ(KTArray::reduce(list, 100, [](int acc, int v) { return acc - v; }), 90);
    // An empty list returns the starting value without a call.
    EXPECT_EQ(KTArray::reduce(QList<int>{}, 7, [](int acc, int v) { return acc + v; }), 7);
    // Stops at 3, the first element that fails.
    EXPECT_EQ(KTArray::takeWhile(list, [](int v) { return v < 3; }), (QList<int>{1, 2}));
    EXPECT_EQ(KTArray::reverse(list), (QList<int>{4, 3, 2, 1}));
    EXPECT_TRUE(KTArray::elementsEqual(list, QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(KTArray::elementsEqual(list, QList<int>{1, 2, 3}));
    EXPECT_TRUE(KTArray::containsAnyOfObjects(list, QList<int>{9, 8, 4}));
    // With nothing to look for, the answer is no.
    EXPECT_FALSE(KTArray::containsAnyOfObjects(list, QList<int>{}));
}

// On an empty list, all is true because nothing contradicts it, lookups give an empty optional,
// and minMax gives an empty list. A count larger than the list is cut to its size.
TEST(KTArray, EmptyListsAndBounds)
{
    const QList<int> empty;
    EXPECT_TRUE(KTArray::all(empty, isEven));
    EXPECT_FALSE(KTArray::contains(empty, isEven));
    EXPECT_FALSE(KTArray::find(empty, isEven).has_value());
    EXPECT_FALSE(KTArray::first(empty).has_value());
    EXPECT_FALSE(KTArray::last(empty).has_value());
    EXPECT_FALSE(KTArray::min(empty).has_value());
    EXPECT_TRUE(KTArray::minMax(empty).isEmpty());
    // The result is the minimum followed by the maximum, so a single element appears twice.
    EXPECT_EQ(KTArray::minMax(QList<int>{7}), (QList<int>{7, 7}));
    EXPECT_EQ(KTArray::minMax(QList<int>{5, 9, 1}), (QList<int>{1, 9}));
    const QList<int> three{1, 2, 3};
    EXPECT_EQ(KTArray::last(three, 5), three);
    // The last two keep their list order and are not reversed.
    EXPECT_EQ(KTArray::last(three, 2), (QList<int>{2, 3}));
    EXPECT_EQ(KTArray::first(three, 5), three);
    EXPECT_TRUE(KTArray::drop(three, 5).isEmpty());
    EXPECT_EQ(KTArray::drop(three, 1), (QList<int>{2, 3}));
}

// 2 passes and 3 fails, which settles the answer after two calls; 4 and 6 are not asked about.
// Callers can rely on this when the predicate is costly.
TEST(KTArray, AllStopsAfterTheFirstNo)
{
    int calls = 0;
    EXPECT_FALSE(KTArray::all(QList<int>{2, 3, 4, 6}, [&](int v) {
        ++calls;
        return isEven(v);
    }));
    EXPECT_EQ(calls, 2);
}

// The key decides which elements are alike or smaller, but the results hold the elements
// themselves.
TEST(KTArray, KeysGroupAndUnique)
{
    const QStringList list{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("c")};
    auto lower = [](const QString &s) { return s.toLower(); };
    QStringList u = KTArray::unique(list, lower);
    // Sorted before comparing, so the test does not fix the order in which unique returns its
    // result. B sorts before a by character code.
    std::sort(u.begin(), u.end());
    // B and b share the key b, and the earlier one, B, stays.
    EXPECT_EQ(u, (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("c")}));
    const auto groups = KTArray::groupBy(list, lower);
    EXPECT_EQ(groups.value(QStringLiteral("b")), (QStringList{QStringLiteral("B"), QStringLiteral("b")}));
    // By raw character code B would be smallest; the lower-case keys make it a.
    EXPECT_EQ(KTArray::minBy(list, lower), QStringLiteral("a"));
    EXPECT_EQ(KTArray::maxBy(list, lower), QStringLiteral("c"));
}

// The three 佐藤 entries compare equal and must keep the order 一, 三, 四. The single 鈴木 entry moves
// from second place to the end.
TEST(KTArray, StableSortKeepsTheOrderOfEqualKeys)
{
    struct Contact {
        QString family, given;
    };
    QList<Contact> contacts{{QStringLiteral("佐藤"), QStringLiteral("一")}, {QStringLiteral("鈴木"), QStringLiteral("二")},
                            {QStringLiteral("佐藤"), QStringLiteral("三")}, {QStringLiteral("佐藤"), QStringLiteral("四")}};
    using Descriptor = std::function<int(const Contact &, const Contact &)>;
    // A descriptor returns -1, 0 or 1. The 0 for equal families is what leaves their order to the
    // stability of the sort.
    const QList<Descriptor> byFamily{[](const Contact &a, const Contact &b) {
        const int r = a.family.compare(b.family);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }};
    KTArray::stableSortUsingDescriptors(contacts, byFamily);
    QStringList given;
    for (const Contact &c : contacts)
        given << c.given;
    EXPECT_EQ(given, (QStringList{QStringLiteral("一"), QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("二")}));
}

TEST(KTArray, InsertKeepsOrder)
{
    QList<int> list{1, 5};
    // The block goes in at index 1 in its own order, so 5 moves from index 1 to index 4.
    KTArray::insertObjectsFromArray(list, QList<int>{2, 3, 4}, 1);
    EXPECT_EQ(list, (QList<int>{1, 2, 3, 4, 5}));
    // The indexes come out ascending, whatever order they were given in.
    EXPECT_EQ(KTArray::arrayWithIndexSet({5, 1, 3}), (QList<quint64>{1, 3, 5}));
}

// Distinguishes classes by meta-object and single objects by address.
TEST(KTArray, ClassTests)
{
    ItemA a1, a2;
    ItemB b1, b2;
    ItemC c1;
    const QSet<const QMetaObject *> ab{&ItemA::staticMetaObject, &ItemB::staticMetaObject};
    // Every class in the set must occur, and the list has no ItemB.
    EXPECT_FALSE(KTArray::haveOnlyAllClassSet(QList<QObject *>{&a1, &a2}, ab));
    EXPECT_TRUE(KTArray::haveOnlyAllClassSet(QList<QObject *>{&a1, &b1, &b2}, ab));
    // c1 belongs to a class outside the set, which is enough for a no.
    EXPECT_FALSE(KTArray::haveOnlyClassSet(QList<QObject *>{&a1, &c1}, ab, 2));
    EXPECT_TRUE(KTArray::haveOnlyClassSet(QList<QObject *>{}, ab, 0));
    // The same empty list passes with 0 and fails with 1, so the number matters as well as the
    // classes.
    EXPECT_FALSE(KTArray::haveOnlyClassSet(QList<QObject *>{}, ab, 1));
    // An empty set admits no class, so a list with one object fails.
    EXPECT_FALSE(KTArray::haveOnlyClassSet(QList<QObject *>{&a1}, {}, 0));
    EXPECT_TRUE(KTArray::isAllSameClass(QList<QObject *>{&a1, &a2}));
    EXPECT_FALSE(KTArray::isAllSameClass(QList<QObject *>{&a1, &b1}));
    EXPECT_TRUE(KTArray::isAllSameClass(QList<QObject *>{}));
    EXPECT_TRUE(KTArray::haveClass(QList<QObject *>{&a1, &c1}, &ItemC::staticMetaObject));
    EXPECT_TRUE(KTArray::containsObjectIdenticalTo(QList<QObject *>{&a1, &b1}, static_cast<QObject *>(&b1)));
    // a2 has the same class as a1 but is another object, so it is not found.
    EXPECT_FALSE(KTArray::containsObjectIdenticalTo(QList<QObject *>{&a1}, static_cast<QObject *>(&a2)));
}

// The rectangle starts at the smaller x and y and takes the absolute differences as its size. From
// (10, 5) and (2, 9) that is x 2, y 5, width 8, height 4, in either order. Equal points give a
// size of zero.
TEST(KTRectFromTwoPoints, AnyCorners)
{
    EXPECT_EQ(KTRectFromTwoPoints(QPointF(10, 5), QPointF(2, 9)), QRectF(2, 5, 8, 4));
    EXPECT_EQ(KTRectFromTwoPoints(QPointF(2, 9), QPointF(10, 5)), QRectF(2, 5, 8, 4));
    EXPECT_EQ(KTRectFromTwoPoints(QPointF(1, 1), QPointF(1, 1)), QRectF(1, 1, 0, 0));
}

// Needs Linux's /proc. The name is read from there because the kernel shortens process names to 15
// characters, so the program's file name might not match.
TEST(KTProcessUtil, FindsThisProcessByName)
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    // The kernel ends the name with a newline, which must go before the comparison.
    const QByteArray name = comm.readAll().trimmed();
    pid_t pids[64];
    uint32_t count = 0;
    EXPECT_EQ(KTProcessIdsForName(name.constData(), pids, 64, &count), KTProcessLookupFound);
    // Other processes may share the name, so this one is searched for among the results and not
    // expected first.
    EXPECT_TRUE(std::find(pids, pids + count, getpid()) != pids + count);
    EXPECT_EQ(KTProcessIdsForName("no-such-process-here", pids, 64, &count), KTProcessLookupNone);
    // A failed search sets the count to 0, so the number from the earlier call does not linger.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(KTProcessIdsForName(nullptr, pids, 64, &count), KTProcessLookupBadArgument);
    // Room for zero results counts as a bad argument, not as an empty result.
    EXPECT_EQ(KTProcessIdsForName(name.constData(), pids, 0, &count), KTProcessLookupBadArgument);
    EXPECT_EQ(KTProcessIdForName("no-such-process-here"), -1);
}

TEST(TreeNode, ParentsFollowInsertionAndRemoval)
{
    auto root = TreeNode::treeNodeWithData(SimpleNodeData::groupDataWithName(QStringLiteral("root")));
    auto a = TreeNode::treeNodeWithData(SimpleNodeData::leafDataWithName(QStringLiteral("a")));
    auto b = TreeNode::treeNodeWithData(SimpleNodeData::leafDataWithName(QStringLiteral("b")));
    TreeNode made(SimpleNodeData::groupDataWithName(QStringLiteral("g")), nullptr, {a, b});
    // Passing children to the constructor lists them but does not set their parent. The insertion
    // below does.
    EXPECT_EQ(a->nodeParent(), nullptr);
    EXPECT_EQ(made.numberOfChildren(), 2);

    root->insertChildrenAtIndex({a, b}, 0);
    EXPECT_EQ(a->nodeParent(), root.get());
    EXPECT_EQ(root->childAtIndex(1), b);
    EXPECT_EQ(root->lastChild(), b);

    // An equal but not identical node removes the stored child.
    TreeNode twin(SimpleNodeData::leafDataWithName(QStringLiteral("a")), nullptr, {});
    EXPECT_EQ(root->indexOfChild(twin), 0);
    EXPECT_EQ(root->indexOfChildIdenticalTo(&twin), -1);
    root->removeChild(twin);
    // The stored child's parent is cleared although the twin was passed in.
    EXPECT_EQ(a->nodeParent(), nullptr);
    EXPECT_EQ(root->numberOfChildren(), 1);
    EXPECT_EQ(root->firstChild(), b);

    b->removeFromParent();
    EXPECT_EQ(root->numberOfChildren(), 0);
    // An emptied node answers with a null child, so callers must test the result.
    EXPECT_EQ(root->lastChild(), nullptr);
    // A node counts as its own descendant.
    EXPECT_TRUE(root->isDescendantOfNode(root.get()));
}

TEST(TreeNode, SortingAndCover)
{
    // Plain strings become leaves and nested dictionaries become groups with children of their
    // own.
    const QVariantMap dict{
        {QStringLiteral("Group"), QStringLiteral("Root")},
        {QStringLiteral("Entries"),
         QVariantList{QStringLiteral("z"), QStringLiteral("a"),
                      QVariantMap{{QStringLiteral("Group"), QStringLiteral("G")},
                                  {QStringLiteral("Entries"), QVariantList{QStringLiteral("y"), QStringLiteral("b")}}}}}};
    TreeNodePtr root = SimpleTreeNode::treeFromDictionary(dict);
    ASSERT_EQ(root->numberOfChildren(), 3);
    // Holds the group itself and not its index, which changes from 2 to 0 in the sort below.
    TreeNodePtr g = root->childAtIndex(2);
    auto *gData = static_cast<SimpleNodeData *>(g->nodeData().get());
    EXPECT_TRUE(gData->isGroup());
    EXPECT_TRUE(gData->isExpandable());
    EXPECT_EQ(g->nodeParent(), root.get());
    EXPECT_EQ(g->childAtIndex(0)->nodeParent(), g.get());
    EXPECT_EQ(root->description(), QStringLiteral("{Root}"));

    // Sorts all levels: the root becomes G, a, z and the group b, y. G comes before a, which an
    // order that ignores case would not give.
    root->recursiveSortChildren();
    auto name = [](const TreeNodePtr &n) { return static_cast<SimpleNodeData *>(n->nodeData().get())->name(); };
    EXPECT_EQ(name(root->childAtIndex(0)), QStringLiteral("G"));
    EXPECT_EQ(name(root->childAtIndex(1)), QStringLiteral("a"));
    EXPECT_EQ(name(root->childAtIndex(2)), QStringLiteral("z"));
    EXPECT_EQ(name(g->childAtIndex(0)), QStringLiteral("b"));

    // Taken after the sort, so index 0 of the group is b and index 1 is y.
    TreeNode *b = g->childAtIndex(0).get();
    TreeNode *y = g->childAtIndex(1).get();
    TreeNode *a = root->childAtIndex(1).get();
    // b and y lie below g, so g alone covers all three, even though b was given before it.
    EXPECT_EQ(TreeNode::minimumNodeCoverFromNodesInArray({b, g.get(), y}), QList<TreeNode *>{g.get()});
    // Neither node lies below the other, so both stay in the order given.
    EXPECT_EQ(TreeNode::minimumNodeCoverFromNodesInArray({b, a}), (QList<TreeNode *>{b, a}));
    // A grandchild chosen before its grandparent is covered by it.
    EXPECT_EQ(TreeNode::minimumNodeCoverFromNodesInArray({b, root.get()}), QList<TreeNode *>{root.get()});
}

// Nodes with the base data have no order among themselves, so a sort must leave them as inserted.
// The nodes are compared by pointer, since their data would not tell them apart.
TEST(TreeNode, BaseDataKeepsOrderWhenSorted)
{
    auto root = TreeNode::treeNodeWithData(std::make_shared<TreeNodeData>());
    std::vector<TreeNodePtr> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(TreeNode::treeNodeWithData(std::make_shared<TreeNodeData>()));
    root->insertChildrenAtIndex(kids, 0);
    root->recursiveSortChildren();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(root->childAtIndex(i), kids[size_t(i)]);
}

// Without an entries list the tree still has a root node, so callers get a group to work with and
// not a null pointer.
TEST(TreeNode, DictionaryWithoutEntriesIsAnEmptyGroup)
{
    TreeNodePtr n = SimpleTreeNode::treeFromDictionary({{QStringLiteral("Group"), QStringLiteral("x")}});
    EXPECT_EQ(n->numberOfChildren(), 0);
}

#include "KTArrayAdditions_test.moc"
