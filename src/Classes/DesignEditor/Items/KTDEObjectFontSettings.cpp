// Font settings adapters over design items.
#include "Classes/DesignEditor/Items/KTDEObjectFontSettings.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

// The cast goes across at run time, since KTDEObject itself does not derive from the font
// interface. An empty adapter and an item that does not adopt the interface both give nullptr, so
// callers check the result first. The pointer is borrowed from m_item and must not be kept past
// setItem.
KTDEFontSettingsItem *KTDEObjectFontSettings::target() const
{
    return dynamic_cast<KTDEFontSettingsItem *>(m_item.get());
}

QString KTDEObjectFontSettings::fontName() const
{
    auto *t = target();
    return t ? t->fontName() : QString();
}

QString KTDEObjectFontSettings::fontDisplayName() const
{
    auto *t = target();
    if (!t)
        return QString();
    // A date's own font name is already its display name.
    return t->takesDisplayFontNames() ? t->fontName() : t->fontDisplayName();
}

QString KTDEObjectFontSettings::fontFamily() const
{
    auto *t = target();
    if (!t || !t->font())
        return QString();
    return t->font()->familyName();
}

std::optional<vp::Color> KTDEObjectFontSettings::fontColor() const
{
    auto *t = target();
    if (!t)
        return std::nullopt;
    return t->fontColor();
}

// Answers 0 when there is no target, which setFontName below treats as an unknown size.
double KTDEObjectFontSettings::fontSize() const
{
    auto *t = target();
    return t ? t->fontSize() : 0;
}

void KTDEObjectFontSettings::setFontName(const QString &postScriptName)
{
    auto *t = target();
    if (!t)
        return;
    // An item that takes display names needs the PostScript name resolved to a font first. The
    // size serves only that lookup and is not set on the item; a size of 0 is replaced by 12. A
    // name that finds no font leaves the item unchanged.
    if (t->takesDisplayFontNames()) {
        const std::optional<vp::Font> f = KTDEFonts::fontWithName(postScriptName, fontSize() > 0 ? fontSize() : 12);
        if (f)
            t->setFontName(f->displayName());
        return;
    }
    t->setFontName(postScriptName);
}

void KTDEObjectFontSettings::setFontColor(const vp::Color &color)
{
    if (auto *t = target())
        t->setFontColor(color);
}

void KTDEObjectFontSettings::setFontSize(double size)
{
    if (auto *t = target())
        t->setFontSize(size);
}

KTDEFontSettingsItem *KTDEObjectSimpleFontSettings::target() const
{
    return dynamic_cast<KTDEFontSettingsItem *>(m_item.get());
}

QString KTDEObjectSimpleFontSettings::fontName() const
{
    auto *t = target();
    return t ? t->fontName() : QString();
}

QString KTDEObjectSimpleFontSettings::fontDisplayName() const
{
    auto *t = target();
    return t ? t->fontDisplayName() : QString();
}

std::optional<vp::Color> KTDEObjectSimpleFontSettings::fontColor() const
{
    auto *t = target();
    if (!t)
        return std::nullopt;
    return t->fontColor();
}

qint64 KTDEObjectSimpleFontSettings::detailFontSize() const
{
    auto *t = target();
    return t ? t->detailFontSize() : 0;
}

// Hands the name on untranslated, unlike the full adapter, so the caller must give it in the form
// the item takes.
void KTDEObjectSimpleFontSettings::setFontName(const QString &name)
{
    if (auto *t = target())
        t->setFontName(name);
}

void KTDEObjectSimpleFontSettings::setFontColor(const vp::Color &color)
{
    if (auto *t = target())
        t->setFontColor(color);
}
