// The picture's tone and filter settings.
#include "Classes/DesignEditor/Items/KTDEImageSettings.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Platform/Foundation/UndoManager.h"

namespace {

// Keeps a picture's tone and filter values, records their changes for undo and renders the picture
// from them on demand. Setters skip an unchanged value; otherwise they register the old one for
// undo before storing the new one, then report the change through the item's link. rendered()
// turns the stored integers into fractions, hands them to one processor shared by all pictures and
// keeps the result until the source or the settings differ. readFrom() writes the fields directly,
// without undo or a change report.
KTDEImageSettings::Processor &processor()
{
    // A function-local static is built on first use, so a processor can be installed even while
    // other static objects are still being initialised.
    static KTDEImageSettings::Processor p;
    return p;
}

} // namespace

void KTDEImageSettings::setProcessor(Processor p) { processor() = std::move(p); }

// Undoing calls the public setter with the old value, so it passes through here again and
// registers the reverse step that redo needs.
void KTDEImageSettings::setSetting(qint64 &field, qint64 v, void (KTDEImageSettings::*setter)(qint64),
                                   const char *actionKey)
{
    if (v == field)
        return;
    // Copied before the assignment below, because field refers to the member itself.
    const qint64 old = field;
    KTDEItemUndo::registerUndo<KTDEImage>(&m_image, [old, setter](KTDEImage &o) { (o.settings().*setter)(old); });
    KTDEItemUndo::setUndoActionName(m_image, QString::fromLatin1(actionKey));
    field = v;
    m_image.link().didChange();
}

void KTDEImageSettings::setImageAlpha(qint64 v)
{
    setSetting(m_imageAlpha, v, &KTDEImageSettings::setImageAlpha, "ChangeImageAlpha");
}
void KTDEImageSettings::setBrightness(qint64 v)
{
    setSetting(m_brightness, v, &KTDEImageSettings::setBrightness, "ChangeImageBrightness");
}
void KTDEImageSettings::setSaturation(qint64 v)
{
    setSetting(m_saturation, v, &KTDEImageSettings::setSaturation, "ChangeImageSaturation");
}
void KTDEImageSettings::setContrast(qint64 v)
{
    setSetting(m_contrast, v, &KTDEImageSettings::setContrast, "ChangeImageContrast");
}
void KTDEImageSettings::setFilterRate(qint64 v)
{
    setSetting(m_filterRate, v, &KTDEImageSettings::setFilterRate, "ChangeImageFilterRate");
}

namespace {
// A change from no filter to one, from one to none, or between two.
bool isOtherFilter(const QString &id, const QString &current)
{
    // QString's == treats a null and an empty string as equal, so nullness is compared first;
    // otherwise a change between the two would be missed.
    if (id.isNull() != current.isNull())
        return true;
    return !id.isNull() && id != current;
}
} // namespace

void KTDEImageSettings::setFilterID(const QString &id)
{
    if (!isOtherFilter(id, m_filterID))
        return;
    const QString old = m_filterID;
    KTDEItemUndo::registerUndo<KTDEImage>(&m_image, [old](KTDEImage &o) { o.settings().setFilterID(old); });
    KTDEItemUndo::setUndoActionName(m_image, QStringLiteral("ChangeImageFilter"));
    m_filterID = id;
    m_image.link().didChange();
}

void KTDEImageSettings::setAutoAdjust(bool on)
{
    // The resets come before the early return, so switching on what is already on still
    // neutralises the tone values. The filter and its rate are left alone.
    if (on) {
        setBrightness(0);
        setContrast(0);
        setSaturation(0);
        setImageAlpha(100);
    }
    if (on == m_autoAdjust)
        return;
    const bool old = m_autoAdjust;
    KTDEItemUndo::registerUndo<KTDEImage>(&m_image, [old](KTDEImage &o) { o.settings().setAutoAdjust(old); });
    KTDEItemUndo::setUndoActionName(m_image, QStringLiteral("ChangeImageFilter"));
    m_autoAdjust = on;
    m_image.link().didChange();
}

// Writes both members directly instead of through their setters: a single undo action restores the
// pair, and the tone values stay as they are, unlike with setAutoAdjust(true).
void KTDEImageSettings::changeAutoAdjustFilterID(bool on, const QString &id)
{
    const bool changeSwitch = on != m_autoAdjust;
    const bool changeFilter = isOtherFilter(id, m_filterID);
    if (!changeSwitch && !changeFilter)
        return;
    vp::UndoManager *um = m_image.link().undoManager();
    if (um)
        um->beginUndoGrouping();
    const bool oldOn = m_autoAdjust;
    const QString oldID = m_filterID;
    KTDEItemUndo::registerUndo<KTDEImage>(
        &m_image, [oldOn, oldID](KTDEImage &o) { o.settings().changeAutoAdjustFilterID(oldOn, oldID); });
    m_autoAdjust = on;
    m_filterID = id;
    if (um) {
        um->endUndoGrouping();
        KTDEItemUndo::setUndoActionName(m_image, QStringLiteral("ChangeImageFilter"));
    }
    m_image.link().didChange();
}

