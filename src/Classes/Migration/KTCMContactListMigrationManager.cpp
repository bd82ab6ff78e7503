// The address book's conversions, one per model step (v18 to v29): each runs
// over the context the step produced and fixes what the plain copy by name
// cannot (dates of history entries moved to seconds, unique group names,
// numbered smart groups, the greeting-history rows of v21 built from the old
// per-year columns), plus the copy hook for entities that change shape.

#include "KTCMContactListMigrationManager.h"

#include "CardWindowStatus.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "HistoryItem.h"
#include "JointNameItem.h"
#include "EventItem.h"
#include "OccupationHistory.h"
#include "KTCMFetch.h"
#include "KTCMModelSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

using KTCMFetch::fetchAll;
using KTCMFetch::fetchFirst;

namespace {

// Several steps find a group by comparing its stored name with the text returned here, so a group
// matches only if its name equals what the bundle gives for that key at the time of the migration.
QString loc(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key));
}

// Groups of one type, fetched with groupID as the order. That order matters to callers that
// renumber groups or take the last one as the highest. A failed fetch gives an empty list, which
// callers cannot tell from a book without such groups.
QList<GroupInfItem *> groupsOfType(vp::ManagedObjectContext &moc, int typeID)
{
    auto all = fetchAll<GroupInfItem>(&moc, 0, QStringLiteral("groupID"));
    QList<GroupInfItem *> out;
    if (all)
        for (GroupInfItem *g : *all)
            if (g->groupTypeIDValue() == typeID)
                out << g;
    return out;
}

// The all-contacts system group (division 0).
GroupInfItem *allContactsGroup(vp::ManagedObjectContext &moc)
{
    for (GroupInfItem *g : groupsOfType(moc, GroupInfItem::System))
        if (g->systemDivision() == 0)
            return g;
    // Both callers turn null into group ID 0.
    return nullptr;
}

// Moves the window's selection to the all-contacts group, so that it does not keep pointing at a
// group the step may change. A book without a window status is left as it is, and with several the
// last one is written.
void resetSelectedGroup(vp::ManagedObjectContext &moc)
{
    auto statuses = KTCMFetch::fetchAllWithMoc(&moc, QStringLiteral("ListWindowStatus"));
    if (!statuses || statuses->isEmpty())
        return;
    GroupInfItem *all = allContactsGroup(moc);
    statuses->last()->setValueForKey(all ? QVariant(qint64(all->groupIDValue())) : QVariant(0),
                                     QStringLiteral("selectedGroupID"));
}

// Null when the entity has no row; callers test for it and skip that part of their step.
vp::ManagedObject *first(vp::ManagedObjectContext &moc, const char *entity)
{
    return KTCMFetch::fetchFirstWithMoc(&moc, QString::fromLatin1(entity));
}

// Links a new object to its target; the store keeps the inverse side.
void linkNewObject(vp::ManagedObject *object, const QString &key, vp::ManagedObject *target)
{
    // A null target, or a relationship the entity's model does not have, is passed over without an
    // error and the object stays without that link.
    if (target && object->entity()->relationship(key))
        object->setToOne(key, target);
}

// Process-wide hooks, shared by all managers, which must be set before the steps run to have an
// effect. The v24 to v25 step passes smart group rules through the first, and the v26 to v27 step
// gets the rules of its new group from the second. Both are tested before use: unset, the old
// rules stay as they are and the new group gets no predicate.
KTCMContactListMigrationManager::RuleSetConverter g_ruleSetConverter;
KTCMContactListMigrationManager::DefaultSmartGroupRuleSet g_defaultRuleSet;

// This array and the next are parallel: one index means the same view in both, so they must be
// reordered or extended together. Index 1, for example, reads the sort descriptors of "greeting"
// and writes "aisatsujoModeCustomIndex".
const char *const ViewKeysByType[6] = {"varno", "greeting", "gift", "appointment", "invitation", "communicationlog"};
const char *const CustomIndexKeys[6] = {"varnoModeCustomIndex", "aisatsujoModeCustomIndex", "giftModeCustomIndex",
                                        "appointmentModeCustomIndex", "invitationModeCustomIndex",
                                        "communicationLogModeCustomIndex"};

} // namespace

void KTCMContactListMigrationManager::setRuleSetConverter(RuleSetConverter converter)
{
    g_ruleSetConverter = std::move(converter);
}

KTCMContactListMigrationManager::RuleSetConverter KTCMContactListMigrationManager::ruleSetConverter()
{
    return g_ruleSetConverter;
}

void KTCMContactListMigrationManager::setDefaultSmartGroupRuleSet(DefaultSmartGroupRuleSet maker)
{
    g_defaultRuleSet = std::move(maker);
}

// Loaded on first use and then kept. A failed load leaves the static empty, so the next call tries
// again; callers must therefore accept null.
std::shared_ptr<KTMigrationConfig> KTCMContactListMigrationManager::sharedConfig()
{
    static std::shared_ptr<KTMigrationConfig> config;
    if (!config)
        config = KTMigrationConfig::configWithName(QStringLiteral("KTCMContactListMigration"));
    return config;
}

