// Cell texts of the printed contact list, by kind of identifier.
#include "KTCMPrintValueFetcher.h"

#include "KTCMBaseDispItemSetting.h"
#include "KTCMContactListPrintSetting.h"
#include "KTCMPrintOption.h"
#include "KTCMPrintValues.h"

#include "Classes/ContactManager/History/DataSource/KTCMHistoryColumns.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Classes/Util/KTDateUtil.h"
#include "ContactXMLItem.h"
#include "ContactPrintLocation.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "HistoryGreetingCategoryBase.h"
#include "HistoryGreetingItemBase.h"
#include "HistoryItem.h"
#include "ItemObject.h"
#include "JointNameItem.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace {

// Formats in local time with the C locale, so the digits and separators do not follow the user's
// regional settings. A value that is no valid date gives a null string, which the callers turn
// into no line at all.
QString dateText(const QVariant &v, const char *format)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? QLocale::c().toString(d.toLocalTime(), QString::fromLatin1(format)) : QString();
}

// The comparison is case-sensitive, so each kind is listed in two spellings: "phoneItems" for the
// bare column and "PhoneItems" for one with a location in front, such as "homePhoneItems".
bool endsWithSlotKind(const QString &id)
{
    static const char *const kinds[] = {"urlItems", "UrlItems", "eMailItems", "EMailItems", "phoneItems",
                                        "PhoneItems", "instantMessageItems", "InstantMessageItems", "socialItems",
                                        "SocialItems"};
    for (const char *k : kinds)
        if (id.endsWith(QLatin1String(k)))
            return true;
    return false;
}

// The identifiers whose value is the contact's attribute or derived value of
// the same name: every item of the print tables that no rule above names.
const QSet<QString> &plainIdentifiers()
{
    static const QSet<QString> set = [] {
        // A default-constructed setting serves only as the source of the identifier tables. The
        // set is built on the first call and shared by later ones, so it must not depend on the
        // setting of a particular printout.
        const KTCMContactListPrintSetting tables;
        QSet<QString> s;
        for (const QStringList &t : {tables.nameItemIdentifiers(), tables.addressItemIdentifiers(),
                                     tables.contactsItemIdentifiers(), tables.infoItemIdentifiers(),
                                     tables.historyCommonIdentifiers()})
            for (const QString &id : t)
                s.insert(id);
        return s;
    }();
    return set;
}

// Greeting category names of the built-in kinds.
QString builtInCategoryName(const QString &identifier)
{
    static const std::pair<const char *, const char *> table[] = {
        {"CardNY", "年賀状"}, {"MailNY", "年賀状メール"}, {"CardHS", "暑中見舞"},
        {"MailHS", "暑中見舞メール"}, {"CardETC", "その他"}, {"MailETC", "その他メール"}};
    // Only the start of the identifier is compared, so the memo column and every year offset of a
    // kind find the same name: "greetingSentCardNY-01" gives 年賀状. No key is the start of another,
    // so the table order does not matter.
    for (const char *side : {"greetingSent", "greetingReceived"})
        for (const auto &[key, name] : table)
            if (identifier.startsWith(QLatin1String(side) + QLatin1String(key)))
                return QString::fromUtf8(name);
    return {};
}

// The slot record of a slot column: at the default print location, or the
// named location's own relationship. The print location is read through a
// part of the cell's own, here and below: a printout of a whole book makes
// no parts on its contacts.
vp::ManagedObject *slotObject(ContactXMLItem *contact, const QString &id)
{
    if (id == QLatin1String("phoneItems"))
        return ContactPrintLocation(*contact).phoneItems();
    if (id == QLatin1String("eMailItems"))
        return ContactPrintLocation(*contact).eMailItems();
    if (id == QLatin1String("instantMessageItems"))
        return ContactPrintLocation(*contact).instantMessageItems();
    if (id == QLatin1String("urlItems"))
        return ContactPrintLocation(*contact).urlItems();
    if (id == QLatin1String("socialItems"))
        return ContactPrintLocation(*contact).socialItems();
    // The relationship is looked up before it is followed, so an identifier that merely starts
    // with a location word but names no relationship of the contact ends in null, and the cell
    // stays empty.
    for (const char *location : {"home", "office", "etc"})
        if (id.startsWith(QLatin1String(location)) && contact->entity()->relationshipIndex(id) >= 0)
            return contact->toOne(id);
    return nullptr;
}

} // namespace

quint64 KTCMPrintValueFetcher::lines() const
{
    // At least 1, also without an option or with a line count of 0, because the result is used as
    // the cap on the lines of a cell.
    return m_option ? std::max<quint64>(1, m_option->numOfPrintLines()) : 1;
}

