// What the canvas and the picture well read from a drag: the drag types of
// the photo panel and of promised files, and the photo's path.
#pragma once

#include <QString>

class QMimeData;

namespace KTDEDropData {

inline constexpr const char *PhotoPanelType = "application/x-varno-photo-panel";
inline constexpr const char *PromisedFileType = "application/x-varno-promised-file-url";
// A clip-art item of the clip-art browser: a property list, a dictionary
// with the catalogue id under "UniqueId" and the title under "DisplayName".
inline constexpr const char *ClipArtType = "KTIBPboardType";

// The first path of a photo-panel drag: a property list holding an array of
// paths. Empty for an empty array or unreadable data.
QString photoPanelPath(const QMimeData *data);

} // namespace KTDEDropData
