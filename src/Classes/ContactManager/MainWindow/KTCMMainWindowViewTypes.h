// The view type of an address-book window (0 contacts, 1 greetings, 2 gifts,
// 3 appointments, 4 invitations, 5 communication logs): the two view selector
// bars (one over the layout with the card area, one over the full list; only
// the bar of the current layout shows, and both keep the same type), the
// history view that stands in the card area for a history type, and the
// history filter of the dated history views, stored in the book as one undo
// step. The window controller owns it.
#pragma once

#include <QPointer>

class KTCMAbstractHistoryViewController;
class KTCMMainWindowController;
class KTCMViewSelectorBarController;
class QVBoxLayout;
class QWidget;

class KTCMMainWindowViewTypes {
public:
    explicit KTCMMainWindowViewTypes(KTCMMainWindowController &window) : m_window(window) {}

    // Puts both bars into the layout over the lists.
    void build(QWidget *parent, QVBoxLayout *layout);
    KTCMViewSelectorBarController *viewSelector() const { return m_viewSelector; }
    KTCMViewSelectorBarController *listViewSelector() const { return m_listViewSelector; }
    KTCMViewSelectorBarController *shownViewSelector() const;
    // The bar of the layout shown: with the card area or with the full list.
    void showBarsForCard(bool cardShown);

    int cardViewType() const;
    void setCardViewType(int viewType);

    // A history entry can be added: an event view (2 to 5) with contacts
    // selected, in the full list or in the card area's history view.
    bool canAddEventRecord() const;
    // The card area's history view of the selected type (1 to 5) while the
    // card area is shown, placed there on first use; null otherwise.
    KTCMAbstractHistoryViewController *cardHistoryViewController() const;
    // The gift or invitation sum of the card area's history view, or -1.
    qint64 cardHistorySum() const;

    // The history filter of the shown dated history view narrows the full
    // list to the contacts with a matching entry (KTCMMainWindowEventFilter.cpp).
    void applyEventFilter();
    // A bar's popover confirmed a filter: it is stored as one undo step.
    void eventFilterDidChange(const KTCMViewSelectorBarController *bar);
    // Switches the shown history view's filter off, undoably (a new contact
    // would be hidden by it); nothing while the card is shown or no condition is on.
    void disableEventFilter();

private:
    // Either bar asks first: the edit in progress ends before the type changes.
    void viewSelectorBarSelectionWillChange(int newViewType);
    void viewTypeDidChange(int viewType);

    KTCMMainWindowController &m_window;
    QPointer<KTCMViewSelectorBarController> m_viewSelector;
    QPointer<KTCMViewSelectorBarController> m_listViewSelector;
};
