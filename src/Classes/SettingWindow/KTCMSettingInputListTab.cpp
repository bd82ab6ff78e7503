/*
 * Edits the named pick lists in a working copy and writes them to the user defaults only on
 * saving. The combo box picks a list, reload() puts its entries into the table's model, and each
 * change the model reports makes keepShownList() write the rows back into m_tempInputlists.
 * m_shownKey, not the combo box, says which list the rows belong to, so a pending cell edit must
 * be committed before reload() moves that key on.
 */
#include "Classes/SettingWindow/KTCMSettingInputListTab.h"

#include "Classes/Util/KTAttributedText.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

struct ListSpec {
    const char *title;
    const char *key;
    int maxLength;
};
// The order is that of the combo box. Titles and keys must each stay unique, because the look-ups
// below take the first match.
const ListSpec listSpecs[] = {
    {"敬称", "honorificNameList", 6},
    {"会社名かな", "organizationNamePronunciationList", 60},
    {"会社名", "organizationNameList", 60},
    {"部署名１", "departmentLine1List", 60},
    {"部署名２", "departmentLine2List", 60},
    {"役職名", "jobTitleList", 60},
    {"メモ１", "memoLine1List", 30},
    {"メモ２", "memoLine2List", 30},
    {"メモ３", "memoLine3List", 30},
    {"メモ４", "memoLine4List", 30},
    {"メモ５", "memoLine5List", 30},
    {"趣味", "hobbyList", 30},
    {"性格", "personalityList", 30},
};

// The entries of the list shown; an edited entry is cut to the list's
// longest. Edits, additions, removals and moves are reported row by row.
class InputListModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Holds until reload() sets the limit of the list shown.
    int maxLength = 6;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        // QStringListModel writes its string for either of these roles, so both are cut. Entries
        // loaded with setStringList() do not pass here and keep their stored length until they are
        // edited.
        if (role == Qt::EditRole || role == Qt::DisplayRole)
            return QStringListModel::setData(index, KTText::substringWithNumOfChars(value.toString(), maxLength), role);
        return QStringListModel::setData(index, value, role);
    }
};

// The table, able to end the editing of its open cell editor.
class InputListTable : public QTableView {
public:
    using QTableView::QTableView;
    // state(), commitData() and closeEditor() are protected in the view, which is why ending an
    // edit needs a subclass.
    void endEditing()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        // Cell editors are direct children of the viewport. The list is a copy, so closing an
        // editor does not disturb the loop.
        const QList<QWidget *> editors = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *editor : editors) {
            if (!editor->isVisible())
                continue;
            // Committing comes first: it takes the text through setData(), where it is cut, and on
            // to keepShownList(). Closing alone would drop what was typed. NoHint keeps the view
            // from opening a neighbouring cell.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

} // namespace

QString KTCMSettingInputListTab::keyForTitle(const QString &title)
{
    for (const ListSpec &l : listSpecs)
        if (title == QString::fromUtf8(l.title))
            return QString::fromLatin1(l.key);
    return QStringLiteral("honorificNameList");
}

// The fallback of 6 is also the limit of "honorificNameList", the key that keyForTitle() falls
// back to, so an unknown title still gets a matching pair.
int KTCMSettingInputListTab::prv_maxLengthFromKey(const QString &key)
{
    for (const ListSpec &l : listSpecs)
        if (key == QLatin1String(l.key))
            return l.maxLength;
    return 6;
}