// A file for which the base class finds no version counts as version 1, so callers get a version
// to start from instead of an empty string.
QString KTCMContactListMigrationManager::getSchemaVersionFromFilePath(const QString &path) const
{
    const QString v = KTMigrationManager::getSchemaVersionFromFilePath(path);
    return v.isEmpty() ? QStringLiteral("1") : v;
}

// Decided by the suffix of the source file alone, not by its schema version. The comparison is
// case-sensitive: "book.vrb29" is a minor migration, "book.VRB29" is not.
bool KTCMContactListMigrationManager::isMinorMigration() const
{
    return QFileInfo(m_source).suffix() == QLatin1String("vrb29");
}

std::shared_ptr<const vp::ObjectModel> KTCMContactListMigrationManager::latestManagedObjectModel()
{
    auto cfg = sharedConfig();
    return cfg ? createManagedObjectModelFromName(cfg->currentModelName()) : nullptr;
}

QStringList KTCMContactListMigrationManager::deferredEntities()
{
    return {QStringLiteral("PhoneItem"), QStringLiteral("EMailItem"), QStringLiteral("URLItem"),
            QStringLiteral("InstantMessageItem"), QStringLiteral("SocialItem"), QStringLiteral("HistoryGreetingItem"),
            QStringLiteral("HistoryGiftItem"), QStringLiteral("HistoryAppointmentItem"),
            QStringLiteral("HistoryInvitationItem"), QStringLiteral("HistoryCommunicationLogItem"),
            QStringLiteral("OccupationHistory"), QStringLiteral("EventItem"), QStringLiteral("JointNameItem"),
            QStringLiteral("SyncMultiValueIds")};
}

// The number is looked up in the config as decimal text. The result is null when the config could
// not be loaded.
std::shared_ptr<const vp::ObjectModel> KTCMContactListMigrationManager::managedObjectModelForVersion(int version)
{
    auto cfg = sharedConfig();
    return cfg ? createManagedObjectModelFromName(cfg->modelNameForVersion(QString::number(version))) : nullptr;
}

// Maps a command name from the config to its conversion. The number in the name plus 11 is the
// version the step produces: 8 runs v18 to v19, and 18 runs v28 to v29. A new step needs its own
// row here to be found.
KTMigrationManager::Command KTCMContactListMigrationManager::selectorForMigrationCommand(const QString &name)
{
    static const QHash<QString, Command> table = {
        {QStringLiteral("KTCoreContact_DataModel_8_after"), &convertPropertyValuesOnV18mocToV19moc},
        {QStringLiteral("KTCoreContact_DataModel_9_after"), &convertPropertyValuesOnV19mocToV20moc},
        {QStringLiteral("KTCoreContact_DataModel_10_after"), &convertPropertyValuesOnV20mocToV21moc},
        {QStringLiteral("KTCoreContact_DataModel_11_after"), &convertPropertyValuesOnV21mocToV22moc},
        {QStringLiteral("KTCoreContact_DataModel_12_after"), &convertPropertyValuesOnV22mocToV23moc},
        {QStringLiteral("KTCoreContact_DataModel_13_after"), &convertPropertyValuesOnV23mocToV24moc},
        {QStringLiteral("KTCoreContact_DataModel_14_after"), &convertPropertyValuesOnV24mocToV25moc},
        {QStringLiteral("KTCoreContact_DataModel_15_after"), &convertPropertyValuesOnV25mocToV26moc},
        {QStringLiteral("KTCoreContact_DataModel_16_after"), &convertPropertyValuesOnV26mocToV27moc},
        {QStringLiteral("KTCoreContact_DataModel_17_after"), &convertPropertyValuesOnV27mocToV28moc},
        {QStringLiteral("KTCoreContact_DataModel_18_after"), &convertPropertyValuesOnV28mocToV29moc},
    };
    // An unknown name gives an empty Command, which the caller has to test before calling it.
    return table.value(name);
}

QStringList KTCMContactListMigrationManager::jointNameBirthdayFieldNames()
{
    QStringList out;
    for (int i = 1; i <= 20; ++i)
        out << QStringLiteral("dateOfBirth%1").arg(i);
    return out;
}

namespace {

// The history entries (other than greetings) whose date moves to seconds.
bool isDatedHistoryEntry(const QString &entityName)
{
    // Matches by the shape of the name: HistoryGiftItem passes, HistoryGreetingCategory fails on
    // its ending. HistoryItem has both the prefix and the suffix, so it must be ruled out by name.
    // A new entity of this shape is picked up without a change here and then needs "date" in the
    // source and "dateData" in the destination.
    return entityName.startsWith(QLatin1String("History")) && entityName.endsWith(QLatin1String("Item")) &&
           entityName != QLatin1String("HistoryItem") && entityName != QLatin1String("HistoryGreetingItem");
}

} // namespace

// Has to name the same entities and version pairs as the branches of entityCopyingDidEnd. Versions
// are compared as exact strings.
bool KTCMContactListMigrationManager::needsEntityCopyingHook(const QString &entityName) const
{
    if (m_srcVersion == QLatin1String("10") && m_destVersion == QLatin1String("11"))
        return entityName == QLatin1String("ContactXML") || entityName == QLatin1String("ContactXMLItem") ||
               entityName == QLatin1String("EventItem") || isDatedHistoryEntry(entityName) ||
               entityName == QLatin1String("JointNameItem") || entityName == QLatin1String("OccupationHistory");
    return m_srcVersion == QLatin1String("13") && m_destVersion == QLatin1String("14") &&
           entityName == QLatin1String("ContactXMLItem");
}

