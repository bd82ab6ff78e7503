// Which changes of a book's objects may change the rows a contact list
// built: the contacts shown, their order, sections and organization items.
#pragma once

#include <QVariantMap>

namespace KTCMContactListChanges {

// Whether a change (the context's change: "inserted", "updated" and
// "deleted" objects) may give other rows than the ones built before it.
// Updates of the book's root (its settings, as the sort orders, which the
// lists compare themselves) and of the contacts' communication items
// (phones, e-mails, messaging, web and social addresses, whose columns no
// list sorts by and no section reads) leave the rows as they are; their
// values only redraw.
bool mayChangeRows(const QVariantMap &change);

} // namespace KTCMContactListChanges
