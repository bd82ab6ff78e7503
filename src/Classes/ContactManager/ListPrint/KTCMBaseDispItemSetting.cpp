// The display-item vocabulary and the displayed list of a setting.
#include "KTCMBaseDispItemSetting.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "ContactXML.h"
#include "HistoryGreetingCategoryBase.h"
#include "KTCMGreetingColumnTemplates.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObject.h"

#include <QDate>
#include <QSet>

namespace {

// The order here is the order in which historyGreetingIdentifiers() lists the built-in columns,
// once for the plain columns and once for the memos of each side.
const QStringList kBuiltInKeys = {u"CardNY"_qs, u"MailNY"_qs, u"CardHS"_qs, u"MailHS"_qs, u"CardETC"_qs, u"MailETC"_qs};

// The editing priority of a greeting category (0 for any other object).
qint64 editingPriority(const vp::ManagedObject *category)
{
    const auto *c = dynamic_cast<const HistoryGreetingCategoryBase *>(category);
    return c ? c->priorityForEditing().toLongLong() : 0;
}

bool isUserCategory(const vp::ManagedObject *category)
{
    // Built-in categories have priorities up to 999. Null or an object of another class counts as
    // 0 and so is never a user category.
    return editingPriority(category) > 999;
}

// The user-defined categories of a store in ascending editing priority.
QList<qint64> userCategoryNumbers(vp::ManagedObjectContext *context)
{
    QList<qint64> numbers;
    if (!context)
        return numbers;
    // Numbers start at 1: priority 1000 gives 1 and priority 1003 gives 4. Gaps stay, so a
    // category's number does not depend on which others exist.
    for (const vp::ManagedObject *c : KTCMHistoryDataManager::greetingCategories(context))
        if (isUserCategory(c))
            numbers << editingPriority(c) - 999;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

KTCMBaseDispItemSetting::KTCMBaseDispItemSetting(KTCMAddressBook *book) : m_book(book) {}

QStringList KTCMBaseDispItemSetting::historyCommonIdentifiers() const
{
    static const QStringList table = {
        u"checkMark"_qs, u"printStatus"_qs, u"defaultPrintTargetLocation"_qs, u"compName"_qs, u"lastName"_qs,
        u"lastNamePronunciation"_qs, u"firstName"_qs, u"firstNamePronunciation"_qs, u"jointNameItems"_qs,
        u"organizationName"_qs, u"organizationNamePronunciation"_qs, u"departmentLine1"_qs, u"departmentLine2"_qs,
        u"jobTitle"_qs, u"postCode"_qs, u"addressLine1"_qs, u"addressLine2"_qs, u"addressLine3"_qs,
        u"phoneItems"_qs, u"eMailItems"_qs};
    return table;
}

// The specific tables are separate from the common one because candidates() appends just these;
// with the combined lists it would add the common identifiers four times.
const QStringList &KTCMBaseDispItemSetting::historyAppointmentSpecificIdentifiers()
{
    static const QStringList table = {u"appointmentDate"_qs, u"appointmentEventName"_qs, u"appointmentSent"_qs,
                                      u"appointmentReceived"_qs, u"appointmentResult"_qs, u"appointmentMemo"_qs};
    return table;
}

const QStringList &KTCMBaseDispItemSetting::historyCommunicationLogSpecificIdentifiers()
{
    static const QStringList table = {u"communicationLogDate"_qs, u"communicationLogEventName"_qs,
                                      u"communicationLogMemo"_qs};
    return table;
}

const QStringList &KTCMBaseDispItemSetting::historyGiftSpecificIdentifiers()
{
    static const QStringList table = {u"giftDate"_qs, u"giftEventName"_qs, u"giftCategory"_qs,
                                      u"giftName"_qs,  u"giftAmount"_qs,    u"giftMemo"_qs};
    return table;
}

const QStringList &KTCMBaseDispItemSetting::historyInvitationSpecificIdentifiers()
{
    static const QStringList table = {u"invitationDate"_qs, u"invitationEventName"_qs, u"invitationMaterialName"_qs,
                                      u"invitationQuantity"_qs, u"invitationMemo"_qs};
    return table;
}

QStringList KTCMBaseDispItemSetting::historyAppointmentIdentifiers() const
{
    return historyCommonIdentifiers() + historyAppointmentSpecificIdentifiers();
}

QStringList KTCMBaseDispItemSetting::historyCommunicationLogIdentifiers() const
{
    return historyCommonIdentifiers() + historyCommunicationLogSpecificIdentifiers();
}

QStringList KTCMBaseDispItemSetting::historyGiftIdentifiers() const
{
    return historyCommonIdentifiers() + historyGiftSpecificIdentifiers();
}

QStringList KTCMBaseDispItemSetting::historyInvitationIdentifiers() const
{
    return historyCommonIdentifiers() + historyInvitationSpecificIdentifiers();
}

bool KTCMBaseDispItemSetting::isHistoryAppointmentIdentifier(const QString &identifier)
{
    // The kind is told by a case-sensitive prefix alone, so a new entry in the appointment table
    // has to start with "appointment". The other kinds work the same way with their own prefix.
    return identifier.startsWith(QLatin1String("appointment"));
}

bool KTCMBaseDispItemSetting::isHistoryCommunicationLogIdentifier(const QString &identifier)
{
    return identifier.startsWith(QLatin1String("communicationLog"));
}

bool KTCMBaseDispItemSetting::isHistoryGiftIdentifier(const QString &identifier)
{
    return identifier.startsWith(QLatin1String("gift"));
}

bool KTCMBaseDispItemSetting::isHistoryGreetingIdentifier(const QString &identifier)
{
    // Matches the year templates as well as the identifiers made from them.
    // dispItemFromIdentifier() relies on this to turn greeting columns away.
    return identifier.startsWith(QLatin1String("greeting"));
}

bool KTCMBaseDispItemSetting::isHistoryInvitationIdentifier(const QString &identifier)
{
    return identifier.startsWith(QLatin1String("invitation"));
}

bool KTCMBaseDispItemSetting::isAppendixInfIdentifier(const QString &identifier)
{
    return identifier.startsWith(QLatin1String("appendixInf"));
}

std::optional<QString> KTCMBaseDispItemSetting::categoryTypeIdentifier(qint64 priority)
{
    return KTCMGreetingColumnTemplates::categoryTypeIdentifier(priority);
}

QStringList KTCMBaseDispItemSetting::historyGreetingCategoryIdentifiers(const vp::ManagedObject *category)
{
    if (!category)
        return {};
    // Null has returned already; an object of another class is looked up with priority 0.
    return KTCMGreetingColumnTemplates::categoryTemplates(editingPriority(category));
}

QStringList KTCMBaseDispItemSetting::greetingItemIdentifiersWithMoc(vp::ManagedObjectContext *context,
                                                                  bool visibleOnly)
{
    QStringList out;
    if (!context)
        return out;
    for (const vp::ManagedObject *c : KTCMHistoryDataManager::greetingCategories(context)) {
        const auto *category = dynamic_cast<const HistoryGreetingCategoryBase *>(c);
        // With visibleOnly, an object that is not a greeting category is skipped along with the
        // hidden ones.
        if (visibleOnly && !(category && category->display().toBool()))
            continue;
        // Categories may yield the same template; the first one fixes its place and repeats are
        // dropped.
        for (const QString &t : historyGreetingCategoryIdentifiers(c))
            if (!out.contains(t))
                out << t;
    }
    return out;
}

QString KTCMBaseDispItemSetting::historyGreetingIdentifierWithBaseIdentifier(const QString &templ, int baseYear,
                                                                              int year)
{
    return KTCMGreetingColumnTemplates::identifierWithTemplate(templ, baseYear, year);
}

QStringList KTCMBaseDispItemSetting::historyGreetingIdentifiers() const
{
    // Without a book or store there are no user categories, and the result is the 24 built-in
    // templates.
    const QList<qint64> users = userCategoryNumbers(m_book ? m_book->managedObjectContext() : nullptr);
    QStringList out;
    // Each side lists built-in columns, custom columns, built-in memos, custom memos. With user
    // categories 1 and 4 that is 6 + 2 + 6 + 2 = 16 templates per side, 32 in all.
    // historyGreetingItems() cuts the list in the middle, so both sides must stay equally long,
    // with Sent first.
    for (const QString &side : {u"Sent"_qs, u"Received"_qs}) {
        for (const QString &k : kBuiltInKeys)
            out << u"greeting"_qs + side + k + u"%@"_qs;
        for (qint64 n : users)
            out << u"greeting"_qs + side + u"Custom"_qs + QString::number(n) + u"%@"_qs;
        for (const QString &k : kBuiltInKeys)
            out << u"greeting"_qs + side + k + u"Memo%@"_qs;
        // In custom memos the number follows "Memo", as in "greetingSentCustomMemo4%@", while a
        // built-in memo ends in it, as in "greetingSentCardNYMemo%@".
        for (qint64 n : users)
            out << u"greeting"_qs + side + u"CustomMemo"_qs + QString::number(n) + u"%@"_qs;
    }
    return out;
}

int KTCMBaseDispItemSetting::nowYear() const
{
    // A positive year stored in the book wins over the clock, so the greeting columns can be based
    // on a year other than the current one.
    if (m_book && m_book->root()) {
        const QVariant y = m_book->root()->nowYear();
        if (y.isValid() && y.toInt() > 0)
            return y.toInt();
    }
    return vp::Clock::now().date().year();
}

int KTCMBaseDispItemSetting::historyGreetingNumberOfYearsToShow() const
{
    // 0 stands for no book, no store or no greeting root, and makes historyGreetingItems() return
    // an empty list.
    if (!m_book || !m_book->managedObjectContext())
        return 0;
    const HistoryGreetingBase *greeting = KTCMHistoryDataManager::greetingRoot(m_book->managedObjectContext());
    return greeting ? greeting->numberOfYearsToShow().toInt() : 0;
}

QList<KTCMDispItem> KTCMBaseDispItemSetting::historyGreetingItems(int option, int count) const
{
    QList<KTCMDispItem> out;
    if (!m_book)
        return out;
    const int base = nowYear();
    const int first = base + 1;
    // The cap follows the clock's year, while the columns themselves count from nowYear(). A count
    // of 0 or less ends in the empty result below.
    const int years = std::min(count, KTCMHistoryDataManager::maxDisplayYears(vp::Clock::now().date().year()));
    if (years < 1)
        return out;
    const QStringList templates = historyGreetingIdentifiers();
    const qsizetype half = templates.size() / 2;
    for (int side = 0; side < 2; ++side) {
        // Years run downwards from the one after the base year. With base 2024 and three years,
        // first is 2025 and the loop gives 2025, 2024 and 2023, stopping at 2022. All years of
        // Sent come before any of Received.
        for (int y = first; y > first - years; --y) {
            // Side 0 takes the first half of the templates and side 1 the second; with 24
            // templates these are 0 to 11 and 12 to 23.
            for (qsizetype i = side * half; i < (side + 1) * half; ++i) {
                const QString id = historyGreetingIdentifierWithBaseIdentifier(templates.at(i), base, y);
                const QString original = greetingOriginalName(id);
                // Only option 1 applies custom names. They are looked up by the finished
                // identifier, not by the template.
                const QString name = option == 1 ? m_customNames.value(id, original) : original;
                // The const_cast is needed because this method is const while the item is handed a
                // mutable setting.
                out << KTCMDispItem(id, original, name, const_cast<KTCMBaseDispItemSetting *>(this));
            }
        }
    }
    return out;
}

QString KTCMBaseDispItemSetting::greetingOriginalName(const QString &identifier) const
{
    // The book names greeting columns with their year and category.
    return m_book ? m_book->itemNameFromIdentifier(identifier) : identifier;
}

QString KTCMBaseDispItemSetting::originalNameForIdentifier(const QString &identifier) const
{
    const QString text = vp::localizedString(identifier);
    // An empty translation falls back to the identifier, so that the item still has a readable
    // name.
    return text.isEmpty() ? identifier : text;
}

std::optional<KTCMDispItem> KTCMBaseDispItemSetting::dispItemFromIdentifier(const QString &identifier, int option)
{
    // A greeting column needs a base year and a year, which this method does not have;
    // historyGreetingItems() builds those items instead.
    if (isHistoryGreetingIdentifier(identifier))
        return std::nullopt;
    const QString original = originalNameForIdentifier(identifier);
    const QString name = option == 1 ? m_customNames.value(identifier, original) : original;
    return KTCMDispItem(identifier, original, name, this);
}

QList<KTCMDispItem> KTCMBaseDispItemSetting::itemsFromTable(const QStringList &identifiers, int option)
{
    QList<KTCMDispItem> out;
    // Identifiers that give no item are left out silently, so the result can be shorter than the
    // table.
    for (const QString &id : identifiers)
        if (auto item = dispItemFromIdentifier(id, option))
            out << *item;
    return out;
}

QList<KTCMDispItem> KTCMBaseDispItemSetting::candidates(int greetingYears)
{
    // The groups are joined in the order in which dispAllItems() returns them, and custom names
    // are applied throughout. A greetingYears of 0 leaves out the greeting columns and nothing
    // else.
    QList<KTCMDispItem> out = itemsFromTable(nameItemIdentifiers(), 1);
    out += itemsFromTable(addressItemIdentifiers(), 1);
    out += itemsFromTable(contactsItemIdentifiers(), 1);
    out += itemsFromTable(infoItemIdentifiers(), 1);
    out += historyGreetingItems(1, greetingYears);
    out += itemsFromTable(historyAppointmentSpecificIdentifiers(), 1);
    out += itemsFromTable(historyCommunicationLogSpecificIdentifiers(), 1);
    out += itemsFromTable(historyGiftSpecificIdentifiers(), 1);
    out += itemsFromTable(historyInvitationSpecificIdentifiers(), 1);
    return out;
}

QList<KTCMDispItem> KTCMBaseDispItemSetting::dispAllItems()
{
    // 99 is just an upper bound; historyGreetingItems() cuts it down to the largest number of
    // years allowed.
    return candidates(99);
}

namespace {

QList<KTCMDispItem> pick(const QList<KTCMDispItem> &candidates, const QStringList &wanted)
{
    // Indexing the candidates once avoids searching the whole list for each wanted identifier. The
    // list of positions keeps candidates that share an identifier.
    QHash<QString, QList<qsizetype>> byIdentifier;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        byIdentifier[candidates.at(i).identifier()] << i;
    QList<KTCMDispItem> out;
    // The result follows the order of wanted. With candidates A, B1, B2 (both B) and wanted B, A,
    // X it is B1, B2, A: X has no candidate and is dropped. An identifier wanted twice comes out
    // twice.
    for (const QString &id : wanted)
        for (qsizetype i : byIdentifier.value(id))
            out << candidates.at(i);
    return out;
}

} // namespace

QList<KTCMDispItem> KTCMBaseDispItemSetting::dispItemsFromIdentifiers(const QStringList &identifiers)
{
    // Greeting columns outside the number of years now shown are not among the candidates, so
    // their identifiers are dropped.
    return pick(candidates(historyGreetingNumberOfYearsToShow()), identifiers);
}

QList<KTCMDispItem> KTCMBaseDispItemSetting::dispItemsFromIdentifiersForUserPreset(const QStringList &identifiers)
{
    // Picks from the full range of years, so a preset keeps a greeting column that lies outside
    // the years now shown.
    return pick(dispAllItems(), identifiers);
}

QStringList KTCMBaseDispItemSetting::displayItemIdentifiers() const
{
    QStringList out;
    // Keeps the order of the displayed list, repeated entries included.
    for (const KTCMDispItem &i : m_displayItems)
        out << i.identifier();
    return out;
}

void KTCMBaseDispItemSetting::postUpdate(const char *name)
{
    // The setting is the notification's object, so observers can tell several settings apart.
    // Callers change their state first and post afterwards, so that an observer reading back sees
    // the new state.
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), this);
}

