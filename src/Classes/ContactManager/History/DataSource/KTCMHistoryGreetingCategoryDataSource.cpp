/*
 * Lets the user edit the greeting categories as a list of copies and writes them to the store in
 * one go. setContactXML fills the list; adding, deleting, moving, renaming and ticking then change
 * just the copies, until commitChanges compares them with the stored categories. The two sides are
 * matched by priorityForEditing, which therefore must be unique and stay with its category, while
 * orderNumber merely follows the place in the list. Dragging within the list carries row numbers
 * and ends in the same move code.
 */
#include "Classes/ContactManager/History/DataSource/KTCMHistoryGreetingCategoryDataSource.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"

#include "ContactXML.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include "Platform/UI/Pasteboard.h"

#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

const QString Category = QStringLiteral("HistoryGreetingCategory");

const char *builtInKey(int number)
{
    // The order of the keys is fixed by the stored priority numbers 0 to 5; other numbers give
    // null, which sends the caller on to the user category branch.
    static const char *keys[] = {"CardNY", "MailNY", "CardHS", "MailHS", "CardETC", "MailETC"};
    return number >= 0 && number <= 5 ? keys[number] : nullptr;
}

// The greeting column identifiers of a category without their year suffix.
QStringList baseIdentifiers(const vp::ManagedObject *category)
{
    QStringList out;
    const int number = category->valueForKey(u"priorityForEditing"_qs).toInt();
    const QString name = category->valueForKey(u"name"_qs).toString();
    for (const char *side : {"greetingSent", "greetingReceived"}) {
        const QString s = QString::fromLatin1(side);
        if (const char *key = builtInKey(number)) {
            out << s + QLatin1String(key) << s + QLatin1String(key) + u"Memo"_qs;
        } else if (number >= KTCMHistoryDataManager::FirstUserCategoryNumber) {
            // User categories are counted from 1000 here: 1001 gives greetingSentCustom2 and
            // greetingSentCustomMemo2. The digits follow "Memo", whereas a built-in key stands
            // before it, as in greetingSentCardNYMemo.
            const QString n = QString::number(number - 999);
            out << s + u"Custom"_qs + n << s + u"CustomMemo"_qs + n;
        }
        // Default column lists name the category itself.
        if (!name.isEmpty())
            out << s + name;
    }
    return out;
}

} // namespace

HistoryGreetingCategoryMock HistoryGreetingCategoryMock::mockObjectFromOriginal(const vp::ManagedObject *c)
{
    HistoryGreetingCategoryMock m;
    m.hasOriginal = true;
    m.isUserDefined = c->valueForKey(u"isUserDefined"_qs).toBool();
    m.display = c->valueForKey(u"display"_qs).toBool();
    m.name = c->valueForKey(u"name"_qs).toString();
    m.orderNumber = c->valueForKey(u"orderNumber"_qs).toInt();
    m.displayEditable = c->valueForKey(u"displayEditable"_qs).toBool();
    m.priorityForEditing = c->valueForKey(u"priorityForEditing"_qs).toInt();
    m.inEditList = c->valueForKey(u"inEditList"_qs).toBool();
    return m;
}

// Writes just the values that differ, so an untouched category stays unmodified and the result
// tells whether anything was really changed.
bool HistoryGreetingCategoryMock::copyDataToOriginalObject(vp::ManagedObject *c) const
{
    bool copied = false;
    auto put = [&](const QString &key, const QVariant &value) {
        if (c->valueForKey(key) != value) {
            c->setValueForKey(value, key);
            copied = true;
        }
    };
    put(u"isUserDefined"_qs, isUserDefined);
    put(u"display"_qs, display);
    put(u"name"_qs, name);
    put(u"orderNumber"_qs, orderNumber);
    put(u"displayEditable"_qs, displayEditable);
    put(u"priorityForEditing"_qs, priorityForEditing);
    // A copy made by addItem carries no value here; commitChanges sets the flag on the stored
    // object itself.
    if (inEditList)
        put(u"inEditList"_qs, *inEditList);
    return copied;
}

