// The clip-art pasteboard type by which an item reaches the design window
// (drag and Copy): a property-list dictionary holding the item's catalogue
// id under "UniqueId" and, when it has one, its title under "DisplayName".
#pragma once

#include <QString>

class QMimeData;

// The pasteboard type's name (it travels as the program's own MIME type;
// the design canvas and the picture well read the same name).
inline constexpr const char *KTIBPboardType = "KTIBPboardType";
inline constexpr const char *KTIBPasteBoardPropertyListUniqueIDKeyName = "UniqueId";
inline constexpr const char *KTIBPasteBoardPropertyListDisplayNameKeyName = "DisplayName";

namespace KTIBPasteBoard {

// Writes the item's dictionary; an empty id writes an empty dictionary
// (which every reader ignores).
void writeItem(QMimeData *data, const QString &uniqueId, const QString &displayName);
// The id the data carries, or empty when it carries none (missing type,
// no dictionary, or an id that is not a non-empty string).
QString uniqueId(const QMimeData *data);
QString displayName(const QMimeData *data);
bool hasType(const QMimeData *data);

} // namespace KTIBPasteBoard