// Finishes one copied object with the values that the copy by name cannot carry over. Source and
// destination belong to different models, so an attribute can have another name or stored form on
// each side.
void KTCMContactListMigrationManager::entityCopyingDidEnd(vp::ManagedObject *src, vp::ManagedObject *dest,
                                                          const QString &entityName)
{
    if (m_srcVersion == QLatin1String("10") && m_destVersion == QLatin1String("11")) {
        // The key is the same on both sides. The ordinary accessors are used rather than the
        // primitive ones, so that each object can translate between its own stored form and the
        // value passed across.
        auto moveDate = [&](const char *key) {
            const QString k = QString::fromLatin1(key);
            dest->setValueForKey(src->valueForKey(k), k);
        };
        if (entityName == QLatin1String("ContactXML")) {
            moveDate("dateOfCreation");
            moveDate("lastUpdate");
            // Runs after the copy, so sort descriptors that came over are kept and the defaults
            // only fill an empty place.
            if (auto *root = dynamic_cast<ContactXML *>(dest); root && !root->sortDescriptorsDict())
                root->setSortDescriptorsDict(ContactXML::defaultSortDescriptorsDict());
        } else if (entityName == QLatin1String("ContactXMLItem")) {
            moveDate("dateOfBirth");
            moveDate("dateOfCreation");
            moveDate("lastUpdate");
        } else if (entityName == QLatin1String("EventItem")) {
            moveDate("eventEndDate");
            moveDate("eventStartDate");
        } else if (isDatedHistoryEntry(entityName)) {
            // Here the attribute changes its name as well as its form, from "date" to "dateData",
            // so moveDate cannot be used. A missing date becomes an invalid QDateTime, and
            // int64FromDate decides the number stored for it.
            const QVariant d = src->primitiveValueForKey(QStringLiteral("date"));
            dest->setPrimitiveValueForKey(KTCMModel::int64FromDate(d.toDateTime()), QStringLiteral("dateData"));
        } else if (entityName == QLatin1String("JointNameItem")) {
            auto *s = dynamic_cast<JointNameItem *>(src);
            auto *d = dynamic_cast<JointNameItem *>(dest);
            if (s && d) {
                // A slot without a date that already holds "no date" (as
                // insertion leaves it) would not change: it is left alone.
                const bool plainDates =
                    d->entity()->attribute(JointNameItem::dateOfBirthNameAtIndexPreV22(1)) != nullptr;
                // When the destination entity still has the plain date attribute, the test for "no
                // date" is not applied and each slot is written.
                const QVariant noDate(KTCMModel::NoDate);
                // Slots count from 1. An empty slot 3 whose data attribute already holds NoDate is
                // skipped; if it holds something else, the setter is called with the invalid date
                // to clear it.
                for (int i = 1; i <= JointNameItem::SlotCount; ++i) {
                    const QDateTime date = s->dateOfBirthAtIndex(i);
                    if (!date.isValid() && !plainDates &&
                        d->primitiveValueForKey(JointNameItem::dateOfBirthDataNameAtIndex(i)) == noDate)
                        continue;
                    d->setDateOfBirthAtIndexValue(i, date);
                }
            }
        } else if (entityName == QLatin1String("OccupationHistory")) {
            moveDate("finalUpdate");
        }
    } else if (m_srcVersion == QLatin1String("13") && m_destVersion == QLatin1String("14") &&
               entityName == QLatin1String("ContactXMLItem")) {
        // The yes-or-no mark becomes a status number: true gives 3, false gives 1. A mark that was
        // never set reads as false and also gives 1.
        const bool printed = src->primitiveValueForKey(QStringLiteral("printMark")).toBool();
        dest->setPrimitiveValueForKey(printed ? 3 : 1, QStringLiteral("printStatus"));
    }
}

bool KTCMContactListMigrationManager::convertPropertyValuesOnV18mocToV19moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    auto contacts = fetchAll<ContactXMLItem>(&dest);
    if (!contacts)
        return false;
    // Each contact gets three SocialItem objects of its own; none is shared between contacts or
    // between the three places.
    for (ContactXMLItem *c : *contacts)
        for (const char *k : {"homeSocialItems", "officeSocialItems", "etcSocialItems"})
            c->setToOne(QString::fromLatin1(k), dest.insertNewObject(QStringLiteral("SocialItem")));
    return true;
}

bool KTCMContactListMigrationManager::convertPropertyValuesOnV19mocToV20moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    resetSelectedGroup(dest);
    auto groups = fetchAll<GroupInfItem>(&dest);
    if (!groups)
        return false;
    // Replaces the stored columns of each group with its defaults. For a book that goes on to v21
    // this is an intermediate state, since that step clears the lists again.
    for (GroupInfItem *g : *groups)
        g->setDisplayItemList(g->defaultDisplayItemList());
    for (GroupInfItem *g : *groups)
        if (g->systemDivision() == 2)
            g->setSortDescriptors(GroupInfItem::defaultSortDescriptors());
    return true;
}

