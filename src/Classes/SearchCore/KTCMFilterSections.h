// Which item of a filter each contact falls in, as the list's sections and
// the printed sections take them: items in order, each taking the contacts
// its query matches among those not yet taken. Distinct values and date
// buckets are found by the contact's own value in one pass over the
// contacts (the items stand for exactly those values); items whose queries
// read one value of the contact are tested once per distinct value (see
// KTCMFilterItemsByValue); other items are tested in order, an item that
// repeats an earlier query taking nothing.
#pragma once

#include "KTCMFilter.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace KTCMFilterSections {

// The index into items of the item that takes each contact; contacts no
// item takes are left out. items: the filter's current items.
QHash<const ContactXMLItem *, int> itemIndexes(const KTCMFilter &filter, const QList<KTCMFilterItemRef> &items,
                                               const QList<ContactXMLItem *> &contacts);

// A filter's sections: its items but the first ("すべて").
struct Sections {
    QStringList itemNames;
    int blankItem = -1; // the last item of ID 2 ("未設定"), -1 without
    // The index into itemNames of each contact's item; contacts no item
    // takes are left out.
    QHash<const ContactXMLItem *, int> itemOfContact;
};
// The sections of a filter over these contacts, its items rebuilt first;
// none when it has no items. A distinct-value filter over its own contacts
// makes no item objects for this.
std::optional<Sections> sections(KTCMFilter &filter, const QList<ContactXMLItem *> &contacts);

} // namespace KTCMFilterSections
