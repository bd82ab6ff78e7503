// The most contacts one address book may hold, so that an import never
// makes a book the window cannot open and edit: the user default
// "KTCMMaxContactCount" (100,000 when unset). Imports count the contacts of
// a file as they read it and refuse it, before anything is added, as soon as
// the count would pass the limit.
#pragma once

#include <QString>

namespace KTCMContactLimit {

inline constexpr const char *MaxContactCountKey = "KTCMMaxContactCount";
inline constexpr qint64 DefaultMaxContactCount = 100000;

// The most text one contact of a file may take as a whole (a vCard card's
// lines; an XML item's texts, element names and attributes), in characters:
// two pictures in base64 with room to spare. Each value has its own bound
// too, but many values each within it could still fill the memory.
inline constexpr qsizetype MaxContactLength = 24 * 1024 * 1024;

// The limit in force (the default when the setting is missing or not positive).
qint64 maxContactCount();
// How many more contacts a book holding `existing` may take (never negative).
qint64 room(qint64 existing);
// The message of a refused file.
QString refusal(const QString &fileName, qint64 existing);

// The most group memberships an old binary book's sets may bring in: the
// user default "KTCMMaxGroupMembershipCount" (200,000 when unset). Each one
// becomes a stored object, so a file whose sets name more is refused before
// any record is read rather than keeping the window busy for many seconds.
inline constexpr const char *MaxGroupMembershipCountKey = "KTCMMaxGroupMembershipCount";
inline constexpr qint64 DefaultMaxGroupMembershipCount = 200000;

qint64 maxGroupMembershipCount();
// The message of a file refused for its memberships.
QString membershipRefusal(const QString &fileName);

} // namespace KTCMContactLimit
