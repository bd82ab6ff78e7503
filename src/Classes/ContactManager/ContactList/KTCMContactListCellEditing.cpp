// In-place editing in the contact list: edits written back (one undo step
#include "KTCMContactListCellEditing.h"

#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"
#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "ContactXMLItem.h"
#include "KTCMAutoRubyTextView.h"
#include "KTCMContactItemLabels.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListPostalLookUp.h"
#include "KTCMContactListRowTree.h"
#include "KTCMContactListRowCommands.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMListTableView.h"
#include "KTCMPrintStatusUsageReport.h"
#include "KTCMSteppedUndo.h"
#include "KTCMTableView.h"
#include "KTCMListCellDelegate.h"
#include "Platform/Foundation/UndoManager.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <limits>
#include <utility>

// The name cells' field editor reports here; the reading itself is written
// with the name (writeBack), so one undo step holds both.
struct KTCMContactListCellEditing::AutoRubyDelegate : KTCMAutoRubyDelegate {
    void autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *, QObject *) override {}
};

KTCMContactListCellEditing::KTCMContactListCellEditing(KTCMListTableView &list) : KTCMContactListPart(list) {}

KTCMContactListCellEditing::UndoStep::UndoStep(vp::UndoManager *undo)
    : m_undo(undo), m_opened(undo && !undo->groupsByEvent())
{
    if (m_opened)
        m_undo->beginUndoGrouping();
}

KTCMContactListCellEditing::UndoStep::~UndoStep()
{
    if (m_opened)
        m_undo->endUndoGrouping();
}

KTCMContactListCellEditing::~KTCMContactListCellEditing() = default;

void KTCMContactListCellEditing::attachAutoRuby(QObject *owner)
{
    m_autoRuby = new KTCMAutoRubyTextView(owner);
    m_autoRubyDelegate = std::make_unique<AutoRubyDelegate>();
    m_delegate->setEditorCreated([this](QLineEdit *line, const QModelIndex &index) {
        const QString id = index.data(KTCMContactListModel::IdentifierRole).toString();
        if (!m_autoRubyEnabled || !KTCMAutoRubyTextView::listTableColumnIdentifiers().contains(id))
            return;
        m_autoRuby->clearBuffer();
        m_autoRuby->clearPreBuffer();
        m_autoRuby->setUndoManager(m_host->undoManager());
        m_autoRuby->setClient(line, line, m_autoRubyDelegate.get());
    });
}

