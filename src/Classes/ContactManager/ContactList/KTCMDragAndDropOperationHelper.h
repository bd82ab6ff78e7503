// Moving contacts by hand inside a list: the manual order of a view type
// (its manual-order attribute after "sectionPriority"), the new order when a
// block of contacts is dropped before a row, and the renumbering of the
// whole book in that order so contacts outside the group keep their places.
#pragma once

#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QString>

class ContactXMLItem;
namespace vp {
class ManagedObjectContext;
class UndoManager;
} // namespace vp

class KTCMDragAndDropOperationHelper {
public:
    static QString sortCustomIndexKeyNameWithMode(int viewType);
    static QList<vp::SortDescriptor> customIndexSortDescriptorWithSortDescriptor(const QList<vp::SortDescriptor> &d,
                                                                                 int viewType);
    static bool isPrioritySortKeyNameCustomIndex(const QList<vp::SortDescriptor> &d);
    // The insertion index once the moved items are taken out of all items.
    static qsizetype moveIndexConsiderRemoveMoveItems(const QList<ContactXMLItem *> &moved, qsizetype index,
                                                      const QList<ContactXMLItem *> &all);
    // All items with the moved ones taken out and put back as one block at index.
    static QList<ContactXMLItem *> newSortContacts(const QList<ContactXMLItem *> &all,
                                                   const QList<ContactXMLItem *> &moved, qsizetype index);
    // The book's contacts in their new manual order after dropping the moved
    // contacts before row `insertIndex` of the shown contacts (all contacts
    // given in their present manual order).
    static QList<ContactXMLItem *> orderAfterMove(const QList<ContactXMLItem *> &shown,
                                                  const QList<ContactXMLItem *> &moved, qsizetype insertIndex,
                                                  const QList<ContactXMLItem *> &all);
    // All contacts with the shown ones put in the order they are shown, in
    // the places the shown ones hold among all (the others stay where they are).
    static QList<ContactXMLItem *> inShownOrder(const QList<ContactXMLItem *> &all,
                                                const QList<ContactXMLItem *> &shown);
    // The drag-move of a list, one undo step named "KTCM Drag Move Item":
    // every contact of the book gets its new manual order of the view type
    // (those the group hides keep their places), and the view's stored sort
    // order becomes the manual order. False (nothing changed) without contacts.
    static bool moveContacts(vp::ManagedObjectContext *context, vp::UndoManager *undo, int viewType,
                             const QList<ContactXMLItem *> &shown, const QList<ContactXMLItem *> &moved,
                             qsizetype insertIndex);
};
