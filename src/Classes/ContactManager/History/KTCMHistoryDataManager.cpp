// The history master data of a book, and a contact's history as dictionaries.
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"

#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/BlockArena.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Builds and keeps up the greeting history of a contact book: one history root per kind, the
// greeting categories, and one entry per contact, category and year. createMasterTables sets up or
// relinks the roots and categories first, because the fill steps make nothing without a live
// greeting root and at least one category linked to it. Filling then adds only the missing
// entries, from next year backwards, so it can be repeated. Queries and copies trigger the same
// filling before they need the entries. Copied histories travel as dictionaries keyed by entity
// name, and on load their greeting entries find their category again by name.
const QString GreetingItem = QStringLiteral("HistoryGreetingItem");
const QString Category = QStringLiteral("HistoryGreetingCategory");
// Store metadata: the highest user-defined category number ever handed out.
const QString LastCategoryNumberKey = QStringLiteral("KTCMLastGreetingCategoryNumber");

// The attributes taken over from a default category's dictionary. Other keys in the list are
// ignored, so an entry there cannot set anything else on the new object.
const QStringList &categoryKeysToDuplicate()
{
    static const QStringList keys = {u"isUserDefined"_qs, u"display"_qs, u"name"_qs, u"orderNumber"_qs,
                                     u"displayEditable"_qs, u"priorityForEditing"_qs, u"inEditList"_qs};
    return keys;
}

// Null-safe, so the result of a fetch, a relationship, a cache lookup or a failed dynamic_cast can
// be passed straight in. An object marked deleted counts as absent throughout.
bool live(const vp::ManagedObject *o) { return o && !o->isDeleted(); }

// The default categories of the bundle's list, or none.
QList<vp::ManagedObject *> defaultGreetingCategories(vp::ManagedObjectContext *context)
{
    // The objects are inserted into the context but not yet linked to a greeting root. The caller
    // must link them, since greetingCategories reads them through the root's relationship.
    QList<vp::ManagedObject *> out;
    const QString path = vp::Bundle::mainBundle().pathForResource(u"KTCMHistoryGreetingCategoriesDefault"_qs, u"plist"_qs);
    const auto list = path.isEmpty() ? vp::Result<QVariant>(vp::Error()) : vp::PropertyList::readFile(path);
    // A missing resource and an unreadable one end up here alike, and the empty list tells the
    // caller that no defaults could be made.
    if (!list.ok())
        return out;
    for (const QVariant &v : list.value().toList()) {
        if (v.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap d = v.toMap();
        vp::ManagedObject *cat = context->insertNewObject(Category);
        // A failed insert ends the loop but keeps the categories made so far.
        if (!cat)
            break;
        // A key absent from the dictionary is not written, so the new object keeps its initial
        // value for it.
        for (const QString &key : categoryKeysToDuplicate())
            if (d.contains(key))
                cat->setValueForKey(d.value(key), key);
        out << cat;
    }
    return out;
}

// Does not look for an existing entry with the same contact, category and year. Callers must check
// that first, or a duplicate arises.
vp::ManagedObject *newGreetingItem(vp::ManagedObjectContext *context, ContactXMLItem *contact, vp::ManagedObject *cat,
                                   int year)
{
    vp::ManagedObject *item = context->insertNewObject(GreetingItem);
    if (!item)
        return nullptr;
    // The states start at the model's 0 and the memos empty; only the year
    // and the links are set (millions of entries on a first open).
    item->setValueForKey(year, u"year"_qs);
    item->setToOne(u"historyGreetingCategory"_qs, cat);
    item->setToOne(u"contactXMLItem"_qs, contact);
    return item;
}

int shownYears(const vp::ManagedObject *greetingRoot)
{
    const int n = greetingRoot ? greetingRoot->valueForKey(u"numberOfYearsToShow"_qs).toInt() : 0;
    // A missing root, an unset number and a negative one all give 6, the same number
    // createMasterTables writes into a new greeting root.
    return n > 0 ? n : 6;
}

} // namespace

// Returns the first live root the fetch delivers, or null when there is none. The static_cast
// relies on the fetch by entity name yielding ContactXML objects.
ContactXML *KTCMHistoryDataManager::rootOf(vp::ManagedObjectContext *context)
{
    if (!context)
        return nullptr;
    for (vp::ManagedObject *o : context->fetch(ContactXML::entityName()))
        if (live(o))
            return static_cast<ContactXML *>(o);
    return nullptr;
}

