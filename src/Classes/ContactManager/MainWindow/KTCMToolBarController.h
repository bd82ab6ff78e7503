// The toolbar of an address-book window: its items (each a command of the
// window or the application, some with a menu of related commands), their
// tool tips, the search field, and the rules that switch items off: while a
// sharing service runs, outside the edit mode, while a search runs (all but
// the display options) and the card item while the card is hidden.
#pragma once

#include "KTCMMainMenu.h"

#include <QObject>
#include <QPointer>

class KTCMMainWindowController;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

class KTCMToolBarController : public QObject {
    Q_OBJECT
public:
    KTCMToolBarController(KTCMMainWindowController *owner, QToolBar *toolbar);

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
    // The item of a toolbar identifier ("KTCMToolbarAddVarnoIdentifier"...).
    QToolButton *itemWithIdentifier(const QString &identifier) const;
    // The string-table key of an item's tool tip; empty for none.
    static QString toolTipKeyForIdentifier(const QString &identifier, bool cardVisible);

private:
    QToolButton *addItem(const QString &identifier, const char *command, const char *title);
    // A menu of related commands under the item (shown by its arrow).
    QMenu *addMenuTo(QToolButton *button, std::initializer_list<KTCMMainMenu::Item> items);
    QPointer<KTCMMainWindowController> m_owner;
    QPointer<QToolBar> m_toolbar;
    QPointer<QLineEdit> m_search;
    bool m_isNowSearching = false;
    bool m_disabled = false;
};
