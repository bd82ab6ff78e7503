/*
 * Fills a pop-up with one item per font family, puts the recently used families above a separator
 * on top, and translates between the selected item and a font. Building items is shared through
 * process-wide caches that count as current only while their generation equals that of
 * KTFontUtil's family list. Each rebuild runs initMenu() first, since it clears the menu, and
 * addRecentlyUsedFontList() second. Indexes shift in a rebuild, so the selection is remembered as
 * a family or font beforehand and looked up again afterwards.
 */
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"

#include "Classes/Util/KTFontUtil.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The menus shared by every family pop-up of the process, by mode (0 all
// families, 1 Japanese only), and the items of recently used families; each
// kept for the family lists it was built from.
struct MenuCaches {
    // An unset optional means the menu of that mode was never built; a built menu may be an empty
    // list.
    std::optional<QList<FontMenuItem>> items[2];
    quint64 generation[2] = {0, 0};
    QHash<QString, FontMenuItem> recent;
    quint64 recentGeneration = 0;
};

MenuCaches &caches()
{
    // Allocated once and never deleted, so the caches stay usable while other static objects are
    // destroyed at exit.
    static MenuCaches *c = new MenuCaches;
    return *c;
}

} // namespace

FontPopUpButton::FontPopUpButton(QWidget *parent)
    : FontPopUpButtonBase(parent), m_provider(std::make_shared<KTSortedFontListProvider>())
{
    setObjectName(QStringLiteral("FontPopUpButton"));
    initMenu();
    addRecentlyUsedFontList();
    vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
    m_reloadObserver = center.observe(KTFontUtil::fontlistReloadedNotification(), QCoreApplication::instance(),
                                      [this](const vp::Notification &) { fontlistReloaded(); });
    m_recentObserver = center.observe(KTFontUtil::recentlyUsedFontListChangedNotification(), nullptr,
                                      [this](const vp::Notification &) { updateFontList(); });
}

FontPopUpButton::~FontPopUpButton() = default;

void FontPopUpButton::resetMenuCaches()
{
    // Drops both menus and the recent items; pop-ups that already exist keep their items until
    // they are next rebuilt.
    caches() = MenuCaches();
}

void FontPopUpButton::setFontSize(double size)
{
    // The fraction is cut off, not rounded: 13.7 becomes 13.
    m_fontSize = int(size);
    updateFontList();
}

void FontPopUpButton::setFontListProvider(std::shared_ptr<FontListProvider> provider)
{
    // Setting the same provider again does nothing. A new one is only stored here; the items in
    // the menu are not touched.
    if (provider == m_provider)
        return;
    m_provider = std::move(provider);
}

void FontPopUpButton::initMenu()
{
    clear();
    const int mode = KTFontUtil::checkUserDefaultsOnlyJpFont() ? 1 : 0;
    MenuCaches &cache = caches();
    const quint64 generation = KTFontUtil::availableFamiliesGeneration();
    // The cached items are used only if they exist for this mode and the family list has not
    // changed since they were built.
    if (cache.items[mode] && cache.generation[mode] == generation) {
        for (const FontMenuItem &item : std::as_const(*cache.items[mode]))
            addMenuItem(item);
        return;
    }
    const QStringList families = m_provider ? m_provider->availableFontFamiliesWithSize(m_fontSize) : QStringList();
    QVariantMap root = readFontMenuItemInfo();
    QVariantMap sizes = sizesOf(root);
    bool found = false;
    QList<FontMenuItem> items;
    for (const QString &family : families) {
        const std::optional<vp::FontFace> face = KTFontUtil::regularFaceOfFamily(family);
        // A family without a regular face gets no item, so the menu can be shorter than the family
        // list.
        if (!face)
            continue;
        const QString localized = KTFontUtil::localizedFamilyName(family);
        KTFontUtil::registerFamilyNameCacheLocalizedFontName(family, localized);
        items.append(createFontMenuItem(localized, face->postScriptName, sizes, &found));
    }
    // The item information is read once before the loop and written at most once after it, not
    // once per family.
    if (found)
        writeFontMenuItemInfoPlist(withSizes(root, sizes));
    for (const FontMenuItem &item : std::as_const(items))
        addMenuItem(item);
    cache.items[mode] = items;
    cache.generation[mode] = generation;
}

// Returns the cached item of a family or makes and caches it. An item with an empty fontName means
// the family has no regular face; that result is not cached, so the family is looked up again on
// the next call.
FontMenuItem FontPopUpButton::recentItemForFamily(const QString &family, QVariantMap &sizes, bool *found)
{
    MenuCaches &cache = caches();
    const quint64 generation = KTFontUtil::availableFamiliesGeneration();
    if (cache.recentGeneration != generation) {
        cache.recent.clear();
        cache.recentGeneration = generation;
    }
    auto it = cache.recent.constFind(family);
    if (it != cache.recent.constEnd())
        return *it;
    const std::optional<vp::FontFace> face = KTFontUtil::regularFaceOfFamily(family);
    if (!face)
        return FontMenuItem{};
    FontMenuItem item = createFontMenuItem(KTFontUtil::localizedFamilyName(family), face->postScriptName, sizes, found);
    cache.recent.insert(family, item);
    return item;
}

