// The working lists of shown contact item kinds ("phone", "email", "url",
// "im", "social") of each contact, per location (0 home, 1 office, 2 other),
// kept with the contact while its book is open: the card and the list edit
// them, and saving the book writes them back into the stored lists.
#pragma once

#include <QString>
#include <QStringList>

class ContactXMLItem;

namespace KTCMShownItemLists {

// The working list, built from the stored list on first use.
QStringList tmpDisplayAddressItemList(ContactXMLItem *contact, int location);
// The working list when it is built, otherwise the stored list it would be
// built from; builds nothing.
QStringList currentDisplayAddressItemList(const ContactXMLItem *contact, int location);
// Whether the working list of the location is built (or was set).
bool hasTmpDisplayAddressItemList(const ContactXMLItem *contact, int location);
void setTmpDisplayAddressItemList(ContactXMLItem *contact, int location, const QStringList &list);
void prepareTmpDisplayAddressItemList(ContactXMLItem *contact, int location);
void addTmpDisplayAddressItem(ContactXMLItem *contact, int location, const QString &kind);
void removeTmpDisplayAddressItem(ContactXMLItem *contact, int location, const QString &kind);
// Writes the three working lists into the stored lists.
void reflectDisplayAddressItemList(ContactXMLItem *contact);
// Adds the kind to the location a key names ("home…", "office…", "etc…"),
// otherwise to the default print location.
void addDisplayAddressItem(ContactXMLItem *contact, const QString &key, const QString &kind);
// Exchanges the stored and the working lists of two locations (by their
// names, "自宅" ...); the working lists' exchange is undoable.
void swapContactItemsOrderWithLocationForLocation(ContactXMLItem *contact, const QString &a, const QString &b);

} // namespace KTCMShownItemLists
