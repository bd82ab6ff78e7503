// One source picture and its seven adjustments (brightness, contrast,
// saturation, automatic adjustment, a named filter, that filter's strength
// and opacity) turned into the finished picture. The last result is kept
// until a value changes, and the costly automatic adjustment is made once
// per source. Neutral values give the source itself. One thread at a time.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

class KTFilteringImage {
public:
    KTFilteringImage() = default;
    explicit KTFilteringImage(const QImage &image);

    // The source, never changed; its cacheKey() tells callers whether their
    // picture is still the one this was made for.
    const QImage &originalImage() const { return m_originalImage; }

    double brightness() const { return m_brightness; }
    void setBrightness(double v) { m_brightness = v; }
    double contrast() const { return m_contrast; }
    void setContrast(double v) { m_contrast = v; }
    double saturation() const { return m_saturation; }
    void setSaturation(double v) { m_saturation = v; }
    bool autoAdjust() const { return m_autoAdjust; }
    void setAutoAdjust(bool on) { m_autoAdjust = on; }
    // A filter definition's id; null for no filter.
    QString filterID() const { return m_filterID; }
    void setFilterID(const QString &id) { m_filterID = id; }
    double filterRate() const { return m_filterRate; }
    void setFilterRate(double v) { m_filterRate = v; }
    float alpha() const { return m_alpha; }
    void setAlpha(float v) { m_alpha = v; }

    bool isOriginal() const;
    bool isCacheModified() const;
    // The finished picture (the source when every value is neutral).
    QImage generateImage();

private:
    QImage m_targetImage;
    std::optional<QImage> m_autoAdjustCacheImage;
    std::optional<QImage> m_cachedImage;
    double m_cachedBrightness = 0, m_cachedContrast = 1, m_cachedSaturation = 1, m_cachedFilterRate = 1;
    bool m_cachedAutoAdjust = false;
    QString m_cachedFilterID;
    float m_cacheAlpha = 1;
    QImage m_originalImage;

    double m_brightness = 0, m_contrast = 1, m_saturation = 1, m_filterRate = 1;
    bool m_autoAdjust = false;
    QString m_filterID;
    float m_alpha = 1;
};