// Numbers groups of one type that share a name, in group order and starting at 1. Two tags called
// "Friends" become "Friends 1" and "Friends 2"; a name used once is not touched.
void KTCMContactListMigrationManager::makeGroupNamesUnique(vp::ManagedObjectContext &moc, int typeID)
{
    // The groups are fetched once and the distinct names collected before the first rename, so the
    // loop below walks a fixed list of names while the groups change.
    const QList<GroupInfItem *> groups = groupsOfType(moc, typeID);
    QStringList names;
    for (GroupInfItem *g : groups)
        if (!names.contains(g->groupName()))
            names << g->groupName();
    for (const QString &name : names) {
        QList<GroupInfItem *> same;
        for (GroupInfItem *g : groups)
            if (g->groupName() == name)
                same << g;
        if (same.size() < 2)
            continue;
        for (qsizetype i = 0; i < same.size(); ++i)
            same[i]->setGroupName(QStringLiteral("%1 %2").arg(name).arg(i + 1));
    }
}

bool KTCMContactListMigrationManager::convertPropertyValuesOnV20mocToV21moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    resetSelectedGroup(dest);
    // Tags and smart groups are treated apart, so a tag and a smart group may still share a name
    // afterwards.
    makeGroupNamesUnique(dest, GroupInfItem::Tag);
    makeGroupNamesUnique(dest, GroupInfItem::Smart);
    auto groups = fetchAll<GroupInfItem>(&dest);
    if (!groups)
        return false;
    for (GroupInfItem *g : *groups)
        if (g->groupIDValue() == 1 && g->groupTypeIDValue() == 0)
            g->setGroupName(loc("SysGroup1"));
    // No value, as opposed to an empty list: the group then has no columns of its own stored.
    for (GroupInfItem *g : *groups)
        g->setDisplayItemList(std::nullopt);
    // The invalid QVariant clears the stored column layout.
    if (vp::ManagedObject *status = first(dest, "ListWindowStatus"))
        status->setValueForKey(QVariant(), QStringLiteral("groupListColumnSetting"));
    if (auto *root = fetchFirst<ContactXML>(&dest))
        root->setSortDescriptorsDict(ContactXML::defaultSortDescriptorsDict());
    // View IDs up to 4 are kept; a higher one, such as 5, falls back to view 1.
    if (auto *card = fetchFirst<CardWindowStatus>(&dest); card && card->selectedInfoViewIDValue() > 4)
        card->setSelectedInfoViewIDValue(1);
    // The history comes last and decides the result, so a book without a root object fails the
    // step here.
    return migrateHistoryV20toV21(dest);
}

// Maps a category's priority to the tail of its old column names. The same text becomes the name
// of a built-in category that migrateHistoryV20toV21 has to create, so changing a value here
// affects both the columns read and the names shown.
QVariantMap KTCMContactListMigrationManager::categoryToRirekiDict()
{
    return {{QStringLiteral("0"), QStringLiteral("CardNY")}, {QStringLiteral("1"), QStringLiteral("MailNY")},
            {QStringLiteral("2"), QStringLiteral("CardHS")}, {QStringLiteral("3"), QStringLiteral("MailHS")},
            {QStringLiteral("4"), QStringLiteral("CardETC")}, {QStringLiteral("5"), QStringLiteral("MailETC")}};
}

// Shifts the old numbers down by one and stops at 0: 3 becomes 2, 1 becomes 0, and 0 or a negative
// number stays at 0. A column without a value reads as 0 and so also gives 0.
int KTCMContactListMigrationManager::convertRirekiNumber(qint64 value)
{
    return value < 1 ? 0 : int(value - 1);
}

// The old columns name years relative to the book's current year: 1 gives "Next", 0 gives "Now",
// and -1 to -4 give "1" to "4". Anything else gives an empty string, which the two callers pass on
// as "no such column".
QString KTCMContactListMigrationManager::prv_rirekiYearPartFromYearDiff(int d)
{
    if (d == 1)
        return QStringLiteral("Next");
    if (d == 0)
        return QStringLiteral("Now");
    if (d >= -4 && d <= -1)
        return QString::number(-d);
    return {};
}

// Builds a column name with the direction left open. Priority 0 and difference -2 give
// "rireki2%@CardNY", where the caller replaces "%@" with "My" or "Your".
QString KTCMContactListMigrationManager::prv_rirekiPropertyBaseWithCategoryYearDiff(int priority, int d)
{
    const QString slot = prv_rirekiYearPartFromYearDiff(d);
    const QString key = categoryToRirekiDict().value(QString::number(priority)).toString();
    if (slot.isEmpty() || key.isEmpty())
        return {};
    return QStringLiteral("rireki") + slot + QStringLiteral("%@") + key;
}

// Memo columns exist per year and not per category, so the name has no category part: difference 0
// gives "rirekiNow%@Memo".
QString KTCMContactListMigrationManager::prv_rirekiMemoBaseWithYearDiff(int d)
{
    const QString slot = prv_rirekiYearPartFromYearDiff(d);
    return slot.isEmpty() ? QString() : QStringLiteral("rireki") + slot + QStringLiteral("%@Memo");
}

