// Find-and-replace over contacts and their history: read, find, write.
#include "KTCMReplaceFuncController.h"

#include "KTCMReplaceUtil.h"

#include "ContactXMLItem.h"
#include "HistoryGreetingCategoryBase.h"
#include "HistoryGreetingItemBase.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "KTCMModelSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <algorithm>

namespace {

bool isHistoryRelationship(const QString &name)
{
    // Matches names such as "historyGreetingItems". Only to-many relationships named this way are
    // searched.
    return name.startsWith(QLatin1String("history")) && name.endsWith(QLatin1String("Items"));
}

QString contactName(const ContactXMLItem *contact)
{
    const QString last = contact->lastName();
    const QString first = contact->firstName();
    // The full-width space stands between the names only when both exist, so a contact with one
    // name gets no stray space.
    if (!last.isEmpty() && !first.isEmpty())
        return last + QStringLiteral("　") + first;
    return last.isEmpty() ? first : last;
}

// An entry of a contact's greeting history (null for any other entry).
const HistoryGreetingItemBase *greetingEntry(const vp::ManagedObject *entry)
{
    return dynamic_cast<const HistoryGreetingItemBase *>(entry);
}

// Greeting entries by category order then newest year; other entries newest first.
QList<vp::ManagedObject *> sortedHistoryEntries(QList<vp::ManagedObject *> entries, bool greeting)
{
    if (greeting) {
        auto order = [](const vp::ManagedObject *e) {
            const HistoryGreetingItemBase *item = greetingEntry(e);
            const HistoryGreetingCategoryBase *category = item ? item->historyGreetingCategory() : nullptr;
            // An entry without a category gets the largest number and so sorts after all those
            // with a smaller order number.
            return category ? category->orderNumber().toLongLong() : std::numeric_limits<qint64>::max();
        };
        auto year = [](const vp::ManagedObject *e) {
            const HistoryGreetingItemBase *item = greetingEntry(e);
            return item ? item->year().toInt() : 0;
        };
        // Categories with order numbers 1 and 2 and years 2022 and 2023 come out as 1/2023,
        // 1/2022, 2/2023, 2/2022. Entries equal in both keep the order they came in.
        std::stable_sort(entries.begin(), entries.end(), [&](const vp::ManagedObject *a, const vp::ManagedObject *b) {
            const qint64 oa = order(a), ob = order(b);
            if (oa != ob)
                return oa < ob;
            return year(a) > year(b);
        });
    } else {
        auto when = [](const vp::ManagedObject *e) {
            const QDateTime d = KTCMModel::int64Date(e, QStringLiteral("dateData"), QStringLiteral("date"));
            // The sort is descending, so the smallest value puts undated entries last.
            return d.isValid() ? d.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        };
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const vp::ManagedObject *a, const vp::ManagedObject *b) { return when(a) > when(b); });
    }
    return entries;
}

