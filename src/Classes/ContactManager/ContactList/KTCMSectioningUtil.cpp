// Syllabary vocabulary, organization items and the sort orders of
// organized lists.
#include "KTCMSectioningUtil.h"
#include "KTCMContactSection.h"

#include "KTCMDLSection.h"
#include "KTCMListSortKeys.h"
#include "KTCMSectionFilter.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/SearchCore/KTCMFilter.h"
#include "Classes/SearchCore/KTCMFilterUtil.h"
#include "Classes/Util/KTCompareAdditions.h"
#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"
#include "Platform/Store/ScanPrefetch.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// A character compared ignoring case and width: NFKC folds half-width
// katakana and full-width Latin letters, then the capital form.
QChar foldCaseAndWidth(QChar c)
{
    // Half-width ｱ becomes ア and full-width ａ becomes A. NFKC can give several characters, of
    // which the first is kept: ㈱ becomes "(株)" and so "(". Hiragana and katakana stay distinct, so
    // tables looked up this way must hold both.
    const QString n = QString(c).normalized(QString::NormalizationForm_KC);
    return (n.isEmpty() ? c : n.at(0)).toUpper();
}

// The letters of the filters' syllabary types (the ten kana rows, then the
// eight Latin groups), one string per type.
QStringList syllabaryTypeLetters()
{
    // A type without letters still adds an empty string, so a position in the list stays equal to
    // the type number; indexBarItemCharsArray relies on that when it cuts the kana rows off.
    QStringList rows;
    for (int t = 0; t < KTCMFilterUtil::SyllabaryTypeCount; ++t)
        rows << KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(t).value_or(QStringList()).join(QString());
    return rows;
}

// The kana that are a plain kana with a voiced (offset 1, U+3099) or
// semi-voiced (offset 2, U+309A) mark, in the order of the plain ones.
QString markedKana(const QString &plain, char16_t offset, char16_t mark)
{
    QString out;
    for (QChar c : plain) {
        // The code point after a kana is not always its marked form, so the decomposition decides:
        // か (U+304B) + 1 is が, which decomposes to か and U+3099 and is kept; あ (U+3042) + 1 is the
        // small ぃ, which does not decompose and is left out.
        const QChar m(char16_t(c.unicode() + offset));
        if (QString(m).normalized(QString::NormalizationForm_D) == QString(c) + QChar(mark))
            out += m;
    }
    return out;
}

} // namespace

const QString &KTCMSectioningUtil::syllabaryCharacters()
{
    // A character's position here is also its item number in KTCMSectionFilter's syllabary
    // presets, and the length is the number of their "その他" item, so a change of order or content
    // moves contacts between sections.
    static const QString chars = syllabaryTypeLetters().join(QString());
    return chars;
}

const QStringList &KTCMSectioningUtil::syllabaryRows()
{
    // Each kana row of the filters with its voiced and semi-voiced kana, in
    // hiragana and then in katakana.
    static const QStringList rows = [] {
        QStringList out;
        const QStringList letters = syllabaryTypeLetters();
        for (int t = 0; t < KTCMSectioningUtil::SyllabaryRowCount; ++t) {
            const QString &plain = letters.at(t);
            // The plain kana come first so that the row still begins with its plain first letter,
            // which indexLetterForString returns and indexLetterPosition compares with.
            const QString hiragana = plain + markedKana(plain, 1, 0x3099) + markedKana(plain, 2, 0x309A);
            QString katakana;
            // Katakana lie 0x60 above hiragana in Unicode: が (U+304C) gives ガ (U+30AC).
            for (QChar c : hiragana)
                katakana += QChar(char16_t(c.unicode() + 0x60));
            out << hiragana + katakana;
        }
        return out;
    }();
    return rows;
}

const QStringList &KTCMSectioningUtil::syllabaryRowTitles()
{
    // Same order and length as syllabaryRows, because syllabaryIdentifierForString uses a row
    // number found there as an index here.
    static const QStringList titles = [] {
        QStringList out;
        for (int t = 0; t < KTCMSectioningUtil::SyllabaryRowCount; ++t)
            out << KTCMFilterUtil::japaneseSyllabaryStringBySyllabaryType(t);
        return out;
    }();
    return titles;
}

