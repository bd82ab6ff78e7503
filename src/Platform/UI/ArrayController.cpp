// The array controller's arranging: content filtered by the predicate and
// sorted by the descriptors, the selection kept as sorted, de-duplicated
// indexes into the arranged objects and carried over by object identity when
// the content, filter or sort changes.

#include "Platform/UI/ArrayController.h"

#include "Platform/Store/KeyValueCoding.h"

#include <algorithm>

namespace vp {

namespace {

// Linear search with valuesEqual that returns the first match, so of several equal objects the
// earliest position stands for all of them. -1 means not found, and callers test for it before
// using the result.
int indexIn(const QVariantList &list, const QVariant &object)
{
    for (int i = 0; i < list.size(); ++i)
        if (valuesEqual(list.at(i), object))
            return i;
    return -1;
}

// Declared ahead of its definition because indexesOf calls it.
QList<int> normalized(QList<int> indexes, int count);

// The indexes in list of those objects that are in it, sorted.
QList<int> indexesOf(const QVariantList &list, const QVariantList &objects)
{
    QList<int> indexes;
    for (const QVariant &o : objects) {
        const int i = indexIn(list, o);
        if (i >= 0)
            indexes << i;
    }
    return normalized(indexes, int(list.size()));
}

// Brings a list of indexes into the form the selection is kept in: in range, ascending, each index
// once. With a count of 3, {2, 0, 2, 5, -1} becomes {0, 2}.
QList<int> normalized(QList<int> indexes, int count)
{
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(), [count](int i) { return i < 0 || i >= count; }),
                  indexes.end());
    std::sort(indexes.begin(), indexes.end());
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

} // namespace

struct ArrayController::Impl {
    QVariantList content;
    QVariantList arranged;
    Predicate filter;
    QList<SortDescriptor> sort;
    // Positions in arranged, not in content. Code that changes arranged has to bring these into
    // line before it announces the change, or they point at other objects.
    QList<int> selection;
    bool avoidsEmpty = true;
    bool preserves = true;
    bool selectsInserted = true;
    bool clearsFilterOnInsert = false;
};

ArrayController::ArrayController(QObject *parent) : QObject(parent), d(new Impl) {}
ArrayController::~ArrayController() { delete d; }

QVariantList ArrayController::content() const { return d->content; }

void ArrayController::setContent(const QVariantList &content)
{
    // Taken as objects, since the indexes mean nothing once the list is rebuilt. Listeners to
    // contentChanged run before arrange, so they see the new content beside the old arranged
    // objects and selection.
    const QVariantList keep = d->preserves ? selectedObjects() : QVariantList();
    d->content = content;
    emit contentChanged();
    arrange(keep);
}

Predicate ArrayController::filterPredicate() const { return d->filter; }

void ArrayController::setFilterPredicate(const Predicate &predicate)
{
    d->filter = predicate;
    rearrangeObjects();
}

QList<SortDescriptor> ArrayController::sortDescriptors() const { return d->sort; }

void ArrayController::setSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    d->sort = descriptors;
    rearrangeObjects();
}

// With preserves off nothing is carried over, and arrange falls back on the former first position
// if an empty selection is to be avoided.
void ArrayController::rearrangeObjects() { arrange(d->preserves ? selectedObjects() : QVariantList()); }

void ArrayController::arrange(const QVariantList &keepSelected)
{
    // Read before the selection is replaced; it is the fallback position when none of the kept
    // objects is left in the arrangement.
    const int formerFirst = d->selection.isEmpty() ? 0 : d->selection.first();
    emit arrangedObjectsAboutToChange();
    QVariantList arranged = d->filter.filter(d->content);
    if (!d->sort.isEmpty())
        sortValues(arranged, d->sort);
    d->arranged = arranged;

    QList<int> selection = indexesOf(d->arranged, keepSelected);
    // The fallback is cut to the last row: if the first selected index was 4 and 3 objects remain,
    // index 2 is selected. With nothing selected before, it is index 0.
    if (selection.isEmpty() && d->avoidsEmpty && !d->arranged.isEmpty())
        selection << std::min(formerFirst, int(d->arranged.size()) - 1);
    d->selection = selection;
    emit arrangedObjectsChanged();
    // Even the same objects may now stand at other indexes: views need the signal.
    emit selectionChanged();
}