void KTCMBaseDispItemSetting::addToDisplayItems(const QList<KTCMDispItem> &items)
{
    // Items are appended as given; one that is already displayed appears a second time.
    m_displayItems += items;
    postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMBaseDispItemSetting::insertIntoDisplayItems(const QList<KTCMDispItem> &items, qsizetype index)
{
    // An index out of range is moved to the nearest end: in a list of four, -1 becomes 0 and 50
    // becomes 4. Adding i below keeps the items in their given order.
    index = std::clamp<qsizetype>(index, 0, m_displayItems.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        m_displayItems.insert(index + i, items.at(i));
    postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMBaseDispItemSetting::removeFromDisplayItems(const QList<KTCMDispItem> &items)
{
    // Removes each entry equal to one of the items, duplicates too. The notification goes out even
    // when nothing matched.
    m_displayItems.removeIf([&items](const KTCMDispItem &d) { return items.contains(d); });
    postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMBaseDispItemSetting::moveDisplayItems(const QList<KTCMDispItem> &items, qsizetype index)
{
    // The index refers to the list before removal, so it is lowered by the number of moved items
    // in front of it. Moving B and C to index 4 in A B C D E gives below = 2; A D E remains, and
    // inserting at 2 gives A D B C E. Without the correction they would land after E.
    qsizetype below = 0;
    for (qsizetype i = 0; i < m_displayItems.size() && i < index; ++i)
        if (items.contains(m_displayItems.at(i)))
            ++below;
    m_displayItems.removeIf([&items](const KTCMDispItem &d) { return items.contains(d); });
    index = std::clamp<qsizetype>(index - below, 0, m_displayItems.size());
    // All given items are inserted, also those that were not displayed before.
    for (qsizetype i = 0; i < items.size(); ++i)
        m_displayItems.insert(index + i, items.at(i));
    postUpdate("KTCMDisplayItemDidUpdate");
}

void KTCMBaseDispItemSetting::setDisplayItems(const QList<KTCMDispItem> &items)
{
    m_displayItems = items;
    // Posts a different name from the other list changes, so observers can tell a replaced list
    // from an edited one.
    postUpdate("KTCMDisplayItemDidReplace");
}

void KTCMBaseDispItemSetting::registerCustomNameWithIdentifier(const QString &name, const QString &identifier)
{
    // A null name is ignored, but an empty one is stored and then used in place of the original
    // name. Registering again overwrites the earlier name.
    if (!name.isNull() && !identifier.isEmpty())
        m_customNames.insert(identifier, name);
}

void KTCMBaseDispItemSetting::removeCustomNameWithIdentifier(const QString &identifier)
{
    // Once the entry is gone, items built with option 1 get the original name again.
    if (!identifier.isEmpty())
        m_customNames.remove(identifier);
}

void KTCMBaseDispItemSetting::setSelectedAvailableItemIndex(qint64 index)
{
    // The index is stored without a range check, and the notification is posted even when the
    // value stays the same.
    m_selectedAvailableItemIndex = index;
    postUpdate("KTCMDispItemSelectedAvailableItemIndexDidChange");
}