QString HistoryGreetingCategoryMock::newNameForAppendingTo(const std::vector<HistoryGreetingCategoryMock> &mocks)
{
    QSet<QString> names;
    for (const auto &m : mocks)
        names.insert(m.name);
    const QString base = QStringLiteral("カスタム");
    if (!names.contains(base))
        return base;
    // Takes the lowest free number from 2 up, so gaps are filled: with カスタム and カスタム3 in the list
    // the new name is カスタム2. The loop ends because the list has finitely many names.
    for (int n = 2;; ++n)
        if (!names.contains(base + QString::number(n)))
            return base + QString::number(n);
}

void HistoryGreetingCategoryMock::renumberingOrderNumber(std::vector<HistoryGreetingCategoryMock> &mocks)
{
    for (size_t i = 0; i < mocks.size(); ++i)
        mocks[i].orderNumber = int(i);
}

namespace {

// Moves the items of the given rows to the gap before destination, in their
// order; returns the moved items' new first index, or -1.
template <typename T>
int moveItemsToGap(const std::vector<int> &rows, int destination, std::vector<T> &items)
{
    if (items.empty() || rows.empty())
        return -1;
    // Sorted, the moved items keep their list order whatever the order of selection; without the
    // duplicates no item is copied twice.
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<T> moved;
    int below = 0;
    for (int r : sorted) {
        if (r < 0 || r >= int(items.size()))
            continue;
        moved.push_back(items[size_t(r)]);
        // Counts the moved items that stood before the gap, since taking them out shifts the gap
        // forward by that many.
        below += r < destination;
    }
    // Erases from the back so that the row numbers still to be erased stay right.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (*it >= 0 && *it < int(items.size()))
            items.erase(items.begin() + *it);
    // Example: moving rows 0 and 3 of A B C D E to gap 3 leaves B C E with one moved item below
    // the gap, so A D go in at 2 and the result is B C A D E. The clamp keeps a destination
    // outside the list at its nearest end.
    const int at = std::clamp(destination - below, 0, int(items.size()));
    items.insert(items.begin() + at, moved.begin(), moved.end());
    return at;
}

} // namespace

int HistoryGreetingCategoryMock::moveObjectsFrom(const std::vector<int> &rows, int destination,
                                                 std::vector<HistoryGreetingCategoryMock> &mocks)
{
    const int at = moveItemsToGap(rows, destination, mocks);
    if (at >= 0)
        renumberingOrderNumber(mocks);
    return at;
}

void KTCMHistoryGreetingCategoryDataSource::setContactXML(ContactXML *root)
{
    // The whole list is replaced, so edits not yet committed are dropped.
    beginResetModel();
    m_root = root;
    m_mocks.clear();
    vp::ManagedObjectContext *context = root ? root->managedObjectContext() : nullptr;
    m_greeting = KTCMHistoryDataManager::greetingRoot(context);
    if (m_greeting) {
        // Categories outside the edit list get no copy. They are therefore not shown, and
        // commitChanges must not take their absence for a deletion.
        for (vp::ManagedObject *c : KTCMHistoryDataManager::greetingCategories(context))
            if (c->valueForKey(u"inEditList"_qs).toBool())
                m_mocks.push_back(HistoryGreetingCategoryMock::mockObjectFromOriginal(c));
        m_displayYears = m_greeting->valueForKey(u"numberOfYearsToShow"_qs).toInt();
        // A missing or non-positive year count becomes 6. As this differs from the stored value,
        // the next commit writes it and reports a change.
        if (m_displayYears <= 0)
            m_displayYears = 6;
    }
    endResetModel();
}