// Greeting columns are left out on purpose of the dispatch: the columns named here show one
// history entry per row, while a greeting column is found by year and kind in greetingCell.
bool KTCMPrintValueFetcher::isHistoryEventIdentifier(const QString &id)
{
    return KTCMBaseDispItemSetting::isHistoryAppointmentIdentifier(id) ||
           KTCMBaseDispItemSetting::isHistoryCommunicationLogIdentifier(id) ||
           KTCMBaseDispItemSetting::isHistoryGiftIdentifier(id) ||
           KTCMBaseDispItemSetting::isHistoryInvitationIdentifier(id);
}

QString KTCMPrintValueFetcher::formattedAmount(const QVariant &value)
{
    // Checked before the conversion, since a missing value would convert to 0 and print as an
    // amount of "0".
    if (!value.isValid() || value.isNull())
        return {};
    // The fixed locale groups the digits the same way on every machine: 1234567 becomes
    // "1,234,567".
    QLocale locale(QLocale::Japanese, QLocale::Japan);
    return locale.toString(value.toLongLong());
}

// The tests run from special to general and the first that matches fills the cell, so a new kind
// of identifier has to be placed before the plain lookup at the end. indexInItem counts the
// history rows within one contact and matters only to gathered values and history event columns.
KTCMPrintCell KTCMPrintValueFetcher::fetchDrawString(const QString &id, ContactXMLItem *contact,
                                                     quint64 indexInSection, quint64 indexInItem) const
{
    KTCMPrintCell cell;
    if (!contact)
        return cell;
    const quint64 n = lines();
    // Tests for null, not for empty: a null text means no value and takes no line, while an empty
    // one that is not null still occupies a line.
    const auto add = [&cell](const QString &text) {
        if (!text.isNull())
            cell.lines << text;
    };
    // Handled before the gathered values because the number depends on the position in the
    // printout, not on the contact: with m_startIndex 20, the first contact of the section prints
    // "21".
    if (id == QLatin1String("index")) {
        add(QString::number(m_startIndex + qint64(indexInSection) + 1));
        return cell;
    }
    // Once gathered values are set they are the only source. An identifier they do not hold gives
    // an empty cell and does not fall through to the branches below, which read the contact
    // directly.
    if (m_values) {
        const KTCMPrintCell *gathered = m_values->cell(contact, id, indexInItem);
        return gathered ? *gathered : cell;
    }
    if (id == QLatin1String("jointNameItems")) {
        auto *joint = dynamic_cast<JointNameItem *>(contact->toOne(QStringLiteral("jointNameItems")));
        if (joint)
            cell.lines = joint->jointNameForPrintIsPrintHonorificName(int(n), m_setting && m_setting->isPrintJointNameHonorificName());
        return cell;
    }
    if (endsWithSlotKind(id)) {
        auto *slotRecord = dynamic_cast<ItemObject *>(slotObject(contact, id));
        if (!slotRecord)
            return cell;
        const bool suffix = m_setting && m_setting->isPrintContactCategory();
        // The cap counts slots, not printed lines: with n = 2 and the slots "", "a" and "b", only
        // the first two are looked at and the cell holds just "a".
        const int count = std::min<int>(slotRecord->itemCount(), int(n));
        for (int i = 0; i < count; ++i) {
            const QString text = slotRecord->itemStringWithSuffix(i, suffix);
            if (!text.isEmpty())
                cell.lines << text;
        }
        return cell;
    }
    if (id == QLatin1String("addressLine")) {
        cell.lines = ContactPrintLocation(*contact).addressesWithin(unsigned(n));
        return cell;
    }
    if (id == QLatin1String("homeAddressLine")) {
        cell.lines = ContactPrintLocation(*contact).homeAddressesWithin(unsigned(n));
        return cell;
    }
    if (id == QLatin1String("officeAddressLine")) {
        cell.lines = ContactPrintLocation(*contact).officeAddressesWithin(unsigned(n));
        return cell;
    }
    if (id == QLatin1String("etcAddressLine")) {
        cell.lines = ContactPrintLocation(*contact).etcAddressesWithin(unsigned(n));
        return cell;
    }
    if (id == QLatin1String("departmentLine")) {
        cell.lines = ContactPrintLocation(*contact).departmentsWithin(unsigned(n));
        return cell;
    }
    if (id == QLatin1String("checkMark")) {
        // Set before the value is known, so an unchecked cell is centred too, though it has no
        // line.
        cell.alignment = Qt::AlignHCenter;
        if (contact->valueForKey(id).toBool())
            add(QStringLiteral("✓"));
        return cell;
    }
    if (id == QLatin1String("printStatus")) {
        switch (contact->valueForKey(id).toInt()) {
        case 3: add(QStringLiteral("印刷済")); break;
        case 2: add(QStringLiteral("印刷しない")); break;
        case 1: add(QStringLiteral("印刷する")); break;
        default: add(QString(u""_qs)); break;
        }
        return cell;
    }
    if (id.startsWith(QLatin1String("rireki"))) {
        const vp::ManagedObject *history = contact->toOne(QStringLiteral("historyItem"));
        // The attribute is looked up before it is read, so an identifier with this prefix that the
        // history record does not have leaves the cell empty.
        if (!history || history->entity()->attributeIndex(id) < 0)
            return cell;
        // Memos are free text and keep the default alignment; the other attributes hold numbers
        // that itemNumToStr turns into a centred mark or word.
        if (id.endsWith(QLatin1String("Memo"))) {
            add(history->valueForKey(id).toString());
        } else {
            cell.alignment = Qt::AlignHCenter;
            add(HistoryItem::itemNumToStr(history->valueForKey(id), id));
        }
        return cell;
    }
    if (id == QLatin1String("dateOfBirth")) {
        const QDateTime d = contact->dateOfBirth();
        // A birthday stored without its year prints month and day only, so 12 March gives "03/12"
        // and no placeholder year appears.
        if (d.isValid())
            add(dateText(d, KTDateUtil::hasOmitYear(d) ? "MM/dd" : "yyyy/MM/dd"));
        return cell;
    }
    if (id == QLatin1String("dateOfCreation") || id == QLatin1String("lastUpdate")) {
        const QDateTime d = id == QLatin1String("lastUpdate") ? contact->lastUpdate() : contact->dateOfCreation();
        if (d.isValid())
            add(dateText(d, "yyyy/MM/dd HH:mm:ss"));
        return cell;
    }
    // The row is passed on here but not to greetingCell below, so a contact spread over several
    // history rows shows a different entry in each, and the same greeting in all of them.
    if (isHistoryEventIdentifier(id))
        return historyEventCell(id, contact, indexInItem);
    if (KTCMBaseDispItemSetting::isHistoryGreetingIdentifier(id))
        return greetingCell(id, contact);
    if (id == QLatin1String("folder") || id == QLatin1String("tag")) {
        const int type = id == QLatin1String("folder") ? 40 : 10;
        QList<GroupInfItem *> groups;
        for (vp::ManagedObject *link : contact->toMany(QStringLiteral("groupAndListItems")))
            if (auto *g = dynamic_cast<GroupInfItem *>(link->toOne(QStringLiteral("groupInfo"))))
                if (g->groupTypeID().toInt() == type)
                    groups << g;
        // Only tags are put in order, by group ID; folders stay in the order of the contact's
        // links. Each group then becomes a line of its own, without the cap of n lines.
        if (type == 10)
            std::stable_sort(groups.begin(), groups.end(), [](GroupInfItem *a, GroupInfItem *b) {
                return a->groupID().toLongLong() < b->groupID().toLongLong();
            });
        for (GroupInfItem *g : groups)
            add(g->groupName());
        return cell;
    }
    if (KTCMBaseDispItemSetting::isAppendixInfIdentifier(id)) {
        // Any other identifier of this family stops here with an empty cell instead of reaching
        // the plain lookup.
        if (id != QLatin1String("appendixInf1") && id != QLatin1String("appendixInf2") &&
            id != QLatin1String("appendixInf3"))
            return cell;
        const QString text = contact->valueForKey(id).toString();
        if (text.isEmpty())
            return cell;
        // "\r\n" has to come first among the alternatives, or such a break would be split twice
        // and leave an empty line between. With n = 2, "a\r\nb\nc" prints "a" and "b".
        QStringList parts = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n|\u2028")));
        cell.lines = parts.mid(0, qsizetype(n));
        return cell;
    }
    if (id == QLatin1String("constellation")) {
        add(contact->valueForKey(QStringLiteral("constellation")).toString());
        return cell;
    }
    if (id == QLatin1String("eto")) {
        add(contact->valueForKey(QStringLiteral("eto")).toString());
        return cell;
    }
    // Works as a list of permitted keys: an identifier found in none of the tables gives an empty
    // cell and is never passed to valueForKey. Values that cannot become text are left out as
    // well.
    if (plainIdentifiers().contains(id)) {
        const QVariant v = contact->valueForKey(id);
        if (v.typeId() == QMetaType::QString || v.canConvert<QString>())
            add(v.toString());
    }
    return cell;
}

