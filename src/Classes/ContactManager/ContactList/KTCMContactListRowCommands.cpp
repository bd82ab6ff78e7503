// The contact list's row commands: copy, cut, paste (contacts and history
#include "KTCMContactListRowCommands.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMContactDragData.h"
#include "KTCMContactListCellEditing.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListRowTree.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMContactPayload.h"
#include "KTCMListTableView.h"
#include "KTCMSteppedDeletion.h"
#include "KTCMContactListPostalLookUp.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactRowMenu.h"
#include "KTCMTableView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Pasteboard.h"

#include <QMenu>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

namespace {

// History rows pasted from the pasteboard: at most this many entries are read,
// and at most this many made in all (entries times selected contacts).
constexpr qsizetype MaxPastedHistoryEntries = 10'000;
constexpr qsizetype MaxPastedHistoryItems = 200'000;

} // namespace

KTCMContactListRowCommands::KTCMContactListRowCommands(KTCMListTableView &list) : KTCMContactListPart(list) {}

// Makes the new entries inside one undo group, so a single undo takes back the entries of every
// selected contact. With no contact selected, or a view that shows no history, nothing is made, no
// undo group is opened and the list is returned empty. The undo manager may be null; the entries
// are then made without grouping.
QList<vp::ManagedObject *> KTCMContactListRowCommands::addHistoryItemsToSelection()
{
    const QList<ContactXMLItem *> contacts = m_selection->selectedContacts();
    if (contacts.isEmpty() || !m_history->needsShowHistory())
        return {};
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    const QList<vp::ManagedObject *> made = m_history->createNewEventItemsToContacts(contacts);
    if (undo)
        undo->endUndoGrouping();
    m_rows->reload();
    return made;
}

// Adds the selected history rows to clipboard data the caller already holds. The rows are sorted
// by pasteboard type and each type gets one property list, so pasteHistoryRows can ask for the
// kind its view shows and leave the rest. With no history rows selected the data stays untouched.
void KTCMContactListRowCommands::putHistoryRows(QMimeData *mime) const
{
    const QList<vp::ManagedObject *> items = m_selection->selectedHistoryItems();
    if (items.isEmpty())
        return;
    const QList<ContactXMLItem *> contacts = m_selection->selectedContacts();
    // A set, because the membership test below runs once per history row.
    const QSet<const ContactXMLItem *> copiedContacts(contacts.begin(), contacts.end());
    QHash<QString, QVariantList> byType;
    for (const vp::ManagedObject *item : items) {
        if (!KTCMHistoryItemUtil::isDatedHistoryItem(item))
            continue;
        QVariantMap d = KTCMHistoryItemUtil::dictionaryToCopy(item);
        // Records whether the entry's contact is copied along with it. pasteHistoryRows skips
        // entries marked true; without the mark they would be added a second time, to whatever
        // contacts are selected at the paste.
        d.insert(KTCMHistoryItemUtil::ParentCopiedKey,
                 copiedContacts.contains(KTCMHistoryItemUtil::contactOf(item)));
        byType[KTCMHistoryItemUtil::pasteBoardType(item->entity()->name())] << d;
    }
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        vp::Pasteboard::setPropertyList(mime, it.key(), it.value());
}

