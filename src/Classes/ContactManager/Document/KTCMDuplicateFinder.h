// The duplicate finder: marks, in each contact's transient duplicateName, the
// contacts that share a full name (or, among contacts without one, an
// organization name) after the search-key normalisation and case and
// diacritic folding. Contacts are grouped by that folded key in one pass, so
// the cost grows with the number of contacts, not its square. Each set is
// keyed by its first contact's name without spaces.
#pragma once

#include <QList>

class ContactXMLItem;

namespace KTCMDuplicateFinder {

// Clears every mark, then marks the duplicate sets; returns the number of contacts marked.
int findDuplicates(const QList<ContactXMLItem *> &contacts);

} // namespace KTCMDuplicateFinder