int KTCMHistoryGreetingCategoryDataSource::addItem()
{
    if (!canAdd() || !m_greeting)
        return -1;
    // Above every number of the list, of the book's hidden categories and
    // of every category the book ever had.
    QList<int> numbers;
    for (const auto &m : m_mocks)
        numbers << m.priorityForEditing;
    vp::ManagedObjectContext *context = m_root->managedObjectContext();
    for (const vp::ManagedObject *c : context->fetch(Category))
        if (!c->isDeleted())
            numbers << c->valueForKey(u"priorityForEditing"_qs).toInt();
    // The copy has no stored object yet; commitChanges creates one when it finds no category with
    // this number.
    HistoryGreetingCategoryMock m;
    m.isUserDefined = true;
    m.orderNumber = int(m_mocks.size());
    m.displayEditable = true;
    m.display = true;
    m.name = HistoryGreetingCategoryMock::newNameForAppendingTo(m_mocks);
    // The number has to be unused, because a commit would otherwise write this copy over the
    // category that already has it.
    m.priorityForEditing = KTCMHistoryDataManager::priorityNumberForAppendingTo(numbers, context);
    const int row = int(m_mocks.size());
    beginInsertRows({}, row, row);
    m_mocks.push_back(m);
    endInsertRows();
    return row;
}

bool KTCMHistoryGreetingCategoryDataSource::isDeletable(int row) const
{
    return row >= 0 && row < int(m_mocks.size()) && m_mocks[size_t(row)].isUserDefined;
}

// Takes out the copies only; the stored categories and their entries remain until commitChanges.
// Rows that aren't user-defined are skipped.
void KTCMHistoryGreetingCategoryDataSource::deleteRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Going from the last row to the first keeps the remaining numbers valid: with rows 1 and 3,
    // removing 3 leaves row 1 where it was. Each row is announced by itself since the rows needn't
    // be adjacent.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!isDeletable(*it))
            continue;
        beginRemoveRows({}, *it, *it);
        m_mocks.erase(m_mocks.begin() + *it);
        endRemoveRows();
    }
    // No dataChanged is needed for the new numbers, as data() doesn't show them.
    HistoryGreetingCategoryMock::renumberingOrderNumber(m_mocks);
}

// Reports the move as single row moves instead of a reset, so that the views' selection and
// persistent indexes follow their rows.
int KTCMHistoryGreetingCategoryDataSource::moveItemsTo(const std::vector<int> &rows, int destination)
{
    // Where each row goes, worked out on row numbers first.
    std::vector<int> order(m_mocks.size());   // order[place]: the row that goes there
    std::iota(order.begin(), order.end(), 0);
    const int at = moveItemsToGap(rows, destination, order);
    if (at < 0)
        return -1;
    // Then one reported move a place, front to back: the places before the
    // one being filled are final, so the row for it is at or after it.
    std::vector<int> current = order;
    // current[i] is the original row now standing at i. It starts as the identity and gets the
    // same rotation as the copies, so the search below always sees the present arrangement.
    std::iota(current.begin(), current.end(), 0);
    for (int place = 0; place < int(order.size()); ++place) {
        // Example: moving rows 0 and 3 of five to gap 3 gives the order 1 2 0 3 4. Place 0 fetches
        // row 1, place 1 fetches row 2, and the rest already fit, so two moves are reported.
        const int from = int(std::find(current.begin() + place, current.end(), order[size_t(place)]) - current.begin());
        if (from == place)
            continue;
        // Here from is greater than place, so rows only move upwards and the destination is one Qt
        // accepts; it refuses a move onto the row's own place.
        beginMoveRows({}, from, from, {}, place);
        // Brings the item at from to place and shifts those between down by one, exactly the move
        // just announced.
        std::rotate(m_mocks.begin() + place, m_mocks.begin() + from, m_mocks.begin() + from + 1);
        std::rotate(current.begin() + place, current.begin() + from, current.begin() + from + 1);
        endMoveRows();
    }
    HistoryGreetingCategoryMock::renumberingOrderNumber(m_mocks);
    return at;
}