QString digitsOf(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

QString itemName(const vp::ManagedObject *entity, const QString &property, const QString &inContact, bool history)
{
    if (history) {
        // The localized text is looked up by relationship and property together and carries
        // placeholders that are filled in below.
        QString format = vp::localizedString(QStringLiteral("%1_%2").arg(inContact, property));
        if (const HistoryGreetingItemBase *item = greetingEntry(entity);
            item && inContact == QLatin1String("historyGreetingItems")) {
            const HistoryGreetingCategoryBase *category = item->historyGreetingCategory();
            // The placeholders are replaced as literal text because QString::arg does not know
            // this form: it would take "%1" and leave "$d" behind.
            return format.replace(QStringLiteral("%1$d"), item->year().toString())
                .replace(QStringLiteral("%2$@"), category ? category->name() : QString());
        }
        const QDateTime d = KTCMModel::int64Date(entity, QStringLiteral("dateData"), QStringLiteral("date"));
        // An undated entry gets an empty string here, so the raw placeholder never shows.
        return format.replace(QStringLiteral("%@"), d.isValid() ? d.toLocalTime().toString(QStringLiteral("yyyy/MM/dd"))
                                                                : QString());
    }
    // Both names are equal only for a property of the contact itself, which is how searchedFields
    // passes it.
    if (inContact == property)
        return vp::localizedString(property);
    QString name = vp::localizedString(inContact);
    if (property.contains(QLatin1String("Pronunciation")))
        name += QStringLiteral("かな");
    // The digits in the property name tell numbered fields of one relationship apart: a property
    // ending in "Pronunciation2" gives the relationship's name, then "かな", then "2".
    return name + digitsOf(property);
}

bool isReplaceable(const QString &inContact, const QString &property)
{
    // A negative length marks a field that may not be replaced; replaceResult applies the same
    // test again before writing.
    return KTCMReplaceUtil::replaceTargetMaxLength(KTCMReplaceUtil::maxLengthKey(inContact, property)) >= 0;
}

void addField(QList<KTCMSerachResultForReplace> &out, const ContactXMLItem *contact,
              const vp::ManagedObject *entity, const QString &property, const QString &inContact, bool history)
{
    if (!isReplaceable(inContact, property))
        return;
    const QVariant value = KTCMReplaceUtil::valueFromEntityWithPropertyStr(entity, property);
    // Only text that is not empty can hold an occurrence, so numbers, dates and unset values never
    // become fields.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return;
    KTCMSerachResultForReplace f;
    // Object IDs are kept instead of pointers, so a result can outlive the objects; replaceResult
    // looks the entity up again when it writes.
    f.targetEntity = entity->objectID();
    f.targetPropertyName = property;
    f.contactXMLItem = contact->objectID();
    f.propertyNameInContact = inContact;
    // This text has two later uses: the found ranges index into it, and replaceResult compares it
    // with the stored value to notice edits.
    f.currentStr = value.toString();
    f.isHistoryEntry = history;
    f.targetName = contactName(contact);
    f.targetItemName = itemName(entity, property, inContact, history);
    out.append(f);
}

} // namespace

QString KTCMSerachResultForReplace::replacedString(const QString &replacement) const
{
    QString out;
    qsizetype from = 0;
    // With "abcabc", ranges {0,2} and {3,2} and replacement "X", the loop writes "X", then "c" and
    // "X", and the tail adds "c", giving "XcXc".
    for (const KTCMReplaceRange &r : replaceStrRanges) {
        // Ranges must be ascending, must not overlap and must lie inside the text. The first one
        // that breaks this ends the replacing, and the rest of the text is kept as it stands.
        if (r.location < from || r.location + r.length > currentStr.size())
            break;
        out += QStringView(currentStr).mid(from, r.location - from);
        out += replacement;
        from = r.location + r.length;
    }
    out += QStringView(currentStr).mid(from);
    return out;
}

KTCMReplaceFuncController::KTCMReplaceFuncController(const QList<ContactXMLItem *> &targetContactXMLItems,
                                                     const QVariantList &targetStrAry, bool isDistinguishedCharType,
                                                     bool isDistinguishedFirmName, const void *targetWindow)
    : m_contacts(targetContactXMLItems), m_targets(targetStrAry), m_window(targetWindow),
      m_charType(isDistinguishedCharType), m_firmName(isDistinguishedFirmName)
{
    // The first contact that has a context supplies it for all later lookups, so the contacts are
    // expected to belong to the same one. Null entries in the list are allowed.
    for (ContactXMLItem *c : m_contacts)
        if (c && c->managedObjectContext()) {
            m_context = c->managedObjectContext();
            break;
        }
    // Greeting memos are searched in every category and year.
    KTCMHistoryDataManager::makeGreetingItemsOn(m_contacts);
}

QList<KTCMSerachResultForReplace> KTCMReplaceFuncController::searchedFields() const
{
    QList<KTCMSerachResultForReplace> fields;
    for (const ContactXMLItem *contact : m_contacts) {
        if (!contact || contact->isDeleted() || !contact->entity())
            continue;
        for (const QVariant &target : m_targets) {
            // A target is either a string naming a property of the contact, or a map from a
            // relationship name to a list of property names.
            if (target.typeId() == QMetaType::QString) {
                const QString property = target.toString();
                addField(fields, contact, contact, property, property, false);
                continue;
            }
            const QVariantMap map = target.toMap();
            if (map.isEmpty())
                continue;
            // Only the first entry of the map is read, so each relationship needs a target map of
            // its own.
            const QString relationship = map.firstKey();
            const vp::RelationshipDescription *rel = contact->entity()->relationship(relationship);
            if (!rel)
                continue;
            const QStringList properties = map.first().toStringList();
            if (rel->toMany) {
                if (!isHistoryRelationship(relationship))
                    continue;
                const QList<vp::ManagedObject *> entries = sortedHistoryEntries(
                    contact->toMany(relationship), relationship == QLatin1String("historyGreetingItems"));
                // Properties form the outer loop, so properties P and Q over entries 1 and 2 give
                // P1, P2, Q1, Q2. This order becomes the order of the results that m_replaceIndex
                // points into.
                for (const QString &property : properties)
                    for (const vp::ManagedObject *entry : entries)
                        if (!entry->isDeleted())
                            addField(fields, contact, entry, property, relationship, true);
            } else if (const vp::ManagedObject *related = contact->toOne(relationship)) {
                for (const QString &property : properties)
                    addField(fields, contact, related, property, relationship, false);
            }
        }
    }
    return fields;
}

