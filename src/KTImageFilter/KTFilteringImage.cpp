/*
 * Runs a picture through a fixed chain: automatic adjustment, colour controls, named filter, then
 * opacity. The setters only store values; generateImage() compares them with those of the last
 * result and recomputes when one differs.
 */
#include "KTImageFilter/KTFilteringImage.h"

#include "KTImageFilter/KTImageFilterCore.h"
#include "KTImageFilterSteps.h"

KTFilteringImage::KTFilteringImage(const QImage &image)
    : m_targetImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)), m_originalImage(image)
{
}

bool KTFilteringImage::isOriginal() const
{
    return m_saturation == 1 && m_brightness == 0 && m_contrast == 1 && m_filterRate == 1 && m_alpha == 1.0f &&
           !m_autoAdjust && m_filterID.isNull();
}

bool KTFilteringImage::isCacheModified() const
{
    if (!m_cachedImage)
        return true;
    // Qt compares null and empty strings as equal, so a change to no filter is detected with
    // isNull().
    const bool idChanged = m_filterID.isNull() ? !m_cachedFilterID.isNull() : m_filterID != m_cachedFilterID;
    return m_brightness != m_cachedBrightness || m_contrast != m_cachedContrast ||
           m_saturation != m_cachedSaturation || m_filterRate != m_cachedFilterRate ||
           m_autoAdjust != m_cachedAutoAdjust || m_alpha != m_cacheAlpha || idChanged;
}

QImage KTFilteringImage::generateImage()
{
    if (!isCacheModified())
        return *m_cachedImage;
    // Returns without touching the cache, so going back from neutral to the previous values reuses
    // the kept result.
    if (isOriginal())
        return m_originalImage;
    QImage current = m_targetImage;
    if (m_autoAdjust) {
        // Depends only on the source, so changes to other values never invalidate it.
        if (!m_autoAdjustCacheImage)
            m_autoAdjustCacheImage = KTImageFilterSteps::autoEnhance(current);
        current = *m_autoAdjustCacheImage;
    }
    const QImage base = KTImageFilterSteps::colorControls(current, m_saturation, m_brightness, m_contrast);
    QImage result = base;
    if (!m_filterID.isNull()) {
        // A definition that yields no picture leaves the picture unfiltered.
        const std::optional<QImage> filtered = KTImageFilterCore::applyFilter(m_filterID, base);
        // At a rate of 0.4 the filtered picture is blended over base; at 1 it replaces base.
        if (filtered)
            result = m_filterRate < 1 ? KTImageFilterCore::alphablendCompositionWithBack(base, *filtered, m_filterRate)
                                      : *filtered;
    }
    if (m_alpha != 1.0f)
        result = KTImageFilterSteps::fade(result, m_alpha);
    m_cachedAutoAdjust = m_autoAdjust;
    m_cachedBrightness = m_brightness;
    m_cachedSaturation = m_saturation;
    m_cachedContrast = m_contrast;
    m_cachedFilterRate = m_filterRate;
    m_cacheAlpha = m_alpha;
    m_cachedFilterID = m_filterID;
    m_cachedImage = result;
    return result;
}
