// The bar that chooses what the address-book window shows: the contacts (0)
// or one of the history kinds: greetings (1), gifts (2), and in one pop-up
// appointments (3), invitations (4) and communication logs (5).
#pragma once

#include <QWidget>

#include <memory>

#include "Platform/Foundation/NotificationCenter.h"

class KTCMAbstractHistoryViewController;
class KTCMAddressBook;
class KTCMHistoryViewManager;
class KTCMPrintFilter;
class KTCMPrintFilterViewController;
class QButtonGroup;
class QToolButton;

class KTCMViewSelectorBarController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMViewSelectorBarController(QWidget *parent = nullptr);
    ~KTCMViewSelectorBarController() override;

    // The history views of this bar, one per history view type.
    KTCMHistoryViewManager *historyViewManager() const { return m_historyViewManager.get(); }
    // The history view of the selected type (null for the contacts view),
    // its last column sized to fit.
    KTCMAbstractHistoryViewController *historyViewControllerForSelectedViewSelector();

    int selectedViewType() const { return m_viewType; }
    // Selects a type from code (no will-change question is asked).
    void selectViewTypeWithViewType(int viewType);
    // True while one of the pop-up's types (3, 4, 5) is selected.
    bool isViewTypeContact() const { return m_viewType >= 3 && m_viewType <= 5; }
    // The history view type of a bar type: 1..5 the same number, else 999.
    static int historyViewTypeForSelectBarType(int viewType);
    // Gifts, appointments, invitations and communication logs have an event filter.
    static bool isFilterableViewType(int viewType) { return viewType >= 2 && viewType <= 5; }
    // The book whose stored history filters the bar edits.
    void setAddressBook(KTCMAddressBook *book);
    // The event filter button (絞り込み) shows for a filterable type of the
    // full list; its title is blue while the type's filter has a condition on.
    void updateEventFilterButtonStatus(bool cardVisible);
    QToolButton *eventFilterButton() const { return m_eventFilter; }
    // Opens the filter popover on a copy of the shown type's stored filter.
    void clickEventFilter();
    KTCMPrintFilterViewController *filterViewController() const { return m_filterViewController; }
    // The copy the popover edits (null while it is closed).
    const KTCMPrintFilter *editedEventFilter() const { return m_editedFilter.get(); }
    static QString titleForViewType(int viewType);

signals:
    // The user chose a type: first the will-change call (the window ends
    // the edit in progress), then, when it differs, the did-change one.
    void viewSelectorBarSelectionWillChange(int newViewType);
    void viewSelectorBarSelectionDidChange(int viewType);
    // OK in the filter popover confirmed editedEventFilter().
    void eventFilterDidChange();

private:
    void choose(int viewType);
    QButtonGroup *m_group;
    QToolButton *m_popup;
    QToolButton *m_eventFilter;
    bool m_cardVisible = false;
    int m_viewType = 0;
    std::unique_ptr<KTCMHistoryViewManager> m_historyViewManager;
    KTCMAddressBook *m_book = nullptr;
    KTCMPrintFilterViewController *m_filterViewController = nullptr;
    std::unique_ptr<KTCMPrintFilter> m_editedFilter;
    // Lives from opening the popover until it closes.
    vp::ScopedObserver m_filterObserver;
};