KTCMSettingInputListTab::KTCMSettingInputListTab(QWidget *parent) : QObject(parent)
{
    // Read once. Keys that listSpecs does not name stay in the map and are written back unchanged
    // by saveInputList().
    m_tempInputlists = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputLists"));
    m_page = new QWidget(parent);
    m_page->setObjectName(QStringLiteral("inputList"));
    auto *layout = new QVBoxLayout(m_page);
    m_listName = new QComboBox(m_page);
    m_listName->setObjectName(QStringLiteral("InputListName"));
    // The first item added becomes the current one, so the tab opens on the first list of
    // listSpecs.
    for (const ListSpec &l : listSpecs)
        m_listName->addItem(QString::fromUtf8(l.title));
    layout->addWidget(m_listName);
    m_entries = new InputListModel(this);
    m_table = new InputListTable(m_page);
    m_table->setObjectName(QStringLiteral("InputListView"));
    m_table->setModel(m_entries);
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Entries are moved by dragging them between rows.
    m_table->setDragDropMode(QAbstractItemView::InternalMove);
    m_table->setDragDropOverwriteMode(false);
    m_table->setDropIndicatorShown(true);
    // Drops arrive at the viewport, not at the table. The filter installed last runs first, so
    // eventFilter() sees a drop before the view handles it.
    m_table->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("+"), m_page);
    m_add->setObjectName(QStringLiteral("AddButton"));
    m_remove = new QPushButton(QStringLiteral("−"), m_page);
    m_remove->setObjectName(QStringLiteral("RemoveButton"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // activated comes from the user's choice only; setting the index in code does not reload the
    // table.
    connect(m_listName, &QComboBox::activated, this, [this] { changeInputListName(); });
    connect(m_add, &QPushButton::clicked, this, &KTCMSettingInputListTab::addInputList);
    connect(m_remove, &QPushButton::clicked, this, &KTCMSettingInputListTab::removeInputList);
    // Whatever changes in the table goes into the working copy of the list shown.
    connect(m_entries, &QAbstractItemModel::dataChanged, this, &KTCMSettingInputListTab::keepShownList);
    connect(m_entries, &QAbstractItemModel::rowsInserted, this, &KTCMSettingInputListTab::keepShownList);
    connect(m_entries, &QAbstractItemModel::rowsRemoved, this, &KTCMSettingInputListTab::keepShownList);
    connect(m_entries, &QAbstractItemModel::rowsMoved, this, &KTCMSettingInputListTab::keepShownList);
    // setModel() gives the table a new selection model, so this connection has to follow it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KTCMSettingInputListTab::updateButtons);
    // Opening the list pop-up ends a pending entry edit into the list shown.
    m_listName->installEventFilter(this);
    reload();
}

QWidget *KTCMSettingInputListTab::firstField() const { return m_table; }

QString KTCMSettingInputListTab::inputListkey() const { return keyForTitle(m_listName->currentText()); }

// A list that was never stored has no value in the map and comes back empty.
QStringList KTCMSettingInputListTab::currentList() const
{
    return m_tempInputlists.value(m_shownKey).toStringList();
}

void KTCMSettingInputListTab::reload()
{
    m_reloading = true;
    // The key must be set before currentList() is called below, since that reads the list by
    // m_shownKey.
    m_shownKey = inputListkey();
    auto *entries = static_cast<InputListModel *>(m_entries);
    entries->maxLength = prv_maxLengthFromKey(m_shownKey);
    // Another list is a new set of rows: the one place the model resets.
    entries->setStringList(currentList());
    m_reloading = false;
    updateButtons();
}

// Stores the whole list, not just the changed row, so one slot serves edits, insertions, removals
// and moves. While reload() runs it does nothing, as the rows then come from the map itself.
void KTCMSettingInputListTab::keepShownList()
{
    if (m_reloading)
        return;
    QStringList entries = m_entries->stringList();
    // A new row starts as an empty entry, stored as such.
    for (QString &e : entries)
        if (e.isNull())
            e = QString(QLatin1String(""));
    m_tempInputlists.insert(m_shownKey, entries);
}

void KTCMSettingInputListTab::commitEditing() { static_cast<InputListTable *>(m_table)->endEditing(); }

void KTCMSettingInputListTab::changeInputListName()
{
    // The edit of the former list was already committed by eventFilter(), when the mouse or key
    // press reached the combo box.
    reload();
    m_table->clearSelection();
    m_table->setCurrentIndex({});
    updateButtons();
}

void KTCMSettingInputListTab::addInputList()
{
    commitEditing();
    // The row count is also the index of the new row: with 19 entries the new one is row 19 and
    // makes 20, and with 20 nothing is added.
    const int last = m_entries->rowCount();
    if (last >= maxEntries)
        return;
    // The insertion is reported at once, so the empty entry is in the working copy before anything
    // is typed and stays there if the edit is cancelled.
    m_entries->insertRows(last, 1);
    const QModelIndex added = m_entries->index(last, 0);
    m_table->setCurrentIndex(added);
    m_table->edit(added);
    updateButtons();
}

void KTCMSettingInputListTab::removeInputList()
{
    commitEditing();
    const int row = m_table->currentIndex().row();
    // A current row can exist without being selected, so both are checked before anything is
    // removed.
    if (row < 0 || !m_table->selectionModel()->isRowSelected(row))
        return;
    m_entries->removeRows(row, 1);
    // The entry above becomes current: removing row 3 selects row 2, and removing row 0 selects
    // the new row 0.
    if (m_entries->rowCount() > 0)
        m_table->setCurrentIndex(m_entries->index(qMax(0, row - 1), 0));
    updateButtons();
}

// The target is a gap between rows, counted before the move, from 0 to the row count. Moving row 0
// of A B C D to gap 3 gives B C A D. The gaps from and from + 1 both touch the entry itself and
// would change nothing.
void KTCMSettingInputListTab::moveEntry(int from, int to)
{
    const int count = m_entries->rowCount();
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1)
        return;
    // Reported as a move: the selection and the current row go with the entry.
    m_entries->moveRows({}, from, 1, {}, to);
}

bool KTCMSettingInputListTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listName && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        commitEditing();
    // A drop between rows moves the dragged entry there; drops on a row are refused.
    // The type comes first: while the table is destroyed its viewport still
    // sends events here, and the half-gone table must not be asked for it.
    if (event->type() == QEvent::Drop && watched == m_table->viewport()) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QPoint pos = drop->position().toPoint();
        const int onRow = m_table->rowAt(pos.y());
        // A drop below the last row hits no row and means the end of the list.
        int to = m_entries->rowCount();
        if (onRow >= 0) {
            const QRect r = m_table->visualRect(m_table->model()->index(onRow, 0));
            // The upper and lower quarter of a row count as the gaps beside it. A row 30 high from
            // y 60 to 89 has a margin of 7: 60 to 66 drops before it, 83 to 89 after it, and 67 to
            // 82 is refused.
            const int margin = qMax(2, r.height() / 4);
            if (pos.y() < r.top() + margin)
                to = onRow;
            else if (pos.y() > r.bottom() - margin)
                to = onRow + 1;
            else
                to = -1;
        }
        if (drop->source() == m_table && to >= 0)
            moveEntry(m_table->currentIndex().row(), to);
        // After a drag that ends as a move the view removes the dragged row itself. IgnoreAction
        // prevents that, since moveEntry() has already placed the entry, and returning true keeps
        // the view's own drop handling out.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KTCMSettingInputListTab::updateButtons()
{
    m_add->setEnabled(m_entries->rowCount() < maxEntries);
    m_remove->setEnabled(m_entries->rowCount() > 0 && m_table->selectionModel()->hasSelection());
}

void KTCMSettingInputListTab::saveInputList()
{
    // Text still in an open cell editor has to reach the map before the map is stored.
    commitEditing();
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setObject(m_tempInputlists, QStringLiteral("KTInputLists"));
    defaults.synchronize();
}
