// Manual order and drag-move of contacts.
#include "KTCMDragAndDropOperationHelper.h"

#include "KTCMContactListOperationHelper.h"
#include "KTCMSectioningUtil.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QSet>

#include <algorithm>

// Works out a manual order of contacts and stores it after a drag. A move starts from the order
// kept under the view type's custom index key, puts the shown contacts into the sequence the list
// displays, and takes the moved block out and back in beside a shown neighbour. The resulting
// order is handed on for renumbering, and the view mode's stored sort is rewritten to lead with
// that key. The ordering steps are pure list functions; only the final move touches the context
// and the undo manager.
QString KTCMDragAndDropOperationHelper::sortCustomIndexKeyNameWithMode(int viewType)
{
    const QStringList &keys = KTCMSectioningUtil::customIndexKeys();
    return (viewType >= 0 && viewType < keys.size()) ? keys[viewType] : QString();
}

// Puts the two leading descriptors in front and drops their earlier copies from the rest, so
// repeated moves don't pile up duplicates: name, sectionPriority becomes sectionPriority, custom
// key, name.
QList<vp::SortDescriptor>
KTCMDragAndDropOperationHelper::customIndexSortDescriptorWithSortDescriptor(const QList<vp::SortDescriptor> &d,
                                                                            int viewType)
{
    const QString key = sortCustomIndexKeyNameWithMode(viewType);
    QList<vp::SortDescriptor> out {vp::SortDescriptor(QStringLiteral("sectionPriority"), true),
                                   vp::SortDescriptor(key, true)};
    for (const vp::SortDescriptor &s : d) {
        if (s.key() != key && s.key() != QLatin1String("sectionPriority"))
            out << s;
    }
    return out;
}

// Looks at the first two places because the custom key normally stands second, behind
// sectionPriority. The key of any view type counts, and a list of fewer than two descriptors gives
// false even if its one key is a custom index.
bool KTCMDragAndDropOperationHelper::isPrioritySortKeyNameCustomIndex(const QList<vp::SortDescriptor> &d)
{
    if (d.size() < 2)
        return false;
    const QStringList &keys = KTCMSectioningUtil::customIndexKeys();
    return keys.contains(d[0].key()) || keys.contains(d[1].key());
}

// Turns a gap counted in the full list into one counted after the moved contacts are taken out.
// With A B C D E, moving B and C to gap 4 gives 4 - 2 = 2, which in A D E lies before E.
qsizetype KTCMDragAndDropOperationHelper::moveIndexConsiderRemoveMoveItems(const QList<ContactXMLItem *> &moved,
                                                                           qsizetype index,
                                                                           const QList<ContactXMLItem *> &all)
{
    if (index == 0)
        return 0;
    qsizetype below = 0;
    for (ContactXMLItem *m : moved) {
        const qsizetype p = all.indexOf(m);
        if (p >= 0 && p < index)
            ++below;
    }
    return index - below;
}

QList<ContactXMLItem *> KTCMDragAndDropOperationHelper::newSortContacts(const QList<ContactXMLItem *> &all,
                                                                        const QList<ContactXMLItem *> &moved,
                                                                        qsizetype index)
{
    const qsizetype at = moveIndexConsiderRemoveMoveItems(moved, index, all);
    const QSet<ContactXMLItem *> movedSet(moved.begin(), moved.end());
    QList<ContactXMLItem *> rest;
    for (ContactXMLItem *c : all) {
        if (!movedSet.contains(c))
            rest << c;
    }
    QList<ContactXMLItem *> block;
    for (ContactXMLItem *c : all) {
        if (movedSet.contains(c))
            block << c; // the block keeps the order the contacts had
    }
    // QList::insert needs a position within the list, so a gap outside the range lands at the
    // nearest end.
    const qsizetype pos = std::clamp<qsizetype>(at, 0, rest.size());
    for (qsizetype i = 0; i < block.size(); ++i)
        rest.insert(pos + i, block[i]);
    return rest;
}