bool KTCMHistoryGreetingCategoryDataSource::validateCategoryName(const QString &name, int row) const
{
    if (name.isEmpty())
        return false;
    // A row may keep its own name, so ending an edit without a change is accepted. With a row
    // outside the list, the name is checked against all copies.
    if (row >= 0 && row < int(m_mocks.size()) && m_mocks[size_t(row)].name == name)
        return true;
    return std::none_of(m_mocks.begin(), m_mocks.end(), [&](const auto &m) { return m.name == name; });
}

bool KTCMHistoryGreetingCategoryDataSource::commitChanges(int currentYear)
{
    if (!m_root || !m_greeting)
        return false;
    vp::ManagedObjectContext *context = m_root->managedObjectContext();
    vp::UndoManager *undo = context->undoManager();
    // Deletions, insertions, value changes and the column update go into one group, so a single
    // undo takes back the whole commit. No path returns before the group is closed.
    if (undo)
        undo->beginUndoGrouping();
    bool changed = false;
    bool deleted = false;
    // The numbers still in the list; a stored category of the edit list whose number isn't among
    // them was deleted by the user.
    QSet<int> numbers;
    for (const auto &m : m_mocks)
        numbers.insert(m.priorityForEditing);
    // Only the categories deleted in the editor go: those of the edit list
    // the copies no longer have. Hidden ones stay, and each deleted
    // category's entries go with it.
    for (vp::ManagedObject *c : m_greeting->toMany(u"historyGreetingCategories"_qs))
        if (!c->isDeleted() && c->valueForKey(u"inEditList"_qs).toBool() &&
            !numbers.contains(c->valueForKey(u"priorityForEditing"_qs).toInt())) {
            for (vp::ManagedObject *e : c->toMany(u"historyGreetingItems"_qs))
                if (!e->isDeleted())
                    context->deleteObject(e);
            context->deleteObject(c);
            deleted = true;
        }
    context->processPendingChanges();
    // Built after the deletions, so a copy can't be matched to a category that has just gone.
    QHash<int, vp::ManagedObject *> byNumber;
    for (vp::ManagedObject *c : context->fetch(Category))
        if (!c->isDeleted())
            byNumber.insert(c->valueForKey(u"priorityForEditing"_qs).toInt(), c);
    for (const auto &m : m_mocks) {
        vp::ManagedObject *c = byNumber.value(m.priorityForEditing);
        if (!c) {
            c = context->insertNewObject(Category);
            if (!c)
                continue;
            c->setToOne(u"historyGreeting"_qs, m_greeting);
            // Reached only when a category really enters the store. A row that is added and
            // deleted again before the commit isn't noted here.
            KTCMHistoryDataManager::noteCategoryNumberUsed(m.priorityForEditing, context);
            changed = true;
        }
        // The |= matters: the copying must run for every category, and a short-circuiting || would
        // skip it once changed is true.
        changed |= m.copyDataToOriginalObject(c);
        // Without the flag a newly added category would be left out of the list the next time
        // setContactXML loads it.
        if (!c->valueForKey(u"inEditList"_qs).toBool()) {
            c->setValueForKey(true, u"inEditList"_qs);
            changed = true;
        }
    }
    if (m_greeting->valueForKey(u"numberOfYearsToShow"_qs).toInt() != m_displayYears) {
        m_greeting->setValueForKey(m_displayYears, u"numberOfYearsToShow"_qs);
        changed = true;
    }
    if (changed || deleted) {
        // The list columns of categories that are gone go too.
        QStringList visible;
        // Collected after the copies are written, so the identifiers built from names use the new
        // names.
        for (const vp::ManagedObject *c : KTCMHistoryDataManager::greetingCategories(context))
            visible << baseIdentifiers(c);
        m_root->updateDispItemWithVisibleGreetingIdentifiers(visible);
    }
    // Runs even if no category changed, and whatever it does isn't reflected in the result.
    KTCMHistoryDataManager::updateGreetingItems(m_root, currentYear);
    context->processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    return changed || deleted;
}

