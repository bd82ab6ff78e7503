// Fills a sender pop-up button with the entries of the user-defaults sender
// list (KTDESenderMenu::senderMenuEntries): the design window's sender settings,
// the card and the sender inspector show the same menu.
#pragma once

class QComboBox;

class KTDESenderPopUpFiller {
public:
    // Replaces the box's items with the entries, their tags as item data and
    // each title as its tooltip; nothing without a box.
    static void setupSenderNamePopupHasMultipleValueAddBlankMenu(QComboBox *popup, bool hasMultipleValue,
                                                                 bool addBlankMenu);
};
