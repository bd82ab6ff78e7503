// The keys of a design store's metadata, which the file managers'
// thumbnailer reads without the design library.
#pragma once

namespace KTDEDesignModel {

inline constexpr const char *kVersionKey = "Version";
inline constexpr const char *kSavedVersionKey = "SavedVarnoVersion";
inline constexpr const char *kThumbnailKey = "QuickLookThumbnail";
inline constexpr const char *kPreviewKey = "QuickLookPreview";

} // namespace KTDEDesignModel
