// The group sidebar's rows, selection, font, keys and drag and drop.
#include "KTCMGroupSidebar.h"

#include "KTCMGroupListTableCellView.h"
#include "KTCMGroupSidebarModel.h"
#include "KTCMMainWindow.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactIndexPayload.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTFontUtil.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Pasteboard.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {

using Cell = KTCMGroupListTableCellView;
// Group rows and contacts travel under this one pasteboard type; the content of the list tells
// them apart, a group row being the pair "group" and its row number.
const QString IndexType = QStringLiteral("ContactXMLIndexType");

QString undoName(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
}

} // namespace

KTCMGroupSidebar::KTCMGroupSidebar(KTCMAddressBook *book, QWidget *parent)
    : QTreeView(parent), m_book(book), m_cell(new KTCMGroupListTableCellView(this)),
      m_model(new KTCMGroupSidebarModel(
          book, [this](GroupInfItem *g, const QString &name) { return renameGroup(g, name); }, this))
{
    setObjectName(QStringLiteral("GroupList"));
    // The model goes in before the currentChanged connection below, because setModel() gives the
    // view a new selection model and a connection made earlier would stay with the old one.
    setModel(m_model);
    // The rows of a book of many groups come a batch a turn; the selected
    // group's row is chosen once it has come.
    connect(m_model, &KTCMGroupSidebarModel::fillStepDue, this, &KTCMGroupSidebar::reloadData);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    // Header rows are 10 pixels higher than group rows, so the view has to ask for each row's
    // height.
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(m_cell);
    m_cell->setNameCheck([this](const QModelIndex &index, const QString &name) { return isAcceptableName(index, name); });
    // The user's choice of a row reaches the book here. Changes of the current row that come from
    // a reload or from following the book are held back by m_reloading, so they are not written
    // back as a new choice, and header rows name no group to select.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        if (m_reloading || !index.isValid() || index.data(Cell::KindRole).toInt() == Cell::HeaderKind)
            return;
        // Marks the time the book is being told, so that a notification arriving during the call
        // queues its reload instead of changing rows while the view is still handling its own
        // signal.
        m_changingCurrent = true;
        m_book->selectGroupID(index.data(Cell::GroupIDRole).toLongLong());
        m_changingCurrent = false;
    });
    auto &center = vp::NotificationCenter::defaultCenter();
    // The groups changed, or another part of the window chose the group (its
    // row follows); undo and redo can bring groups back, which the reload finds.
    for (const char *name : {KTCMDocumentGroupsChangedNotification, KTCMDocumentArrangedContactsChangedNotification})
        m_observers.push_back(center.observe(QString::fromLatin1(name), m_book, [this](const vp::Notification &) {
            // Choosing a group can end the search: its row goes after the
            // choice is complete, not under the view's own signal.
            if (m_changingCurrent)
                QMetaObject::invokeMethod(this, &KTCMGroupSidebar::reloadData, Qt::QueuedConnection);
            else
                reloadData();
        }));
    m_observers.push_back(center.observe(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                         [this](const vp::Notification &) { applyListFont(); }));
    applyListFont();
    followSelectedGroup();
}

KTCMGroupSidebar::~KTCMGroupSidebar() = default;

void KTCMGroupSidebar::applyListFont()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    QFont f = KTFontUtil::qtFontWithListFontSetting(font());
    const int stored = input.value(QStringLiteral("ListFontSize")).toInt();
    // A missing or non-numeric setting reads as 0 and falls back to 13, as does anything from 100
    // up. With 13 the cell gets a text height of 18.
    const int size = stored > 0 && stored < 100 ? stored : 13;
    f.setPixelSize(size);
    QTreeView::setFont(f);
    m_cell->setTextHeight(size + 5);
    // The delegate's row heights have changed without the model saying so; the view must lay its
    // rows out again to pick them up.
    doItemsLayout();
}

void KTCMGroupSidebar::reloadData()
{
    // Rows going and coming move the view's current row by themselves: the
    // book's choice is not theirs to change.
    m_reloading = true;
    m_model->reload();
    m_reloading = false;
    // Called only after the flag is cleared, because it sets and clears the same flag itself;
    // inside the guarded stretch it could end the protection early.
    followSelectedGroup();
}