const QStringList &KTCMSectioningUtil::indexBarItemCharsArray()
{
    static const QStringList groups = [] {
        QStringList g = syllabaryRows();
        // The kana rows come from syllabaryRows with their marked and katakana forms; mid() skips
        // the bare kana types so that those rows are not listed twice.
        g << syllabaryTypeLetters().mid(SyllabaryRowCount);
        return g;
    }();
    return groups;
}

QString KTCMSectioningUtil::indexLetterForString(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("＃");
    // Each folded character of the groups with the first group's letter
    // that holds it, made once: a build asks for every section's letter.
    static const QHash<char16_t, QChar> letters = [] {
        // Keys are folded the same way as the character looked up; otherwise a lower-case or
        // half-width first character would miss its group.
        QHash<char16_t, QChar> out;
        for (const QString &group : indexBarItemCharsArray()) {
            for (QChar g : group) {
                const char16_t folded = foldCaseAndWidth(g).unicode();
                // insert() would replace an earlier entry, so the check is what keeps the first
                // group's letter when two characters fold to the same key.
                if (!out.contains(folded))
                    out.insert(folded, group.at(0));
            }
        }
        return out;
    }();
    // For a text starting with half-width ｶ the folded key is カ, found in the か row, so the answer
    // is か. A kanji such as 山 is in no kana row or Latin group and gives "＃".
    const auto it = letters.constFind(foldCaseAndWidth(text.at(0)).unicode());
    return it == letters.cend() ? QStringLiteral("＃") : QString(*it);
}

// Expects a letter as indexLetterForString returns it: the comparison is exact and looks at the
// head of a group, so き does not find the か row. A letter heading no group, or a string not one
// character long, gets the position after the last group.
int KTCMSectioningUtil::indexLetterPosition(const QString &letter)
{
    const QStringList &groups = indexBarItemCharsArray();
    for (int i = 0; i < groups.size(); ++i) {
        if (letter.size() == 1 && groups[i].at(0) == letter.at(0))
            return i;
    }
    return int(groups.size());
}

// Looks in the kana rows alone, so Latin text gives NotFound. Unlike indexLetterForString it does
// not fold the width: half-width ｶ is in none of the rows.
qint64 KTCMSectioningUtil::syllabaryIndexForString(const QString &text)
{
    if (text.isEmpty())
        return NotFound;
    const QChar c = text.at(0);
    const QStringList &rows = syllabaryRows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].contains(c, Qt::CaseInsensitive))
            return i;
    }
    return NotFound;
}

QString KTCMSectioningUtil::syllabaryIdentifierForString(const QString &text)
{
    // Must come before the row lookup, which answers NotFound for an empty text too and would turn
    // "未設定" into "その他".
    if (text.isEmpty())
        return QStringLiteral("未設定");
    const qint64 row = syllabaryIndexForString(text);
    return row == NotFound ? QStringLiteral("その他") : syllabaryRowTitles().at(int(row));
}

namespace {
// The position is the section mode: sectionIdentifierForMode reads the array by it and
// sectionModeForIdentifier returns it, so reordering changes what both mean.
const char *const kSectionIdentifiers[6] = {
    "lastNamePronunciationSectionIdentifier", "organizationNameSectionIdentifier", "prefectureSectionIdentifier",
    "districtSectionIdentifier",              "createDateSectionIdentifier",        "lastUpdateSectionIdentifier"};
}

QString KTCMSectioningUtil::sectionIdentifierForMode(qint64 mode)
{
    if (mode < 0 || mode > 5)
        return {};
    return QString::fromLatin1(kSectionIdentifiers[mode]);
}

qint64 KTCMSectioningUtil::sectionModeForIdentifier(const QString &identifier)
{
    // The search covers modes 0 to 3; the two date identifiers give NotFound, and
    // sectionStringForIdentifier therefore returns a null string for them.
    for (int i = 0; i < 4; ++i) {
        if (identifier == QLatin1String(kSectionIdentifiers[i]))
            return i;
    }
    return NotFound;
}

