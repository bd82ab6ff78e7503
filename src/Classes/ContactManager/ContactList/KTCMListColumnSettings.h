// The stored column widths of the contact list: identifier -> {"KTCMListTableColumnSettingWidth":
// width}. Kept in the book's list window status ("groupListColumnSetting", a
// keyed archive) for every group but search groups, whose widths are shared
// by all books in the user defaults under "KTCMListTableColumnSetting".
#pragma once

#include <QMap>
#include <QString>

namespace vp {
class ManagedObjectContext;
}

namespace KTCMListColumnSettings {

QMap<QString, int> load(vp::ManagedObjectContext *context, bool searchGroup);
// Writes without an undo step (it is window state, not an edit of the book).
void save(vp::ManagedObjectContext *context, bool searchGroup, const QMap<QString, int> &widths);

} // namespace KTCMListColumnSettings