// Works in a fixed order: containers, categories, one greeting item per category and year, then
// the old values copied into those items, and the book's year last. What exists already is reused,
// so running it again does not create duplicates. With a list in "only", just those contacts are
// treated; null means the whole book.
bool KTCMContactListMigrationManager::migrateHistoryV20toV21(vp::ManagedObjectContext &dest,
                                                             const QList<ContactXMLItem *> *only)
{
    auto *root = fetchFirst<ContactXML>(&dest);
    if (!root)
        return false;
    // The year stored in the book, not today's. The old columns are relative to it: with 2010
    // stored, the columns for difference -1 belong to 2009. It must be read before the end of this
    // method overwrites it.
    const int Y = int(root->nowYearValue());
    // Bring the history up to date: containers, the built-in categories and
    // one greeting item per contact, category and shown year.
    const char *containers[5][2] = {{"historyGreeting", "HistoryGreeting"}, {"historyGift", "HistoryGift"},
                                    {"historyAppointment", "HistoryAppointment"},
                                    {"historyInvitation", "HistoryInvitation"},
                                    {"historyCommunicationLog", "HistoryCommunicationLog"}};
    for (auto &c : containers)
        if (!root->toOne(QString::fromLatin1(c[0])))
            root->setToOne(QString::fromLatin1(c[0]), dest.insertNewObject(QString::fromLatin1(c[1])));
    vp::ManagedObject *greeting = root->toOne(QStringLiteral("historyGreeting"));
    QList<vp::ManagedObject *> categories = greeting->toMany(QStringLiteral("historyGreetingCategories"));
    const QVariantMap keys = categoryToRirekiDict();
    for (int p = 0; p < 6; ++p) {
        // Built-in categories are recognised by priority and not by name, so one the user has
        // renamed is not created a second time.
        const bool exists = std::any_of(categories.begin(), categories.end(), [p](vp::ManagedObject *c) {
            return c->primitiveValueForKey(QStringLiteral("priorityForEditing")).toLongLong() == p;
        });
        if (exists)
            continue;
        vp::ManagedObject *c = dest.insertNewObject(QStringLiteral("HistoryGreetingCategory"));
        c->setValueForKey(keys.value(QString::number(p)), QStringLiteral("name"));
        c->setValueForKey(p, QStringLiteral("priorityForEditing"));
        c->setValueForKey(p, QStringLiteral("orderNumber"));
        c->setToOne(QStringLiteral("historyGreeting"), greeting);
        // The list is a local copy, so a new category must be added by hand or the loop over
        // categories below would make no items for it.
        categories << c;
    }
    auto contacts = fetchAll<ContactXMLItem>(&dest);
    if (!contacts)
        return false;
    if (only)
        *contacts = *only;
    // Greeting items are filled with primitive values: the migrating context
    // has no observers and records no undo, and a greeting item has no
    // setters of its own, so the values stored are the same.
    for (ContactXMLItem *contact : *contacts) {
        // The category and year pairs this contact already has, used to create just the missing
        // items.
        QSet<QPair<vp::ManagedObject *, qint64>> have;
        for (vp::ManagedObject *item : contact->toMany(QStringLiteral("historyGreetingItems")))
            have.insert({item->toOne(QStringLiteral("historyGreetingCategory")),
                         item->primitiveValueForKey(QStringLiteral("year")).toLongLong()});
        // Covers six years, from four back to one ahead: with Y at 2010, 2006 to 2011. Categories
        // beyond the six built-in ones get items too. A contact that starts with none and has just
        // the built-in categories ends up with 36.
        for (vp::ManagedObject *c : categories)
            for (int y = Y - 4; y <= Y + 1; ++y) {
                if (have.contains({c, y}))
                    continue;
                vp::ManagedObject *item = dest.insertNewObject(QStringLiteral("HistoryGreetingItem"));
                item->setPrimitiveValueForKey(y, QStringLiteral("year"));
                linkNewObject(item, QStringLiteral("historyGreetingCategory"), c);
                linkNewObject(item, QStringLiteral("contactXMLItem"), contact);
            }
    }
    // The legacy column names of each category priority and year difference,
    // made once rather than per greeting item.
    struct LegacyColumns {
        // "Your" in a column name marks what was received and "My" what was sent, for the counts
        // and the memos alike.
        QString received, sent, memoSent, memoReceived;
    };
    // These limits must agree with prv_rirekiYearPartFromYearDiff, with categoryToRirekiDict and
    // with the years created above. A wider range here would produce empty column names.
    constexpr int ColumnPriorities = 6, FirstColumnYear = -4, LastColumnYear = 1;
    std::array<std::array<LegacyColumns, LastColumnYear - FirstColumnYear + 1>, ColumnPriorities> columns;
    for (int p = 0; p < ColumnPriorities; ++p)
        for (int d = FirstColumnYear; d <= LastColumnYear; ++d) {
            const QString base = prv_rirekiPropertyBaseWithCategoryYearDiff(p, d);
            const QString memo = prv_rirekiMemoBaseWithYearDiff(d);
            // The year difference is shifted to start at 0: -4 lands in slot 0 and 1 in slot 5.
            LegacyColumns &k = columns[size_t(p)][size_t(d - FirstColumnYear)];
            k.received = QString(base).replace(QStringLiteral("%@"), QStringLiteral("Your"));
            k.sent = QString(base).replace(QStringLiteral("%@"), QStringLiteral("My"));
            k.memoSent = QString(memo).replace(QStringLiteral("%@"), QStringLiteral("My"));
            k.memoReceived = QString(memo).replace(QStringLiteral("%@"), QStringLiteral("Your"));
        }
    // Remembers each category's priority, as the same few categories come back for each contact.
    QHash<vp::ManagedObject *, int> priorities;
    for (ContactXMLItem *contact : *contacts) {
        // A contact without an old history row keeps its new items with no values filled in.
        auto *legacy = dynamic_cast<HistoryItem *>(contact->toOne(QStringLiteral("historyItem")));
        if (!legacy)
            continue;
        // The items are read back through the contact, so this depends on linkNewObject having set
        // the link whose inverse is this list.
        for (vp::ManagedObject *item : contact->toMany(QStringLiteral("historyGreetingItems"))) {
            const int d = int(item->primitiveValueForKey(QStringLiteral("year")).toLongLong()) - Y;
            vp::ManagedObject *c = item->toOne(QStringLiteral("historyGreetingCategory"));
            if (!c)
                continue;
            auto p = priorities.constFind(c);
            if (p == priorities.cend())
                p = priorities.insert(c, int(c->primitiveValueForKey(QStringLiteral("priorityForEditing")).toLongLong()));
            // Other priorities and years have no legacy column.
            if (*p < 0 || *p >= ColumnPriorities || d < FirstColumnYear || d > LastColumnYear)
                continue;
            const LegacyColumns &k = columns[size_t(*p)][size_t(d - FirstColumnYear)];
            // The attributes are spelled "recieved" and "memoRecieved" in the model, so the
            // strings must keep that spelling.
            item->setPrimitiveValueForKey(convertRirekiNumber(legacy->rireki(k.received).toLongLong()),
                                          QStringLiteral("recieved"));
            item->setPrimitiveValueForKey(convertRirekiNumber(legacy->rireki(k.sent).toLongLong()), QStringLiteral("sent"));
            // The old memo belongs to the whole year, so it goes to the item of priority 0 alone
            // and is not repeated in the other five categories.
            if (*p == 0) {
                item->setPrimitiveValueForKey(legacy->rireki(k.memoSent), QStringLiteral("memo"));
                item->setPrimitiveValueForKey(legacy->rireki(k.memoReceived), QStringLiteral("memoRecieved"));
            }
        }
    }
    // Must stay after the copying, because the year differences above are measured from the old
    // value.
    root->setNowYearValue(qint16(vp::Clock::now().toLocalTime().date().year()));
    return true;
}

