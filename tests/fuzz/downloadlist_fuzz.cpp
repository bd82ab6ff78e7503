// A content server's download list: the input is read as a property list
// and made into the download tree; every file of an accepted tree must lie
// below the target folder.
#include "FuzzSupport.h"

#include "Classes/Network/KTDownloadItem.h"
#include "Platform/Foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto list = vp::PropertyList::read(fuzz::bytes(data, size));
    if (!list.ok() || list->typeId() != QMetaType::QVariantMap)
        return 0;
    const QString folder = QStringLiteral("/tmp/vp-fuzz-contents");
    vp::Error error;
    const auto tree = KTDownloadItem::downloadItemWithServerPath(QStringLiteral("https://example.invalid/c"), folder,
                                                                 list->toMap(), &error);
    if (!tree)
        return 0;
    for (const KTDownloadItem &file : tree->fileItems())
        if (!QDir::cleanPath(file.localPath).startsWith(folder + QLatin1Char('/')))
            fuzz::failed(QStringLiteral("a file outside the target folder: %1").arg(file.localPath));
    return 0;
}