HistoryGreetingBase *KTCMHistoryDataManager::greetingRoot(vp::ManagedObjectContext *context)
{
    if (!context)
        return nullptr;
    // The root linked to the book is preferred. The fetch below is the fallback for a greeting
    // root that is not reachable through that link.
    if (ContactXML *root = rootOf(context))
        if (auto *g = dynamic_cast<HistoryGreetingBase *>(root->toOne(u"historyGreeting"_qs)); live(g))
            return g;
    for (vp::ManagedObject *o : context->fetch(HistoryGreetingBase::entityName()))
        if (auto *g = dynamic_cast<HistoryGreetingBase *>(o); live(g))
            return g;
    return nullptr;
}

// The year stored in the book takes precedence over the clock, so entries made on demand follow
// the book's own idea of the current year. Zero, a negative number or no root at all falls back to
// the local date.
int KTCMHistoryDataManager::identifierBaseYear(vp::ManagedObjectContext *context)
{
    if (const ContactXML *root = rootOf(context))
        if (const int y = root->valueForKey(u"nowYear"_qs).toInt(); y > 0)
            return y;
    return vp::Clock::now().toLocalTime().date().year();
}

// Returns true if something was made or linked. On a book that is already complete it changes
// nothing and returns false, so it can be called before each fill.
bool KTCMHistoryDataManager::createMasterTables(ContactXML *root)
{
    vp::ManagedObjectContext *context = root ? root->managedObjectContext() : nullptr;
    if (!context)
        return false;
    bool made = false;
    // Pairs of the relationship's name on the book root and the entity's name.
    static const char *roots[][2] = {{"historyGreeting", "HistoryGreeting"},
                                     {"historyGift", "HistoryGift"},
                                     {"historyAppointment", "HistoryAppointment"},
                                     {"historyInvitation", "HistoryInvitation"},
                                     {"historyCommunicationLog", "HistoryCommunicationLog"}};
    for (const auto &r : roots) {
        const QString key = QString::fromLatin1(r[0]);
        if (live(root->toOne(key)))
            continue;
        // A root left without its link (older files) is linked again.
        vp::ManagedObject *existing = nullptr;
        // Only a root without a book link qualifies; one that already belongs to a book is not
        // taken over.
        for (vp::ManagedObject *o : context->fetch(QString::fromLatin1(r[1])))
            if (live(o) && !o->toOne(u"contactXML"_qs)) {
                existing = o;
                break;
            }
        vp::ManagedObject *history = existing ? existing : context->insertNewObject(QString::fromLatin1(r[1]));
        // One kind that cannot be made does not stop the others. For greetings the check after the
        // loop catches the failure.
        if (!history)
            continue;
        // Initial settings go to new roots only. A root that is linked again keeps the sort order
        // and year count it already has.
        if (!existing) {
            history->setValueForKey(true, u"sortAscending"_qs);
            if (key == QLatin1String("historyGreeting"))
                history->setValueForKey(6, u"numberOfYearsToShow"_qs);
            else {
                // The kinds other than greetings start sorted by date with the newest first.
                history->setValueForKey(u"date"_qs, u"sortKey"_qs);
                history->setValueForKey(false, u"sortAscending"_qs);
            }
        }
        root->setToOne(key, history);
        made = true;
    }
    vp::ManagedObject *greeting = root->toOne(u"historyGreeting"_qs);
    // Categories hang on the greeting root, so without it the rest of the method has nothing to
    // link them to.
    if (!live(greeting)) {
        qWarning("KTCMHistoryDataManager: Failed to create HistoryGreeting CoreData?");
        return made;
    }
    // Categories of older books that lost their link to the root join it.
    const QList<vp::ManagedObject *> all = context->fetch(Category);
    bool hasCategory = false;
    for (vp::ManagedObject *cat : all) {
        if (!live(cat))
            continue;
        if (!cat->toOne(u"historyGreeting"_qs)) {
            cat->setToOne(u"historyGreeting"_qs, greeting);
            made = true;
        }
        // A single live category, linked before or just now, is enough to keep the defaults from
        // being added. Otherwise a book whose user removed some defaults would get them back.
        hasCategory = true;
    }
    if (hasCategory)
        return made;
    const QList<vp::ManagedObject *> defaults = defaultGreetingCategories(context);
    if (defaults.isEmpty()) {
        qWarning("Error [KTCMHistoryDataManager]: Failed to create greeting categories.");
        return made;
    }
    for (vp::ManagedObject *cat : defaults)
        cat->setToOne(u"historyGreeting"_qs, greeting);
    return true;
}

