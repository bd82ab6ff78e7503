// The address-book window's card area in a history view type: the view
// selector bar's history view of the selected type stands in place of the
// card, bound to this window's book and selection.
#include "KTCMMainWindowViewTypes.h"

#include "KTCMMainWindowController.h"
#include "KTCMViewSelectorBarController.h"

#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryViewManager.h"
#include "KTCMAddressBook.h"

#include <QStackedWidget>

KTCMAbstractHistoryViewController *KTCMMainWindowViewTypes::cardHistoryViewController() const
{
    if (!m_viewSelector || !m_window.cardTabView() || !m_window.isCardPanelActive())
        return nullptr;
    KTCMAbstractHistoryViewController *history = m_viewSelector->historyViewControllerForSelectedViewSelector();
    if (!history)
        return nullptr;
    if (m_window.cardTabView()->indexOf(history) < 0) {
        m_window.cardTabView()->addWidget(history);
        history->setMainWindowController(&m_window);
        history->setContactXMLItemsController(m_window.addressBook());
        history->initScroll();
        // The status line follows the chosen entries (their sums).
        QObject::connect(history, &KTCMAbstractHistoryViewController::selectionDidChange, &m_window,
                         [this] { m_window.updateViews(); });
    } else if (m_window.cardTabView()->currentWidget() != history) {
        history->reload();
    }
    return history;
}

qint64 KTCMMainWindowViewTypes::cardHistorySum() const
{
    const int type = cardViewType();
    if ((type != 2 && type != 4) || !m_viewSelector)
        return -1;
    KTCMAbstractHistoryViewController *history =
        m_viewSelector->historyViewManager()->existingControllerForViewType(type);
    if (!history || !m_window.cardTabView() || m_window.cardTabView()->currentWidget() != history)
        return -1;
    return type == 2 ? history->sumOfAmount() : history->sumOfInvitationQuantitiy();
}
