// The family pop-up: the families of its list provider, each drawn in its
// own font, under the recently used families and a separator. The full
// menu of each mode (Japanese only, all families) is built once for all
// family pop-ups of the process and copied for every further one; it is
// built again only when the installed font set changed. The list follows the
// recent list and the font list's reload notification, keeping the selected
// family when it can.
#pragma once

#include "Classes/Extensions/FontPopupButton/FontPopUpButtonBase.h"
#include "Classes/Util/KTFontListProvider.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <memory>

class FontPopUpButton : public FontPopUpButtonBase {
    Q_OBJECT
public:
    // Built with a sorted-list provider, its menu with the recent section,
    // and observing the recent list and the font list's reload.
    explicit FontPopUpButton(QWidget *parent = nullptr);
    ~FontPopUpButton() override;

    int fontSize() const { return m_fontSize; }
    // Whole points; the menu is built again.
    void setFontSize(double size);
    std::shared_ptr<FontListProvider> fontListProvider() const { return m_provider; }
    // Setting the same provider again changes nothing.
    void setFontListProvider(std::shared_ptr<FontListProvider> provider);

    // Builds the family list (copied from the mode's cache when it exists).
    void initMenu();
    // Puts the recently used families and a separator on top.
    void addRecentlyUsedFontList();
    // Builds the menu again with its recent section and selects the family
    // that was selected when it is still listed.
    void updateFontList();

    // Selects the item of a family (by its family name, not the title).
    // An installed family missing from the list is put on top with a
    // separator and selected; a family not installed leaves no selection.
    void selectItemWithTitle(const QString &family);
    // The PostScript name of the chosen family's font; null when none.
    QString selectedFontName() const;
    // Selects the family of the font of that name; nothing when the menu is
    // empty or no such font exists.
    void setSelectedFamilyNameFromFontName(const QString &fontName);
    std::optional<vp::Font> selectedFont() const;
    void setSelectedFont(const std::optional<vp::Font> &font);

    // The class-wide menus are dropped (tests).
    static void resetMenuCaches();

protected:
    bool isFontPopUpList() const override { return true; }

private:
    void fontlistReloaded();
    FontMenuItem recentItemForFamily(const QString &family, QVariantMap &sizes, bool *found);

    int m_fontSize = 12;
    std::shared_ptr<FontListProvider> m_provider;
    vp::ScopedObserver m_reloadObserver;
    vp::ScopedObserver m_recentObserver;
};
