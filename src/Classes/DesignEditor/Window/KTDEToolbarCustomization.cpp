// The toolbar's customisation: the palette, and the configuration kept in
// the user defaults.
#include "Classes/DesignEditor/Window/KTDEToolbar.h"

#include "KTCommon/KTToolbarCustomizationPalette.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

// Separators and unnamed actions are not items of their own.
bool isItem(const QAction *a) { return !a->isSeparator() && !a->objectName().isEmpty(); }
} // namespace

// Toolbars with the same identifier share one configuration.
QString KTDEToolbar::configurationKey() const { return QStringLiteral("KTDEToolbar Configuration ") + identifier(); }

QStringList KTDEToolbar::itemIdentifiers() const
{
    QStringList out;
    for (const QAction *a : actions())
        if (isItem(a))
            out.append(a->objectName());
    return out;
}

QStringList KTDEToolbar::visibleItemIdentifiers() const
{
    QStringList out;
    // isVisible() is the action's own flag, so the answer does not depend on the toolbar being on
    // screen.
    for (const QAction *a : actions())
        if (isItem(a) && a->isVisible())
            out.append(a->objectName());
    return out;
}

void KTDEToolbar::setVisibleItemIdentifiers(const QStringList &identifiers)
{
    QList<QAction *> shown, hidden;
    // A copy of the list, so the removals below don't disturb the loops over it.
    QList<QAction *> all = actions();
    // The outer loop runs over the identifiers to give their order. With items A, B, C and the
    // identifiers C, X, C, A, shown becomes C, A (X is unknown, the second C a duplicate) and B is
    // hidden, so the toolbar ends up as C, A, B.
    for (const QString &id : identifiers)
        for (QAction *a : std::as_const(all))
            if (isItem(a) && a->objectName() == id && !shown.contains(a))
                shown.append(a);
    for (QAction *a : std::as_const(all))
        if (isItem(a) && !shown.contains(a))
            hidden.append(a);
    // Re-adding the actions puts them in the new order; separators go.
    for (QAction *a : std::as_const(all))
        removeAction(a);
    for (QAction *a : std::as_const(shown)) {
        addAction(a);
        a->setVisible(true);
    }
    // Hidden items stay on the toolbar as invisible actions, so the palette can still offer them.
    for (QAction *a : std::as_const(hidden)) {
        addAction(a);
        a->setVisible(false);
    }
    setSizeMode(m_sizeMode); // the new widgets take their sizes again
}

void KTDEToolbar::saveConfiguration() const
{
    // Hidden items are not recorded; an item the saved list does not name comes back hidden.
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("TB Item Identifiers"), visibleItemIdentifiers()},
                                                       {QStringLiteral("TB Size Mode"), m_sizeMode},
                                                       {QStringLiteral("TB Display Mode"), m_displayMode}},
                                           configurationKey());
}

void KTDEToolbar::restoreConfiguration()
{
    const QVariantMap c = vp::UserDefaults::standard().dictionaryForKey(configurationKey());
    if (c.isEmpty())
        return;
    // Without this check a missing key would read as an empty list and hide all items.
    if (c.contains(QStringLiteral("TB Item Identifiers")))
        setVisibleItemIdentifiers(c.value(QStringLiteral("TB Item Identifiers")).toStringList());
    // A missing mode reads as 0, the default mode, and is applied; a number outside the enum, such
    // as 7, leaves the current mode.
    const int size = c.value(QStringLiteral("TB Size Mode")).toInt();
    const int display = c.value(QStringLiteral("TB Display Mode")).toInt();
    if (size >= SizeModeDefault && size <= SizeModeSmall)
        setSizeMode(size);
    if (display >= DisplayModeDefault && display <= DisplayModeLabelOnly)
        setDisplayMode(display);
}

bool KTDEToolbar::runCustomizationPalette()
{
    if (!m_allowsUserCustomization)
        return false;
    QList<KTToolbarPaletteItem> items;
    for (QAction *a : actions())
        if (isItem(a))
            items.append({a->objectName(), a->iconText(), a->isVisible()});
    // The default mode is passed as icon and label, which is how applyModes() shows it.
    const auto choice = KTToolbarCustomizationPalette::run(
        window(), QStringLiteral("KTDEToolbarCustomizationPalette"), items,
        m_displayMode == DisplayModeDefault ? int(DisplayModeIconAndLabel) : m_displayMode,
        m_sizeMode == SizeModeSmall, true);
    if (!choice)
        return false;
    // Items first, then the modes, which size the recreated widgets; saving comes last because it
    // reads the state these calls leave behind. An accepted choice turns the default size mode
    // into the regular one, which has the same layout.
    setVisibleItemIdentifiers(choice->visibleIdentifiers);
    setSizeMode(choice->smallSize ? SizeModeSmall : SizeModeRegular);
    setDisplayMode(choice->displayMode);
    saveConfiguration();
    return true;
}
