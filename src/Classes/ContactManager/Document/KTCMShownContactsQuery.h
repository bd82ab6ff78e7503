// What a query of the shown contacts (a group's, a search's) reads, so that
// the book need not test every contact again: a query that can only be
// narrower than the last one (the next key of a search) is tested on the
// last one's contacts alone, and a change of values the query never reads
// (the numbers and labels of phones, e-mail addresses and the like) leaves
// its contacts as they are. Every answer errs on the side of testing again.
#pragma once

#include "Platform/Store/Predicate.h"

#include <QVariantMap>

namespace vp {
class EntityDescription;
class ManagedObject;
}

namespace KTCMShownContactsQuery {

// True when the query reads nothing but the contact's own stored
// attributes and its composed names (a null query reads nothing).
bool readsOnlyOwnValues(const vp::Predicate &query, const vp::EntityDescription &contact);

// True when every contact that satisfies narrow satisfies wide: the two
// have the same shape, and each text comparison of narrow either is the
// one of wide or looks for a text that holds wide's (CONTAINS), begins
// with it (BEGINSWITH) or ends with it (ENDSWITH), compared as the query
// compares it, on the contact's own texts.
bool narrows(const vp::Predicate &narrow, const vp::Predicate &wide, const vp::EntityDescription &contact);

// Whether the query may read a slot record's values (a smart group's
// condition on phone numbers, e-mail addresses ...): a key path that
// reaches one, or anything the query cannot tell (a value a record works
// out, a function, a subquery).
bool readsSlotRecords(const vp::Predicate &query, const vp::EntityDescription &contact);

// A contact's phone, e-mail address, messaging, URL or social account
// record (a slot record), whose values no list sorts or sections by and
// only the queries readsSlotRecords names read.
bool isSlotRecord(const vp::ManagedObject *object);

// True when a change of the book's objects (the context's "inserted",
// "updated", "deleted" lists) only changed values of the slot records
// (phones, e-mail addresses, messaging, URLs, social accounts): no contact
// and no other record came, went or changed.
bool onlySlotValuesChanged(const QVariantMap &change);

} // namespace KTCMShownContactsQuery
