// Adapters that let the shared font settings panes treat a design item as a
// source and target of font settings: the full one for date items, the
// simple one for the automatic address, name, postal-code and sender items.
// An item takes part by adopting KTDEFontSettingsItem.
#pragma once

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"

#include <QString>
#include <memory>
#include <optional>

class KTDEObject;

// What the adapters ask of an item.
class KTDEFontSettingsItem {
public:
    virtual ~KTDEFontSettingsItem() = default;
    virtual std::optional<vp::Font> font() const = 0;
    // The item's font name as it takes it in setFontName (a date takes display names).
    virtual QString fontName() const = 0;
    virtual QString fontDisplayName() const { return fontName(); }
    virtual vp::Color fontColor() const = 0;
    virtual double fontSize() const { return font() ? font()->pointSize() : 0; }
    virtual qint64 detailFontSize() const { return 0; }
    virtual void setFontName(const QString &name) = 0;
    virtual void setFontColor(const vp::Color &color) = 0;
    virtual void setFontSize(double) {}
    // True for date items (and kinds derived from them).
    virtual bool takesDisplayFontNames() const { return false; }
};

class KTDEObjectFontSettings {
public:
    KTDEObjectFontSettings() = default;
    explicit KTDEObjectFontSettings(std::shared_ptr<KTDEObject> item) : m_item(std::move(item)) {}
    static std::shared_ptr<KTDEObjectFontSettings> fontSettingsWithObject(std::shared_ptr<KTDEObject> item)
    {
        return std::make_shared<KTDEObjectFontSettings>(std::move(item));
    }

    const std::shared_ptr<KTDEObject> &item() const { return m_item; }
    void setItem(std::shared_ptr<KTDEObject> item) { m_item = std::move(item); }

    QString fontName() const;
    QString fontDisplayName() const;
    QString fontFamily() const;
    std::optional<vp::Color> fontColor() const;
    double fontSize() const;
    // A PostScript name; a date item is given the matching display name.
    void setFontName(const QString &postScriptName);
    void setFontColor(const vp::Color &color);
    void setFontSize(double size);

private:
    KTDEFontSettingsItem *target() const;
    std::shared_ptr<KTDEObject> m_item;
};

class KTDEObjectSimpleFontSettings {
public:
    KTDEObjectSimpleFontSettings() = default;
    explicit KTDEObjectSimpleFontSettings(std::shared_ptr<KTDEObject> item) : m_item(std::move(item)) {}
    static std::shared_ptr<KTDEObjectSimpleFontSettings> simpleFontSettingsWithObject(std::shared_ptr<KTDEObject> item)
    {
        return std::make_shared<KTDEObjectSimpleFontSettings>(std::move(item));
    }

    const std::shared_ptr<KTDEObject> &item() const { return m_item; }
    void setItem(std::shared_ptr<KTDEObject> item) { m_item = std::move(item); }

    QString fontName() const;
    QString fontDisplayName() const;
    std::optional<vp::Color> fontColor() const;
    qint64 detailFontSize() const;
    void setFontName(const QString &name);
    void setFontColor(const vp::Color &color);

private:
    KTDEFontSettingsItem *target() const;
    std::shared_ptr<KTDEObject> m_item;
};
