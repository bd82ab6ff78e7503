// The address-book window's card area in a history view type: the view
// selector bar's history view of the selected type stands in place of the
// card, bound to this window's book and selection.
#include "KTCMMainWindowController.h"

#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryViewManager.h"
#include "KTCMAddressBook.h"

KTCMAbstractHistoryViewController *KTCMMainWindowController::cardHistoryViewController()
{
    if (!m_viewSelector || !m_cardTabs || !isCardPanelActive())
        return nullptr;
    KTCMAbstractHistoryViewController *history = m_viewSelector->historyViewControllerForSelectedViewSelector();
    if (!history)
        return nullptr;
    if (m_cardTabs->indexOf(history) < 0) {
        m_cardTabs->addWidget(history);
        history->setMainWindowController(this);
        history->setContactXMLItemsController(addressBook());
        history->initScroll();
        // The status line follows the chosen entries (their sums).
        connect(history, &KTCMAbstractHistoryViewController::selectionDidChange, this, [this] { updateViews(); });
    } else if (m_cardTabs->currentWidget() != history) {
        history->reload();
    }
    return history;
}

qint64 KTCMMainWindowController::cardHistorySum() const
{
    const int type = cardViewType();
    if ((type != 2 && type != 4) || !m_viewSelector)
        return -1;
    KTCMAbstractHistoryViewController *history =
        m_viewSelector->historyViewManager()->existingControllerForViewType(type);
    if (!history || !m_cardTabs || m_cardTabs->currentWidget() != history)
        return -1;
    return type == 2 ? history->sumOfAmount() : history->sumOfInvitationQuantitiy();
}
