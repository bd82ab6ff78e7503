// What a file browser or thumbnailer reads of a design file without opening
// its object graph: the store metadata ("Version", "SavedVarnoVersion") and
// the Quick Look images.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QVariantMap>
#include <optional>

namespace KTDEDesignMetadata {

enum Image { Thumbnail, Preview };

vp::Result<QVariantMap> metadataForDesignAtPath(const QString &path);
// The thumbnail, falling back to the preview when the thumbnail gives no
// image (or the preview alone); none when neither does.
std::optional<QImage> quickLookImageAtPath(const QString &path, Image which = Thumbnail);

} // namespace KTDEDesignMetadata
