/*
 * Presents the history entries of the selected contacts as a two-level item model, sections above
 * entry rows, and edits, sorts, copies and pastes them. rebuildDataTree() asks the subclass's
 * buildSections() for a new tree; rows are proxies, which may stand for one equivalent entry per
 * selected contact. An index carries internalId 0 for a section and section number + 1 for an
 * entry, and the navigation and remapping code relies on that. Edits run from setData() through
 * setCellValue() to the proxy. Deleting and pasting leave the tree as it is until the next
 * rebuild.
 */
#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"

#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Pasteboard.h"

#include <QFont>
#include <QHash>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int MaxTextCharacters = 30;

bool isTextProperty(const QString &p)
{
    return p == QLatin1String("memo") || p == QLatin1String("memoRecieved") || p == QLatin1String("eventName") ||
           p == QLatin1String("name") || p == QLatin1String("materialName") || p == QLatin1String("subtype");
}

// Counts graphemes rather than UTF-16 units, so a surrogate pair or a letter with combining marks
// is never cut in half. With n = 30, a text of 31 characters loses its last one and one of 30
// comes back whole. n must be at least 1, as the count is compared only after the first boundary.
QString cutToCharacters(const QString &text, int n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype pos = finder.toNextBoundary(); pos >= 0; pos = finder.toNextBoundary())
        if (++count == n)
            return text.left(pos);
    return text;
}

// Orders two values of one column: no value first, dates by moment,
// numbers by size, texts by the locale.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool ha = a.isValid() && !a.isNull();
    const bool hb = b.isValid() && !b.isNull();
    // A missing value gives 0 and a present one 1, so missing against present yields -1 and two
    // missing values tie at 0.
    if (!ha || !hb)
        return int(ha) - int(hb);
    // One date or one text is enough to choose the comparison; the other operand is converted to
    // match. What remains, booleans included, is compared as numbers.
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString());
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

// The numbers are the view types used throughout this class: the index into settingEntity()'s
// table, and type 1, greetings, is the one that sorting leaves out. An unknown type gives a null
// pointer, which the caller has to check.
std::unique_ptr<KTCMAbstractHistoryDataSource> KTCMAbstractHistoryDataSource::create(int viewType)
{
    switch (viewType) {
    case 1:
        return std::make_unique<KTCMHistoryGreetingDataSource>();
    case 2:
        return std::make_unique<KTCMHistoryGiftDatasource>();
    case 3:
        return std::make_unique<KTCMHistoryAppointmentDataSource>();
    case 4:
        return std::make_unique<KTCMHistoryInvitationDataSource>();
    case 5:
        return std::make_unique<KTCMHistoryCommunicationLogDataSource>();
    default:
        return nullptr;
    }
}

KTCMAbstractHistoryDataSource::KTCMAbstractHistoryDataSource(int viewType)
    : m_type(viewType), m_columns(KTCMHistoryColumns::columnsForType(viewType))
{
}

QString KTCMAbstractHistoryDataSource::itemEntity() const
{
    return KTCMHistoryItemUtil::entityForHistoryType(m_type);
}

QString KTCMAbstractHistoryDataSource::settingEntity() const
{
    // Slot 0 is a filler that is never returned, since the range check admits 1 to 5. This entity
    // holds the sort settings and is not the entity of the entries themselves.
    static const char *roots[] = {"", "HistoryGreeting", "HistoryGift", "HistoryAppointment", "HistoryInvitation",
                                  "HistoryCommunicationLog"};
    return m_type >= 1 && m_type <= 5 ? QString::fromLatin1(roots[m_type]) : QString();
}

QString KTCMAbstractHistoryDataSource::pasteBoardIdentifier() const
{
    return KTCMHistoryItemUtil::pasteBoardTypeForViewType(m_type);
}

// Rebuilds at once, so both the context and the provider have to be usable by the time of the
// call. A null context or an empty provider gives an empty tree.
void KTCMAbstractHistoryDataSource::setContactXMLItemController(vp::ManagedObjectContext *context,
                                                              ContactsProvider selected)
{
    m_context = context;
    m_selected = std::move(selected);
    rebuildDataTree();
}