// Brings the whole book up to date, master tables first, and returns the number of greeting
// entries made. Neither step is registered for undo when a manager is passed.
qint64 KTCMHistoryDataManager::updateHistory(ContactXML *root, vp::UndoManager *undo, int currentYear)
{
    if (!root || !root->managedObjectContext())
        return 0;
    // Registration is switched back on only if it was on at entry, so a caller that had already
    // disabled it finds it still disabled.
    const bool undoWasOn = undo && undo->isUndoRegistrationEnabled();
    if (undoWasOn)
        undo->disableUndoRegistration();
    qint64 made = 0;
    {
        // The inner block ends the suspension before undo registration is enabled again.
        KTCMModel::StampingSuspender stamping;
        createMasterTables(root);
        made = updateGreetingItems(root, currentYear);
    }
    if (undoWasOn)
        undo->enableUndoRegistration();
    return made;
}

namespace {

// Shared by the on-demand entry points below. With wholeBook set, the contacts serve only to
// detect an empty book, because updateGreetingItems then fetches them itself.
qint64 makeMissingGreetingItems(vp::ManagedObjectContext *context, const QList<ContactXMLItem *> &contacts, bool wholeBook,
                                KTCMHistoryDataManager::MadeEntries recording)
{
    ContactXML *root = KTCMHistoryDataManager::rootOf(context);
    if (!root || contacts.isEmpty())
        return 0;
    // The manager stays null when the entries are to be recorded, which turns both switches below
    // into no-ops and leaves registration as it is.
    vp::UndoManager *undo = recording == KTCMHistoryDataManager::MadeEntries::Unrecorded ? context->undoManager() : nullptr;
    const bool undoWasOn = undo && undo->isUndoRegistrationEnabled();
    if (undoWasOn)
        undo->disableUndoRegistration();
    const int year = KTCMHistoryDataManager::identifierBaseYear(context);
    const qint64 made = wholeBook ? KTCMHistoryDataManager::updateGreetingItems(root, year)
                                  : KTCMHistoryDataManager::updateGreetingItems(root, year, contacts);
    if (undoWasOn)
        undo->enableUndoRegistration();
    return made;
}

} // namespace

// Deleted contacts and contacts without a context are dropped first. The context of the first
// remaining contact is used for the whole list, so the contacts must belong to the same book.
qint64 KTCMHistoryDataManager::makeGreetingItemsOn(const QList<ContactXMLItem *> &contacts, MadeEntries recording)
{
    QList<ContactXMLItem *> present;
    for (ContactXMLItem *c : contacts)
        if (live(c) && c->managedObjectContext())
            present << c;
    if (present.isEmpty())
        return 0;
    return makeMissingGreetingItems(present.first()->managedObjectContext(), present, false, recording);
}

qint64 KTCMHistoryDataManager::makeGreetingItemsOfBook(vp::ManagedObjectContext *context)
{
    if (!context)
        return 0;
    const QList<vp::ManagedObject *> all = context->fetch(ContactXMLItem::entityName());
    QList<ContactXMLItem *> contacts;
    contacts.reserve(all.size());
    for (vp::ManagedObject *o : all)
        if (live(o))
            contacts << static_cast<ContactXMLItem *>(o);
    // Filling a whole book is not registered for undo, as it can add a great many entries the user
    // did not ask for one by one.
    return makeMissingGreetingItems(context, contacts, true, MadeEntries::Unrecorded);
}

// A predicate can only match entries that exist, so they are made before the query runs. The test
// is a plain search for the relationship's name in the text; a query that does not mention it
// costs nothing here.
void KTCMHistoryDataManager::makeGreetingItemsForQuery(vp::ManagedObjectContext *context, const QString &predicateFormat)
{
    if (predicateFormat.contains(QLatin1String("historyGreetingItems")))
        makeGreetingItemsOfBook(context);
}