void FontPopUpButton::addRecentlyUsedFontList()
{
    const QStringList recent = KTFontUtil::checkUserDefaultRecentlyUsedFontList();
    if (recent.isEmpty())
        return;
    const QSignalBlocker block(this);
    const int selected = currentIndex();
    insertSeparator(0);
    QVariantMap root = readFontMenuItemInfo();
    QVariantMap sizes = sizesOf(root);
    bool found = false;
    // Starts at 1 for the separator. With three recent families all found, it ends at 4, and an
    // item selected at index 5 is selected again at 9; a skipped family does not count.
    int inserted = 1;
    // Oldest first, each on top: the newest ends first.
    for (auto it = recent.crbegin(); it != recent.crend(); ++it) {
        const FontMenuItem item = recentItemForFamily(*it, sizes, &found);
        if (item.fontName.isEmpty())
            continue;
        insertMenuItem(0, item);
        ++inserted;
    }
    if (found)
        writeFontMenuItemInfoPlist(withSizes(root, sizes));
    if (selected >= 0)
        setCurrentIndex(selected + inserted);
}

void FontPopUpButton::updateFontList()
{
    // The family must be read before initMenu() clears the menu. Signals are blocked during the
    // rebuild, so listeners do not see the passing selections.
    const QString family = KTFontUtil::familyNameFromLocalizedFamilyName(currentText());
    const QSignalBlocker block(this);
    initMenu();
    addRecentlyUsedFontList();
    if (!family.isEmpty())
        selectItemWithTitle(family);
}

void FontPopUpButton::fontlistReloaded()
{
    // Taken before the rebuild, while the current item can still be resolved to a font.
    const std::optional<vp::Font> selected = selectedFont();
    const QSignalBlocker block(this);
    initMenu();
    addRecentlyUsedFontList();
    setSelectedFont(selected);
}

void FontPopUpButton::selectItemWithTitle(const QString &family)
{
    const int index = indexOfTitle(KTFontUtil::localizedFamilyName(family));
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    // The title is not in the menu. A family that is not available either leaves nothing selected;
    // an available one, such as a family left out of the Japanese-only menu, gets its own item on
    // top.
    if (!KTFontUtil::availableFamilies(false).contains(family)) {
        setCurrentIndex(-1);
        return;
    }
    QVariantMap root = readFontMenuItemInfo();
    QVariantMap sizes = sizesOf(root);
    bool found = false;
    const FontMenuItem item = recentItemForFamily(family, sizes, &found);
    if (item.fontName.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    // The separator goes in first and the item then pushes it down to index 1, which makes index 0
    // the one to select.
    insertSeparator(0);
    insertMenuItem(0, item);
    if (found)
        writeFontMenuItemInfoPlist(withSizes(root, sizes));
    setCurrentIndex(0);
}

QString FontPopUpButton::selectedFontName() const
{
    if (count() == 0 || currentIndex() < 0)
        return {};
    // Tries the item's own font, then the title as a font name, then the title as a localized
    // family name whose regular face is taken. The size 12 has no effect, as only the PostScript
    // name is used.
    if (std::optional<vp::Font> font = fontAtIndex(currentIndex()))
        return font->face().postScriptName;
    const QString title = currentText();
    if (std::optional<vp::Font> font = vp::Font::withName(title, 12))
        return font->face().postScriptName;
    const QString family = KTFontUtil::familyNameFromLocalizedFamilyName(title);
    if (std::optional<vp::FontFace> face = KTFontUtil::regularFaceOfFamily(family))
        return face->postScriptName;
    return {};
}

void FontPopUpButton::setSelectedFamilyNameFromFontName(const QString &fontName)
{
    if (count() == 0)
        return;
    const std::optional<vp::Font> font = vp::Font::withName(fontName, 12);
    if (!font || !font->isValid())
        return;
    // Only the family is kept: passing a bold face selects its family's item, which was made from
    // the regular face, so selectedFont() need not return the font that was set.
    selectItemWithTitle(font->face().family);
}

std::optional<vp::Font> FontPopUpButton::selectedFont() const
{
    const QString name = selectedFontName();
    if (name.isEmpty())
        return std::nullopt;
    if (std::optional<vp::FontFace> face = vp::FontDatabase::faceWithPostScriptName(name))
        return vp::Font::fromFace(*face, m_fontSize);
    return std::nullopt;
}

void FontPopUpButton::setSelectedFont(const std::optional<vp::Font> &font)
{
    // An absent or invalid font leaves the selection as it is; it does not clear it.
    if (!font || !font->isValid())
        return;
    setSelectedFamilyNameFromFontName(font->face().postScriptName);
}
