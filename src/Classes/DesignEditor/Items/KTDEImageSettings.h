// The tone and filter settings of a picture (opacity, brightness, contrast,
// saturation, a named filter with its strength, automatic adjustment) and
// the picture rendered with them. Each change is one undo step of the
// picture's document; the stored image never changes.
#pragma once
#include <QImage>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class KTDEImage;

class KTDEImageSettings {
public:
    // The settings handed to the image processor.
    struct Adjustments {
        double saturation = 1, brightness = 0, contrast = 1, filterRate = 1, alpha = 1;
        bool autoAdjust = false;
        QString filterID;
        bool isNeutral() const
        {
            return saturation == 1 && brightness == 0 && contrast == 1 && filterRate == 1 && alpha == 1 &&
                   !autoAdjust && filterID.isNull();
        }
        bool operator==(const Adjustments &) const = default;
    };
    // Renders the adjustments (installed by the image-filter component);
    // without one the picture is drawn as stored, with its opacity.
    using Processor = std::function<QImage(const QImage &, const Adjustments &)>;
    static void setProcessor(Processor p);

    explicit KTDEImageSettings(KTDEImage &image) : m_image(image) {}
    KTDEImageSettings(const KTDEImageSettings &) = delete;
    KTDEImageSettings &operator=(const KTDEImageSettings &) = delete;

    // Percent (0–100).
    void setImageAlpha(qint64 v);
    qint64 imageAlpha() const { return m_imageAlpha; }
    void setBrightness(qint64 v);
    qint64 brightness() const { return m_brightness; }
    void setSaturation(qint64 v);
    qint64 saturation() const { return m_saturation; }
    void setContrast(qint64 v);
    qint64 contrast() const { return m_contrast; }
    // A null id is no filter.
    void setFilterID(const QString &id);
    QString filterID() const { return m_filterID; }
    void setFilterRate(qint64 v);
    qint64 filterRate() const { return m_filterRate; }
    // Turning automatic adjustment on resets the tone settings.
    void setAutoAdjust(bool on);
    bool autoAdjust() const { return m_autoAdjust; }
    // Both as one undo step.
    void changeAutoAdjustFilterID(bool on, const QString &filterID);
    // Every setting back to neutral, as one undo step.
    void revertToOriginal();
    // Takes the values of other, setting by setting (a copy of a picture).
    void copyFrom(const KTDEImageSettings &other);

    // The property-list keys of the settings.
    void writeTo(QVariantMap &plist) const;
    void readFrom(const QVariantMap &plist);

    // The picture with the settings applied, rendered again only after a
    // change of the picture, its settings or its size.
    const QImage &rendered(const std::shared_ptr<const QImage> &source) const;
    void clearRendered() { m_cache.reset(); }
    // The opacity the drawing adds (the processor renders it when there is one).
    double drawnOpacity() const;

private:
    Adjustments adjustments() const;
    void setSetting(qint64 &field, qint64 v, void (KTDEImageSettings::*setter)(qint64), const char *actionKey);

    KTDEImage &m_image;
    qint64 m_imageAlpha = 100;
    qint64 m_brightness = 0;
    qint64 m_saturation = 0;
    qint64 m_contrast = 0;
    QString m_filterID;
    qint64 m_filterRate = 100;
    bool m_autoAdjust = false;
    mutable std::optional<QImage> m_cache;
    mutable Adjustments m_cacheSettings;
    mutable std::shared_ptr<const QImage> m_cacheSource;
};