// Gives the value a freshly made entry has for the property, since newGreetingItem leaves
// everything but the year and the links at the model's defaults. An unknown property or a null
// context gives an invalid QVariant.
QVariant KTCMHistoryDataManager::emptyGreetingValue(vp::ManagedObjectContext *context, const QString &property)
{
    const vp::EntityDescription *entity = context ? context->model().entity(GreetingItem) : nullptr;
    const vp::AttributeDescription *attribute = entity ? entity->attribute(property) : nullptr;
    return attribute ? attribute->defaultValue : QVariant();
}

// Scans the entries of the whole book. Years of 0 or below are ignored, so 0 as a result means
// that no entry has a usable year.
int KTCMHistoryDataManager::oldestGreetingYear(vp::ManagedObjectContext *context)
{
    if (!context)
        return 0;
    int oldest = 0;
    for (const vp::ManagedObject *item : context->fetch(GreetingItem)) {
        if (!live(item))
            continue;
        const int y = item->valueForKey(u"year"_qs).toInt();
        if (y > 0 && (oldest == 0 || y < oldest))
            oldest = y;
    }
    return oldest;
}

// Lists the live categories linked to the greeting root, by ascending order number. Unlinked ones
// do not appear, which is why createMasterTables links them before a fill.
QList<vp::ManagedObject *> KTCMHistoryDataManager::greetingCategories(vp::ManagedObjectContext *context)
{
    QList<vp::ManagedObject *> out;
    vp::ManagedObject *greeting = greetingRoot(context);
    if (!greeting)
        return out;
    for (vp::ManagedObject *cat : greeting->toMany(u"historyGreetingCategories"_qs))
        if (live(cat))
            out << cat;
    // The stable sort keeps categories with equal order numbers in the order the relationship
    // delivers them.
    std::stable_sort(out.begin(), out.end(), [](const vp::ManagedObject *a, const vp::ManagedObject *b) {
        return a->valueForKey(u"orderNumber"_qs).toLongLong() < b->valueForKey(u"orderNumber"_qs).toLongLong();
    });
    return out;
}

qint64 KTCMHistoryDataManager::updateGreetingItems(ContactXML *root, int currentYear)
{
    vp::ManagedObjectContext *context = root ? root->managedObjectContext() : nullptr;
    if (!context)
        return 0;
    QList<ContactXMLItem *> contacts;
    for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName()))
        if (live(o))
            contacts << static_cast<ContactXMLItem *>(o);
    return fillGreetingItems(root, currentYear, contacts, true);
}

// Fills only the given contacts, yet how far back it goes still depends on the entries of the
// whole book.
qint64 KTCMHistoryDataManager::updateGreetingItems(ContactXML *root, int currentYear,
                                                   const QList<ContactXMLItem *> &contacts)
{
    return fillGreetingItems(root, currentYear, contacts, false);
}