// Prints one entry of the contact's print cache, chosen by row. A row at or past the end of the
// cache, like a contact without one, gives an empty cell, so callers may ask for more rows than
// exist.
KTCMPrintCell KTCMPrintValueFetcher::historyEventCell(const QString &id, ContactXMLItem *contact, quint64 row) const
{
    KTCMPrintCell cell;
    const auto cache = contact->historyCache().historyItemPrintCache();
    if (!cache || cache->isEmpty() || row >= quint64(cache->size()))
        return cell;
    const vp::ManagedObject *entry = cache->at(qsizetype(row));
    // Translates the column identifier into the property name of the history entry; an identifier
    // the dictionary does not know ends in an empty cell.
    const QString property = ContactHistoryCache::historyPropertyNameDictionary().value(id).toString();
    if (property.isEmpty())
        return cell;
    const QVariant v = KTCMHistoryItemUtil::value(entry, property);
    // Dates and numbers are recognised by property, so every column mapped to them is formatted
    // alike. The choice columns are recognised by identifier, which is also what selects their
    // list of titles.
    if (property == QLatin1String("date")) {
        const QString text = dateText(v, "yyyy/MM/dd");
        if (!text.isEmpty())
            cell.lines << text;
    } else if (property == QLatin1String("amount") || property == QLatin1String("quantity")) {
        cell.alignment = Qt::AlignRight;
        const QString text = formattedAmount(v);
        if (!text.isEmpty())
            cell.lines << text;
    } else if (id == QLatin1String("giftCategory") || id == QLatin1String("appointmentSent") ||
               id == QLatin1String("appointmentReceived") || id == QLatin1String("appointmentResult")) {
        const QStringList titles = KTCMHistoryColumns::choicesForColumn(id);
        const int i = v.toInt();
        // The validity test matters because a missing value converts to 0 and would print the
        // first title. Numbers outside the list print nothing.
        if (v.isValid() && i >= 0 && i < titles.size())
            cell.lines << titles.at(i);
    } else if (v.isValid()) {
        cell.lines << v.toString();
    }
    return cell;
}