// Gives each selected contact its own copy of each accepted entry: 3 entries pasted onto 4
// contacts make up to 12 items. It returns true when at least one item was made. The rows are not
// reloaded here; pasteMimeData does that on its way out.
bool KTCMContactListRowCommands::pasteHistoryRows(const QMimeData *data)
{
    const int viewType = m_host->viewType();
    const QString type = KTCMHistoryItemUtil::pasteBoardTypeForViewType(viewType);
    // The type is empty for a view without a history kind of its own, and nothing can be pasted
    // there.
    if (type.isEmpty() || !vp::Pasteboard::hasType(data, type))
        return false;
    const QVariant list = vp::Pasteboard::propertyList(data, type);
    const QString entity = KTCMHistoryItemUtil::entityForHistoryType(viewType);
    QList<QVariantMap> dictionaries;
    // Clipboard data of another shape leaves the dictionaries empty, and the paste ends at the
    // check below. Entries that are skipped do not count towards the limit on entries.
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : list.toList()) {
            if (dictionaries.size() >= MaxPastedHistoryEntries)
                break;
            // Only entries of the view's own kind; the ones that came inside
            // their copied contact arrive with it.
            const QVariantMap d = v.toMap();
            if (v.typeId() != QMetaType::QVariantMap || d.value(KTCMHistoryItemUtil::ClassNameKey).toString() != entity
                || d.value(KTCMHistoryItemUtil::ParentCopiedKey).toBool())
                continue;
            dictionaries << d;
        }
    }
    const QList<ContactXMLItem *> contacts = m_host->selectedContacts();
    if (dictionaries.isEmpty() || contacts.isEmpty())
        return false;
    // The product is what matters, since few entries on many contacts grow just as large. 10,000
    // entries on 20 contacts give 200,000 and pass; on 21 contacts they give 210,000 and are
    // refused before anything is made or an undo group is opened.
    if (dictionaries.size() * contacts.size() > MaxPastedHistoryItems) {
        m_host->presentError(QStringLiteral("貼り付ける履歴が多すぎます。"));
        return false;
    }
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    QList<vp::ManagedObject *> made;
    for (ContactXMLItem *c : contacts)
        for (const QVariantMap &d : dictionaries)
            if (vp::ManagedObject *item = KTCMHistoryItemUtil::objectFromDictionary(d, c))
                made << item;
    if (undo) {
        undo->setActionName(u"KTCM Paste Item"_qs);
        undo->endUndoGrouping();
    }
    m_history->addNewHistoryItems(made);
    vp::NotificationCenter::defaultCenter().postNotification(u"KTCMHistoryDataDidChanged"_qs, m_host->document());
    return !made.isEmpty();
}

// Deletes the items as one undo step and returns false, with no undo group opened, when there are
// no items or no context. The rows shown are left as they are, so a caller has to see to the
// reload.
bool KTCMContactListRowCommands::deleteHistoryRows(const QList<vp::ManagedObject *> &items)
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (items.isEmpty() || !context)
        return false;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (vp::ManagedObject *item : items) {
        // The contact is found through the item, so its cache and its update date are dealt with
        // before the item is deleted. An item without a contact skips this and is still deleted.
        if (ContactXMLItem *c = KTCMHistoryItemUtil::contactOf(item)) {
            c->historyCache().deleteHistoryItemFromCache({item});
            c->updateLastUpdate();
        }
        context->deleteObject(item);
    }
    if (undo) {
        undo->setActionName(u"KTCM Del Item's item"_qs);
        undo->endUndoGrouping();
    }
    return true;
}

QMimeData *KTCMContactListRowCommands::mimeDataForContacts(const QList<ContactXMLItem *> &contacts) const
{
    return m_dragData->mimeDataForContacts(contacts, m_host);
}

void KTCMContactListRowCommands::copy()
{
    const QList<ContactXMLItem *> contacts = m_selection->selectedContacts();
    // Only history rows selected: an empty contact list and the rows.
    if (contacts.isEmpty() && m_selection->selectedHistoryItems().isEmpty())
        return;
    QMimeData *mime = mimeDataForContacts(contacts);
    putHistoryRows(mime);
    // The clipboard takes ownership of the data; it must not be deleted or changed here
    // afterwards.
    QApplication::clipboard()->setMimeData(mime);
}