// The group opens before the first setter and closes after the last, so up to seven registered
// changes form one step. Values that are already neutral add nothing to it.
void KTDEImageSettings::revertToOriginal()
{
    vp::UndoManager *um = m_image.link().undoManager();
    if (um)
        um->beginUndoGrouping();
    setBrightness(0);
    setContrast(0);
    setSaturation(0);
    setImageAlpha(100);
    setFilterRate(100);
    setAutoAdjust(false);
    // A null string, not an empty one, is what isNeutral() and writeTo() take as no filter.
    setFilterID(QString());
    if (um) {
        um->endUndoGrouping();
        KTDEItemUndo::setUndoActionName(m_image, QStringLiteral("RevertImageToOriginal"));
    }
}

void KTDEImageSettings::copyFrom(const KTDEImageSettings &o)
{
    // In this order: automatic adjustment, set last, resets the tone
    // settings as it does when the user turns it on.
    setFilterID(o.m_filterID);
    setFilterRate(o.m_filterRate);
    setContrast(o.m_contrast);
    setBrightness(o.m_brightness);
    setSaturation(o.m_saturation);
    setImageAlpha(o.m_imageAlpha);
    // If the switch is copied as on, brightness, contrast and saturation end at 0 and opacity at
    // 100 whatever was copied above; the filter and its rate survive.
    setAutoAdjust(o.m_autoAdjust);
}

void KTDEImageSettings::writeTo(QVariantMap &d) const
{
    d.insert(QStringLiteral("Contrast"), m_contrast);
    d.insert(QStringLiteral("ImageAlpha"), m_imageAlpha);
    d.insert(QStringLiteral("Saturation"), m_saturation);
    d.insert(QStringLiteral("Brightness"), m_brightness);
    // Left out when null; on reading, a missing key keeps the filter the object already has.
    if (!m_filterID.isNull())
        d.insert(QStringLiteral("FilterID"), m_filterID);
    d.insert(QStringLiteral("FilterRate"), m_filterRate);
    d.insert(QStringLiteral("AutoAdjust"), m_autoAdjust);
}

void KTDEImageSettings::readFrom(const QVariantMap &p)
{
    // A missing key leaves its field unchanged, and a value that does not convert to a number
    // becomes 0.
    auto num = [&](const char *key, qint64 &field) {
        if (p.contains(QString::fromLatin1(key)))
            field = p.value(QString::fromLatin1(key)).toLongLong();
    };
    num("Contrast", m_contrast);
    num("ImageAlpha", m_imageAlpha);
    num("Saturation", m_saturation);
    num("Brightness", m_brightness);
    if (p.contains(QStringLiteral("FilterID")))
        m_filterID = p.value(QStringLiteral("FilterID")).toString();
    num("FilterRate", m_filterRate);
    if (p.contains(QStringLiteral("AutoAdjust")))
        m_autoAdjust = p.value(QStringLiteral("AutoAdjust")).toBool();
    clearRendered();
}

// Neutral integers give exactly the neutral fractions isNeutral() compares with: saturation 0 is
// 100/100 = 1, contrast 0 is 127/127 = 1. Elsewhere saturation -100 gives 0, contrast 127 gives 2
// and brightness 51 gives 0.2.
KTDEImageSettings::Adjustments KTDEImageSettings::adjustments() const
{
    Adjustments a;
    a.saturation = double(m_saturation + 100) / 100.0;
    a.contrast = double(m_contrast + 127) / 127.0;
    a.brightness = double(m_brightness) / 255.0;
    a.filterID = m_filterID;
    a.filterRate = double(m_filterRate) / 100.0;
    a.autoAdjust = m_autoAdjust;
    a.alpha = double(m_imageAlpha) / 100.0;
    return a;
}

// The source must not be null. The returned reference points into the cache, so it holds only
// until the next rendering or clearRendered().
const QImage &KTDEImageSettings::rendered(const std::shared_ptr<const QImage> &source) const
{
    const Adjustments a = adjustments();
    // The source is compared by pointer, not by pixels. Holding it in m_cacheSource also keeps its
    // address from being reused by a new image that would then look unchanged.
    if (!m_cache || m_cacheSource != source || !(m_cacheSettings == a)) {
        if (a.isNeutral() || !processor())
            m_cache = *source;
        else
            m_cache = processor()(*source, a);
        m_cacheSettings = a;
        m_cacheSource = source;
    }
    return *m_cache;
}

// The processor already puts the opacity into the pixels; applying it again would draw 50 percent
// as 25.
double KTDEImageSettings::drawnOpacity() const
{
    // Without a processor the opacity is applied when drawing.
    return processor() ? 1.0 : double(m_imageAlpha) / 100.0;
}
