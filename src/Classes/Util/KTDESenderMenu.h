// The entries of the sender pop-up, made from the user-defaults sender list
// ("KTSenders"): the widget side fills its pop-ups with them
// (KTDESenderPopUpFiller), for the design window, its inspectors and the card.
#pragma once

#include <QList>
#include <QString>

class KTDESenderMenu {
public:
    KTDESenderMenu() = delete;

    // One entry of the sender pop-up: its title and tag.
    struct MenuEntry {
        QString title;
        qint64 tag = 0;
        bool separator = false;
    };
    // "MultipleValue" (tag -999) when asked; the default sender (tag -1) and a
    // separator (tag -2) when asked; then one entry per sender, tagged with its index.
    static QList<MenuEntry> senderMenuEntries(bool hasMultipleValue, bool addBlankMenu);
};