QList<KTCMSerachResultForReplace> KTCMReplaceFuncController::findOccurrences(
    const QList<KTCMSerachResultForReplace> &fields, const QString &findText, bool isDistinguishedCharType,
    bool isDistinguishedFirmName, bool *foldedFirmNames)
{
    QList<KTCMSerachResultForReplace> found;
    // Company names are folded only if the search text itself contains one; otherwise the fields
    // are compared with their company words as written.
    const bool foldFirm = !isDistinguishedFirmName && KTCMReplaceUtil::hasFirmName(findText);
    const bool foldChars = !isDistinguishedCharType;
    if (foldedFirmNames)
        *foldedFirmNames = foldFirm;
    const QString needle = KTCMReplaceUtil::foldedText(findText, foldFirm, foldChars).text;
    // An empty needle would match at every position without moving from forward, so the loop below
    // would never end.
    if (needle.isEmpty())
        return found;
    for (const KTCMSerachResultForReplace &field : fields) {
        // The field is folded with the same two switches as the needle, since otherwise equal
        // texts could fail to match.
        const KTCMFoldedText hay = KTCMReplaceUtil::foldedText(field.currentStr, foldFirm, foldChars);
        QList<KTCMReplaceRange> ranges;
        qsizetype from = 0;
        // The sizes are signed, so a field shorter than the needle gives a negative limit and the
        // loop does not run.
        while (from <= hay.text.size() - needle.size()) {
            const qsizetype at = hay.text.indexOf(needle, from);
            if (at < 0)
                break;
            const qsizetype end = at + needle.size();
            // A hit inside one grapheme or one company word is no occurrence.
            if (!hay.isPieceBoundary(at) || !hay.isPieceBoundary(end)) {
                // The search moves on by one character and not by the needle's length, because an
                // overlapping hit further on may still lie on piece boundaries.
                from = at + 1;
                continue;
            }
            // Hits are found in the folded text, but ranges must index the stored one. If folded
            // positions 4 to 8 come from a single stored character at 4, the range is {4,1}, not
            // {4,4}.
            const qsizetype start = hay.storedPosition(at);
            ranges.append({start, hay.storedPosition(end) - start});
            // Going on after the hit keeps ranges ascending and free of overlap, as replacedString
            // needs: "aa" in "aaa" gives just {0,2}.
            from = end;
        }
        if (ranges.isEmpty())
            continue;
        KTCMSerachResultForReplace hit = field;
        hit.replaceStrRanges = ranges;
        found.append(hit);
    }
    return found;
}

void KTCMReplaceFuncController::setFoundResults(const QList<KTCMSerachResultForReplace> &results, bool foldedFirmNames)
{
    m_results = results;
    m_folded = foldedFirmNames;
    // The index belongs to the old list, so it starts again at the first result.
    m_replaceIndex = 0;
}

void KTCMReplaceFuncController::search(const QString &findText)
{
    bool folded = false;
    const auto found = findOccurrences(searchedFields(), findText, m_charType, m_firmName, &folded);
    setFoundResults(found, folded);
}

