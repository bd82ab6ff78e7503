// Which item of a filter each contact falls in, as the list's sections and
// the printed sections take them: items in order, each taking the contacts
// its query matches among those not yet taken. Distinct values and date
// buckets are found by the contact's own value in one pass over the
// contacts (the items stand for exactly those values); other items are
// tested in order, an item that repeats an earlier query taking nothing.
#pragma once

#include "KTCMFilter.h"

#include <QHash>

namespace KTCMFilterSections {

// The index into items of the item that takes each contact; contacts no
// item takes are left out. items: the filter's current items.
QHash<const ContactXMLItem *, int> itemIndexes(const KTCMFilter &filter, const QList<KTCMFilterItemRef> &items,
                                               const QList<ContactXMLItem *> &contacts);

} // namespace KTCMFilterSections