// Finds a contact's section name by running the mode's own sectioning over that one contact and
// reading the first section made, so the name follows the same rules as the list's sections. An
// unknown identifier, a null contact or contents not starting with a section give a null string.
QString KTCMSectioningUtil::sectionStringForIdentifier(const QString &identifier, ContactXMLItem *contact)
{
    const qint64 mode = sectionModeForIdentifier(identifier);
    if (mode == NotFound || !contact)
        return {};
    auto kind = KTCMDLSectionFactory::sectionWithMode(mode, false);
    if (!kind)
        return {};
    const KTCMListTree contents = kind->contentsUsingPredicateInContacts({contact}, {});
    if (contents->children.empty() || contents->children.front()->kind != KTCMListNode::Section)
        return {};
    return contents->children.front()->name;
}

void KTCMSectioningUtil::installSectionResolver()
{
    // The lambda captures nothing, so it can be kept beyond this call. The cast is there because
    // the resolver receives a const contact while sectionStringForIdentifier takes a non-const
    // one.
    KTCMContactSection::setResolver([](const QString &key, const ContactXMLItem *contact) {
        return sectionStringForIdentifier(key, const_cast<ContactXMLItem *>(contact));
    });
}

QString KTCMSectioningUtil::organizationPronunciationWithContacts(const std::vector<ContactXMLItem *> &contacts)
{
    // The first of the members' distinct readings in the sort (which breaks
    // ties by code units, so the first is the least); the members of one
    // organization mostly share one reading.
    const vp::StoredKeyReader reader(QStringLiteral("organizationNamePronunciation"));
    // Distinct readings in the order met; collecting them first means the costly localized
    // comparison runs once per distinct reading rather than once per member.
    std::vector<QString> readings;
    QSet<QString> seen;
    for (size_t i = 0; i < contacts.size(); ++i) {
        ContactXMLItem *c = contacts[i];
        if (const int index = reader.storedIndex(c); index >= 0)
            vp::prefetchAttributeScan(contacts, qsizetype(i), index);
        const QVariant v = reader.value(c);
        const QString r = v.isValid() ? v.toString() : QString();
        // Members without a reading are passed over, and a run of equal readings is settled by
        // comparing with the last one kept, before any search.
        if (r.isNull() || (!readings.empty() && readings.back() == r))
            continue;
        // Up to eight readings are searched directly. With eight kept, the next one not equal to
        // the last fills the set from all of them, and from then on each new reading goes into
        // both containers, so the set stays complete.
        if (readings.size() < 8) {
            if (std::find(readings.begin(), readings.end(), r) != readings.end())
                continue;
        } else {
            if (seen.isEmpty())
                seen = QSet<QString>(readings.begin(), readings.end());
            if (seen.contains(r))
                continue;
            seen.insert(r);
        }
        readings.push_back(r);
    }
    if (readings.empty())
        return QString(u""_qs);
    const QString *least = &readings.front();
    // The strict comparison keeps the reading met earlier when two compare equal. Conversion
    // follows the choice, so the readings are compared as stored.
    for (const QString &r : readings) {
        if (KTCMTextUtil::localizedStandardSpaceSweepingCompare(r, *least) < 0)
            least = &r;
    }
    return KTTextConversion::ktKatakanaZenkakuValue(*least);
}

qint64 KTCMSectioningUtil::printStatusValueForKey(const QString &key, const std::vector<ContactXMLItem *> &contacts)
{
    // The members' one value, 0 when they have none or differ.
    const vp::StoredKeyReader reader(key);
    std::optional<qint64> shared;
    for (ContactXMLItem *c : contacts) {
        // A value that does not convert to a number counts as 0. Statuses 2, 2, 2 give 2; 2, 2, 3
        // give 0; and 1 with a member without a value gives 0. Callers cannot tell members that
        // differ from members sharing 0.
        const qint64 v = reader.value(c).toLongLong();
        if (!shared)
            shared = v;
        else if (*shared != v)
            return 0;
    }
    return shared.value_or(0);
}

