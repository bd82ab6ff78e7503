// What keeps the card in step with its book: a new selection, a new
// contact, changed settings, every undo and redo refresh the whole card; a
// change of contact data refreshes it too, except while the user types in
// the card's window, when only the last update is shown anew.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <vector>

class KTCMAddressBook;
class KTCMCardPanelController;

class KTCMCardDataObserver {
public:
    explicit KTCMCardDataObserver(KTCMCardPanelController &card) : m_card(card) {}

    // Stops observing the book observed so far and observes doc (none for null).
    void observe(KTCMAddressBook *doc);

private:
    void contactDataDidUpdate(const vp::Notification &n);

    KTCMCardPanelController &m_card;
    KTCMAddressBook *m_doc = nullptr;
    std::vector<vp::ScopedObserver> m_observers;
};