bool KTCMContactListCellEditing::writeBack(ContactXMLItem *contact, const QString &identifier, const QVariant &value, bool typed)
{
    const QModelIndex cell = m_model->indexForContact(contact, int(m_model->columns().indexOf(identifier)));
    m_lastEditedRow = cell.row();
    m_lastEditedColumn = cell.column();
    vp::UndoManager *undo = m_host->undoManager();
    std::optional<UndoStep> step(std::in_place, undo);
    QString error;
    bool changed =
        KTCMContactListCellValues::setObjectValue(contact, identifier, value, m_model->cellContext(), typed, &error);
    // A print-status choice is reported even when it repeats the stored status.
    if (identifier == QLatin1String("printStatus"))
        KTCMPrintStatusUsageReport::send(KTCMPrintStatusUsageReport::functionIDVarnoListPrintStatus(
            KTCMContactListColumns::printStatusForIndex(value.toInt())));
    // A name typed with the input method brings its reading, when the contact has none yet;
    // an emptied name takes its reading with it.
    if (KTCMAutoRubyTextView::listTableColumnIdentifiers().contains(identifier)) {
        const QString rubyKey = KTCMAutoRubyTextView::rubyColumnIdentifierFromColumnIdentifier(identifier);
        if (!rubyKey.isEmpty() && rubyKey != identifier) {
            if (changed && value.toString().isEmpty()) {
                if (!contact->valueForKey(rubyKey).toString().isEmpty()) {
                    contact->setValueForKey(QString(), rubyKey);
                    KTCMContactSearchKeys::updateFilterFieldValue(contact);
                }
            } else if (changed && m_autoRuby && m_autoRuby->client() && !m_autoRuby->buffer().isEmpty()
                       && contact->valueForKey(rubyKey).toString().isEmpty()) {
                contact->setValueForKey(
                    KTCMAutoRubyTextView::validatedStringForColumnIdentifier(m_autoRuby->buffer(), identifier), rubyKey);
                KTCMContactSearchKeys::updateFilterFieldValue(contact);
            }
            if (m_autoRuby)
                m_autoRuby->clearBuffer();
        }
    }
    // The edit is the step of this event (no group of its own: an edit that
    // changes nothing leaves nothing to undo), named after the cell's item;
    // a chosen entry of a slot cell moved to the first slot.
    if (changed) {
        registerReturnToCell(contact, identifier);
        if (undo && !typed && KTCMContactListColumns::columnInfo(identifier).kind == KTCMCellKind::Combo)
            undo->setActionName(u"KTCM UpDown Item's item"_qs);
    }
    step.reset();
    m_lastEditedRow = -1;
    m_lastEditedColumn = -1;
    if (!error.isEmpty())
        m_host->presentError(error);
    if (changed)
        m_host->synchronizeViews();
    // A new contact waits at the end of the list until its name or reading
    // is written; then it takes its place in the list's order, once the edit
    // has ended, and editing goes on in the cell it went on to.
    if (changed && contact == m_commands->addedContact() && namesOrReadings().contains(identifier)) {
        m_commands->forgetAddedContact();
        QPointer<KTCMListTableView> self(&m_list);
        QMetaObject::invokeMethod(&m_list, [this, self] {
            if (!self)
                return;
            const QModelIndex at = m_outline->editedCell();
            const KTCMListNode *n = at.isValid() && m_outline->indexWidget(at) ? m_model->nodeForIndex(at) : nullptr;
            ContactXMLItem *edited = n && n->kind == KTCMListNode::Contact ? n->contact : nullptr;
            const QString column = edited ? m_model->columns().value(at.column()) : QString();
            // The reload orders the rows anew: the selection follows its
            // contacts, not the rows they stood in.
            const QList<ContactXMLItem *> chosen = m_selection->selectedContacts();
            m_rows->reload();
            if (edited && m_rows->displayedContacts().contains(edited)) {
                m_selection->selectContacts({edited});
                const QModelIndex again = m_model->indexForContact(edited, int(m_model->columns().indexOf(column)));
                if (again.isValid() && (again.flags() & Qt::ItemIsEditable))
                    editCell(again);
            } else if (!chosen.isEmpty()) {
                m_selection->selectContacts(chosen);
            }
        }, Qt::QueuedConnection);
    }
    return changed;
}

const QStringList &KTCMContactListCellEditing::namesOrReadings()
{
    static const QStringList keys = [] {
        QStringList out;
        for (const QString &name : KTCMAutoRubyTextView::listTableColumnIdentifiers())
            out << name << KTCMAutoRubyTextView::rubyColumnIdentifierFromColumnIdentifier(name);
        return out;
    }();
    return keys;
}

bool KTCMContactListCellEditing::writeHistory(ContactXMLItem *contact, vp::ManagedObject *row, const QString &identifier,
                                     const QVariant &value)
{
    if (!contact)
        return false;
    QVariant v = value;
    const QString property = KTCMContactListHistoryDataSource::propertyNameForColumn(identifier);
    if (property == QLatin1String("date")) {
        bool empty = false;
        const QDateTime d = KTCMContactListCellValues::dateFromValue(value, &empty);
        if (!d.isValid() && !empty) {
            // An unreadable date is refused; the stored one stays.
            m_host->presentError(QStringLiteral("日付として読めません: %1").arg(value.toString()));
            return false;
        }
        v = d;
    } else if (property == QLatin1String("amount") || property == QLatin1String("quantity")) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
            m_host->presentError(QStringLiteral("数値として読めません: %1").arg(value.toString()));
            return false;
        }
        v = int(n);
    } else if (property == QLatin1String("sent") || property == QLatin1String("recieved")) {
        v = value.toInt() != 0;
    }
    bool changed = false;
    {
        const UndoStep step(m_host->undoManager());
        changed = identifier.startsWith(QLatin1String("greeting"))
            ? m_history->setGreetingValue(contact, identifier, v)
            : m_history->setObjectValue(identifier, contact, row, v);
        if (changed)
            registerReturnToCell(contact, identifier);
    }
    if (changed)
        m_host->synchronizeViews();
    return changed;
}

bool KTCMContactListCellEditing::setSelectedRecordsGreetingMark(int column, int code)
{
    const QString id = m_model->columns().value(column);
    const QStringList states = KTCMContactListHistoryDataSource::greetingStateNames(id);
    const int mark = code - 1;
    if (states.isEmpty() || mark < 0 || mark >= states.size())
        return false;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    bool any = false;
    for (ContactXMLItem *c : m_selection->selectedContacts())
        any = m_history->setGreetingValue(c, id, mark) || any;
    if (undo)
        undo->endUndoGrouping();
    if (any) {
        m_model->refreshValues();
        m_host->synchronizeViews();
    }
    return any;
}