qint64 KTCMSectioningUtil::customIndexValueForKey(const QString &key, const std::vector<ContactXMLItem *> &contacts)
{
    const vp::StoredKeyReader reader(key);
    // NotFound is the starting point of the minimum and the answer for no contacts: 7, 3, 5 gives
    // 3. A member whose value does not convert to a number counts as 0 and so pulls the result
    // down to 0 or below.
    qint64 kept = NotFound;
    for (ContactXMLItem *c : contacts) {
        const qint64 v = reader.value(c).toLongLong();
        if (v < kept)
            kept = v;
    }
    return kept;
}

const QStringList &KTCMSectioningUtil::customIndexKeys()
{
    // The order is that of KTCMListNode::customIndexes: organizationItem fills the slots by
    // position here and itemValueForKey finds them again by indexOf, so a new key also needs a
    // slot there and a wider loop in organizationItem.
    static const QStringList keys = {u"varnoModeCustomIndex"_qs,       u"aisatsujoModeCustomIndex"_qs,
                                     u"giftModeCustomIndex"_qs,        u"appointmentModeCustomIndex"_qs,
                                     u"invitationModeCustomIndex"_qs, u"communicationLogModeCustomIndex"_qs};
    return keys;
}

// Recomputes the stored status of the organizations below the parent, going down through sections
// at any depth. Loose contacts are passed over, and the custom indexes are left as they were
// built.
void KTCMSectioningUtil::synchronizeOrganizationPrintStatus(KTCMListNode &parent)
{
    for (auto &child : parent.children) {
        if (child->kind == KTCMListNode::Organization) {
            std::vector<ContactXMLItem *> members;
            child->collectContacts(members);
            child->printStatus = qint16(printStatusValueForKey(QStringLiteral("printStatus"), members));
        } else if (child->kind == KTCMListNode::Section) {
            synchronizeOrganizationPrintStatus(*child);
        }
    }
}

QString KTCMSectioningUtil::organizationReadingWithoutCompanyTitle(const QString &reading)
{
    using C = KTTextConversion;
    // The calls run from the inside out: the company words are trimmed last, from text the other
    // four conversions have already brought to one form. KTCMSectionFilter places an organization
    // by the first character of the result.
    return C::ktTrimCompanyTitleKana(C::ktSeionValue(C::ktOogakiValue(C::ktHiraganaToKatakana(C::ktZenkakuValue(reading)))));
}

std::vector<std::unique_ptr<KTCMListNode>>
KTCMSectioningUtil::organizedContacts(const std::vector<ContactXMLItem *> &contacts,
                                      const QList<vp::SortDescriptor> &descriptors)
{
    // Reads the filter definition on each call; a caller organizing many groups can read it once
    // with organizationFilterConf and use the overload that takes it.
    return organizedContacts(contacts, descriptors, organizationFilterConf());
}

std::optional<KTCMFilterConf> KTCMSectioningUtil::organizationFilterConf()
{
    // 13 is the section filter of distinct organization names.
    return KTCMFilterFactory::filterConfForID(13);
}