// Puts the selection on the clipboard first and deletes second, because the clipboard data is
// built from the live contacts and items. Unlike deleteCommand it shows no question before
// deleting.
void KTCMContactListRowCommands::cut()
{
    const QList<ContactXMLItem *> contacts = m_selection->selectedContacts();
    if (contacts.isEmpty()) {
        // History rows alone: copied, then deleted.
        const QList<vp::ManagedObject *> rows = m_selection->selectedHistoryRowItems();
        if (rows.isEmpty())
            return;
        copy();
        deleteHistoryRows(rows);
        // Replaces the action name deleteHistoryRows has just set, so that the undo step reads as
        // a cut.
        if (vp::UndoManager *undo = m_host->undoManager())
            undo->setActionName(u"KTCM Cut Item"_qs);
        m_rows->reload();
        return;
    }
    m_outline->setFocus(); // ends cell editing
    GroupInfItem *group = m_host->selectedGroup();
    // In a tag, the cut takes the contacts out of the tag and leaves them in the book; in any
    // other group, or with none selected, it deletes them from the book. The same flag goes into
    // the payload and picks the delete type below.
    const bool inTag = group && group->groupTypeIDValue() == GroupInfItem::Tag;
    QMimeData *mime = mimeDataForContacts(contacts);
    putHistoryRows(mime);
    const auto payload = KTCMContactListOperationHelper::copiedContactsData(
        contacts, !inTag, rootOf(m_host->managedObjectContext()), m_host->fileID());
    if (payload.ok())
        vp::Pasteboard::setData(mime, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType), *payload);
    QApplication::clipboard()->setMimeData(mime);
    deleteSelected(inTag ? KTCMContactListOperationHelper::DeleteFromTag : KTCMContactListOperationHelper::DeleteFromBook,
                   u"KTCM Cut Item"_qs);
}

// Looks at the types on offer and not at their content or at the selection, so paste can still
// return false after this returned true, for instance with history entries on the clipboard and no
// contact selected.
bool KTCMContactListRowCommands::canPaste() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return false;
    const QString history = KTCMHistoryItemUtil::pasteBoardTypeForViewType(m_host->viewType());
    return vp::Pasteboard::hasType(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType))
        || (!history.isEmpty() && vp::Pasteboard::hasType(data, history));
}

bool KTCMContactListRowCommands::paste()
{
    return pasteMimeData(QApplication::clipboard()->mimeData());
}

// Pastes history entries and then contacts. The order matters: pasted contacts become the
// selection at the end, and history pasted after that would land on them instead of on the
// contacts the user had chosen. The result is true when either part brought something in.
bool KTCMContactListRowCommands::pasteMimeData(const QMimeData *data)
{
    if (!data)
        return false;
    // History rows first, onto the selected contacts.
    const bool historyPasted = pasteHistoryRows(data);
    const QByteArray payload = vp::Pasteboard::data(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType));
    if (payload.isEmpty()) {
        if (historyPasted)
            m_rows->reload();
        return historyPasted;
    }
    const auto result = KTCMContactListOperationHelper::pasteData(payload, KTCMContactListOperationHelper::targetForHost(m_host));
    if (!result.ok()) {
        m_host->presentError(vp::presentableDescription(result.error()));
        // History entries may have been pasted before the contacts failed, so the rows are
        // reloaded here too and the result still reports them.
        m_rows->reload();
        return historyPasted;
    }
    m_rows->reload();
    if (!result->contacts.isEmpty())
        m_selection->selectContacts(result->contacts);
    return historyPasted || !result->contacts.isEmpty();
}

void KTCMContactListRowCommands::deleteCommand()
{
    m_outline->setFocus(); // ends cell editing
    const QList<ContactXMLItem *> contacts = m_selection->selectedContacts();
    // History rows alone go without a question.
    if (contacts.isEmpty()) {
        // The book type is needed even when a tag is shown, because deleteSelected collects
        // history rows for that type alone.
        deleteSelected(KTCMContactListOperationHelper::DeleteFromBook);
        return;
    }
    // A cancelled question needs no check here: deleteSelected returns at once for the cancel
    // type.
    deleteSelected(KTCMContactListOperationHelper::showDeleteConfirmDialog(m_host->selectedGroup(), contacts.size()));
}

