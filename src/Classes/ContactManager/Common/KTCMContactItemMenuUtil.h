// The label menus of contact items (phone, e-mail, messaging, URL and social
// slots) on the card and in the contact list: the given labels in order, a
// separator, "選択なし", a separator and "カスタム..." with the tag 10.
//
// A menu item's tag is kept in its QAction's data(); the custom item's tag is
// kCustomLabelTag. A combo box gets the same entries, with the tag in
// Qt::UserRole (-1 for the ordinary entries) and real separators.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QMenu;

class KTCMContactItemMenuUtil {
public:
    static constexpr int kCustomLabelTag = 10;
    // The title of the entry that clears a label.
    static QString notSelectedTitle();
    static QString customLabelTitle();

    // Empties the menu and fills it; every item (the separators aside) calls
    // `action` with itself when chosen. The menu's title becomes
    // "ContactItemDeviceMenu".
    static void setupCustomLabelMenu(QMenu *menu, const std::function<void(QAction *)> &action,
                                     const QStringList &menuLabels);
    // The same entries in a combo box (emptied first).
    static void setupCustomLabelComboBox(QComboBox *box, const QStringList &menuLabels);
    // The tag of a menu item: kCustomLabelTag for the custom item, else -1.
    static int tagOf(const QAction *item);
};
