// Design metadata read straight from the store file.
#include "Classes/DesignEditor/Document/KTDEDesignMetadata.h"

#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Classes/DesignEditor/Document/KTDEQuickLook.h"
#include "Platform/Store/Store.h"

namespace KTDEDesignMetadata {

// Reads a store file's metadata map and decodes the Quick Look images archived in it, with a
// single metadata read even when the thumbnail falls back to the preview.
vp::Result<QVariantMap> metadataForDesignAtPath(const QString &path)
{
    return vp::PersistentStore::metadataForStoreAtPath(path);
}

std::optional<QImage> quickLookImageAtPath(const QString &path, Image which)
{
    auto md = metadataForDesignAtPath(path);
    // Unreadable metadata and a store without images both end as no image, so the caller cannot
    // tell them apart.
    if (!md.ok())
        return std::nullopt;
    const QString thumbnail = QString::fromLatin1(KTDEDesignModel::kThumbnailKey);
    const QString preview = QString::fromLatin1(KTDEDesignModel::kPreviewKey);
    if (which == Thumbnail)
        if (auto image = KTDEQuickLook::imageFromArchivedData(md.value().value(thumbnail).toByteArray()))
            return image;
    return KTDEQuickLook::imageFromArchivedData(md.value().value(preview).toByteArray());
}

} // namespace KTDEDesignMetadata