void KTCMContactListCellEditing::returnToCell(const EditedCell &cell)
{
    m_model->refreshValues();
    const int column = int(m_model->columns().indexOf(cell.identifier));
    const QModelIndex i = m_model->indexForContact(cell.contact, std::max(column, 0));
    if (!i.isValid())
        return;
    m_selection->selectContacts({cell.contact});
    m_outline->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    m_outline->scrollTo(i);
    // Editing resumes in that cell, wherever the contact's row is now.
    if (i.flags() & Qt::ItemIsEditable) {
        m_outline->edit(i);
        if (auto *line = qobject_cast<QLineEdit *>(m_outline->indexWidget(i)))
            line->selectAll();
    }
}

void KTCMContactListCellEditing::undo()
{
    step(true);
}

void KTCMContactListCellEditing::redo()
{
    step(false);
}

void KTCMContactListCellEditing::step(bool back)
{
    vp::UndoManager *undo = m_host->undoManager();
    if (!undo || undo->isReplaying() || !(back ? undo->canUndo() : undo->canRedo()))
        return;
    // An editor left open would write its old text over the undone value.
    m_outline->abandonEditing();
    // A cell edit's step says where it was made (registerReturnToCell);
    // others (paste, delete, moves) redraw the list.
    m_returnTo.reset();
    // A step too big for one turn (the delete of thousands of contacts) goes
    // in turns under a sheet; the list shown follows once, as the hold of
    // the book's notices ends.
    QWidget *window = m_list.view() ? m_list.view()->window() : nullptr;
    if (window && undo->nextReplayIsMadeInParts(!back)) {
        // The rows wait too (the window's selection they are shown meanwhile
        // is kept for them), and end their wait after the book's notices:
        // members end in the reverse order.
        struct Holds {
            std::shared_ptr<void> rows, arranged;
        };
        auto holds = std::make_shared<Holds>(Holds {m_rows->holdReloads([] { return false; }), m_host->holdArrangedChanges()});
        if (KTCMSteppedUndo::start(window, *undo, !back, {holds, [this] { m_host->setSelectedContacts({}); }}))
            return;
    }
    std::optional<EditedCell> cell;
    // The rows follow the step once, however often its changes ask.
    m_rows->holdingReloads([&] {
        if (back)
            undo->undo();
        else
            undo->redo();
        cell = std::exchange(m_returnTo, std::nullopt);
    }, [&] { return !cell; });
    if (cell)
        returnToCell(*cell);
}

void KTCMContactListCellEditing::registerReturnToCell(ContactXMLItem *contact, const QString &identifier)
{
    vp::UndoManager *undo = m_host->undoManager();
    if (!undo || !undo->isUndoRegistrationEnabled())
        return;
    const EditedCell cell {contact, identifier};
    // Undone or redone, the step registers itself again for the way back.
    undo->registerUndo(&m_list, [this, cell] {
        registerReturnToCell(cell.contact, cell.identifier);
        m_returnTo = cell;
    });
    if (!undo->isUndoing() && !undo->isRedoing())
        undo->setActionName(actionNameFor(identifier));
}

QString KTCMContactListCellEditing::actionNameFor(const QString &identifier) const
{
    const int column = int(m_model->columns().indexOf(identifier));
    const QString title = column >= 0 ? m_model->headerData(column, Qt::Horizontal).toString() : QString();
    return title.isEmpty() ? m_host->itemNameFromIdentifier(identifier) : title;
}

QModelIndex KTCMContactListCellEditing::editableCellBeside(const QModelIndex &row, int visual, int step) const
{
    QHeaderView *h = m_outline->header();
    for (int v = visual + step; v >= 0 && v < h->count(); v += step) {
        const int column = h->logicalIndex(v);
        if (h->isSectionHidden(column))
            continue;
        const QModelIndex cell = m_model->index(row.row(), column, row.parent());
        if (KTCMListCellDelegate::editsAsText(cell) && (cell.flags() & Qt::ItemIsEditable))
            return cell;
    }
    return {};
}

QModelIndex KTCMContactListCellEditing::nextEditableCell(const QModelIndex &row, int afterVisual) const
{
    return editableCellBeside(row, afterVisual, 1);
}

