// The most groups one address book may hold, so that no way of making
// groups leaves a book whose sidebar and menus cannot be shown: the user
// default "KTCMMaxGroupCount" (10,000 when unset; the system and default
// smart groups count too). Every way a group comes in asks first and makes
// nothing when the groups would pass the limit: the tags and sets of an old
// binary book, the sidebar's new tag, folder and smart group commands, and
// tags typed or pasted into the group bar.
#pragma once

#include <QString>

namespace vp {
class ManagedObjectContext;
}

namespace KTCMGroupLimit {

inline constexpr const char *MaxGroupCountKey = "KTCMMaxGroupCount";
inline constexpr qint64 DefaultMaxGroupCount = 10000;

// The limit in force (the default when the setting is missing or not positive).
qint64 maxGroupCount();
// How many more groups the book of this context may take (never negative).
qint64 room(const vp::ManagedObjectContext *moc);
// Whether `count` more groups fit.
bool canAdd(const vp::ManagedObjectContext *moc, qint64 count = 1);
// The message of a file refused for its groups.
QString fileRefusal(const QString &fileName);
// The message of a command that would make a group past the limit.
QString commandRefusal();

} // namespace KTCMGroupLimit
