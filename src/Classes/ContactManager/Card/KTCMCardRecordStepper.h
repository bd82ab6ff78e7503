// The card's previous and next buttons: they step the selection to the
// contact before or after the one selected, in the order the list beside
// the card shows its rows (without a list, the book's shown contacts). With
// more than one contact selected both stay enabled.
#pragma once

#include <QList>

#include <functional>

class ContactXMLItem;
class KTCMCardPanelController;
class QToolButton;

class KTCMCardRecordStepper {
public:
    // The buttons are children of the card.
    explicit KTCMCardRecordStepper(KTCMCardPanelController &card);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }

    void setShownContactsProvider(std::function<QList<ContactXMLItem *>()> provider);
    QList<ContactXMLItem *> shownContacts() const;
    bool canShiftSelection(bool ascending) const;
    // Ends the edit in progress, selects the neighbour and focuses its name.
    void shiftSelection(bool ascending);
    void synchronizeRecordSelector();
    bool isSwipe() const { return m_nowSwipe; }
    void setSwipe(bool on) { m_nowSwipe = on; }

private:
    KTCMCardPanelController &m_card;
    QToolButton *m_previous;
    QToolButton *m_next;
    std::function<QList<ContactXMLItem *>()> m_shownContacts;
    bool m_nowSwipe = false;
};