QModelIndex KTCMContactListCellEditing::previousEditableCell(const QModelIndex &row, int beforeVisual) const
{
    return editableCellBeside(row, beforeVisual, -1);
}

void KTCMContactListCellEditing::editCell(const QModelIndex &cell)
{
    m_outline->scrollTo(cell);
    m_outline->setFocus();
    m_outline->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    m_outline->edit(cell);
    // The editor opens with its text selected, ready to be typed over.
    if (auto *line = qobject_cast<QLineEdit *>(m_outline->indexWidget(cell)))
        line->selectAll();
}

bool KTCMContactListCellEditing::beginEditingFirstEditableCell(ContactXMLItem *contact)
{
    const QModelIndex cell = nextEditableCell(m_model->indexForContact(contact), -1);
    if (!cell.isValid())
        return false;
    editCell(cell);
    return true;
}

void KTCMContactListCellEditing::editEnded(const QModelIndex &cell, QWidget *editor, KTCMTableView::EditMove move)
{
    using Move = KTCMTableView::EditMove;
    const KTCMListNode *n = m_model->nodeForIndex(cell);
    ContactXMLItem *contact = n && (n->kind == KTCMListNode::Contact || n->kind == KTCMListNode::History) ? n->contact : nullptr;
    const QString id = m_model->columns().value(cell.column());
    const int visual = m_outline->header()->visualIndex(cell.column());
    const QPersistentModelIndex at(cell);
    QLineEdit *line = qobject_cast<QLineEdit *>(editor);
    // Tab out of a postal-code cell looks the code typed in this edit up; the
    // look-up writes the code and the address, or the typed text is written
    // as it stands and Tab goes on. A cell passed through untouched keeps the
    // contact's own address.
    if ((move == Move::Next || move == Move::Previous) && n && n->kind == KTCMListNode::Contact && line
        && line->isModified() && m_postal->looksUpWhenLeaving(id, line->text())) {
        const QString typed = line->text();
        m_outline->closeCellEditor(false);
        QPointer<KTCMListTableView> self(&m_list);
        QMetaObject::invokeMethod(&m_list, [this, self, contact, id, typed, visual, move] {
            if (!self || !m_rows->displayedContacts().contains(contact) || m_postal->lookUpTypedPostalCode(contact, id, typed))
                return;
            const QModelIndex again = m_model->indexForContact(contact, int(m_model->columns().indexOf(id)));
            m_model->setData(again, typed, Qt::EditRole);
            goOn(again, contact, visual, move);
        }, Qt::QueuedConnection);
        return;
    }
    m_outline->closeCellEditor(true);
    goOn(at, contact, visual, move);
}