std::vector<std::unique_ptr<KTCMListNode>>
KTCMSectioningUtil::organizedContacts(const std::vector<ContactXMLItem *> &contacts,
                                      const QList<vp::SortDescriptor> &descriptors,
                                      const std::optional<KTCMFilterConf> &organizationFilter)
{
    std::vector<std::unique_ptr<KTCMListNode>> result;
    // Without a definition, or without a filter made from it, the result is empty: the contacts
    // are not listed loose instead.
    if (!organizationFilter)
        return result;
    const auto filter = KTCMSectionFilter::filterForConf(*organizationFilter, contacts);
    if (!filter)
        return result;
    const QList<vp::SortDescriptor> childDescriptors = sortDescriptorsForChildContacts(descriptors);
    // One bucket per filter item, at the item's position. With items A, B and a blank item 2,
    // contacts c1 to c4 classified 1, 0, 2, 1 give A with c2, B with c1 and c4, and c3 loose,
    // before the final sort.
    std::vector<std::vector<ContactXMLItem *>> members(size_t(filter->itemNames.size()));
    for (ContactXMLItem *c : contacts) {
        // The classifier takes list nodes, so the contact is wrapped in a temporary one. A contact
        // classified -1 enters no bucket and is absent from the result.
        KTCMListNode probe;
        probe.contact = c;
        const int item = filter->classify(probe);
        if (item >= 0)
            members[size_t(item)].push_back(c);
    }
    for (int i = 0; i < filter->itemNames.size(); ++i) {
        auto &m = members[size_t(i)];
        if (m.empty())
            continue;
        // Contacts without an organization become top-level items beside the organizations. A
        // filter without a blank item has -1 here, which matches no position.
        if (i == filter->blankItem) {
            for (ContactXMLItem *c : m)
                result.push_back(KTCMListNode::makeContact(c));
            continue;
        }
        result.push_back(organizationItem(filter->itemNames[i], std::move(m), childDescriptors));
    }
    // Organizations and loose contacts are sorted together; without descriptors they stay in the
    // order of the filter's items.
    sortNodes(result, sortDescriptorsForOrganization(descriptors));
    return result;
}

std::unique_ptr<KTCMListNode> KTCMSectioningUtil::organizationItem(const QString &name, std::vector<ContactXMLItem *> members,
                                                                   const QList<vp::SortDescriptor> &childDescriptors,
                                                                   std::optional<QString> reading)
{
    auto org = std::make_unique<KTCMListNode>();
    org->kind = KTCMListNode::Organization;
    org->name = name;
    // A reading handed in is taken as it is and spares the pass over the members.
    org->organizationNamePronunciation = reading ? std::move(*reading) : organizationPronunciationWithContacts(members);
    // Children are appended in this order and not sorted again here. The vector was passed by
    // value, so the caller's own list keeps its order.
    sortContacts(members, childDescriptors);
    for (ContactXMLItem *c : members)
        org->append(KTCMListNode::makeContact(c));
    // The status and indexes are copies taken now; when members' print statuses change later,
    // synchronizeOrganizationPrintStatus has to bring the status up to date.
    org->printStatus = qint16(printStatusValueForKey(QStringLiteral("printStatus"), members));
    for (int k = 0; k < 6; ++k)
        org->customIndexes[size_t(k)] = customIndexValueForKey(customIndexKeys()[k], members);
    return org;
}

std::vector<std::unique_ptr<KTCMListNode>>
KTCMSectioningUtil::contentsWithoutSectionForOrganizes(bool organizes, const std::vector<ContactXMLItem *> &contacts,
                                                       const QList<vp::SortDescriptor> &descriptors)
{
    if (organizes)
        return organizedContacts(contacts, descriptors);
    // sortContacts reorders in place, so it works on a copy and the caller's contacts keep their
    // order.
    std::vector<ContactXMLItem *> sorted = contacts;
    sortContacts(sorted, descriptors);
    std::vector<std::unique_ptr<KTCMListNode>> result;
    result.reserve(sorted.size());
    for (ContactXMLItem *c : sorted)
        result.push_back(KTCMListNode::makeContact(c));
    return result;
}

vp::SortDescriptor KTCMSectioningUtil::mixedNameSortDescriptor(bool ascending)
{
    // One key serves a mixed list because itemValueForKey answers it with the surname reading for
    // a contact and the organization's reading for an organization.
    return vp::SortDescriptor(QStringLiteral("lastNamePronunciation"), ascending, vp::SortComparison::LocalizedCompare);
}