// Works in two passes: the first marks the entries the contacts already have, the second makes the
// unmarked ones. This avoids searching a contact's entries once for each category and year.
qint64 KTCMHistoryDataManager::fillGreetingItems(ContactXML *root, int currentYear,
                                                 const QList<ContactXMLItem *> &contacts, bool wholeBook)
{
    vp::ManagedObjectContext *context = root ? root->managedObjectContext() : nullptr;
    vp::ManagedObject *greeting = greetingRoot(context);
    if (!greeting)
        return 0;
    const QList<vp::ManagedObject *> categories = greetingCategories(context);
    const int nextYear = currentYear + 1;
    // The number of years from FirstGreetingYear up to and including next year. With 1990 and a
    // current year of 2024 that is 2025 - 1990 + 1 = 36. A year before the range gives zero or
    // less and ends the call.
    const int span = nextYear - FirstGreetingYear + 1;
    if (categories.isEmpty() || span <= 0)
        return 0;
    // The table is laid out by contact, then year, then category. With a span of 36 and 3
    // categories, contact 1, year 1992 and category 2 land at (1 * 36 + 2) * 3 + 2 = 116. The
    // write and the read below must use the same formula.
    const qsizetype nc = categories.size();
    // One scan of the contacts' entries: which category and year each has
    // (a byte per contact, year from 1990 up to next year, and category), and
    // for the whole book the oldest year of any entry.
    std::vector<quint8> present(size_t(contacts.size()) * size_t(span) * size_t(nc), 0);
    const QString yearKey = u"year"_qs, categoryKey = u"historyGreetingCategory"_qs, itemsKey = u"historyGreetingItems"_qs;
    int oldest = 0;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        const ContactXMLItem *c = contacts[i];
        if (!live(c))
            continue;
        for (const vp::ManagedObject *item : c->toMany(itemsKey)) {
            if (!live(item))
                continue;
            const int y = item->valueForKey(yearKey).toInt();
            // Taken before the range check, so an entry older than FirstGreetingYear still counts
            // towards the oldest year although it has no place in the table.
            if (y > 0 && (oldest == 0 || y < oldest))
                oldest = y;
            if (y < FirstGreetingYear || y > nextYear)
                continue;
            const vp::ManagedObject *cat = item->toOne(categoryKey);
            const qsizetype ci = categories.indexOf(cat);
            // An entry without a category, or with one not linked to the greeting root, gives
            // index -1 and is not marked.
            if (ci >= 0)
                present[(size_t(i) * size_t(span) + size_t(y - FirstGreetingYear)) * size_t(nc) + size_t(ci)] = 1;
        }
    }
    // Pasted contacts reach back as far as the rest of the book.
    if (!wholeBook)
        oldest = oldestGreetingYear(context);
    // Without a dated entry the value is -1, so the maximum below picks the number of years to
    // show.
    const int back = oldest > 0 ? currentYear - oldest + 1 : -1;
    // The years to show are the minimum and older entries can raise it, but maxDisplayYears and
    // the span cap the result. The span cap also keeps y from falling below FirstGreetingYear,
    // where the table index would go negative. With 6 years in 2024, the loop runs from 2025 down
    // to 2020.
    const int years = std::min({std::max(shownYears(greeting), back), maxDisplayYears(currentYear), span});
    qint64 made = 0, announced = 0;
    constexpr qint64 AnnouncedBatch = 1 << 16;
    KTCMModel::StampingSuspender stamping;
    // A first open makes millions of entries that stay as long as the book
    // is open, as a load's objects do: they go into an arena's chunks in the
    // order they are made, not into millions of separate heap blocks.
    vp::BlockArena arena;
    vp::BlockArena::Scope inArena(&arena);
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        ContactXMLItem *c = contacts[i];
        // Skips the same contacts as the first pass but keeps counting i, so that the table rows
        // still match.
        if (!live(c))
            continue;
        for (qsizetype ci = 0; ci < nc; ++ci)
            for (int y = nextYear; y > nextYear - years; --y) {
                if (present[(size_t(i) * size_t(span) + size_t(y - FirstGreetingYear)) * size_t(nc) + size_t(ci)])
                    continue;
                if (!newGreetingItem(context, c, categories[ci], y)) {
                    // Entries made before the failed insert stay, so their notice still goes out
                    // and the count covers them.
                    context->processPendingChanges();
                    return made;
                }
                ++made;
            }
        // The change notice goes out per batch of entries: one notice for
        // millions of them would hold a list of every one on top of the
        // pending list.
        if (made - announced >= AnnouncedBatch) {
            context->processPendingChanges();
            announced = made;
        }
    }
    // Sends the notice for the last, incomplete batch.
    context->processPendingChanges();
    return made;
}