QVariantList ArrayController::arrangedObjects() const { return d->arranged; }
int ArrayController::arrangedCount() const { return int(d->arranged.size()); }

QVariant ArrayController::arrangedObjectAt(int index) const
{
    return index >= 0 && index < d->arranged.size() ? d->arranged.at(index) : QVariant();
}

int ArrayController::indexOfArrangedObject(const QVariant &object) const { return indexIn(d->arranged, object); }

QList<int> ArrayController::selectionIndexes() const { return d->selection; }

bool ArrayController::setSelectionIndexes(const QList<int> &indexes)
{
    QList<int> sel = normalized(indexes, arrangedCount());
    // Only a non-empty request that normalizes to nothing is refused: {9} with 3 arranged objects
    // returns false. An empty request passes on and clears the selection, even with avoidsEmpty
    // set.
    if (sel.isEmpty() && d->avoidsEmpty && !d->arranged.isEmpty() && !indexes.isEmpty())
        return false; // every index was out of range: keep the selection
    // An unchanged selection counts as success but sends no signal, so a view that writes back
    // what it was just told does not start a loop.
    if (sel == d->selection)
        return true;
    d->selection = sel;
    emit selectionChanged();
    return true;
}

int ArrayController::selectionIndex() const { return d->selection.isEmpty() ? -1 : d->selection.first(); }

bool ArrayController::setSelectionIndex(int index)
{
    // A negative index becomes the empty request, which clears the selection.
    return setSelectionIndexes(index < 0 ? QList<int>() : QList<int>{index});
}

QVariantList ArrayController::selectedObjects() const
{
    QVariantList list;
    for (int i : std::as_const(d->selection))
        if (i < d->arranged.size())
            list << d->arranged.at(i);
    return list;
}

bool ArrayController::setSelectedObjects(const QVariantList &objects)
{
    return setSelectionIndexes(indexesOf(d->arranged, objects));
}

bool ArrayController::addSelectionIndexes(const QList<int> &indexes)
{
    // The joined list may hold repeats and be out of order; setSelectionIndexes normalizes it.
    return setSelectionIndexes(d->selection + indexes);
}

bool ArrayController::removeSelectionIndexes(const QList<int> &indexes)
{
    // Works on the stored list directly, so the avoidsEmpty check does not apply and the last
    // index can be removed. Taking entries out keeps the rest sorted, and indexes that are not
    // selected are ignored.
    QList<int> sel = d->selection;
    for (int i : indexes)
        sel.removeAll(i);
    if (sel == d->selection)
        return true;
    d->selection = sel;
    emit selectionChanged();
    return true;
}

void ArrayController::clearSelection()
{
    if (d->selection.isEmpty())
        return;
    d->selection.clear();
    emit selectionChanged();
}

bool ArrayController::avoidsEmptySelection() const { return d->avoidsEmpty; }
void ArrayController::setAvoidsEmptySelection(bool on) { d->avoidsEmpty = on; }
bool ArrayController::preservesSelection() const { return d->preserves; }
void ArrayController::setPreservesSelection(bool on) { d->preserves = on; }
bool ArrayController::selectsInsertedObjects() const { return d->selectsInserted; }
void ArrayController::setSelectsInsertedObjects(bool on) { d->selectsInserted = on; }
bool ArrayController::clearsFilterPredicateOnInsertion() const { return d->clearsFilterOnInsert; }
void ArrayController::setClearsFilterPredicateOnInsertion(bool on) { d->clearsFilterOnInsert = on; }

