// The history filter of the address-book window's dated history views: the
// view selector bar's popover confirms a filter, the window stores it in the
// book as one undo step and narrows the full list to the contacts with a
// matching entry (the list shows only the matching entries).
#include "KTCMMainWindowViewTypes.h"

#include "KTCMMainWindowController.h"
#include "KTCMViewSelectorBarController.h"

#include "KTCMAddressBook.h"
#include "KTCMEventFilters.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"

#include "Platform/Foundation/UndoManager.h"

namespace {

// Undo and redo of a filter change refilter the list once the whole step
// has run (the store's own undo brings the stored filter back).
void registerEventFilterRefresh(QPointer<KTCMMainWindowController> controller, vp::UndoManager *undo)
{
    undo->registerUndo(controller.data(), [controller, undo] {
        registerEventFilterRefresh(controller, undo);
        if (controller)
            QMetaObject::invokeMethod(
                controller.data(), [controller] {
                    if (controller)
                        controller->viewTypes().applyEventFilter();
                },
                Qt::QueuedConnection);
    });
}

} // namespace

void KTCMMainWindowViewTypes::applyEventFilter()
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book)
        return;
    const auto filter = KTCMEventFilters::eventFilterByHistoryType(book->root(), cardViewType());
    // Beside the card the list shows every contact of the group.
    vp::Predicate contacts;
    if (!m_window.isCardPanelActive() && filter && filter->isSetPredicate())
        contacts = filter->predicate().value_or(vp::Predicate());
    if (!contacts.isNull() || !book->viewState().filterPredicate().isNull())
        book->viewState().setFilterPredicate(contacts);
    for (KTCMViewSelectorBarController *bar : {m_viewSelector.data(), m_listViewSelector.data()})
        if (bar)
            bar->updateEventFilterButtonStatus(m_window.isCardPanelActive());
}

void KTCMMainWindowViewTypes::eventFilterDidChange(const KTCMViewSelectorBarController *bar)
{
    KTCMAddressBook *book = m_window.addressBook();
    const KTCMPrintFilter *edited = bar ? bar->editedEventFilter() : nullptr;
    if (!book || !book->root() || !edited)
        return;
    vp::UndoManager *undo = book->undoManager();
    undo->beginUndoGrouping();
    registerEventFilterRefresh(&m_window, undo);
    KTCMEventFilters::setEventFilterByHistoryType(book->root(), cardViewType(), edited->deepCopy());
    undo->endUndoGrouping();
    applyEventFilter();
}

void KTCMMainWindowViewTypes::disableEventFilter()
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book || !book->root() || m_window.isCardPanelActive())
        return;
    const auto filter = KTCMEventFilters::eventFilterByHistoryType(book->root(), cardViewType());
    if (!filter || !filter->isSetPredicate())
        return;
    KTCMPrintFilter off = filter->deepCopy();
    off.invalidate();
    vp::UndoManager *undo = book->undoManager();
    undo->beginUndoGrouping();
    registerEventFilterRefresh(&m_window, undo);
    KTCMEventFilters::setEventFilterByHistoryType(book->root(), cardViewType(), off);
    undo->endUndoGrouping();
    applyEventFilter();
}