QList<vp::SortDescriptor> KTCMSectioningUtil::sortDescriptorsForOrganization(const QList<vp::SortDescriptor> &descriptors)
{
    // A replaced descriptor keeps its place and direction, so the priority among the sort keys
    // does not change.
    QList<vp::SortDescriptor> out;
    for (const vp::SortDescriptor &d : descriptors) {
        if (d.key() == QLatin1String("lastNamePronunciation"))
            out << mixedNameSortDescriptor(d.ascending());
        else if (d.key() == QLatin1String("checkMark"))
            // Off, then mixed, then on (organization items count as off).
            out << vp::SortDescriptor::withComparator(d.key(), d.ascending(), [](const QVariant &a, const QVariant &b) {
                return KTCompare::mixedStateCompare(a.toLongLong(), b.toLongLong());
            });
        else
            out << d;
    }
    return out;
}

QList<vp::SortDescriptor> KTCMSectioningUtil::sortDescriptorsForChildContacts(const QList<vp::SortDescriptor> &descriptors)
{
    // The surname key is dropped for members. If it was the sole key, the list comes out empty and
    // sortContacts leaves the members in the order they were given.
    QList<vp::SortDescriptor> out;
    for (const vp::SortDescriptor &d : descriptors) {
        if (d.key() != QLatin1String("lastNamePronunciation"))
            out << d;
    }
    return out;
}

// Gives contacts and organizations values under the same keys so that they can be compared in one
// list. Sections, and keys an organization does not have, give an invalid value.
QVariant KTCMSectioningUtil::itemValueForKey(const KTCMListNode &node, const QString &key)
{
    if (node.kind == KTCMListNode::Contact) {
        // The check mark and surname reading are read through the contact's own accessors; other
        // keys go through valueForKey.
        if (key == QLatin1String("checkMark"))
            return node.contact->checkMarkValue();
        if (key == QLatin1String("lastNamePronunciation")) {
            const QString r = node.contact->lastNamePronunciation();
            return r.isNull() ? QString(u""_qs) : r;
        }
        return node.contact->valueForKey(key);
    }
    if (node.kind != KTCMListNode::Organization)
        return {};
    if (key == QLatin1String("lastNamePronunciation"))
        return node.organizationNamePronunciation;
    if (key == QLatin1String("printStatus"))
        return qint64(node.printStatus);
    // An organization counts as off whatever its members' marks are, which the comparator in
    // sortDescriptorsForOrganization has to reckon with.
    if (key == QLatin1String("checkMark"))
        return false;
    const qsizetype k = customIndexKeys().indexOf(key);
    if (k >= 0)
        return node.customIndexes[size_t(k)];
    return {};
}

void KTCMSectioningUtil::sortNodes(std::vector<std::unique_ptr<KTCMListNode>> &nodes,
                                   const QList<vp::SortDescriptor> &descriptors)
{
    if (descriptors.isEmpty() || nodes.size() < 2)
        return;
    std::vector<const KTCMListNode *> items;
    items.reserve(nodes.size());
    for (const auto &n : nodes)
        items.push_back(n.get());
    // Positions are sorted instead of the nodes, which stay in place while their keys are read
    // through the plain pointers.
    std::vector<int> order(nodes.size());
    std::iota(order.begin(), order.end(), 0);
    KTCMListSortKeys::ofItems(items, descriptors).sort(order);
    std::vector<std::unique_ptr<KTCMListNode>> sorted;
    sorted.reserve(nodes.size());
    // order is a permutation, so each node is moved out once: with 2, 0, 1 the third node comes
    // first. The old vector holds null pointers until it is replaced below.
    for (int i : order)
        sorted.push_back(std::move(nodes[size_t(i)]));
    nodes = std::move(sorted);
}

void KTCMSectioningUtil::sortContacts(std::vector<ContactXMLItem *> &contacts, const QList<vp::SortDescriptor> &descriptors)
{
    if (descriptors.isEmpty() || contacts.size() < 2)
        return;
    // The same sort by positions as in sortNodes, but the pointers are merely copied, since the
    // list does not own its contacts.
    std::vector<int> order(contacts.size());
    std::iota(order.begin(), order.end(), 0);
    KTCMListSortKeys::ofContacts(contacts, descriptors).sort(order);
    std::vector<ContactXMLItem *> sorted;
    sorted.reserve(contacts.size());
    for (int i : order)
        sorted.push_back(contacts[size_t(i)]);
    contacts = std::move(sorted);
}