int KTCMHistoryGreetingCategoryDataSource::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_mocks.size());
}

int KTCMHistoryGreetingCategoryDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant KTCMHistoryGreetingCategoryDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_mocks.size()))
        return {};
    const auto &m = m_mocks[size_t(index.row())];
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return m.display ? Qt::Checked : Qt::Unchecked;
    if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m.name;
    return {};
}

bool KTCMHistoryGreetingCategoryDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // One mask serves both columns, because flags() gives column 0 at most the checkable flag and
    // column 1 at most the editable one.
    if (!index.isValid() || index.row() >= int(m_mocks.size()) || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    auto &m = m_mocks[size_t(index.row())];
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        // Only the fully checked state turns the display on; a partial check counts as off.
        m.display = value.toInt() == Qt::Checked;
    } else if (index.column() == 1 && role == Qt::EditRole) {
        // Cut before it is validated, so two long names that differ only past the limit are caught
        // as duplicates.
        const QString name = value.toString().left(MaxNameLength);
        if (!validateCategoryName(name, index.row()))
            return false;
        m.name = name;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags KTCMHistoryGreetingCategoryDataSource::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= int(m_mocks.size()))
        return Qt::NoItemFlags;
    const auto &m = m_mocks[size_t(index.row())];
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The display tick depends on displayEditable and the name on isUserDefined, so a built-in
    // category can have a tick the user may change but a fixed name.
    if (index.column() == 0 && m.displayEditable)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == 1 && m.isUserDefined)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant KTCMHistoryGreetingCategoryDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("表示") : QStringLiteral("分類");
}

QString KTCMHistoryGreetingCategoryDataSource::indexPboardType()
{
    return QStringLiteral("jp.varnopellik.HistoryGreetingCategory.Index");
}

QStringList KTCMHistoryGreetingCategoryDataSource::mimeTypes() const
{
    return {vp::Pasteboard::mimeTypeForType(indexPboardType())};
}

QMimeData *KTCMHistoryGreetingCategoryDataSource::mimeData(const QModelIndexList &indexes) const
{
    QVariantList rows;
    // A selected row can arrive once per column, so each row number is taken once.
    for (const QModelIndex &i : indexes)
        if (i.isValid() && !rows.contains(i.row()))
            rows << i.row();
    if (rows.isEmpty())
        return nullptr;
    // The data holds row numbers, not categories, so it has meaning only while the list keeps its
    // order. The caller takes ownership of the object.
    auto *mime = new QMimeData;
    vp::Pasteboard::setPropertyList(mime, indexPboardType(), QVariantMap {{u"indexes"_qs, rows}});
    return mime;
}

bool KTCMHistoryGreetingCategoryDataSource::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                                             int, const QModelIndex &parent) const
{
    // Only between rows, only rows of this list.
    return action == Qt::MoveAction && !parent.isValid() && row >= 0 && vp::Pasteboard::hasType(data, indexPboardType());
}

bool KTCMHistoryGreetingCategoryDataSource::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                                          int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QVariantList list = vp::Pasteboard::propertyList(data, indexPboardType()).toMap().value(u"indexes"_qs).toList();
    std::vector<int> rows;
    for (const QVariant &v : list) {
        bool ok = false;
        // toInt gives 0 for a value that is no number, which would pass for the first row, hence
        // the check of ok. Numbers beyond the present list are dropped too.
        const int r = v.toInt(&ok);
        if (ok && r >= 0 && r < int(m_mocks.size()))
            rows.push_back(r);
    }
    if (rows.empty())
        return false;
    const int at = moveItemsTo(rows, row);
    // Gives the moved block's first row and length, so a view can select it again: rows 0 and 3
    // dropped at gap 3 are reported as 2 and 2.
    emit rowsMovedTo(at, int(rows.size()));
    // The move is done here: the view must not remove the dragged rows.
    return false;
}
