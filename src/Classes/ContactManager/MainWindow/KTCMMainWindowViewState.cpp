// Capturing and restoring the address-book window's view state around undo and redo.
#include "KTCMMainWindowViewState.h"

#include "KTCMGroupSidebar.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowSearch.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMPaneFactory.h"
#include "KTCMViewSelectorBarController.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMModelSupport.h"
#include "Platform/Store/ScanPrefetch.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QSet>

namespace {

QString uniqueIDsKey()
{
    return QStringLiteral("selectedUniqueIDs");
}

} // namespace

QVariantMap KTCMMainWindowViewState::captureViewState()
{
    QVariantMap state;
    KTCMAddressBook *book = m_window.addressBook();
    if (!book)
        return state;
    if (const GroupInfItem *g = book->selectedGroup())
        state.insert(QStringLiteral("selectedGroupID"), qint64(g->groupIDValue()));
    // The identifiers of a big selection are read in place, in one scan.
    QStringList ids;
    const QList<ContactXMLItem *> selected = book->selectedContacts();
    ids.reserve(selected.size());
    vp::scanValuesForKey(selected, QStringLiteral("uniqueID"), [&ids](qsizetype, const QVariant &id) {
        ids << KTCMModel::textOf(id);
        return true;
    });
    state.insert(uniqueIDsKey(), ids);
    state.insert(QStringLiteral("cardPanelVisiblity"), m_window.isCardPanelActive());
    if (QLineEdit *field = m_window.search().searchField())
        state.insert(QStringLiteral("searchText"), field->text());
    if (KTCMViewSelectorBarController *bar = m_window.viewTypes().viewSelector())
        state.insert(QStringLiteral("viewType"), bar->selectedViewType());
    // Where the list and the sidebar were scrolled to.
    if (QAbstractItemView *list = currentListView())
        state.insert(QStringLiteral("atesakiListScroll"), list->verticalScrollBar()->value());
    if (m_window.groupList())
        state.insert(QStringLiteral("grpListScroll"), m_window.groupList()->verticalScrollBar()->value());
    // The card field last edited, unless the change comes from the list.
    auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
    QWidget *focus = m_window.window() ? m_window.window()->focusWidget() : nullptr;
    const bool fromList = focus && m_window.contactListPane() && m_window.contactListPane()->isAncestorOf(focus);
    if (card && card->lastEditedTextField() && !fromList)
        // Kept as an address only: the field may be gone when the state comes back.
        state.insert(QStringLiteral("cardRespoder"), QVariant::fromValue(quintptr(card->lastEditedTextField())));
    return state;
}

QAbstractItemView *KTCMMainWindowViewState::currentListView() const
{
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    const QList<QAbstractItemView *> views = factory && m_window.contactListPane() ? factory->contactViews(m_window.contactListPane())
                                                                   : QList<QAbstractItemView *>();
    // The full list without the card, the detail list beside it.
    return views.value(m_window.isCardPanelActive() ? 1 : 0);
}

void KTCMMainWindowViewState::restoreViewState(const QVariantMap &state)
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book || !m_window.window())
        return;
    // Held by value (identifiers and numbers), so a snapshot never points at
    // a view or contact that went away.
    // The field shows the search that is shown after the undo or redo,
    // without searching again; no search, no text.
    QString text;
    if (GroupInfItem *search = book->searchGroups().searchGroup()) {
        text = state.value(QStringLiteral("searchText")).toString();
        if (const auto rules = KTCMPredicate::fromVariant(search->groupPredicate()); text.isEmpty() && rules)
            if (const KTCMPredicateUnit *first = rules->getPredicateUnitAtIndex(0))
                text = first->getValue1().toString();
    }
    m_window.search().setSearchTextSilently(text);
    if (state.contains(QStringLiteral("viewType")))
        m_window.viewTypes().setCardViewType(state.value(QStringLiteral("viewType")).toInt());
    m_window.setCardViewVisible(state.value(QStringLiteral("cardPanelVisiblity")).toBool());
    if (state.contains(QStringLiteral("selectedGroupID")))
        m_window.groupList()->selectGroupID(state.value(QStringLiteral("selectedGroupID")).toLongLong());
    // The selection was of contacts shown in the group chosen above. The
    // book's contacts are read again now, not once the step is over, so
    // that those an undone deletion brings back are selected again (the
    // shown ones are worked out at the step's end; the lists then keep the
    // selection to them).
    // A set: the selection may hold every contact of a big book.
    const QStringList idList = state.value(uniqueIDsKey()).toStringList();
    const QSet<QString> ids(idList.begin(), idList.end());
    QList<ContactXMLItem *> selection;
    if (!ids.isEmpty()) {
        book->viewState().forgetContacts();
        const QList<ContactXMLItem *> contacts = book->contacts();
        vp::scanValuesForKey(contacts, QStringLiteral("uniqueID"), [&](qsizetype i, const QVariant &id) {
            if (ids.contains(KTCMModel::textOf(id)))
                selection << contacts[i];
            return true;
        });
    }
    book->setSelectedContacts(selection);
    // The lists rebuild when the undone change reaches them, after this:
    // the scroll positions come back once that is done.
    QPointer<QAbstractItemView> list = currentListView();
    QPointer<KTCMGroupSidebar> sidebar = m_window.groupList();
    const QVariant listScroll = state.value(QStringLiteral("atesakiListScroll"));
    const QVariant groupScroll = state.value(QStringLiteral("grpListScroll"));
    QMetaObject::invokeMethod(&m_window, [list, sidebar, listScroll, groupScroll] {
        if (list && listScroll.isValid())
            list->verticalScrollBar()->setValue(listScroll.toInt());
        if (sidebar && groupScroll.isValid())
            sidebar->verticalScrollBar()->setValue(groupScroll.toInt());
    }, Qt::QueuedConnection);
    // The card field comes back only while it is still one of the card's.
    auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
    const quintptr field = state.value(QStringLiteral("cardRespoder")).value<quintptr>();
    if (card && field && m_window.isCardPanelActive())
        for (QWidget *w : card->findChildren<QWidget *>())
            if (quintptr(w) == field) {
                card->makeTextFieldFirstResponder(w);
                break;
            }
}

void KTCMMainWindowViewState::commitEditing()
{
    m_window.commitEditing();
}
