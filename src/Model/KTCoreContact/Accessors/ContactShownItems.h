// The stored lists of shown contact item kinds ("phone", "email", "url",
// "im", "social") of a contact's locations (0 home, 1 office, 2 other),
// kept as keyed archives under the locations' order keys.
#pragma once

#include <QStringList>

#include <optional>

class ContactXMLItem;

namespace ContactShownItems {

// Empty for a location outside 0 to 2 or without a stored list.
QStringList displayAddressItemList(const ContactXMLItem &contact, int location);
// No list clears the stored one; the write stamps the contact.
void setDisplayAddressItemList(ContactXMLItem &contact, int location, const std::optional<QStringList> &list);

} // namespace ContactShownItems