bool KTCMContactListMigrationManager::convertPropertyValuesOnV21mocToV22moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    if (vp::ManagedObject *s = first(dest, "SectionSettingVarno")) {
        s->setValueForKey(0, QStringLiteral("grouping"));
        s->setValueForKey(false, QStringLiteral("groupByOfficeName"));
    }
    return true;
}

// Nothing to convert in this step, but the command table still needs a function for it that
// reports success.
bool KTCMContactListMigrationManager::convertPropertyValuesOnV22mocToV23moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &)
{
    return true;
}

bool KTCMContactListMigrationManager::convertPropertyValuesOnV23mocToV24moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    // The string is the lookup key as it stands; changing its spelling would look up a different
    // entry.
    const QString oldName = loc("OldDefaurlSmartGroup0");
    // Renames the first match in group order and stops. The new name is the one the v24 to v25
    // step looks for as the star group, so a book that passes through both steps loses this group
    // there.
    for (GroupInfItem *g : groupsOfType(dest, GroupInfItem::Smart))
        if (g->groupName() == oldName) {
            g->setGroupName(loc("OldDefaultSmartGroup1"));
            break;
        }
    if (auto *card = fetchFirst<CardWindowStatus>(&dest))
        card->setSelectedInfoViewIDValue(2);
    return true;
}

// Adds a number to smart groups that share the given name, skipping numbers already in use. With
// two groups "New" and an existing "New1", the two become "New2" and "New3". Unlike
// makeGroupNamesUnique it puts no space before the number. A single group keeps its plain name.
void KTCMContactListMigrationManager::numberSmartGroupsNamed(vp::ManagedObjectContext &moc, const QString &name)
{
    QList<GroupInfItem *> same;
    for (GroupInfItem *g : groupsOfType(moc, GroupInfItem::Smart))
        if (g->groupName() == name)
            same << g;
    if (same.size() < 2)
        return;
    // Reads the current names at each call, so names given earlier in this run count as taken too.
    auto taken = [&](const QString &candidate) {
        for (GroupInfItem *g : groupsOfType(moc, GroupInfItem::Smart))
            if (g->groupName() == candidate)
                return true;
        return false;
    };
    long counter = 1;
    for (GroupInfItem *g : same) {
        QString candidate = name + QString::number(counter);
        while (taken(candidate))
            candidate = name + QString::number(++counter);
        g->setGroupName(candidate);
        // Moves past the number just used, so the next group does not test it again.
        ++counter;
    }
}

