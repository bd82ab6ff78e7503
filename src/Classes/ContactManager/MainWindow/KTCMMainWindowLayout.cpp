// The address-book window's stored layout: reading it into the window and
// the state written back at every save.
#include "KTCMMainWindowLayout.h"

#include "KTCMGroupSidebar.h"
#include "KTCMListWindow.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMToolBarController.h"
#include "KTCMViewSelectorBarController.h"
#include "KTCMWindowPlacement.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryViewManager.h"
#include "GroupInfItem.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include <QMainWindow>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>

// Reads the stored window layout into the live window and gathers the live state back into a
// KTCMWindowState. Both directions go through the window controller's views, and the only state
// held here is the sidebar's width from before it was collapsed. That width links the two: a
// collapsed split view reports 0, so the remembered value is what gets saved, and restoring sizes
// the sidebar before collapsing it again. Restoring runs in a fixed order: frame, toolbar, split
// sizes, group, card, collapse.
bool KTCMMainWindowLayout::isGroupViewCollapsed() const
{
    const QSplitter *split = m_window.mainSplitView();
    return split && !split->sizes().isEmpty() && split->sizes().first() == 0;
}

// A call that changes nothing returns early, so collapsing twice cannot overwrite the remembered
// width with 0. The width is remembered as it stands and bounded only on the way back: 300 reopens
// at 230, 100 at 158.
void KTCMMainWindowLayout::setGroupViewCollapsed(bool collapsed)
{
    if (!m_window.mainSplitView() || collapsed == isGroupViewCollapsed())
        return;
    const int total = m_window.mainSplitView()->width();
    const int sidebar = collapsed ? 0 : qBound(158, m_sidebarWidthBeforeCollapse, 230);
    // Must be read before setSizes() below, which makes the first size 0.
    if (collapsed)
        m_sidebarWidthBeforeCollapse = m_window.mainSplitView()->sizes().first();
    m_window.mainSplitView()->setSizes({sidebar, qMax(1, total - sidebar)});
    m_window.bottomBar().updateGroupPopUpButton();
}

// Although const, this also has the history views store their settings. Parts whose view is absent
// keep the defaults of KTCMWindowState.
KTCMWindowState KTCMMainWindowLayout::currentWindowState() const
{
    KTCMWindowState s;
    // The history views keep their column layouts in the book.
    if (KTCMViewSelectorBarController *bar = m_window.viewTypes().viewSelector())
        bar->historyViewManager()->saveViewSettings();
    QMainWindow *w = m_window.window();
    if (w)
        s.frame = QRectF(w->geometry());
    if (m_window.mainSplitView() && m_window.mainSplitView()->sizes().size() > 0 && m_window.mainSplitView()->sizes().first() > 0)
        s.groupListViewWidth = m_window.mainSplitView()->sizes().first();
    // The search group is not kept: a book saved while searching reopens on all contacts.
    if (const KTCMAddressBook *book = m_window.addressBook())
        if (const GroupInfItem *g = book->selectedGroup())
            s.selectedGroupID = book->searchGroups().isSelected() ? 0 : g->groupIDValue();
    if (m_window.toolbar()) {
        // Asked relative to the window, so a toolbar in a window that is itself hidden still
        // counts as shown.
        s.isToolbarVisible = m_window.toolbar()->isVisibleTo(w);
        s.toolbarDisplayMode = m_window.toolBarController() ? m_window.toolBarController()->displayMode() : 0;
    }
    s.cardVisible = m_window.isCardPanelActive();
    if (auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane()))
        s.selectedAddressViewID = qMax(1, card->selectedAddressTabTag());
    s.groupViewCollapsed = isGroupViewCollapsed();
    // The live width was skipped above because it is 0; a sidebar collapsed from 200 is saved as
    // 200 plus the collapsed flag.
    if (s.groupViewCollapsed)
        s.groupListViewWidth = m_sidebarWidthBeforeCollapse;
    return s;
}

// The book, window, split view, sidebar and card area must exist by now, as they are used
// unchecked.
void KTCMMainWindowLayout::applyLayout()
{
    KTCMAddressBook *book = m_window.addressBook();
    QMainWindow *w = m_window.window();
    KTCMListWindowLayout list;
    const bool stored = KTCMWindowStatus::loadListWindowStatus(book->managedObjectContext(), &list);
    if (stored) {
        // A stored width of 1 or less falls back to 215.
        const int sidebar = list.groupListViewWidth > 1 ? int(list.groupListViewWidth) : 215;
        // The frame goes on while the toolbar shows; a hidden toolbar then takes its height off again.
        placeWindow(&list);
        KTCMWindowPlacement::setToolbarVisible(w, list.isToolbarVisible);
        // Uses the window's width, so it has to follow placeWindow(): 1110 wide with a sidebar of
        // 200 gives 200 and 910.
        m_window.mainSplitView()->setSizes({sidebar, qMax(100, w->width() - sidebar)});
        m_window.groupList()->selectGroupID(list.selectedGroupID);
    } else {
        placeWindow(nullptr);
    }
    KTCMCardWindowLayout card;
    const bool cardStored = KTCMWindowStatus::loadCardWindowStatus(book->managedObjectContext(), &card);
    m_window.cardTabView()->setVisible(cardStored && card.isWindowVisible);
    applyCardLayout();
    // The list shows the detail list beside a shown card from the start.
    m_window.syncListWithCardVisibility();
    // Collapsing comes after the split sizes are set, so the restored width is the one remembered
    // for reopening.
    if (const vp::ManagedObject *status = KTCMWindowStatus::cardStatus(book->managedObjectContext(), false))
        if (status->valueForKey(QStringLiteral("isGroupViewCollapsed")).toBool())
            setGroupViewCollapsed(true);
    m_window.bottomBar().updateGroupPopUpButton();
}

// Does nothing while the card pane is not yet a card panel, so it can be called again once the
// card is built.
void KTCMMainWindowLayout::applyCardLayout()
{
    // The card opens on the address tab it showed at the last save.
    KTCMCardWindowLayout card;
    if (auto *cardPanel = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
        cardPanel && KTCMWindowStatus::loadCardWindowStatus(m_window.addressBook()->managedObjectContext(), &card))
        cardPanel->selectAddressTabWithTag(card.selectedAddressViewID);
}

void KTCMMainWindowLayout::placeWindow(const KTCMListWindowLayout *layout)
{
    QMainWindow *w = m_window.window();
    if (w->isFullScreen())
        return;
    if (!layout || layout->width <= 0 || layout->height <= 0) {
        w->resize(1110, 686);
        KTCMWindowPlacement::placeNewWindow(w);
        return;
    }
    const QRect stored(int(layout->originX), int(layout->originY), int(layout->width), int(layout->height));
    const QRect frame = KTCMWindowPlacement::frameForStoredLayout(
        stored, KTCMWindowPlacement::mainScreenGeometry(), layout->isToolbarVisible,
        KTCMWindowPlacement::toolbarHeightForWindow(w));
    // Without a stored origin only the size is taken over, and the position is chosen as for a new
    // window.
    if (!layout->hasOrigin) {
        w->resize(frame.size());
        KTCMWindowPlacement::placeNewWindow(w);
    } else if (auto *listWindow = qobject_cast<KTCMListWindow *>(w)) {
        listWindow->setFrame(frame);
    } else {
        w->setGeometry(frame);
    }
}