KTCMReplaceFuncController::Outcome KTCMReplaceFuncController::replaceResult(const KTCMSerachResultForReplace &result,
                                                                            const QString &replacement, bool *history)
{
    const QString key = KTCMReplaceUtil::maxLengthKey(result.propertyNameInContact, result.targetPropertyName);
    const int maxLength = KTCMReplaceUtil::replaceTargetMaxLength(key);
    // Returns before the report is touched, so such a field counts neither as replaced nor as
    // changed.
    if (maxLength < 0)
        return Outcome::NotReplaceable;
    vp::ManagedObject *entity = m_context ? m_context->objectWithID(result.targetEntity) : nullptr;
    const QVariant now = KTCMReplaceUtil::valueFromEntityWithPropertyStr(entity, result.targetPropertyName);
    // Written only over the text that was searched: an edit since then wins.
    if (!entity || entity->isDeleted() || now.typeId() != QMetaType::QString || now.toString() != result.currentStr) {
        // This also covers entities that are deleted or no longer found. A result keeps its
        // searched text after a replacement, so applying it a second time normally ends here.
        ++m_report.changedSinceSearch;
        return Outcome::ChangedSinceSearch;
    }
    bool cut = false;
    // The limit applies to the whole new field text, not to the replacement alone, so a cut can
    // remove original text at the end.
    const QString text = KTCMReplaceUtil::cutToMaxLength(result.replacedString(replacement), maxLength, &cut);
    entity->setValueForKey(text, result.targetPropertyName);
    // Counts fields, not occurrences: one field with three ranges adds 1. A field that was cut is
    // counted here as well.
    ++m_report.replacedCount;
    if (result.isHistoryEntry)
        *history = true;
    if (cut) {
        // Trimming removes the leading space when the contact has no name.
        m_report.cutFields.append(QStringLiteral("%1 %2").arg(result.targetName, result.targetItemName).trimmed());
        return Outcome::ReplacedAndCut;
    }
    return Outcome::Replaced;
}

KTCMReplaceFuncController::Outcome KTCMReplaceFuncController::replace(const QString &replacement)
{
    // Replaces at the current index without advancing it; an empty result list also ends here.
    if (m_replaceIndex < 0 || m_replaceIndex >= m_results.size())
        return Outcome::NoResult;
    bool history = false;
    const Outcome outcome = replaceResult(m_results.at(m_replaceIndex), replacement, &history);
    if (history)
        postHistoryChanged();
    return outcome;
}

void KTCMReplaceFuncController::replaceAll(const QString &replacement)
{
    bool history = false;
    // Goes through every result from the start, whatever m_replaceIndex is. One that fails does
    // not stop the rest; its outcome shows only in m_report.
    for (const KTCMSerachResultForReplace &r : std::as_const(m_results))
        replaceResult(r, replacement, &history);
    // One notification after the loop covers all changed entries, so observers are not called once
    // per field.
    if (history)
        postHistoryChanged();
}

void KTCMReplaceFuncController::postHistoryChanged() const
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(KTCMHistoryDataDidChangedNotification),
                                                             m_window);
}

QString KTCMReplaceFuncController::currentReplaceTargetName() const
{
    // An index past the last result gives an empty name, so this can be called when there are no
    // results.
    return m_replaceIndex >= 0 && m_replaceIndex < m_results.size() ? m_results.at(m_replaceIndex).targetName
                                                                    : QString();
}

QString KTCMReplaceFuncController::currentReplaceTargetItemName() const
{
    return m_replaceIndex >= 0 && m_replaceIndex < m_results.size() ? m_results.at(m_replaceIndex).targetItemName
                                                                    : QString();
}

QString KTCMReplaceFuncController::currentBeforeReplaceStrWithoutNewLineChar() const
{
    if (m_replaceIndex < 0 || m_replaceIndex >= m_results.size())
        return {};
    // Works on a copy, because the stored text must keep its line breaks for the ranges and for
    // the comparison in replaceResult. Both characters are removed without a space in their place:
    // "a\r\nb" becomes "ab".
    QString s = m_results.at(m_replaceIndex).currentStr;
    return s.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

QString KTCMReplaceFuncController::currentAfterReplaceStrWithoutNewLineChar(const QString &replacement) const
{
    if (m_replaceIndex < 0 || m_replaceIndex >= m_results.size())
        return {};
    const KTCMSerachResultForReplace &r = m_results.at(m_replaceIndex);
    const int maxLength =
        KTCMReplaceUtil::replaceTargetMaxLength(KTCMReplaceUtil::maxLengthKey(r.propertyNameInContact, r.targetPropertyName));
    // Uses the same replacing and cutting as replaceResult, so the preview shows the shortened
    // text too. Line breaks are removed only after the cut, since they count towards the text that
    // is cut.
    QString s = KTCMReplaceUtil::cutToMaxLength(r.replacedString(replacement), maxLength);
    return s.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}