void ArrayController::addObject(const QVariant &object) { addObjects({object}); }

void ArrayController::addObjects(const QVariantList &objects)
{
    if (objects.isEmpty())
        return;
    // Only the stored predicate is reset here; arranged is not rebuilt, so objects the old filter
    // hid stay hidden until the next arrange.
    if (d->clearsFilterOnInsert)
        d->filter = Predicate();
    emit arrangedObjectsAboutToChange();
    d->content += objects;
    // New objects show at the end until the next rearrangement, filter or not.
    const int first = int(d->arranged.size());
    d->arranged += objects;
    emit contentChanged();
    emit arrangedObjectsChanged();
    // Adding 2 objects to 5 arranged ones selects {5, 6}. Otherwise the old indexes still hold,
    // because appending moves nothing.
    if (d->selectsInserted) {
        QList<int> sel;
        for (int i = first; i < d->arranged.size(); ++i)
            sel << i;
        d->selection = sel;
    }
    emit selectionChanged();
}

void ArrayController::insertObject(const QVariant &object, int arrangedIndex)
{
    if (d->clearsFilterOnInsert)
        d->filter = Predicate();
    // A negative index inserts at the front, one past the end appends.
    const int at = std::clamp(arrangedIndex, 0, int(d->arranged.size()));
    emit arrangedObjectsAboutToChange();
    // In the content, the object goes before the arranged object it precedes.
    const int contentAt = at < d->arranged.size() ? indexIn(d->content, d->arranged.at(at)) : -1;
    // With content A, B, C, D and only B and D arranged, inserting at 1 puts the object before D,
    // at content index 3. At the end of the arrangement there is no object to precede, so it goes
    // last in the content too.
    if (contentAt >= 0)
        d->content.insert(contentAt, object);
    else
        d->content.append(object);
    d->arranged.insert(at, object);
    // Keeps the selection on the same objects: after an insertion at 1, {0, 2} becomes {0, 3}.
    for (int &i : d->selection)
        if (i >= at)
            ++i;
    emit contentChanged();
    emit arrangedObjectsChanged();
    if (d->selectsInserted)
        d->selection = {at};
    emit selectionChanged();
}

void ArrayController::removeObject(const QVariant &object) { removeObjects({object}); }

void ArrayController::removeObjects(const QVariantList &objects)
{
    if (objects.isEmpty())
        return;
    // Objects and first index are both saved before the removal shifts the positions.
    const QVariantList selected = selectedObjects();
    const int formerFirst = selectionIndex();
    emit arrangedObjectsAboutToChange();
    // Each entry takes at most one match out of each list, and the search is repeated per entry
    // because earlier removals move the rest. An object hidden by the filter is removed from the
    // content alone.
    for (const QVariant &o : objects) {
        const int ci = indexIn(d->content, o);
        if (ci >= 0)
            d->content.removeAt(ci);
        const int ai = indexIn(d->arranged, o);
        if (ai >= 0)
            d->arranged.removeAt(ai);
    }
    QList<int> sel = indexesOf(d->arranged, selected);
    // Removing the selected last of three objects gives clamp(2, 0, 1), so the new last one is
    // selected. A former index of -1, nothing selected, becomes 0.
    if (sel.isEmpty() && d->avoidsEmpty && !d->arranged.isEmpty())
        sel << std::clamp(formerFirst, 0, int(d->arranged.size()) - 1);
    d->selection = sel;
    emit contentChanged();
    emit arrangedObjectsChanged();
    emit selectionChanged();
}

void ArrayController::removeObjectsAtArrangedObjectIndexes(const QList<int> &indexes)
{
    // The indexes are turned into objects first, as they would shift with each removal.
    QVariantList objects;
    for (int i : normalized(indexes, arrangedCount()))
        objects << d->arranged.at(i);
    removeObjects(objects);
}

void ArrayController::remove() { removeObjects(selectedObjects()); }

} // namespace vp