// Has two paths. History rows alone are deleted at once and the list is reloaded. With contacts
// selected, the history rows of other contacts go first, then the contacts go through
// KTCMSteppedDeletion, whose last callback sets the new selection. That callback may run after
// this method has returned.
void KTCMContactListRowCommands::deleteSelected(int deleteType, const QString &actionName)
{
    const QList<ContactXMLItem *> contacts = m_selection->selectedContacts();
    if (deleteType == KTCMContactListOperationHelper::DeleteCancel)
        return;
    // Selected history rows of contacts that stay go from the book (not from a tag).
    QList<vp::ManagedObject *> rows;
    if (deleteType == KTCMContactListOperationHelper::DeleteFromBook) {
        // With contacts A and B selected along with history rows of A and C, only the row of C is
        // collected; the row of A belongs to a contact that is itself being deleted.
        const QSet<const ContactXMLItem *> going(contacts.begin(), contacts.end());
        for (vp::ManagedObject *item : m_selection->selectedHistoryRowItems())
            if (!going.contains(KTCMHistoryItemUtil::contactOf(item)))
                rows << item;
    }
    if (contacts.isEmpty()) {
        // Worked out before the deletion, while the rows to go still have their places in the
        // list.
        const QList<KTCMContactListSelectionSync::HistoryRowToSelect> after = m_selection->historySelectionAfterDeletion();
        if (!deleteHistoryRows(rows))
            return;
        m_rows->reload();
        m_selection->reselectHistoryRows(after);
        return;
    }
    deleteHistoryRows(rows);
    // The positions are taken before any contact goes, as they cannot be found afterwards. The
    // hash saves searching the whole list once per selected contact. A selected contact that is
    // not displayed gets position -1.
    const QList<ContactXMLItem *> before = m_rows->displayedContacts();
    QHash<const ContactXMLItem *, qsizetype> positionOf;
    positionOf.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        positionOf.insert(before[i], i);
    QList<qsizetype> selectedPositions;
    QSet<qsizetype> deleted;
    for (ContactXMLItem *c : contacts) {
        const qsizetype p = positionOf.value(c, -1);
        selectedPositions << p;
        deleted.insert(p);
    }
    // The list shows the deletion with one reload, once it is made (a big
    // one is made in turns of the event loop).
    const qsizetype countBefore = before.size();
    // The closing callback holds copies of the contacts, positions and count, since this method's
    // locals may be gone by then. The list may be gone as well: the guarded pointer is tested
    // before any member is used.
    KTCMSteppedDeletion::start(
        m_list.view() ? m_list.view()->window() : nullptr, contacts,
        KTCMContactListOperationHelper::DeleteType(deleteType), KTCMContactListOperationHelper::targetForHost(m_host),
        actionName,
        {m_host->holdArrangedChanges(), [this] { m_host->setSelectedContacts({}); },
         [this, list = QPointer<KTCMListTableView>(&m_list), contacts, selectedPositions, deleted,
          countBefore](bool done) {
            if (!list)
                return;
            // Clearing the selection can ask for reloads of its own. The hold gathers them, and
            // the second function, returning true, makes the reload happen at its end even if none
            // was asked for.
            m_rows->holdingReloads([&] { m_host->setSelectedContacts({}); }, [] { return true; });
            // Stopped, the contacts are back and chosen again.
            if (!done) {
                m_selection->selectContacts(contacts);
                return;
            }
            // The index counts in the list as it stands after the deletion: with A to E shown and
            // B and C deleted, D is now at 1. No index, or one past the end, leaves nothing
            // selected.
            const auto next = KTCMContactListOperationHelper::indexAfterDeletion(selectedPositions, deleted, countBefore);
            const QList<ContactXMLItem *> after = m_rows->displayedContacts();
            if (next && *next < after.size())
                m_selection->selectContacts({after[*next]});
        }});
}