// The order of the parts matters: the star group must be gone before IDs are counted, and the
// unprinted group must have its new name before names are numbered. A book without a root object
// skips the display items and sort descriptors but still gets the rest.
bool KTCMContactListMigrationManager::convertPropertyValuesOnV24mocToV25moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    // 1. The star group goes; the smart groups are numbered after the others.
    const QString star = loc("OldDefaultSmartGroup1");
    vp::ManagedObject *list = first(dest, "ListWindowStatus");
    for (GroupInfItem *g : groupsOfType(dest, GroupInfItem::Smart)) {
        if (g->groupName() != star)
            continue;
        // The selection is moved before the group is deleted, while its ID can still be read, so
        // the window is not left pointing at a group that no longer exists.
        if (list && list->primitiveValueForKey(QStringLiteral("selectedGroupID")).toLongLong() ==
                        qint64(g->groupIDValue())) {
            GroupInfItem *all = allContactsGroup(dest);
            list->setValueForKey(all ? qint64(all->groupIDValue()) : 0, QStringLiteral("selectedGroupID"));
        }
        dest.deleteObject(g);
    }
    // Settles the deletions first, because the IDs below are worked out from fresh fetches of the
    // groups.
    dest.processPendingChanges();
    // With three system groups, two tags and one folder the base is 6, and the smart groups get 6,
    // 7, 8 and so on in their old order.
    const qsizetype base = groupsOfType(dest, GroupInfItem::System).size() + groupsOfType(dest, GroupInfItem::Tag).size() +
                           groupsOfType(dest, GroupInfItem::Folder).size();
    qsizetype k = 0;
    for (GroupInfItem *g : groupsOfType(dest, GroupInfItem::Smart))
        g->setGroupIDValue(quint32(base + k++));
    auto *root = fetchFirst<ContactXML>(&dest);
    if (root) {
        // 2. Display items: no check-mark column; print status in place of the print mark.
        const QVariantMap defaults = root->defaultDisplayItemList();
        for (const QString &key : ContactXML::viewKeys()) {
            // A view without a stored list starts from an empty one and so receives the defaults
            // below.
            QStringList items = root->displayItemsForKey(key).value_or(QStringList());
            items.removeAll(QStringLiteral("checkMark"));
            // The anchors limit the replacement to an item that is exactly "printMark"; a longer
            // name containing it stays as it is.
            items.replaceInStrings(QRegularExpression(QStringLiteral("^printMark$")), QStringLiteral("printStatus"));
            // The record number and duplicate name columns do not count as content. A list of
            // "recordNumber" and "checkMark" is left with "recordNumber" alone, 1 minus 1 is 0,
            // and the defaults are appended.
            const qsizetype fixed = items.count(QStringLiteral("recordNumber")) + items.count(QStringLiteral("duplicateName"));
            if (items.size() - fixed <= 0)
                items += defaults.value(key).toStringList();
            root->setDisplayItemsForKey(items, key);
        }
        // 3. Sort descriptors likewise.
        for (const QString &key : ContactXML::viewKeys()) {
            const auto sort = root->sortDescriptorsForKey(key);
            // A view without stored descriptors stays without them instead of getting an empty
            // list.
            if (!sort)
                continue;
            QList<vp::SortDescriptor> out;
            for (const vp::SortDescriptor &s : *sort) {
                if (s.key() == QLatin1String("checkMark"))
                    continue;
                // Only the key changes; direction and comparison selector are carried over.
                if (s.key() == QLatin1String("printMark"))
                    out << vp::SortDescriptor::withSelector(QStringLiteral("printStatus"), s.ascending(),
                                                            s.selectorName());
                else
                    out << s;
            }
            root->setSortDescriptorsForKey(out, key);
        }
    }
    // 4. Print-mark rules of the smart groups become print-status rules.
    if (g_ruleSetConverter)
        for (GroupInfItem *g : groupsOfType(dest, GroupInfItem::Smart)) {
            // Groups without a predicate are passed over, so the converter is not called with an
            // invalid value.
            const QVariant rules = g->groupPredicate();
            if (rules.isValid())
                g->setGroupPredicate(g_ruleSetConverter(rules));
        }
    // 5. Print presets.
    if (vp::ManagedObject *ps = first(dest, "ContactListPrintSetting")) {
        QVariantList presets;
        // The maps taken from the stored list are copies, so changed presets are collected in a
        // new list and written back as a whole. A preset without display items gets an empty list.
        for (const QVariant &p : ps->primitiveValueForKey(QStringLiteral("presets")).toList()) {
            QVariantMap m = p.toMap();
            QStringList items = m.value(QStringLiteral("DisplayItems")).toStringList();
            items.replaceInStrings(QRegularExpression(QStringLiteral("^printMark$")), QStringLiteral("printStatus"));
            m.insert(QStringLiteral("DisplayItems"), items);
            presets << m;
        }
        ps->setValueForKey(presets, QStringLiteral("presets"));
    }
    // 6. The unprinted smart group is renamed and numbered when its name repeats.
    const QString seven = loc("DefaultSmartGroup7");
    // Several groups may be renamed here, and others may already have the new name; the numbering
    // that follows separates them.
    for (GroupInfItem *g : groupsOfType(dest, GroupInfItem::Smart))
        if (g->groupName() == loc("DefaultSmartGroupUnprinted"))
            g->setGroupName(seven);
    numberSmartGroupsNamed(dest, seven);
    // 7. The all-data folder of old books becomes the all-contacts group.
    for (GroupInfItem *g : groupsOfType(dest, GroupInfItem::System))
        if (g->groupName() == loc("SysGroupAllVarnoData")) {
            g->setGroupName(loc("SysGroup0"));
            break;
        }
    return true;
}