// The identifier carries the whole query: the side, a built-in kind or "Custom" with a number,
// "Memo" if the note is wanted, and a year offset in the last three characters. With m_nowYear
// 2024, "greetingSentCardNY-01" looks for the card sent in 2023.
KTCMPrintCell KTCMPrintValueFetcher::greetingCell(const QString &id, ContactXMLItem *contact) const
{
    KTCMPrintCell cell;
    if (id.size() < 4)
        return cell;
    bool ok = false;
    const int offset = id.right(3).toInt(&ok);
    if (!ok)
        return cell;
    const int target = m_nowYear + offset;
    const bool memo = id.contains(QLatin1String("Memo"));
    const bool sent = id.startsWith(QLatin1String("greetingSent"));
    if (!sent && !id.startsWith(QLatin1String("greetingReceived")))
        return cell;
    const QString builtIn = builtInCategoryName(id);
    qint64 customPriority = -1;
    if (builtIn.isEmpty()) {
        const QString prefix = sent ? (memo ? u"greetingSentCustomMemo"_qs : u"greetingSentCustom"_qs)
                                    : (memo ? u"greetingReceivedCustomMemo"_qs : u"greetingReceivedCustom"_qs);
        if (!id.startsWith(prefix))
            return cell;
        bool numberOk = false;
        // Takes what lies between the prefix and the three offset characters:
        // "greetingSentCustom2-01" yields 2. If nothing is left there, the conversion fails and
        // the cell stays empty.
        const qint64 number = id.mid(prefix.size(), id.size() - 3 - prefix.size()).toLongLong(&numberOk);
        if (!numberOk)
            return cell;
        // Custom categories are matched by their editing priority, which starts at 1000 for custom
        // number 1, so number 2 looks for 1001.
        customPriority = number + 999;
    }
    QList<HistoryGreetingItemBase *> entries = contact->historyGreetingItems();
    // Sorts a local list, so the contact's own order is untouched. Being stable, the sort keeps
    // entries of one year in their given order, which decides between two that both match.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HistoryGreetingItemBase *a, const HistoryGreetingItemBase *b) {
                         return a->year().toInt() < b->year().toInt();
                     });
    for (const HistoryGreetingItemBase *e : entries) {
        if (e->year().toInt() != target)
            continue;
        const HistoryGreetingCategoryBase *category = e->historyGreetingCategory();
        if (!category)
            continue;
        // Built-in kinds are compared by category name, so the names in builtInCategoryName must
        // equal the stored ones exactly.
        const bool matches = builtIn.isEmpty() ? category->priorityForEditing().toLongLong() == customPriority
                                               : category->name() == builtIn;
        if (!matches)
            continue;
        // The first match ends the search, even when its memo is empty; later entries of the same
        // year and category are not consulted.
        if (memo) {
            cell.lines << (sent ? e->memo() : e->memoRecieved());
        } else {
            cell.alignment = Qt::AlignHCenter;
            const int state = (sent ? e->sent() : e->recieved()).toInt();
            // State 1 prints a mark that depends on the side, state 2 the same mark for both.
            cell.lines << (state == 1 ? (sent ? u"送"_qs : u"受"_qs) : state == 2 ? u"喪"_qs : QString(u""_qs));
        }
        return cell;
    }
    return cell;
}
