/*
 * Fetches the keyword button's colours by name from the asset colours and falls back on a fixed
 * value for each. Nothing is kept here, so every call asks again.
 */
#include "KTThumbnailCollectionColorUtil.h"

#include "KTCommon/KTAssetColor.h"

namespace {

QColor named(const char *name, QColor fallback)
{
    // An invalid colour is the sign that the name was not found. The fallback is returned
    // unchecked, so callers must pass a valid one.
    const QColor c = KTAssetColor::fetchAssetColor(QLatin1String(name));
    return c.isValid() ? c : fallback;
}

} // namespace

QColor KTThumbnailCollectionColorUtil::keywordListButtonColor()
{
    return named("KTKeywordListButtonColor", QColor(0xE0, 0xE0, 0xE0));
}

QColor KTThumbnailCollectionColorUtil::keywordListButtonHighlightedColor()
{
    return named("KTKeywordListButtonHighlightedColor", QColor(0x1E, 0x6F, 0xD9));
}

QColor KTThumbnailCollectionColorUtil::keywordListButtonTitleColor()
{
    return named("KTKeywordListButtonTitleColor", QColor(0x26, 0x26, 0x26));
}

QColor KTThumbnailCollectionColorUtil::keywordListButtonHighlightedTitleColor()
{
    return named("KTKeywordListButtonHighlightedTitleColor", QColor(0xFF, 0xFF, 0xFF));
}

QColor KTThumbnailCollectionColorUtil::keywordListButtonDisabledTitleColor()
{
    return named("KTKeywordListButtonDisabledTitleColor", QColor(0xA0, 0xA0, 0xA0));
}