// Moves the view's current row to the book's group, never the other way round. While the group's
// row has not come yet the row is negative and nothing happens; each later fill step reloads and
// tries again.
void KTCMGroupSidebar::followSelectedGroup()
{
    const int row = m_model->rowOfGroup(m_book->selectedGroup());
    if (row < 0 || currentIndex().row() == row)
        return;
    m_reloading = true;
    setCurrentIndex(m_model->index(row, 0));
    m_reloading = false;
}

int KTCMGroupSidebar::groupLabelRowIndex() const { return m_model->groupLabelRow(); }
int KTCMGroupSidebar::userGroupLabelRowIndex() const { return m_model->userGroupLabelRow(); }
int KTCMGroupSidebar::smartGroupLabelRowIndex() const { return m_model->smartGroupLabelRow(); }

bool KTCMGroupSidebar::isLabelRow(int row) const
{
    return m_model->isLabelRow(row);
}

// Turns a row of the sidebar, headers included, into a position in the stored group list. Rows
// whose group is not in that list are passed over: if row 4 is a header and row 5 shows the second
// stored group, row 4 gives 1. With no stored group from the row down, the result is the list's
// size, the position after the last one; a negative row counts as 0.
int KTCMGroupSidebar::arrangedIndexForRow(int row) const
{
    // The stored position of the first stored group on this row or below it.
    const QList<GroupInfItem *> all = KTCMGroupListUtil::groups(m_book->managedObjectContext());
    for (int r = qMax(0, row); r < m_model->rowCount(); ++r)
        if (const qsizetype i = all.indexOf(groupAtRow(r)); i >= 0)
            return int(i);
    return int(all.size());
}

qint64 KTCMGroupSidebar::selectedGroupID() const
{
    const GroupInfItem *g = m_book->selectedGroup();
    return g ? qint64(g->groupIDValue()) : -1;
}

// Selects through the view where possible, so that the currentChanged handler tells the book. An
// identifier with no row, including one whose row has not been filled in yet, changes nothing.
void KTCMGroupSidebar::selectGroupID(qint64 groupID)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (index.data(Cell::KindRole).toInt() == Cell::HeaderKind ||
            index.data(Cell::GroupIDRole).toLongLong() != groupID)
            continue;
        // Setting the row that is already current emits no currentChanged, so the book is told
        // directly.
        if (currentIndex() == index)
            m_book->selectGroupID(groupID);
        else
            setCurrentIndex(index);
        return;
    }
}

GroupInfItem *KTCMGroupSidebar::groupAtRow(int row) const
{
    return m_model->groupAtRow(row);
}

int KTCMGroupSidebar::rowOfGroup(const GroupInfItem *group) const
{
    return m_model->rowOfGroup(group);
}

void KTCMGroupSidebar::keyPressEvent(QKeyEvent *event)
{
    // During in-place editing these keys belong to the name, not to the group.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && state() != EditingState) {
        if (validateCommandForRow(QStringLiteral("delete:"), currentIndex().row()))
            deleteGroupAtRow(currentIndex().row());
        // Accepted even when the deletion is not allowed, so the key does not travel on to a
        // parent widget.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void KTCMGroupSidebar::mousePressEvent(QMouseEvent *event)
{
    // The option button of the selected smart or search group opens its menu.
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only a row that is already current reacts, which matches the painting: the button shows on
    // the selected row alone, so the first click selects and the next one can open the menu.
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex() &&
        Cell::hasOptionButton(index)) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // The view's option does not know the row; the button's place is worked out from this
        // rectangle, in viewport coordinates like the mouse position.
        option.rect = visualRect(index);
        if (m_cell->optionButtonRect(option, index).contains(event->position().toPoint())) {
            std::unique_ptr<QMenu> menu(optionMenuForRow(index.row()));
            menu->exec(viewport()->mapToGlobal(event->position().toPoint()));
            event->accept();
            // The base class does not see this press, so it starts neither a drag nor a change of
            // selection.
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void KTCMGroupSidebar::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());   // viewport coordinates
    std::unique_ptr<QMenu> menu(index.isValid() ? contextMenuForRow(index.row()) : nullptr);
    if (!menu)
        return;
    menu->exec(event->globalPos());
}

// Dragging.

int KTCMGroupSidebar::groupRowOf(const QMimeData *mime) const
{
    const QVariantList list = vp::Pasteboard::propertyList(mime, IndexType).toList();
    if (list.size() != 2 || list.first().toString() != QLatin1String("group"))
        return -1;
    bool ok = false;
    const int row = list[1].toInt(&ok);
    return ok ? row : -1;
}