// Translates a gap among the shown contacts into one among all, which may hold hidden contacts
// between them. With A C E shown of A B C D E, dropping A at gap 2 anchors on C and gives B C A D
// E.
QList<ContactXMLItem *> KTCMDragAndDropOperationHelper::orderAfterMove(const QList<ContactXMLItem *> &shown,
                                                                       const QList<ContactXMLItem *> &moved,
                                                                       qsizetype insertIndex,
                                                                       const QList<ContactXMLItem *> &all)
{
    qsizetype minimum = -1;
    for (ContactXMLItem *m : moved) {
        const qsizetype p = shown.indexOf(m);
        if (p >= 0 && (minimum < 0 || p < minimum))
            minimum = p;
    }
    // The topmost moved row decides the direction: going down, the block follows the row above the
    // gap; otherwise it precedes the row below it.
    const bool down = minimum >= 0 && minimum < insertIndex;
    // The anchor is taken among the shown contacts, the block goes next to it among all.
    ContactXMLItem *anchor = shown.value(down ? insertIndex - 1 : insertIndex, nullptr);
    qsizetype index = anchor ? all.indexOf(anchor) + (down ? 1 : 0) : all.size();
    if (!anchor && !down && insertIndex <= 0)
        index = 0;
    return newSortContacts(all, moved, index);
}

// Refills the places held by shown contacts with the shown sequence, while hidden ones stay put: A
// B C D with D A shown becomes D B C A.
QList<ContactXMLItem *> KTCMDragAndDropOperationHelper::inShownOrder(const QList<ContactXMLItem *> &all,
                                                                     const QList<ContactXMLItem *> &shown)
{
    const QSet<ContactXMLItem *> shownSet(shown.begin(), shown.end());
    QList<ContactXMLItem *> out;
    out.reserve(all.size());
    qsizetype next = 0;
    for (ContactXMLItem *c : all)
        out << (shownSet.contains(c) && next < shown.size() ? shown[next++] : c);
    return out;
}

bool KTCMDragAndDropOperationHelper::moveContacts(vp::ManagedObjectContext *context, vp::UndoManager *undo,
                                                  int viewType, const QList<ContactXMLItem *> &shown,
                                                  const QList<ContactXMLItem *> &moved, qsizetype insertIndex)
{
    if (moved.isEmpty() || !context)
        return false;
    const QString key = sortCustomIndexKeyNameWithMode(viewType);
    QList<ContactXMLItem *> all;
    for (vp::ManagedObject *o : context->fetch(QStringLiteral("ContactXMLItem")))
        all << static_cast<ContactXMLItem *>(o);
    // Stable, so contacts with equal index values keep their fetched order.
    std::stable_sort(all.begin(), all.end(), [&](ContactXMLItem *a, ContactXMLItem *b) {
        return a->valueForKey(key).toLongLong() < b->valueForKey(key).toLongLong();
    });
    // What the list shows is the order the user moves in, whatever it is sorted by.
    const QList<ContactXMLItem *> order = orderAfterMove(shown, moved, insertIndex, inShownOrder(all, shown));
    // Groups the new order and the changed sort into one undo step; without an undo manager the
    // move still happens.
    if (undo)
        undo->beginUndoGrouping();
    KTCMContactListOperationHelper::resetCustomIndexInContacts(order, viewType);
    if (auto *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(context, QStringLiteral("ContactXML")))) {
        const QString mode = KTCMContactListOperationHelper::viewModeSortKeyNameWithviewType(viewType);
        const auto stored = root->sortDescriptorsForKey(mode).value_or(QList<vp::SortDescriptor> {});
        root->setSortDescriptorsForKey(customIndexSortDescriptorWithSortDescriptor(stored, viewType), mode);
    }
    if (undo) {
        undo->setActionName(QStringLiteral("KTCM Drag Move Item"));
        undo->endUndoGrouping();
    }
    return true;
}
