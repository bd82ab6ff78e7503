// The address-book window's view type: its two view selector bars and what
// follows a change of type.
#include "KTCMMainWindowViewTypes.h"

#include "KTCMMainWindowController.h"
#include "KTCMPaneFactory.h"
#include "KTCMViewSelectorBarController.h"
#include "KTCMWindowUsageReport.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QVBoxLayout>

// The list bar is created second, so it sits below the card bar in the layout; showBarsForCard
// later leaves one of the two visible. The signal connections use the window controller as context
// object, so they end when it is destroyed.
void KTCMMainWindowViewTypes::build(QWidget *parent, QVBoxLayout *layout)
{
    m_viewSelector = new KTCMViewSelectorBarController(parent);
    layout->addWidget(m_viewSelector);
    m_listViewSelector = new KTCMViewSelectorBarController(parent);
    m_listViewSelector->setObjectName(QStringLiteral("ListViewSelectorBar"));
    layout->addWidget(m_listViewSelector);
    for (KTCMViewSelectorBarController *bar : {m_viewSelector.data(), m_listViewSelector.data()}) {
        bar->setAddressBook(m_window.addressBook());
        QObject::connect(bar, &KTCMViewSelectorBarController::eventFilterDidChange, &m_window,
                         [this, bar] { eventFilterDidChange(bar); });
        QObject::connect(bar, &KTCMViewSelectorBarController::viewSelectorBarSelectionWillChange, &m_window,
                         [this](int type) { viewSelectorBarSelectionWillChange(type); });
        QObject::connect(bar, &KTCMViewSelectorBarController::viewSelectorBarSelectionDidChange, &m_window,
                         [this, bar](int type) {
                             // The choice is copied to the other bar before viewTypeDidChange
                             // runs, because cardViewType reads m_viewSelector alone. If gifts (2)
                             // is picked in the list bar, m_viewSelector must already say 2 when
                             // the follow-up work asks for the type.
                             KTCMViewSelectorBarController *other =
                                 bar == m_viewSelector ? m_listViewSelector : m_viewSelector;
                             if (other)
                                 other->selectViewTypeWithViewType(type);
                             viewTypeDidChange(type);
                         });
    }
}

KTCMViewSelectorBarController *KTCMMainWindowViewTypes::shownViewSelector() const
{
    // Falls back to the card bar when there is no list bar; before build the result is null.
    return m_window.isCardPanelActive() || !m_listViewSelector ? m_viewSelector.data() : m_listViewSelector.data();
}

void KTCMMainWindowViewTypes::showBarsForCard(bool cardShown)
{
    // Both bars are told, the hidden one too, so its filter button is up to date when the layout
    // switches.
    for (KTCMViewSelectorBarController *bar : {m_viewSelector.data(), m_listViewSelector.data()})
        if (bar)
            bar->updateEventFilterButtonStatus(cardShown);
    // Visibility is switched only while both bars exist, so a single bar is not hidden with
    // nothing in its place.
    if (m_viewSelector && m_listViewSelector) {
        m_viewSelector->setVisible(cardShown);
        m_listViewSelector->setVisible(!cardShown);
    }
}

int KTCMMainWindowViewTypes::cardViewType() const
{
    return m_viewSelector ? m_viewSelector->selectedViewType() : 0;
}

void KTCMMainWindowViewTypes::setCardViewType(int viewType)
{
    // An unchanged type returns here, which spares the pane and card updates when an undo restores
    // the type already shown. A value such as 6 or -1 is dropped as well.
    if (!m_viewSelector || viewType < 0 || viewType > 5 || viewType == cardViewType())
        return;
    m_viewSelector->selectViewTypeWithViewType(viewType);
    if (m_listViewSelector)
        m_listViewSelector->selectViewTypeWithViewType(viewType);
    viewTypeDidChange(viewType);
}

void KTCMMainWindowViewTypes::viewSelectorBarSelectionWillChange(int newViewType)
{
    // Reported before the comparison below, so choosing the current type again counts as a use but
    // does not end an edit.
    KTCMWindowUsageReport::send(KTCMWindowUsageReport::functionIDForViewType(newViewType, m_window.isCardPanelActive()));
    // A field being edited keeps what was typed: the edit ends first.
    if (newViewType != cardViewType())
        m_window.commitEditing();
}

void KTCMMainWindowViewTypes::viewTypeDidChange(int viewType)
{
    // The pane switches first, so the filter, the card and the notification's observers work on
    // the new type. Without a factory the remaining steps still run.
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->setViewType(m_window.contactListPane(), viewType);
    applyEventFilter();
    m_window.updateCardView();
    vp::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("KTCMViewSelectorBarSelectionDidChange"), &m_window, {{QStringLiteral("viewType"), viewType}});
    m_window.updateViews();
}

bool KTCMMainWindowViewTypes::canAddEventRecord() const
{
    const KTCMAddressBook *book = m_window.addressBook();
    const int type = cardViewType();
    if (m_window.isCardPanelActive()) {
        KTCMAbstractHistoryViewController *history = cardHistoryViewController();
        // With the card shown, the history view alone decides; for contacts (0) there is none, so
        // the answer is false.
        return history && history->canAddItem();
    }
    // Greetings (1) do not qualify in the full list: type 1 gives false whatever is selected, type
    // 3 with one contact selected gives true.
    return book && type >= 2 && type <= 5 && !book->selectedContacts().isEmpty();
}