void KTCMContactListCellEditing::goOn(const QPersistentModelIndex &cell, ContactXMLItem *contact, int visual,
                                      KTCMTableView::EditMove move)
{
    using Move = KTCMTableView::EditMove;
    if (move == Move::Stay)
        return;
    // The write may have rebuilt the list: the contact's row, wherever it is now.
    QModelIndex row = cell.isValid() ? QModelIndex(cell).siblingAtColumn(0) : QModelIndex();
    if (!row.isValid() && contact)
        row = m_model->indexForContact(contact);
    if (!row.isValid())
        return;
    const bool back = move == Move::Previous;
    if (const QModelIndex next = editableCellBeside(row, visual, back ? -1 : 1); next.isValid()) {
        editCell(next);
        return;
    }
    // Past the row's end: the first (last) cell of the next (previous) row that has one.
    const int from = back ? m_outline->header()->count() : -1;
    for (QModelIndex other = back ? m_outline->indexAbove(row) : m_outline->indexBelow(row); other.isValid();
         other = back ? m_outline->indexAbove(other) : m_outline->indexBelow(other)) {
        const QModelIndex target = editableCellBeside(other.siblingAtColumn(0), from, back ? -1 : 1);
        if (!target.isValid())
            continue;
        m_outline->selectionModel()->select(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        editCell(target);
        return;
    }
    // Return after the last row adds a contact.
    if (move == Move::Return)
        m_commands->addContact();
}

void KTCMContactListCellEditing::requestEdit(ContactXMLItem *contact, const QString &identifier, bool caretAtEnd)
{
    // Carried out once the present edit has ended, as the user would go on.
    // The list owns this part: while it lives, so does the part.
    QPointer<KTCMListTableView> self(&m_list);
    QTimer::singleShot(m_shiftToEditDelay, &m_list, [this, self, contact, identifier, caretAtEnd] {
        if (!self || !m_rows->displayedContacts().contains(contact))
            return;
        const QModelIndex cell = m_model->indexForContact(contact, int(m_model->columns().indexOf(identifier)));
        if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
            return;
        m_selection->selectContacts({contact});
        editCell(cell);
        if (auto *line = qobject_cast<QLineEdit *>(m_outline->indexWidget(cell)); line && caretAtEnd)
            line->end(false);
    });
}

bool KTCMContactListCellEditing::setupLabelMenu(QMenu *menu, const QModelIndex &cell)
{
    if (!menu)
        return false;
    menu->clear();
    KTCMListNode *n = m_model->nodeForIndex(cell);
    if (!cell.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    const QString id = m_model->columns().value(cell.column());
    vp::ManagedObject *item = KTCMContactListCellValues::slotItem(n->contact, id, m_model->cellContext());
    const QString kindWord = KTCMContactListCellValues::slotKindWord(item);
    if (kindWord.isEmpty())
        return false;
    const QPersistentModelIndex at(cell);
    KTCMContactItemMenuUtil::setupCustomLabelMenu(
        menu,
        [this, at](QAction *chosen) {
            if (KTCMContactItemMenuUtil::tagOf(chosen) == KTCMContactItemMenuUtil::kCustomLabelTag)
                showCustomLabelSheet(at);
            else
                setFirstSlotLabel(at, chosen->text());
        },
        KTCMContactItemLabels::availableCurrentMenuStrings(m_host->managedObjectContext(), kindWord));
    const QString current = KTCMContactItemLabels::currentLabel(item);
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        a->setCheckable(true);
        a->setChecked(KTCMContactItemMenuUtil::tagOf(a) != KTCMContactItemMenuUtil::kCustomLabelTag
                      && a->text() == current);
    }
    return true;
}

bool KTCMContactListCellEditing::setFirstSlotLabel(const QModelIndex &cell, const QString &label)
{
    KTCMListNode *n = m_model->nodeForIndex(cell);
    if (!cell.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    ContactXMLItem *contact = n->contact;
    m_selection->selectContacts({contact});
    return setSlotLabel(contact, m_model->columns().value(cell.column()), label);
}

bool KTCMContactListCellEditing::setSlotLabel(ContactXMLItem *contact, const QString &identifier, const QString &label)
{
    vp::ManagedObject *item = KTCMContactListCellValues::slotItem(contact, identifier, m_model->cellContext());
    const QString key = KTCMContactListCellValues::slotLabelKey(item, 1);
    if (key.isEmpty() || label.isEmpty() || item->valueForKey(key).toString() == label)
        return false;
    {
        const UndoStep step(m_host->undoManager());
        item->setValueForKey(label, key);
        registerReturnToCell(contact, identifier);
    }
    m_model->refreshValues();
    m_host->synchronizeViews();
    return true;
}

bool KTCMContactListCellEditing::showCustomLabelSheet(const QModelIndex &cell)
{
    KTCMListNode *n = m_model->nodeForIndex(cell);
    if (!cell.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    const QString id = m_model->columns().value(cell.column());
    if (KTCMContactListCellValues::slotKindWord(
            KTCMContactListCellValues::slotItem(n->contact, id, m_model->cellContext())).isEmpty())
        return false;
    m_selection->selectContacts({n->contact});
    auto *sheet = KTCMContactCustomLabelWindowController::sheetForWindow(m_outline);
    // The contact must still be shown when the sheet ends: it is found again
    // among the shown contacts (never dereferenced before).
    const ContactXMLItem *contact = n->contact;
    const QString uniqueID = n->contact->uniqueID();
    QPointer<KTCMListTableView> self(&m_list);
    return sheet && sheet->beginSheetForWindow(m_outline, [this, self, contact, uniqueID, id](int code, const QString &label) {
        if (!self)
            return;
        if (code == 1 && !label.isEmpty()) {
            for (ContactXMLItem *c : m_rows->displayedContacts()) {
                if (c == contact && c->uniqueID() == uniqueID) {
                    setSlotLabel(c, id, label);
                    break;
                }
            }
        }
        m_host->synchronizeViews();
    });
}

bool KTCMContactListCellEditing::setPrintStatusOfSelection(int status)
{
    if (!KTCMContactListOperationHelper::setPrintStatus(m_selection->selectedContacts(), status, m_host->undoManager()))
        return false;
    m_model->refreshValues();
    m_host->synchronizeViews();
    return true;
}