// Gives each contact its place in the custom order of the six views, taken from the order in which
// each view sorts now. When the contacts cannot be fetched, the step still reports success.
bool KTCMContactListMigrationManager::convertPropertyValuesOnV25mocToV26moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    auto contacts = fetchAll<ContactXMLItem>(&dest);
    if (!contacts)
        return true;
    auto *root = fetchFirst<ContactXML>(&dest);
    // Views sorted by the same descriptors get the same order (each sort
    // starts from the same list): it is made once, unless a descriptor reads
    // one of the indexes set here.
    QList<QList<vp::SortDescriptor>> sorts;
    // Runs parallel to sorts: the order at an index was made by the descriptors at the same index.
    QList<QList<vp::ManagedObject *>> orders;
    for (int type = 0; type < 6; ++type) {
        QList<vp::SortDescriptor> sort;
        // Without a root object or stored descriptors the list stays empty, and the contacts keep
        // the order in which they were fetched. The key "sectionPriority" is left out of the sort.
        if (root)
            for (const vp::SortDescriptor &s :
                 root->sortDescriptorsForKey(QString::fromLatin1(ViewKeysByType[type])).value_or(
                     QList<vp::SortDescriptor>()))
                if (s.key() != QLatin1String("sectionPriority"))
                    sort << s;
        // Such a sort depends on numbers that earlier rounds of this loop have just written, so
        // its result must be neither reused nor stored. The test uses contains so that a key path
        // ending in one of the names is caught as well.
        const bool readsIndexes = std::any_of(sort.begin(), sort.end(), [](const vp::SortDescriptor &s) {
            return std::any_of(std::begin(CustomIndexKeys), std::end(CustomIndexKeys),
                               [&](const char *k) { return s.key().contains(QLatin1String(k)); });
        });
        const qsizetype made = readsIndexes ? -1 : sorts.indexOf(sort);
        QList<vp::ManagedObject *> ordered;
        if (made >= 0) {
            ordered = orders[made];
        } else {
            // A stable sort that reads each contact's key values once.
            ordered = QList<vp::ManagedObject *>(contacts->begin(), contacts->end());
            vp::sortObjects(ordered, sort);
            if (!readsIndexes) {
                sorts << sort;
                orders << ordered;
            }
        }
        // Places count from 1: three contacts get 1, 2 and 3.
        for (qsizetype i = 0; i < ordered.size(); ++i)
            ordered[i]->setPrimitiveValueForKey(qint64(i + 1), QString::fromLatin1(CustomIndexKeys[type]));
    }
    return true;
}

bool KTCMContactListMigrationManager::convertPropertyValuesOnV26mocToV27moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    // Taken before the new group is inserted, so the last ID and the count below describe the old
    // groups alone.
    const QList<GroupInfItem *> smart = groupsOfType(dest, GroupInfItem::Smart);
    auto *g = dynamic_cast<GroupInfItem *>(dest.insertNewObject(QStringLiteral("GroupInfItem")));
    if (!g)
        return false;
    // With a last smart group of ID 8 the new one gets 9; without smart groups it gets 1.
    g->setGroupIDValue(smart.isEmpty() ? 1 : smart.last()->groupIDValue() + 1);
    g->setGroupName(loc("DefaultSmartGroup8"));
    g->setGroupType(QStringLiteral("smart"));
    g->setGroupTypeIDValue(GroupInfItem::Smart);
    g->setGroupSubTypeIDValue(0);
    // The maker receives the number of smart groups there were before this one.
    if (g_defaultRuleSet)
        g->setGroupPredicate(g_defaultRuleSet(int(smart.size())));
    // If the book already had a smart group of this name, both get a number; otherwise the new
    // group keeps the plain name.
    numberSmartGroupsNamed(dest, loc("DefaultSmartGroup8"));
    return true;
}

bool KTCMContactListMigrationManager::convertPropertyValuesOnV27mocToV28moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    if (auto *card = fetchFirst<CardWindowStatus>(&dest))
        card->setDisplayType(0);
    return true;
}

// Gives the book and each contact a fresh unique ID and sets starting values for the new window
// flags. Each part is skipped on its own when its objects are missing, and the step still
// succeeds.
bool KTCMContactListMigrationManager::convertPropertyValuesOnV28mocToV29moc(vp::ManagedObjectContext &,
                                                                            vp::ManagedObjectContext &dest)
{
    if (auto *card = fetchFirst<CardWindowStatus>(&dest)) {
        card->setIsGroupViewCollapsed(false);
        card->setIsCardViewCollapsed(false);
    }
    if (auto *root = fetchFirst<ContactXML>(&dest))
        root->setUniqueID(KTCMModel::newUUIDString());
    auto contacts = fetchAll<ContactXMLItem>(&dest);
    // An archived empty list, not an empty byte array, so a reader of the image data can unarchive
    // it. It is made once because the bytes are the same for each contact.
    const QByteArray emptyList = KTCMModel::archive(QVariantList());
    if (contacts)
        for (ContactXMLItem *c : *contacts) {
            c->setUniqueID(KTCMModel::newUUIDString());
            c->setImageRegisterData(emptyList);
        }
    return true;
}