// Does the job of fillGreetingItems for a single contact, with a set instead of a table. The
// caller supplies the categories and the range, and pending changes are not processed here.
qint64 KTCMHistoryDataManager::createHistoryGreetingItemOn(ContactXMLItem *contact, int displayYears, int nextYear,
                                                           const QList<vp::ManagedObject *> &categories,
                                                           int currentYear)
{
    vp::ManagedObjectContext *context = contact ? contact->managedObjectContext() : nullptr;
    // The last term counts the years from FirstGreetingYear to nextYear, so the loop cannot go
    // below the first year. For 2025 and 1990 it is 2025 - 1989 = 36.
    const int n = std::min({displayYears, maxDisplayYears(currentYear), nextYear - (FirstGreetingYear - 1)});
    if (!context || n <= 0 || categories.isEmpty())
        return 0;
    KTCMModel::StampingSuspender stamping;
    // One scan of the contact's entries: the range of years and categories
    // it has, and which pairs it has inside that range.
    // Order numbers by category, read once per call rather than per entry.
    QHash<const vp::ManagedObject *, qint64> order;
    for (const vp::ManagedObject *cat : categories)
        order.insert(cat, cat->valueForKey(u"orderNumber"_qs).toLongLong());
    // With no live entries these limits stay inverted, so each year from 0 up is above maxY and
    // counts as outside; the set is then not consulted.
    int minY = std::numeric_limits<int>::max();
    int maxY = -1;
    qint64 maxOrder = -1;
    const QList<vp::ManagedObject *> existing = contact->toMany(u"historyGreetingItems"_qs);
    QSet<QPair<int, const vp::ManagedObject *>> have;
    have.reserve(existing.size());
    for (const vp::ManagedObject *item : existing) {
        if (!live(item))
            continue;
        const int y = item->valueForKey(u"year"_qs).toInt();
        const vp::ManagedObject *cat = item->toOne(u"historyGreetingCategory"_qs);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        if (cat) {
            auto it = order.constFind(cat);
            // An entry may belong to a category that is not in the passed list; its order number
            // is then read from the object.
            maxOrder = std::max(maxOrder, it != order.constEnd() ? *it : cat->valueForKey(u"orderNumber"_qs).toLongLong());
        }
        // An entry without a category widens the year range, but its pair with null matches none
        // of the passed categories.
        have.insert({y, cat});
    }
    qint64 made = 0;
    for (vp::ManagedObject *cat : categories) {
        // A category ordered after each one the contact has entries for cannot have an entry here,
        // so the lookup is skipped for it.
        const bool newerCategory = order.value(cat) > maxOrder;
        for (int y = nextYear; y > nextYear - n; --y) {
            // If the entries cover 2020 to 2024, then 2025 is made without a lookup. Years within
            // the range are looked up one by one, so gaps between existing entries are filled too.
            const bool outside = newerCategory || y > maxY || y < minY;
            if (!outside && have.contains({y, cat}))
                continue;
            if (!newGreetingItem(context, contact, cat, y))
                return made;
            ++made;
        }
    }
    return made;
}

// Returns a list for each history entity, empty where the contact has no live items. Null gives an
// empty map.
QVariantMap KTCMHistoryDataManager::historyDictionaryForContactXMLItem(const ContactXMLItem *contact)
{
    QVariantMap out;
    if (!contact)
        return out;
    // A copy carries the greeting entries of every category and year.
    makeGreetingItemsOn({const_cast<ContactXMLItem *>(contact)});
    for (const QString &entity : KTCMHistoryItemUtil::historyEntities()) {
        QVariantList items;
        for (const vp::ManagedObject *item :
             contact->toMany(KTCMHistoryItemUtil::contactRelationshipForEntity(entity))) {
            if (live(item))
                items << KTCMHistoryItemUtil::dictionaryToCopy(item);
        }
        out.insert(entity, items);
    }
    return out;
}