ContactXMLItem *KTCMContactListRowCommands::addContactWithoutEditing()
{
    m_outline->setFocus(); // ends cell editing
    // The group is switched before targetForHost is called, because the target is taken from the
    // host as it is at that moment.
    if (KTCMContactListOperationHelper::needsResetSelectedGroupWhenAddingContact(m_host->selectedGroup()))
        m_host->selectAllContactsGroup();
    vp::Error error;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    m_host->disableEventFilter();
    ContactXMLItem *c =
        KTCMContactListOperationHelper::addContact(KTCMContactListOperationHelper::targetForHost(m_host), &error);
    // Closed before the result is looked at, so the group is balanced on the failing path as well.
    if (undo)
        undo->endUndoGrouping();
    if (!c) {
        // An error without a description is not shown; the caller just gets null.
        if (!error.localizedDescription().isEmpty())
            m_host->presentError(vp::presentableDescription(error));
        return nullptr;
    }
    m_rows->reload();
    m_added = c;
    m_selection->selectContacts({c});
    return c;
}

ContactXMLItem *KTCMContactListRowCommands::addContact()
{
    ContactXMLItem *c = addContactWithoutEditing();
    if (c)
        m_editing->beginEditingFirstEditableCell(c);
    return c;
}

// The point is in viewport coordinates, both for finding the row and for placing the menu. The
// commands act on the selection, while the label menu and the postal look-up act on the cell under
// the point.
void KTCMContactListRowCommands::showRowMenu(const QPoint &p)
{
    const QModelIndex at = m_outline->indexAt(p);
    // Section header rows and the empty area below the rows have no menu.
    const KTCMListNode *node = at.isValid() ? m_model->nodeForIndex(at) : nullptr;
    if (!node || (node->kind != KTCMListNode::Contact && node->kind != KTCMListNode::History))
        return;
    QMenu menu;
    KTCMContactRowMenu::Commands commands;
    commands.cut = [this] { cut(); };
    commands.copy = [this] { copy(); };
    commands.paste = [this] { paste(); };
    commands.remove = [this] { deleteCommand(); };
    commands.selectAll = [this] { m_selection->selectContacts(m_rows->displayedContacts()); };
    commands.setPrintStatus = [this](qint64 status) { m_editing->setPrintStatusOfSelection(int(status)); };
    // Counts contacts alone, so it is false when just history rows are selected.
    commands.hasSelection = !m_selection->selectedContacts().isEmpty();
    commands.canPaste = canPaste();
    commands.hasContacts = !m_host->arrangedContacts().isEmpty();
    KTCMContactRowMenu::addEntries(menu, &m_list, commands);
    const auto kind = KTCMCellKind(at.data(KTCMContactListModel::CellKindRole).toInt());
    if (at.isValid() && kind == KTCMCellKind::Combo) {
        menu.addSeparator();
        QMenu *labels = menu.addMenu(u"ラベル"_qs);
        // A cell with no labels to offer keeps its submenu, greyed out.
        if (!m_editing->setupLabelMenu(labels, at))
            labels->setEnabled(false);
    }
    if (at.isValid() && (kind == KTCMCellKind::PostCode || kind == KTCMCellKind::AddressLine1)) {
        menu.addSeparator();
        // The list is the action's context object, so the connection ends if the list is
        // destroyed. Passing false asks for a look-up that is not silent.
        menu.addAction(kind == KTCMCellKind::PostCode ? u"郵便番号から住所を入力"_qs : u"住所から郵便番号を入力"_qs,
                       &m_list, [this, at] { m_postal->lookUpPostalCode(at, false); });
    }
    // Blocks until the menu closes, which lets the menu and its commands live on the stack.
    menu.exec(m_outline->viewport()->mapToGlobal(p));
}
