// The toolbar of an address-book window: its items (each a command of the
// window or the application, some with a menu of related commands), their
// tool tips, the search field, and the rules that switch items off: while a
// sharing service runs, outside the edit mode, while a search runs (all but
// the display options), the tag item without a selection or in a toolbar
// of labels only, and the card item while the card is hidden.
//
// The items shown, their order and how they show (icon and label, icon only,
// label only) are the user's: chosen in the customisation palette, kept in
// the user defaults and followed by every address-book window.
#pragma once

#include "KTCMMainMenu.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class KTCMEditTagViewController;
class KTCMMainWindowController;
class QAction;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace vp {
class CommandHandlers;
class SegmentedControl;
} // namespace vp

class KTCMToolBarController : public QObject {
    Q_OBJECT
public:
    KTCMToolBarController(KTCMMainWindowController *owner, QToolBar *toolbar);
    ~KTCMToolBarController() override;

    // The window's commands of the toolbar ("printFromToolBar:", "customizeToolbar:").
    void registerCommands(vp::CommandHandlers &commands);

    QToolBar *toolbar() const { return m_toolbar; }
    QLineEdit *searchField() const { return m_search; }
    bool isSearchFieldVisible() const;

    // A search runs (between its start and end notifications).
    void setIsNowSearching(bool searching);
    bool isNowSearching() const { return m_isNowSearching; }
    // A sharing service runs.
    void setDisabled(bool disabled);
    bool disabled() const { return m_disabled; }

    // Every item against the window's state, with its tool tip.
    void validateToolbarItems();
    // The button of a shown item ("KTCMToolbarAddVarnoIdentifier"...); null
    // for the search field, the card control and hidden items.
    QToolButton *itemWithIdentifier(const QString &identifier) const;
    // The string-table key of an item's tool tip; empty for none.
    static QString toolTipKeyForIdentifier(const QString &identifier, bool cardVisible);

    // The card control: list only (tag 0) or with the card (tag 1).
    vp::SegmentedControl *cardVisibilitySegmentControl() const;
    void setSelectedCardVisibilityToolbarItem(int tag);
    // Segment 0 hides, 1 shows the card, after the edit in progress ends.
    void cardPanelVisilitySegmentControlClicked(int segment);

    // The tag editor below the clicked view, made on first use and kept.
    void editTagClicked(QWidget *view);
    KTCMEditTagViewController *editTagViewController() const;

    // The share item's menu: mail (tag 1), message (2), AirDrop (3), notes
    // (4, shown only where the desktop offers it), then the picker.
    QMenu *shareMenu() const;

    // How the items show: 0 default, 1 icon and label, 2 icon only, 3 label only.
    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);

    // Customisation. Every item the toolbar offers, in the palette's order;
    // the default set; the items shown now, in their order.
    QStringList itemIdentifiers() const;
    static QStringList defaultItemIdentifiers();
    QStringList visibleItemIdentifiers() const { return m_visible; }
    // Shows these items in this order (unknown ones are left out).
    void setVisibleItemIdentifiers(const QStringList &identifiers);
    // The palette; the choice is kept and every address-book window follows it.
    void customizeToolbar();
    static QString configurationKey();

private:
    struct Item {
        QString identifier;
        QString label;
        QPointer<QAction> action; // the shared command's, or one of this toolbar for a widget
        QPointer<QWidget> widget; // the item's own widget, when it has one
    };
    Item &addCommandItem(const QString &identifier, const char *command, const char *title);
    Item &addWidgetItem(const QString &identifier, const QString &label, QWidget *widget);
    // A button of this toolbar for a shared command, with a menu of related commands.
    QToolButton *addMenuItem(const QString &identifier, const char *command, const char *title,
                             std::initializer_list<KTCMMainMenu::Item> items, bool instantPopup = false);
    QMenu *menuFor(QToolButton *button, std::initializer_list<KTCMMainMenu::Item> items);
    const Item *itemFor(const QString &identifier) const;
    QToolButton *buttonOf(const Item &item) const;
    void makeShareMenu(QToolButton *share);
    void applyConfiguration();
    void validateButton(QToolButton *button, const QString &identifier, bool cardVisible);

    QPointer<KTCMMainWindowController> m_owner;
    QPointer<QToolBar> m_toolbar;
    QPointer<QLineEdit> m_search;
    QPointer<vp::SegmentedControl> m_cardVisibility;
    QPointer<QMenu> m_shareMenu;
    QPointer<KTCMEditTagViewController> m_editTagViewController;
    QList<Item> m_items;
    QStringList m_visible;
    QAction *m_spacer = nullptr;
    int m_displayMode = 0;
    bool m_isNowSearching = false;
    bool m_disabled = false;
    vp::ScopedObserver m_configurationObserver;
};
