// The event filters of an address book's dated history views (2 gifts,
// 3 appointments, 4 invitations, 5 communication logs), kept as keyed
// archives in the root object's "giftEventFilter", "appointmentEventFilter",
// "invitationEventFilter" and "communicationLogEventFilter". A view without
// a stored (or with an unreadable) filter has a fresh one with every
// condition off, of the event filter type and its kind's preset type.
#pragma once

#include "KTCMPrintFilter.h"

#include <optional>

class ContactXML;

namespace KTCMEventFilters {

// The root attribute of a history view type; empty outside 2..5.
QString attributeForHistoryType(int historyType);
// The preset type of a view's filter: 6 gifts, 7 appointments, 8
// invitations, 9 communication logs; 0 outside 2..5.
qint32 presetTypeForHistoryType(int historyType);
// A fresh filter of the view type; none outside 2..5.
std::optional<KTCMPrintFilter> defaultFilter(int historyType);
// The stored filter of the view type, or its fresh one; none outside 2..5
// or without a root.
std::optional<KTCMPrintFilter> eventFilterByHistoryType(const ContactXML *root, int historyType);
// Stores the filter as the view type's archive (an undoable change of the
// root); nothing outside 2..5.
void setEventFilterByHistoryType(ContactXML *root, int historyType, const KTCMPrintFilter &filter);

} // namespace KTCMEventFilters
