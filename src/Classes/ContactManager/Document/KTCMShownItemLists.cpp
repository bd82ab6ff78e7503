// The working lists of shown contact item kinds kept with each contact.
#include "KTCMShownItemLists.h"

#include "ContactXMLItem.h"
#include "ContactLocations.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ObjectAttachments.h"

#include <optional>

namespace {

// Made when the first list of a contact is built or set (most contacts of
// an open book never need one).
struct WorkingLists : vp::ObjectAttachment {
    // Indexed by location. An empty optional means the list is not built yet, while an optional
    // holding an empty list means it was built and has no kinds; the two are not the same.
    std::optional<QStringList> lists[3]; // a list once built or set
};

// Keeps a location within the three slots of lists: with -1 or 3 the callers return an empty value
// or do nothing.
bool validLocation(int location)
{
    return location >= 0 && location <= 2;
}

WorkingLists &listsOf(ContactXMLItem *contact)
{
    return contact->attachments().get<WorkingLists>();
}

} // namespace

namespace KTCMShownItemLists {

QStringList currentDisplayAddressItemList(const ContactXMLItem *contact, int location)
{
    if (!validLocation(location))
        return {};
    return hasTmpDisplayAddressItemList(contact, location)
               ? *contact->attachments().find<WorkingLists>()->lists[location]
               : ContactShownItems::displayAddressItemList(*contact, location);
}

bool hasTmpDisplayAddressItemList(const ContactXMLItem *contact, int location)
{
    if (!validLocation(location))
        return false;
    const WorkingLists *w = contact->attachments().find<WorkingLists>();
    // Tests whether the optional is filled, not what it holds: a list emptied by removals still
    // counts as built.
    return w && w->lists[location];
}

QStringList tmpDisplayAddressItemList(ContactXMLItem *contact, int location)
{
    if (!validLocation(location))
        return {};
    prepareTmpDisplayAddressItemList(contact, location);
    return *listsOf(contact).lists[location];
}

void setTmpDisplayAddressItemList(ContactXMLItem *contact, int location, const QStringList &list)
{
    if (!validLocation(location))
        return;
    listsOf(contact).lists[location] = list;
}

void prepareTmpDisplayAddressItemList(ContactXMLItem *contact, int location)
{
    // A built list is left alone; building it again would overwrite working edits with the stored
    // kinds.
    if (!validLocation(location) || hasTmpDisplayAddressItemList(contact, location))
        return;
    listsOf(contact).lists[location] = ContactShownItems::displayAddressItemList(*contact, location);
}

void addTmpDisplayAddressItem(ContactXMLItem *contact, int location, const QString &kind)
{
    if (!validLocation(location))
        return;
    // Starting from the stored kinds keeps them: with phone and email stored, adding url gives
    // phone, email, url, and adding email again changes nothing.
    prepareTmpDisplayAddressItemList(contact, location);
    QStringList &list = *listsOf(contact).lists[location];
    if (!list.contains(kind))
        list.append(kind);
}

void removeTmpDisplayAddressItem(ContactXMLItem *contact, int location, const QString &kind)
{
    if (!validLocation(location))
        return;
    prepareTmpDisplayAddressItemList(contact, location);
    listsOf(contact).lists[location]->removeAll(kind);
}

void reflectDisplayAddressItemList(ContactXMLItem *contact)
{
    for (int i = 0; i < 3; ++i) {
        // Lists never built are built from the stored ones first, so each optional passed on is
        // filled.
        prepareTmpDisplayAddressItemList(contact, i);
        ContactShownItems::setDisplayAddressItemList(*contact, i, listsOf(contact).lists[i]);
    }
}

void addDisplayAddressItem(ContactXMLItem *contact, const QString &key, const QString &kind)
{
    int loc = -1;
    if (key.startsWith(QLatin1String("home")))
        loc = 0;
    else if (key.startsWith(QLatin1String("office")))
        loc = 1;
    else if (key.startsWith(QLatin1String("etc")))
        loc = 2;
    else
        loc = contact->printLocation().locationType();
    // A negative default location adds nothing, and one above 2 is turned away by
    // addTmpDisplayAddressItem.
    if (loc >= 0)
        addTmpDisplayAddressItem(contact, loc, kind);
}

void swapContactItemsOrderWithLocationForLocation(ContactXMLItem *contact, const QString &a, const QString &b)
{
    const QStringList types = ContactLocations::locationTypes();
    const int ia = int(types.indexOf(a)), ib = int(types.indexOf(b));
    // indexOf gives -1 for an unknown name, and then neither the stored nor the working lists
    // change.
    if (ia < 0 || ib < 0)
        return;
    // The working lists are built from the stored ones before those change.
    prepareTmpDisplayAddressItemList(contact, ia);
    prepareTmpDisplayAddressItemList(contact, ib);
    const QString ka = ContactLocations::itemsOrderKeyFromLocation(a), kb = ContactLocations::itemsOrderKeyFromLocation(b);
    // Both values are read before either is written, or both keys would end up with vb.
    const QVariant va = contact->primitiveValueForKey(ka), vb = contact->primitiveValueForKey(kb);
    contact->setValueForKey(vb, ka);
    contact->setValueForKey(va, kb);
    // The working lists are swapped with undo.
    WorkingLists &w = listsOf(contact);
    // These are copies, since the first set below overwrites a list that w refers to; the undo
    // step keeps them too.
    const QStringList la = *w.lists[ia], lb = *w.lists[ib];
    setTmpDisplayAddressItemList(contact, ia, lb);
    setTmpDisplayAddressItemList(contact, ib, la);
    vp::ManagedObjectContext *context = contact->managedObjectContext();
    if (context && context->undoManager()) {
        // The step holds the lists from before the swap, so undoing puts those back whatever was
        // edited in between.
        context->undoManager()->registerUndo(contact, [contact, ia, ib, la, lb] {
            setTmpDisplayAddressItemList(contact, ia, la);
            setTmpDisplayAddressItemList(contact, ib, lb);
        });
    }
}

} // namespace KTCMShownItemLists