// Recreates the items of a copied history on the contact and returns those made. A cache passed in
// carries categories by name from one contact to the next, which saves a fetch per name; without
// one, a local cache serves this call only.
QList<vp::ManagedObject *> KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(const QVariantMap &history,
                                                                                      ContactXMLItem *contact,
                                                                                      CategoryCache *cache,
                                                                                      int *skipped)
{
    QList<vp::ManagedObject *> made;
    vp::ManagedObjectContext *context = contact ? contact->managedObjectContext() : nullptr;
    if (!context)
        return made;
    CategoryCache local;
    CategoryCache &categories = cache ? *cache : local;
    for (const QString &entity : KTCMHistoryItemUtil::historyEntities()) {
        const bool greeting = entity == GreetingItem;
        for (const QVariant &v : history.value(entity).toList()) {
            if (v.typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap d = v.toMap();
            // The kind is the list's, whatever the dictionary says.
            d.insert(KTCMHistoryItemUtil::ClassNameKey, entity);
            vp::ManagedObject *cat = nullptr;
            if (greeting) {
                const QVariant nameValue = d.value(KTCMHistoryItemUtil::CategoryNameKey);
                // Only a real string counts as a name. A number or other type is treated as
                // missing, not converted.
                const QString name = nameValue.typeId() == QMetaType::QString ? nameValue.toString() : QString();
                if (name.isEmpty()) {
                    // Without a name there is no category to find or make.
                    qWarning("A pasted greeting entry names no category; it was left out.");
                    // Counts only the greeting entries left out because they name no category.
                    if (skipped)
                        ++*skipped;
                    continue;
                }
                cat = categories.value(name);
                // A cached category may have been deleted since it was stored, so it is checked
                // again and replaced if necessary.
                if (!live(cat)) {
                    cat = findCategoryWithName(name, context, true);
                    if (!cat) {
                        // The category limit: the rest of this contact's
                        // greeting entries have nowhere to go.
                        qWarning("The greeting category \"%s\" could not be made; %d categories exist.",
                                 qPrintable(name), MaxGreetingCategories);
                        // Leaves only the loop over greeting entries; the remaining kinds of
                        // history are still loaded.
                        break;
                    }
                    categories.insert(name, cat);
                }
            }
            vp::ManagedObject *item = KTCMHistoryItemUtil::objectFromDictionary(d, contact);
            if (!item)
                continue;
            if (cat)
                item->setToOne(u"historyGreetingCategory"_qs, cat);
            made << item;
        }
    }
    return made;
}

// Makes the missing greeting entries of one contact and returns the new objects themselves.
QList<vp::ManagedObject *> KTCMHistoryDataManager::fillHistoryContactXMLItem(ContactXMLItem *contact, int currentYear)
{
    QList<vp::ManagedObject *> made;
    vp::ManagedObjectContext *context = contact ? contact->managedObjectContext() : nullptr;
    if (!context)
        return made;
    if (ContactXML *root = rootOf(context))
        createMasterTables(root);
    vp::ManagedObject *greeting = greetingRoot(context);
    if (!greeting)
        return made;
    // createHistoryGreetingItemOn reports only a count, so the new entries are found by comparing
    // the relationship before and after the call.
    QSet<const vp::ManagedObject *> before;
    for (const vp::ManagedObject *item : contact->toMany(u"historyGreetingItems"_qs))
        before.insert(item);
    createHistoryGreetingItemOn(contact, shownYears(greeting), currentYear + 1, greetingCategories(context),
                                currentYear);
    for (vp::ManagedObject *item : contact->toMany(u"historyGreetingItems"_qs))
        if (!before.contains(item))
            made << item;
    return made;
}

// Matches on priorityForEditing, which serves as the category's number, and returns null if no
// live category has it.
vp::ManagedObject *KTCMHistoryDataManager::greetingCategoryForNumber(vp::ManagedObjectContext *context, int number)
{
    if (!context)
        return nullptr;
    vp::ManagedObject *found = nullptr;
    qint64 order = 0;
    // A later category (by order number) with the same number wins.
    for (vp::ManagedObject *cat : context->fetch(Category)) {
        if (!live(cat) || cat->valueForKey(u"priorityForEditing"_qs).toInt() != number)
            continue;
        const qint64 o = cat->valueForKey(u"orderNumber"_qs).toLongLong();
        // With an equal order number the one fetched later wins.
        if (!found || o >= order) {
            found = cat;
            order = o;
        }
    }
    return found;
}

// Names are compared exactly, including case. Of several categories with the same name, the one
// with the lowest order number wins, the opposite of the choice by number. With create set, null
// means that a new one could not be made either.
vp::ManagedObject *KTCMHistoryDataManager::findCategoryWithName(const QString &name, vp::ManagedObjectContext *context,
                                                                bool create)
{
    if (!context || name.isEmpty())
        return nullptr;
    vp::ManagedObject *found = nullptr;
    for (vp::ManagedObject *cat : context->fetch(Category)) {
        if (!live(cat) || cat->valueForKey(u"name"_qs).toString() != name)
            continue;
        if (!found || cat->valueForKey(u"orderNumber"_qs).toLongLong() < found->valueForKey(u"orderNumber"_qs).toLongLong())
            found = cat;
    }
    if (found || !create)
        return found;
    return createGreetingCategoryWithName(name, context);
}

vp::ManagedObject *KTCMHistoryDataManager::createGreetingCategoryWithName(const QString &name,
                                                                          vp::ManagedObjectContext *context)
{
    if (!context || name.isEmpty())
        return nullptr;
    // The numbers are collected before the insert, so the new category's own initial number cannot
    // influence the one it is given.
    QList<int> numbers;
    int count = 0;
    for (vp::ManagedObject *cat : context->fetch(Category))
        if (live(cat)) {
            ++count;
            numbers << cat->valueForKey(u"priorityForEditing"_qs).toInt();
        }
    if (count >= MaxGreetingCategories)
        return nullptr;
    vp::ManagedObject *cat = context->insertNewObject(Category);
    if (!cat)
        return nullptr;
    const int number = priorityNumberForAppendingTo(numbers, context);
    cat->setValueForKey(name, u"name"_qs);
    cat->setValueForKey(number, u"priorityForEditing"_qs);
    // Order numbers start at 0, so the count of live categories places the new one at the end:
    // with 0 to 4 in use it gets 5.
    cat->setValueForKey(count, u"orderNumber"_qs);
    cat->setValueForKey(false, u"display"_qs);
    cat->setValueForKey(true, u"displayEditable"_qs);
    cat->setValueForKey(true, u"isUserDefined"_qs);
    cat->setValueForKey(true, u"inEditList"_qs);
    if (vp::ManagedObject *greeting = greetingRoot(context))
        cat->setToOne(u"historyGreeting"_qs, greeting);
    // Recorded right away, so that the number stays used even if this category is deleted later.
    noteCategoryNumberUsed(number, context);
    return cat;
}

// Takes one more than the highest of three values: the floor for user numbers, the given numbers
// and the number noted in the store's metadata. If the categories reach 1003 but 1005 was noted,
// the result is 1006, provided the floor is not higher. Without a context the metadata is left
// out.
int KTCMHistoryDataManager::priorityNumberForAppendingTo(const QList<int> &numbers, vp::ManagedObjectContext *context)
{
    int highest = FirstUserCategoryNumber - 1;
    for (int n : numbers)
        highest = std::max(highest, n);
    if (context)
        highest = std::max(highest, context->metadata().value(LastCategoryNumberKey).toInt());
    return highest + 1;
}

void KTCMHistoryDataManager::noteCategoryNumberUsed(int number, vp::ManagedObjectContext *context)
{
    // The noted number only ever rises; a lower or equal one is ignored. Missing metadata reads as
    // 0.
    if (context && number > context->metadata().value(LastCategoryNumberKey).toInt())
        context->setMetadataValue(LastCategoryNumberKey, number);
}

QString KTCMHistoryDataManager::customGreetingCategoryNameFromNumberString(const QString &number,
                                                                         vp::ManagedObjectContext *context)
{
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    // The upper bound keeps the addition below far from overflowing an int.
    if (!ok || n <= 0 || n > 1'000'000)
        return {};
    // The string counts from 1 while the stored numbers are offset by 999, so "1" looks up 1000
    // and "3" looks up 1002.
    vp::ManagedObject *cat = greetingCategoryForNumber(context, n + 999);
    return cat ? cat->valueForKey(u"name"_qs).toString() : QString();
}

// Turns a field identifier into a calendar year. Identifiers with neither prefix, and legacy ones
// with an unknown slot, give 0.
int KTCMHistoryDataManager::getYearFromIdentifier(const QString &identifier, int currentYear)
{
    if (identifier.startsWith(QLatin1String("greeting"))) {
        if (identifier.size() < 3)
            return currentYear;
        bool ok = false;
        // The last three characters are read as a signed offset: "greeting-02" gives -2, which is
        // 2022 for a current year of 2024. Text that is not a number means the current year.
        const int offset = identifier.right(3).toInt(&ok);
        return currentYear + (ok ? offset : 0);
    }
    if (identifier.startsWith(QLatin1String("rireki"))) {
        // The legacy slots: next year, this year, then one to four years back.
        const QStringView slot = QStringView(identifier).mid(6);
        if (slot.startsWith(QLatin1String("Next")))
            return currentYear + 1;
        if (slot.startsWith(QLatin1String("Now")))
            return currentYear;
        // Only the first character of the slot is examined, so "rireki3" in 2024 gives 2021
        // whatever follows the digit.
        if (!slot.isEmpty() && slot.front() >= QLatin1Char('1') && slot.front() <= QLatin1Char('4'))
            return currentYear - (slot.front().unicode() - '0');
    }
    return 0;
}
