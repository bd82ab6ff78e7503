// The template catalogue of the content server: any bytes give items or
// none, and every item's local and cache paths stay inside their folders.
#include "FuzzSupport.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTTemplateSelector/KTTemplateSelectorCatalogue.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KTCommonConfig::sharedKTCommonConfig()->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
    const KTTemplateDataList items = KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(fuzz::bytes(data, size), {});
    for (const auto &item : items) {
        const QString local = QDir::cleanPath(item->contensPath());
        const QString cache = QDir::cleanPath(item->thumbnailPath());
        if (!local.startsWith(QDir::cleanPath(item->localCommonPath()) + QLatin1Char('/')))
            fuzz::failed(QStringLiteral("a contents path leaves its folder"));
        if (!cache.startsWith(QDir::cleanPath(item->cacheCommonPath()) + QLatin1Char('/')))
            fuzz::failed(QStringLiteral("a thumbnail path leaves its folder"));
    }
    KTTemplateSelectorCategoryDataServiceImpl service(items, std::nullopt);
    (void)service.categoryModelWithCategoryName(QString());
    return 0;
}