void KTCMAbstractHistoryDataSource::rebuildDataTree()
{
    // The new sections are built before any signal goes out and before the old tree is touched.
    // For greetings this step can also create missing entries in the context.
    QList<KTCMHistorySection> sections = m_context && m_selected ? buildSections() : QList<KTCMHistorySection>();
    // The new tree replaces the old one as a change of layout: every row the
    // views hold on to (selection, current row, expanded sections) follows
    // its section by name and its entry by identity, into another section if
    // the entry moved there; rows that are gone drop out.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // What a held row is recognised by after the swap. The entry pointer serves as a key for
    // comparison and is not dereferenced in this method.
    struct Held {
        QString section;
        const vp::ManagedObject *entry;
    };
    QList<Held> held;
    held.reserve(before.size());
    // This has to run while m_sections is still the old tree, because the persistent indexes hold
    // old row numbers. An entry index with internalId 3, for example, belongs to section 2.
    for (const QModelIndex &i : before) {
        const int s = isSectionRow(i) ? i.row() : int(i.internalId()) - 1;
        const vp::ManagedObject *entry = isSectionRow(i) ? nullptr : m_sections.at(s).children.at(i.row())->firstTarget();
        held << Held{m_sections.at(s).name, entry};
    }
    m_sections = std::move(sections);
    QHash<QString, int> sectionRow;
    // Maps an entry to its section and row in the new tree. Only the first target of a proxy is a
    // key, matching what was noted for the held rows.
    QHash<const vp::ManagedObject *, std::pair<int, int>> entryRow;
    for (int s = 0; s < m_sections.size(); ++s) {
        sectionRow.insert(m_sections.at(s).name, s);
        for (int r = 0; r < m_sections.at(s).children.size(); ++r)
            if (const vp::ManagedObject *e = m_sections.at(s).children.at(r)->firstTarget())
                entryRow.insert(e, {s, r});
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (int k = 0; k < before.size(); ++k) {
        const QModelIndex &i = before.at(k);
        if (isSectionRow(i)) {
            const int s = sectionRow.value(held.at(k).section, -1);
            // An invalid index tells the model that the row is gone, and the persistent index
            // becomes invalid too. The list after must keep the same length and order as before,
            // so a vanished row still adds its placeholder.
            after << (s >= 0 ? createIndex(s, i.column(), quintptr(0)) : QModelIndex());
            continue;
        }
        const auto found = held.at(k).entry ? entryRow.constFind(held.at(k).entry) : entryRow.constEnd();
        after << (found != entryRow.constEnd()
                      ? createIndex(found->second, i.column(), quintptr(found->first + 1))
                      : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    // Greeting sections keep the newest-year-first order of buildSections(). The other types come
    // out unsorted within a section, so the stored setting is applied after each rebuild, as a
    // second change of layout.
    if (m_type != 1)
        sortBySortSetting();
}

// Lists the contact's undeleted entries by rising dateData. A missing date reads as 0 and so sorts
// with the value 0, and entries with equal dates keep the order in which the relationship delivers
// them.
QList<vp::ManagedObject *> KTCMAbstractHistoryDataSource::allHistoryItems(ContactXMLItem *contact) const
{
    QList<vp::ManagedObject *> items;
    const QString relationship = KTCMHistoryItemUtil::contactRelationshipForEntity(itemEntity());
    if (!contact || relationship.isEmpty())
        return items;
    for (vp::ManagedObject *e : contact->toMany(relationship))
        if (!e->isDeleted())
            items << e;
    std::stable_sort(items.begin(), items.end(), [](const vp::ManagedObject *a, const vp::ManagedObject *b) {
        return a->valueForKey(u"dateData"_qs).toLongLong() < b->valueForKey(u"dateData"_qs).toLongLong();
    });
    return items;
}

// Starts with one proxy per entry of the first contact, then tries to add one equivalent entry
// from each further contact. Only proxies that found a partner in every contact survive, so with
// several contacts selected the view shows just the entries they have in common. With a single
// contact nothing is filtered out.
QList<std::shared_ptr<KTCMHistoryItemProxy>> KTCMAbstractHistoryDataSource::buildProxies() const
{
    QList<std::shared_ptr<KTCMHistoryItemProxy>> proxies;
    const QList<ContactXMLItem *> contacts = selectedContacts();
    if (contacts.isEmpty())
        return proxies;
    for (vp::ManagedObject *e : allHistoryItems(contacts.first()))
        proxies << std::make_shared<KTCMHistoryItemProxy>(e);
    const QStringList compared = KTCMHistoryItemUtil::propertyNamesToCopy(itemEntity());
    // Two entries are equivalent when every copied property agrees. Two missing values count as
    // equal, a missing and a present one do not. Dates are compared by local calendar day, so
    // 09:00 and 15:00 on one day match.
    const auto equivalent = [&](const vp::ManagedObject *a, const vp::ManagedObject *b) {
        for (const QString &p : compared) {
            const QVariant x = KTCMHistoryItemUtil::value(a, p), y = KTCMHistoryItemUtil::value(b, p);
            const bool hx = x.isValid() && !x.isNull(), hy = y.isValid() && !y.isNull();
            if (hx != hy)
                return false;
            if (!hx)
                continue;
            if (p == QLatin1String("date")) {
                if (x.toDateTime().toLocalTime().date() != y.toDateTime().toLocalTime().date())
                    return false;
            } else if (x != y) {
                return false;
            }
        }
        return true;
    };
    // When contact i is handled, a proxy that matched all earlier contacts has exactly i targets.
    // With three contacts, a proxy that finds no partner in contact 1 stays at one target, is
    // passed over for contact 2, and is dropped at the end because 1 is not 3.
    for (qsizetype i = 1; i < contacts.size(); ++i) {
        for (vp::ManagedObject *e : allHistoryItems(contacts[i])) {
            for (const auto &p : proxies) {
                // A proxy already matched for this contact, or left behind
                // by an earlier one, has another number of targets.
                if (p->targetObjects().size() != i)
                    continue;
                if (KTCMHistoryItemUtil::contactOf(p->lastTarget()) == contacts[i] || !equivalent(p->lastTarget(), e))
                    continue;
                p->addTarget(e);
                // One entry joins one proxy at most. Two identical entries of a contact therefore
                // need two separate identical entries in the other contacts to show as two rows.
                break;
            }
        }
    }
    proxies.erase(std::remove_if(proxies.begin(), proxies.end(),
                                 [&](const auto &p) { return p->targetObjects().size() != contacts.size(); }),
                  proxies.end());
    return proxies;
}

// The month is taken in local time, so 16:00 UTC on 29 February 2024 falls under "2024/03" in
// Japan. The name also serves as the grouping key and as the identity of a section across
// rebuilds, so a change of format affects both.
QString KTCMAbstractHistoryDataSource::sectionNameForDate(const QDateTime &date)
{
    if (!date.isValid())
        return u"日付なし"_qs;
    const QDate d = date.toLocalTime().date();
    return QStringLiteral("%1/%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
}

// Makes one new entry for each selected contact inside a single undo group. The tree is rebuilt
// before returning, so pointers to proxies and non-persistent indexes taken earlier are no longer
// valid.
QList<vp::ManagedObject *> KTCMAbstractHistoryDataSource::addHisotoryItem()
{
    QList<vp::ManagedObject *> made;
    if (!m_context)
        return made;
    vp::UndoManager *undo = m_context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (ContactXMLItem *c : selectedContacts())
        if (vp::ManagedObject *e = KTCMHistoryItemUtil::newItem(itemEntity(), c)) {
            c->updateLastUpdate();
            made << e;
        }
    // Runs while the group is still open, so that whatever undo steps it registers belong to this
    // action.
    processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    rebuildDataTree();
    return made;
}

// Gives null for an invalid index, a section row, or a position outside the current tree. The
// proxy belongs to the tree, so the pointer must not be kept across rebuildDataTree().
KTCMHistoryItemProxy *KTCMAbstractHistoryDataSource::proxyAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    const int s = int(index.internalId()) - 1;
    if (s < 0 || s >= m_sections.size() || index.row() >= m_sections[s].children.size())
        return nullptr;
    return m_sections[s].children[index.row()].get();
}

// Looks through all targets of each proxy, so the entry of a second selected contact also leads to
// the shared row. The result is a column 0 index, or an invalid one if no row stands for the
// entry.
QModelIndex KTCMAbstractHistoryDataSource::equivantItem(const vp::ManagedObject *entry) const
{
    QModelIndex found;
    for (int s = 0; s < m_sections.size(); ++s)
        for (int r = 0; r < m_sections[s].children.size(); ++r)
            if (m_sections[s].children[r]->targetObjects().contains(const_cast<vp::ManagedObject *>(entry)))
                found = createIndex(r, 0, quintptr(s + 1));
    return found;
}

bool KTCMAbstractHistoryDataSource::isDeletable(const QModelIndex &index) const
{
    return proxyAt(index) != nullptr;
}

bool KTCMAbstractHistoryDataSource::hasDeletableItemIn(const QModelIndexList &rows) const
{
    return std::any_of(rows.begin(), rows.end(), [this](const QModelIndex &i) { return isDeletable(i); });
}

// Deletes the entries of all selected contacts behind each row, not just the one displayed. The
// rows remain in the tree until rebuildDataTree() runs, and the undo group is left to the caller,
// as cutItems() shows.
void KTCMAbstractHistoryDataSource::deleteItems(const QModelIndexList &rows)
{
    if (!m_context)
        return;
    // The targets are collected first and without duplicates: indexes for several columns of one
    // row lead to the same proxy, and an object must be deleted once.
    QList<vp::ManagedObject *> doomed;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (isDeletable(*it))
            for (vp::ManagedObject *t : proxyAt(*it)->targetObjects())
                if (!doomed.contains(t))
                    doomed << t;
    for (vp::ManagedObject *t : doomed) {
        // The contact is looked up and marked before the delete, while the entry is still linked
        // to it.
        if (ContactXMLItem *c = KTCMHistoryItemUtil::contactOf(t))
            c->updateLastUpdate();
        m_context->deleteObject(t);
    }
    processPendingChanges();
}

// Adds one dictionary per index, so indexes for several columns of a row would copy it several
// times; mimeData() passes column 0 alone. A shared row is copied once, from its last target,
// however many contacts it stands for.
QVariantList KTCMAbstractHistoryDataSource::propertyListForCopyItems(const QModelIndexList &rows) const
{
    QVariantList list;
    for (const QModelIndex &i : rows)
        if (isDeletable(i))
            list << KTCMHistoryItemUtil::dictionaryToCopy(proxyAt(i)->lastTarget());
    return list;
}

// The caller owns the result. Null means that there was nothing to copy or that the list could not
// be written.
QMimeData *KTCMAbstractHistoryDataSource::copyItems(const QModelIndexList &rows) const
{
    const QString type = pasteBoardIdentifier();
    const QVariantList list = propertyListForCopyItems(rows);
    if (type.isEmpty() || list.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    if (!vp::Pasteboard::setPropertyList(mime, type, list)) {
        qWarning("%s : copy failed", Q_FUNC_INFO);
        delete mime;
        return nullptr;
    }
    return mime;
}

QMimeData *KTCMAbstractHistoryDataSource::cutItems(const QModelIndexList &rows)
{
    QMimeData *mime = copyItems(rows);
    // Nothing is deleted unless the copy succeeded, so a failed cut loses no entry. Without a
    // context the copy is still returned, but the entries stay.
    if (!mime || !m_context)
        return mime;
    vp::UndoManager *undo = m_context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    deleteItems(rows);
    if (undo)
        undo->endUndoGrouping();
    return mime;
}

bool KTCMAbstractHistoryDataSource::hasPasteBoardItem(const QMimeData *mime) const
{
    const QString type = pasteBoardIdentifier();
    return mime && !type.isEmpty() && vp::Pasteboard::hasType(mime, type);
}

// Each selected contact receives its own copy of each pasted entry: 2 entries pasted onto 3
// contacts make up to 6. The result lists what was really made, and the caller has to refresh the
// tree, as dropMimeData() does through a signal.
QList<vp::ManagedObject *> KTCMAbstractHistoryDataSource::pasteFromPasteboard(const QMimeData *mime)
{
    QList<vp::ManagedObject *> made;
    if (!hasPasteBoardItem(mime) || !m_context)
        return made;
    const QVariant list = vp::Pasteboard::propertyList(mime, pasteBoardIdentifier());
    const QList<ContactXMLItem *> contacts = selectedContacts();
    if (list.typeId() != QMetaType::QVariantList || list.toList().isEmpty() || contacts.isEmpty())
        return made;
    vp::UndoManager *undo = m_context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (ContactXMLItem *c : contacts)
        for (const QVariant &v : list.toList()) {
            // A list element that is not a map is skipped, and the rest are still pasted.
            if (v.typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap d = v.toMap();
            // The kind is this view's, whatever the data says.
            d.insert(KTCMHistoryItemUtil::ClassNameKey, itemEntity());
            if (vp::ManagedObject *e = KTCMHistoryItemUtil::objectFromDictionary(d, c)) {
                c->updateLastUpdate();
                made << e;
            }
        }
    processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    return made;
}

// Sorts the entries inside each section by the stored setting; the sections themselves keep their
// order. Without a stored key, or when no column of this view shows that property, the rows are
// left as they were built.
void KTCMAbstractHistoryDataSource::sortBySortSetting()
{
    vp::ManagedObject *root = nullptr;
    if (m_context)
        for (vp::ManagedObject *o : m_context->fetch(settingEntity()))
            if (!o->isDeleted()) {
                root = o;
                break;
            }
    const QString key = root ? root->valueForKey(u"sortKey"_qs).toString() : QString();
    const bool shown = std::any_of(m_columns.begin(), m_columns.end(),
                                   [&](const QString &c) { return KTCMHistoryColumns::propertyForColumn(c) == key; });
    if (key.isEmpty() || !shown)
        return;
    // root cannot be null here: without it the key is empty and the method has already returned.
    const bool ascending = root->valueForKey(u"sortAscending"_qs).toBool();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each entry row went, by section, so that the selection and the
    // current row move with their entries.
    QList<QList<int>> rowNowOfFormer;
    for (KTCMHistorySection &s : m_sections) {
        QHash<const KTCMHistoryItemProxy *, int> formerRow;
        for (int r = 0; r < s.children.size(); ++r)
            formerRow.insert(s.children.at(r).get(), r);
        std::stable_sort(s.children.begin(), s.children.end(), [&](const auto &a, const auto &b) {
            const int c = compareValues(a->value(key), b->value(key));
            // Descending order flips the test instead of reversing the list, so rows with equal
            // values keep their former order in both directions.
            return ascending ? c < 0 : c > 0;
        });
        // Indexed by the old row and holding the new one. If rows A, B, C become C, A, B, the list
        // is 1, 2, 0.
        QList<int> now(s.children.size());
        for (int r = 0; r < s.children.size(); ++r)
            now[formerRow.value(s.children.at(r).get())] = r;
        rowNowOfFormer << now;
    }
    // The persistent indexes still carry the old rows at this point, since sorting the lists does
    // not touch them. Entries stay in their section, so internalId is reused unchanged and only
    // the row is looked up.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << (isSectionRow(i) ? i
                                  : createIndex(rowNowOfFormer.at(int(i.internalId()) - 1).at(i.row()), i.column(),
                                                i.internalId()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Stores the setting first and then sorts from it, so that a click on a header and a later rebuild
// give the same order. A column out of range reads as an empty name. Greetings are never sorted
// this way.
void KTCMAbstractHistoryDataSource::sort(int column, Qt::SortOrder order)
{
    const QString property = KTCMHistoryColumns::propertyForColumn(m_columns.value(column));
    if (m_type == 1 || property.isEmpty() || !m_context)
        return;
    // The sort is a setting of the view: it is kept in the history root but
    // is no edit of the book to undo.
    vp::UndoManager *undo = m_context->undoManager();
    // Registration is remembered so that it is switched back on only if this method switched it
    // off; a caller that had already disabled it keeps it disabled.
    const bool registering = undo && undo->isUndoRegistrationEnabled();
    if (registering)
        undo->disableUndoRegistration();
    for (vp::ManagedObject *root : m_context->fetch(settingEntity())) {
        if (root->isDeleted())
            continue;
        root->setValueForKey(property, u"sortKey"_qs);
        root->setValueForKey(order == Qt::AscendingOrder, u"sortAscending"_qs);
        // Only the first undeleted root is written, by the same choice sortBySortSetting() makes
        // when reading.
        break;
    }
    // Has to come before registration is enabled again, or changes still pending could be recorded
    // as an undoable edit.
    processPendingChanges();
    if (registering)
        undo->enableUndoRegistration();
    sortBySortSetting();
}

// Returns -1 for an empty tree, which sets it apart from a real total of 0. A row shared by
// several contacts counts once, and a row without an amount adds 0.
qint64 KTCMAbstractHistoryDataSource::totalAmount() const
{
    if (m_sections.isEmpty())
        return -1;
    qint64 sum = 0;
    for (const KTCMHistorySection &s : m_sections)
        for (const auto &p : s.children)
            sum += p->value(u"amount"_qs).toLongLong();
    return sum;
}

void KTCMAbstractHistoryDataSource::processPendingChanges()
{
    if (m_context)
        m_context->processPendingChanges();
}

QModelIndex KTCMAbstractHistoryDataSource::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= m_columns.size())
        return {};
    if (!parent.isValid())
        return row < m_sections.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Entry rows have no children, so a parent with a non-zero internalId gives no index. For
    // section 2 the children are created with internalId 3.
    if (parent.internalId() != 0 || parent.row() >= m_sections.size())
        return {};
    return row < m_sections[parent.row()].children.size() ? createIndex(row, column, quintptr(parent.row() + 1))
                                                          : QModelIndex();
}

QModelIndex KTCMAbstractHistoryDataSource::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The parent is given in column 0 whatever the child's column, in line with rowCount(), which
    // reports children under column 0 only.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int KTCMAbstractHistoryDataSource::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_sections.size());
    if (parent.internalId() == 0 && parent.column() == 0 && parent.row() < m_sections.size())
        return int(m_sections[parent.row()].children.size());
    return 0;
}

int KTCMAbstractHistoryDataSource::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

QVariant KTCMAbstractHistoryDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A section row shows its name in column 0, while the bold font is returned for all its
    // columns.
    if (index.internalId() == 0) {
        if (index.row() >= m_sections.size())
            return {};
        if (role == Qt::DisplayRole && index.column() == 0)
            return m_sections[index.row()].name;
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const KTCMHistoryItemProxy *p = proxyAt(index);
    return p ? cellValue(*p, m_columns.value(index.column()), role) : QVariant();
}

// Turns a stored value into what the cell shows or what its editor starts with. Greetings replace
// this method entirely; the other types share it.
QVariant KTCMAbstractHistoryDataSource::cellValue(const KTCMHistoryItemProxy &proxy, const QString &column,
                                                  int role) const
{
    const QString property = KTCMHistoryColumns::propertyForColumn(column);
    if (property.isEmpty() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = proxy.value(property);
    if (property == QLatin1String("date")) {
        const QDateTime d = v.toDateTime();
        // An entry without a date shows an empty cell, but its editor starts at today.
        if (role == Qt::EditRole)
            return d.isValid() ? QVariant(d.toLocalTime().date()) : QVariant(QDate::currentDate());
        return d.isValid() ? d.toLocalTime().toString(u"yyyy/MM/dd"_qs) : QString();
    }
    const QStringList choices = KTCMHistoryColumns::choicesForColumn(column, proxy.lastTarget());
    if (!choices.isEmpty()) {
        // Choice properties are stored as a boolean or a number, and both become an index into the
        // list. A stored number outside the list shows as empty text, since value() then returns a
        // default string.
        const int i = v.typeId() == QMetaType::Bool ? int(v.toBool()) : v.toInt();
        if (role == Qt::EditRole)
            return i;
        return choices.value(i);
    }
    return v;
}

// Editing goes through flags(), so a read-only cell is refused here as well. A move to another
// section has to wait until this method has returned, because the index and the proxy are still in
// use after setCellValue().
bool KTCMAbstractHistoryDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    KTCMHistoryItemProxy *p = proxyAt(index);
    if (!p || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const bool changed = setCellValue(*p, m_columns.value(index.column()), value);
    processPendingChanges();
    // The whole row is announced, not just the edited cell, because the choices in one column are
    // worked out from the entry and may depend on its other values.
    if (changed)
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return changed;
}

// Converts and checks the editor's value by the kind of property: date, choice, text, then number.
// Unusable input returns false and leaves the entry as it was.
bool KTCMAbstractHistoryDataSource::setCellValue(KTCMHistoryItemProxy &proxy, const QString &column,
                                                 const QVariant &value)
{
    const QString property = KTCMHistoryColumns::propertyForColumn(column);
    if (property.isEmpty())
        return false;
    if (property == QLatin1String("date")) {
        // Typed text such as "2024/3/5" is parsed, while other types go through toDate(). The day
        // is stored as local midnight, which matches the conversion to local time wherever dates
        // are read.
        const QDate d = value.typeId() == QMetaType::QString
                            ? QDate::fromString(value.toString().trimmed(), u"yyyy/M/d"_qs)
                            : value.toDate();
        if (!d.isValid())
            return false;
        return proxy.setValue(property, QDateTime(d, QTime(0, 0)));
    }
    const QStringList choices = KTCMHistoryColumns::choicesForColumn(column, proxy.lastTarget());
    if (!choices.isEmpty()) {
        bool ok = false;
        const int i = value.toInt(&ok);
        if (!ok || i < 0 || i >= choices.size())
            return false;
        const QVariant old = proxy.value(property);
        // The stored type is preserved: a property that now holds a boolean gets true for index 1,
        // and the others get the number itself.
        return proxy.setValue(property, old.typeId() == QMetaType::Bool ? QVariant(i != 0) : QVariant(i));
    }
    if (isTextProperty(property))
        return proxy.setValue(property, cutToCharacters(value.toString(), MaxTextCharacters));
    // Everything else is a whole number of zero or more. Text that is no number, or a negative
    // amount, changes nothing.
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n >= 0 && proxy.setValue(property, n);
}

// The invalid index stands for the empty area of the view, which accepts drops when the source is
// draggable. Section rows can be neither selected nor edited, and "year" is the one entry column
// that stays read-only.
Qt::ItemFlags KTCMAbstractHistoryDataSource::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return isDraggable() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    if (index.internalId() == 0)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns.value(index.column()) != QLatin1String("year"))
        f |= Qt::ItemIsEditable;
    if (isDraggable())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QVariant KTCMAbstractHistoryDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return KTCMHistoryColumns::columnTitle(m_columns[section]);
    // Hands out the untranslated column identifier, so a view can recognise a column without
    // relying on its title.
    if (role == Qt::UserRole)
        return m_columns[section];
    return {};
}

QStringList KTCMAbstractHistoryDataSource::mimeTypes() const
{
    const QString type = pasteBoardIdentifier();
    return type.isEmpty() ? QStringList() : QStringList {vp::Pasteboard::mimeTypeForType(type)};
}

QMimeData *KTCMAbstractHistoryDataSource::mimeData(const QModelIndexList &indexes) const
{
    QModelIndexList rows;
    for (const QModelIndex &i : indexes) {
        if (isSectionRow(i))
            return nullptr; // section rows are not dragged
        // A selected row brings one index per column; keeping column 0 alone makes the row appear
        // once in the copied list.
        if (i.column() == 0)
            rows << i;
    }
    return rows.isEmpty() ? nullptr : copyItems(rows);
}

// The drop position is ignored: dropped entries go to the selected contacts, and their own dates
// decide the section. Accepting only a copy keeps the dragged entries where they came from.
bool KTCMAbstractHistoryDataSource::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                                    const QModelIndex &) const
{
    return action == Qt::CopyAction && hasPasteBoardItem(data) && !selectedContacts().isEmpty();
}

bool KTCMAbstractHistoryDataSource::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                                 const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A drop that makes no entry counts as refused, and then no change is announced.
    if (pasteFromPasteboard(data).isEmpty())
        return false;
    // The rows change after the drop has ended.
    QTimer::singleShot(0, this, [this] { emit historyDataDidChange(); });
    return true;
}

// Greetings

QList<KTCMHistorySection> KTCMHistoryGreetingDataSource::buildSections() const
{
    // Building this tree can write to the context, although the method is const. Rows come from
    // the first contact's entries, and the greeting proxy is given all selected contacts so that
    // it can cover their entries for the same row.
    QList<KTCMHistorySection> sections;
    const QList<ContactXMLItem *> contacts = selectedContacts();
    if (contacts.isEmpty())
        return sections;
    // The view shows each category's years: the selected contacts' entries
    // are made now where they are missing.
    KTCMHistoryDataManager::makeGreetingItemsOn(contacts);
    ContactXMLItem *first = contacts.first();
    vp::ManagedObject *root = KTCMHistoryDataManager::greetingRoot(m_context);
    const int years = root ? root->valueForKey(u"numberOfYearsToShow"_qs).toInt() : 0;
    for (vp::ManagedObject *cat : KTCMHistoryDataManager::greetingCategories(m_context)) {
        if (!cat->valueForKey(u"display"_qs).toBool())
            continue;
        KTCMHistorySection s;
        s.name = cat->valueForKey(u"name"_qs).toString();
        QList<vp::ManagedObject *> entries;
        for (vp::ManagedObject *e : first->toMany(u"historyGreetingItems"_qs))
            if (!e->isDeleted() && e->toOne(u"historyGreetingCategory"_qs) == cat)
                entries << e;
        // Newest year first, which also lets the cut below drop the oldest: with 7 entries and a
        // limit of 5, the two earliest years go. A limit of 0 or less shows them all.
        std::stable_sort(entries.begin(), entries.end(), [](const vp::ManagedObject *a, const vp::ManagedObject *b) {
            return a->valueForKey(u"year"_qs).toInt() > b->valueForKey(u"year"_qs).toInt();
        });
        if (years > 0 && entries.size() > years)
            entries.resize(years);
        for (vp::ManagedObject *e : entries) {
            auto proxy = std::make_shared<KTCMHistoryGreetingItemProxy>(e, contacts);
            // With one contact there is nothing to compare. With several, this check prepares the
            // answers that hasMultipleValue() gives when cells are drawn.
            if (contacts.size() > 1)
                proxy->checkMultiValue();
            s.children << proxy;
        }
        // A displayed category without entries still gets its section.
        sections << s;
    }
    return sections;
}

QVariant KTCMHistoryGreetingDataSource::cellValue(const KTCMHistoryItemProxy &proxy, const QString &column,
                                                  int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (column == QLatin1String("year")) {
        const int year = proxy.value(u"year"_qs).toInt();
        if (year <= 0)
            return QString();
        static const QString signs = u"申酉戌亥子丑寅卯辰巳午未"_qs;
        // The table starts at the sign for a remainder of 0: 2024 % 12 is 8, which picks 辰. The
        // test for year <= 0 above also keeps the position from going negative.
        return QStringLiteral("%1 %2").arg(year).arg(signs.at(year % 12));
    }
    if (column == QLatin1String("sent") || column == QLatin1String("recieved")) {
        // When the contacts differ, the editor receives -1. setCellValue() refuses that number, so
        // closing the editor without a choice leaves the differing marks alone.
        if (proxy.hasMultipleValue(column))
            return role == Qt::EditRole ? QVariant(-1) : QVariant(u"複数"_qs);
        const int state = proxy.value(column).toInt();
        if (role == Qt::EditRole)
            return state;
        // A mark outside the offered states still shows ("喪" in summer).
        static const QStringList sent = {QString(), u"送"_qs, u"喪"_qs};
        static const QStringList received = {QString(), u"受"_qs, u"喪"_qs};
        return (column == QLatin1String("sent") ? sent : received).value(state);
    }
    if (column == QLatin1String("memo") || column == QLatin1String("memoRecieved")) {
        if (proxy.hasMultipleValue(column))
            return QString();
        return proxy.value(column);
    }
    return {};
}

// Accepts the two memos and the two marks; "year" and unknown columns return false. A mark has to
// lie within the choices offered for this entry, even though cellValue() can display others.
bool KTCMHistoryGreetingDataSource::setCellValue(KTCMHistoryItemProxy &proxy, const QString &column,
                                                 const QVariant &value)
{
    if (column == QLatin1String("memo") || column == QLatin1String("memoRecieved"))
        return proxy.setValue(column, cutToCharacters(value.toString(), MaxTextCharacters));
    if (column == QLatin1String("sent") || column == QLatin1String("recieved")) {
        bool ok = false;
        const int state = value.toInt(&ok);
        if (!ok || state < 0 || state >= KTCMHistoryColumns::choicesForColumn(column, proxy.lastTarget()).size())
            return false;
        return proxy.setValue(column, state);
    }
    return false;
}

// Dated entries

QList<KTCMHistorySection> KTCMHistoryDatedDataSource::buildSections() const
{
    QList<KTCMHistorySection> sections;
    // Holds positions in the list rather than pointers, because sections may move in memory as it
    // grows. The positions are valid only until the final sort.
    QHash<QString, int> byName;
    for (const auto &p : buildProxies()) {
        const QDateTime date = p->value(u"date"_qs).toDateTime();
        const QString name = sectionNameForDate(date);
        auto it = byName.constFind(name);
        if (it == byName.constEnd()) {
            KTCMHistorySection s;
            s.name = name;
            // The first entry's date represents the whole section in the sort below. Different
            // sections lie in different months, so any date of the month would give the same
            // order.
            s.item = date;
            it = byName.insert(name, int(sections.size()));
            sections << s;
        }
        sections[*it].children << p;
    }
    // Newest month first; entries without a date last.
    std::stable_sort(sections.begin(), sections.end(), [](const KTCMHistorySection &a, const KTCMHistorySection &b) {
        if (a.item.isValid() != b.item.isValid())
            return a.item.isValid();
        return a.item > b.item;
    });
    return sections;
}

bool KTCMHistoryDatedDataSource::setCellValue(KTCMHistoryItemProxy &proxy, const QString &column,
                                              const QVariant &value)
{
    const bool date = KTCMHistoryColumns::isDateColumn(column);
    // The old month has to be read before the base class overwrites the date. Changing 2024/03/05
    // to 2024/03/20 keeps the section name and the row stays; changing it to 2024/04/01 triggers
    // the move.
    const QString before = date ? sectionNameForDate(proxy.value(u"date"_qs).toDateTime()) : QString();
    const bool changed = KTCMAbstractHistoryDataSource::setCellValue(proxy, column, value);
    if (changed && date && sectionNameForDate(proxy.value(u"date"_qs).toDateTime()) != before) {
        // The row moves to its new month once the edit has ended.
        vp::ManagedObject *entry = proxy.lastTarget();
        // The entry is captured and not the proxy, since rebuilding replaces the proxies. The
        // timer is bound to this object, so nothing runs if the data source is destroyed first.
        // The signal follows the rebuild, when equivantItem() can already find the entry's new
        // row.
        QTimer::singleShot(0, this, [this, entry] {
            rebuildDataTree();
            emit entryMovedToSection(entry);
        });
    }
    return changed;
}