bool KTCMGroupSidebar::hasContactPayload(const QMimeData *mime) const
{
    return KTCMContactIndexPayload::isContactPayload(vp::Pasteboard::propertyList(mime, IndexType).toList());
}

// Gives the gap a dragged group would go into, as the row it would stand before. For row 3
// covering y = 60 to 79 the centre is 69: y = 65 gives 3, y = 69 or more gives 4. Below the last
// row it is the row count.
int KTCMGroupSidebar::dropTargetRow(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return m_model->rowCount();
    const QRect r = visualRect(index);
    return pos.y() < r.center().y() ? index.row() : index.row() + 1;
}

void KTCMGroupSidebar::dragEnterEvent(QDragEnterEvent *event)
{
    // A row number means something only in the view the drag began in, so group rows from another
    // sidebar are refused.
    const bool ownGroup = groupRowOf(event->mimeData()) >= 0 && event->source() == this;
    if (ownGroup || hasContactPayload(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCMGroupSidebar::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Once the payload is a group row the contact rules are not tried. Groups go between rows,
    // contacts onto the row under the pointer, hence the two ways of finding the target.
    if (const int from = groupRowOf(event->mimeData()); from >= 0) {
        if (event->source() == this && canDropGroupRow(from, dropTargetRow(pos)))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && KTCMGroupListUtil::canAssignContactsToGroup(groupAtRow(index.row())) &&
        hasContactPayload(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Checks source and target again and acts on the result. The base class is not called, so the
// view's standard drop handling does not touch the model; the drop is accepted only when something
// was really done.
void KTCMGroupSidebar::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    bool done = false;
    if (const int from = groupRowOf(event->mimeData()); from >= 0)
        done = event->source() == this && dropGroupRow(from, dropTargetRow(pos));
    else if (const QModelIndex index = indexAt(pos); index.isValid())
        done = dropContacts(event->mimeData(), index.row(), event->source());
    if (done)
        event->acceptProposedAction();
    else
        event->ignore();
}

bool KTCMGroupSidebar::dropContacts(const QMimeData *mime, int groupRow, const QObject *source)
{
    // Contacts come only from the lists of this window: another window's
    // identities mean nothing in this book.
    const auto *sourceWidget = qobject_cast<const QWidget *>(source);
    // A drag from another program has no source object in this one, so the cast gives null and the
    // drop is refused as well.
    if (!mime || !sourceWidget || sourceWidget->window() != window())
        return false;
    const QList<ContactXMLItem *> contacts = KTCMContactIndexPayload::contactsIn(
        vp::Pasteboard::propertyList(mime, IndexType).toList(), m_book->contacts());
    return assignDroppedContacts(contacts, groupRow);
}

// Each refusal, including a "no" to the question, comes before the undo group is opened, so it
// leaves neither a change nor an empty undo step.
bool KTCMGroupSidebar::assignDroppedContacts(const QList<ContactXMLItem *> &contacts, int groupRow)
{
    GroupInfItem *g = groupAtRow(groupRow);
    if (!KTCMGroupListUtil::canAssignContactsToGroup(g) || contacts.isEmpty())
        return false;
    const bool intoFolder = KTCMGroupListUtil::isDistinctGroup(g);
    // Contacts from several folders all leave theirs: ask once.
    if (intoFolder && !KTCMGroupListUtil::contactsAreInSingleFolder(contacts) &&
        !KTCMMainWindow::confirm(KTCMAddressBook::formatted(
            vp::localizedString(QStringLiteral("Move To Folder Message Text")), KTCMGroupListUtil::shownGroupName(g))))
        return false;
    KTCMUndoManager *undo = m_book->undoManager();
    // One group around the whole loop lets a single undo take back the assignment of all the
    // dropped contacts.
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Add Item To Group"));
    for (ContactXMLItem *c : contacts)
        KTCMGroupListUtil::assignContactToGroup(c, g);
    // Pending changes are processed while the group is still open, so that whatever they register
    // for undo belongs to this step and not to a later one.
    m_book->managedObjectContext()->processPendingChanges();
    undo->endUndoGrouping();
    // The list shows where the contacts went.
    if (intoFolder)
        selectGroupID(g->groupIDValue());
    return true;
}
