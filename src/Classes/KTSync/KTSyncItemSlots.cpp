// The multi-value slot sync of a sync item: phones, e-mail addresses, URLs,
// messaging and social accounts merged by value between the contact's
// numbered slots of three locations and the person's labelled lists (see
// KTSyncItem.h). One algorithm serves the five kinds; a table says where they
// differ. The item keeps the decoding of URLs and the check of a leftover
// record against the last result here too.
#include "KTSyncItem.h"
#include "KTSyncItemDecisions.h"
#include "KTSyncItemSlotSync.h"
#include "KTSyncItemSupport.h"
#include "KTSyncResultKeys.h"
#include "KTSyncUtil.h"

#include "Accessors/ContactXMLItem.h"
#include "Accessors/EMailItem.h"
#include "Accessors/InstantMessageItem.h"
#include "Accessors/PhoneItem.h"
#include "Accessors/SocialItem.h"
#include "Accessors/URLItem.h"
#include "Accessors/SyncMultiValueIds.h"
#include "Classes/JapaneseText/KTStringUtil.h"
#include "Classes/Util/KTDateUtil.h"
#include "KTCMShownItemLists.h"
#include "KTLog/KTLog.h"
#include "Platform/Contacts/ContactsLabels.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::foldedKey;
using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

// Merges the person's labelled lists with the contact's numbered slots, kind by kind, in two
// steps. prepareSyncMember compares both sides by key, with the last result telling deletions from
// additions, and stores three slot dictionaries, a merged list and the rows to show. syncMember
// later copies these to the records that are to be written, so it depends on the preparation
// having run. The static tables feed both steps, and their result keys link one run to the next.
// isChangedSinceLastSyncResult reuses the same keys to compare a freshly built result with the
// last one.
QString locationLabel(int location)
{
    switch (location) {
    case 0:
        return QString::fromLatin1(HomeLabel);
    case 1:
        return QString::fromLatin1(WorkLabel);
    default:
        return QString::fromLatin1(OtherLabel);
    }
}

// Home, Work and Other name their location; any other label the default one.
int locationOfLabel(const QString &label, int defaultLocation)
{
    if (label == QLatin1String(HomeLabel))
        return 0;
    if (label == QLatin1String(WorkLabel))
        return 1;
    if (label == QLatin1String(OtherLabel))
        return 2;
    return defaultLocation;
}

// A multiset of keys.
class KeyBag {
public:
    void add(const QString &k) { ++m_counts[k]; }
    // value() gives 0 for an unknown key without inserting it, so asking doesn't grow the bag.
    bool contains(const QString &k) const { return m_counts.value(k) > 0; }
    void takeOne(const QString &k)
    {
        // Takes back one occurrence, so a value held twice has to be matched twice. An unknown key
        // is ignored, and a key whose count reaches zero is dropped.
        auto it = m_counts.find(k);
        if (it != m_counts.end() && --*it <= 0)
            m_counts.erase(it);
    }

private:
    QHash<QString, int> m_counts;
};

} // namespace

// One row of the table that drives the merge: attribute names, result keys and limits of a kind,
// with the methods that read and compare its values. The rows are built with positional
// initializers, so a new field must go in at the same position in each of them.
struct KTSyncItemSlotSync::SlotMember {
    enum Kind { Phone, URL, Email, IM, Social } kind;
    // Slots per location, not in total: 10 means up to 10 at home, 10 at the office and 10
    // elsewhere.
    int slotCount;
    // Formats for the attribute names of a slot's value and label; %1 is the slot number, counted
    // from 1.
    const char *valueFormat;
    const char *labelFormat;
    MultiValueKind personKind;
    // Joined to a location prefix to name a result dictionary, as in "homePhoneItems".
    const char *family; // "PhoneItems": result dictionaries and slot relationships
    // Keys into the result for the merged list, the values that found no free slot, and the id
    // pairs. The next run reads the last result by the same keys, so a changed spelling would hide
    // what was stored under the old one.
    const char *multiValueKey;
    const char *overflowKey;
    const char *pairKey;
    KTSyncMasters::Field flag;
    // The word that names the kind in the lists of shown items.
    const char *itemWord;

    // The attribute names of slot 1 to slotCount, made once per kind.
    QStringList valueKeys;
    QStringList labelKeys;
    // Slots count from 1 and the list from 0; slot must lie between 1 and slotCount.
    const QString &valueKey(int slot) const { return valueKeys.at(slot - 1); }
    const QString &labelKey(int slot) const { return labelKeys.at(slot - 1); }

    // The comparison key of a value; of a URL already decoded.
    QString keyOfDecoded(const QString &value) const
    {
        if (kind == Phone) {
            // Half-width, then every dash an input method may give between
            // the digits (hyphens, dashes, minus, the long-vowel mark) made
            // one hyphen-minus, which the phone cleaning drops.
            QString half = orEmpty(value).normalized(QString::NormalizationForm_KC);
            half.replace(QChar(0x30FC), u'-');
            return orEmpty(KTSyncUtil::stringPhone(KTStringUtil::stringByReplaceHyphensWithFrom(QStringLiteral("-"), half)));
        }
        return foldedKey(value);
    }
    QString key(const QString &value) const
    {
        // Decoding first lets an escaped and a plain spelling match: "a%20b" and "a b" get the
        // same key. A caller that has already decoded the URL must use keyOfDecoded, or a literal
        // percent sign could be decoded twice.
        return keyOfDecoded(kind == URL ? KTSyncItem::decodeURLEscepe(value) : value);
    }
    // The value of a person's entry that takes part in the merge.
    QString entryValue(const QVariant &value) const
    {
        if (kind == IM)
            return value.toMap().value(QLatin1String(InstantMessageUsernameKey)).toString();
        if (kind == Social) {
            const QVariantMap m = value.toMap();
            const QString user = m.value(QLatin1String(SocialProfileUsernameKey)).toString();
            // The merge sets profiles without a user name aside before it asks for their value, so
            // the address counts here for the lists of stored results, in which such profiles are
            // kept.
            return user.isEmpty() ? m.value(QLatin1String(SocialProfileURLKey)).toString() : user;
        }
        return value.toString();
    }
    // The service of a messaging or social entry; empty for the other kinds, whose entries have
    // none.
    QString entryService(const QVariant &value) const
    {
        if (kind == IM)
            return value.toMap().value(QLatin1String(InstantMessageServiceKey)).toString();
        if (kind == Social)
            return value.toMap().value(QLatin1String(SocialProfileServiceKey)).toString();
        return {};
    }
};

namespace {

using M = KTSyncItemSlotSync::SlotMember;

// For "id%1" and a count of 3 this gives id1, id2, id3, so slot s is at index s - 1.
QStringList numberedKeys(const char *format, int count)
{
    QStringList out;
    for (int s = 1; s <= count; ++s)
        out << QString::fromLatin1(format).arg(s);
    return out;
}

// Fills in the two name lists that the table rows leave empty. valueKey and labelKey would be out
// of range without it.
M withKeys(M m)
{
    m.valueKeys = numberedKeys(m.valueFormat, m.slotCount);
    m.labelKeys = numberedKeys(m.labelFormat, m.slotCount);
    return m;
}

// Built on the first call and shared from then on. The callers get a reference to this one row, so
// the names aren't formatted again for each item.
const M &phoneMember()
{
    static const M m = withKeys({M::Phone, 10, "id%1", "phoneDevice%1", MultiValueKind::Phone, "PhoneItems",
                                 "phoneItemAddressBook", "overflowedPhoneNameAddressBook", "phoneItemPair",
                                 KTSyncMasters::Phone, "phone", {}, {}});
    return m;
}

const M &urlMember()
{
    // The values of this kind are in url1 to url5, where the other four kinds use id1 and so on.
    static const M m = withKeys({M::URL, 5, "url%1", "urlType%1", MultiValueKind::URL, "UrlItems",
                                 "UrlItemsAddressBook", "OverflowedUrlItemsAddressBook", "urlItemPairs",
                                 KTSyncMasters::URL, "url", {}, {}});
    return m;
}

const M &emailMember()
{
    static const M m = withKeys({M::Email, 5, "id%1", "device%1", MultiValueKind::Email, "EMailItems",
                                 "emailAddressBook", "overflowedEmailAddressBook", "emailPair", KTSyncMasters::Email,
                                 "email", {}, {}});
    return m;
}

const M &imMember()
{
    static const M m = withKeys({M::IM, 10, "id%1", "iMDomain%1", MultiValueKind::InstantMessage,
                                 "InstantMessageItems", "instantMessageAddressBook", "overflowedMessageAddressBook",
                                 "instantMessageItemPair", KTSyncMasters::IM, "im", {}, {}});
    return m;
}

const M &socialMember()
{
    static const M m = withKeys({M::Social, 10, "id%1", "socialDomain%1", MultiValueKind::SocialProfile,
                                 "SocialItems", "socialAddressBook", "OverflowedSocialAddressBook", "socialItemPair",
                                 KTSyncMasters::Social, "social", {}, {}});
    return m;
}

// Indexed by location: 0 home, 1 office, 2 etc. The same prefixes begin the address and post code
// keys of the result.
const char *const LocationPrefixes[] = {"home", "office", "etc"};

// The object that holds the slots of one kind at one location. The result is null without a
// contact and may be null with one, so callers check it before use.
vp::ManagedObject *slotObject(const ContactXMLItem *contact, const M &m, int location)
{
    if (!contact)
        return nullptr;
    const int l = location;
    switch (m.kind) {
    case M::Phone:
        return l == 0 ? contact->homePhoneItems() : l == 1 ? contact->officePhoneItems() : contact->etcPhoneItems();
    case M::URL:
        return l == 0 ? contact->homeUrlItems() : l == 1 ? contact->officeUrlItems() : contact->etcUrlItems();
    case M::Email:
        return l == 0 ? contact->homeEMailItems() : l == 1 ? contact->officeEMailItems() : contact->etcEMailItems();
    case M::IM:
        return l == 0   ? contact->homeInstantMessageItems()
               : l == 1 ? contact->officeInstantMessageItems()
                        : contact->etcInstantMessageItems();
    case M::Social:
        return l == 0 ? contact->homeSocialItems() : l == 1 ? contact->officeSocialItems() : contact->etcSocialItems();
    }
    return nullptr;
}

// Looks at values and ignores labels, because the first phone and mail slot is given a label even
// when it holds no value.
bool slotObjectIsAllBlank(const vp::ManagedObject *o, const M &m)
{
    for (int s = 1; s <= m.slotCount; ++s)
        if (!o->valueForKey(m.valueKey(s)).toString().isEmpty())
            return false;
    return true;
}

// What an own value becomes in the person's list.
QVariant contactsValueFor(const M &m, const QString &value, const QString &label)
{
    switch (m.kind) {
    case M::IM: {
        QVariantMap d;
        d.insert(QLatin1String(InstantMessageUsernameKey), value);
        // The own label is translated to the service id that the person's side uses; the location
        // goes into the entry's label instead.
        d.insert(QLatin1String(InstantMessageServiceKey), KTSyncItem::abIMServiceIDFromVarnoImLabel(label));
        return d;
    }
    case M::Social: {
        const QString service = KTSyncItem::abServiceIDFromVarnoSocialLabel(label);
        QVariantMap d;
        d.insert(QLatin1String(SocialProfileUsernameKey), value);
        d.insert(QLatin1String(SocialProfileServiceKey), service);
        // The service's profile address with the user name in place.
        QString url = KTSyncItem::socialURLForService(service);
        // If the service's address has no %@ in it, it is used as it stands.
        url.replace(QLatin1String("%@"), value);
        d.insert(QLatin1String(SocialProfileURLKey), url);
        return d;
    }
    default:
        return value;
    }
}

} // namespace

// Decodes percent escapes to UTF-8 text, or returns the input unchanged if any escape is malformed
// or the bytes aren't valid UTF-8. "a%20b" gives "a b", while "100%" stays "100%". A plus sign
// isn't turned into a space.
QString KTSyncItem::decodeURLEscepe(const QString &url)
{
    KTLogInfo(QStringLiteral("Start decodeURLEscepe:url=%1").arg(url));
    QString result = url;
    if (url.contains(u'%')) {
        QByteArray bytes;
        // Works on bytes, since one character may be spread over several escapes: %E3%81%82 is the
        // single character あ.
        const QByteArray utf8 = url.toUtf8();
        bool ok = true;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            if (utf8.at(i) != '%') {
                bytes.append(utf8.at(i));
                continue;
            }
            bool hex = false;
            // Both digits must exist. In "a%2" the sign is at 1 and the size is 3, so 1 + 2 < 3
            // fails, hex stays false and the whole decoding is given up.
            const int value = i + 2 < utf8.size() ? utf8.mid(i + 1, 2).toInt(&hex, 16) : 0;
            if (!hex) {
                ok = false;
                break;
            }
            bytes.append(char(value));
            // Skips the two digits; the loop itself steps over the percent sign.
            i += 2;
        }
        if (ok) {
            // Stateless makes a sequence cut off at the end count as an error instead of being
            // held back for a further call.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // The conversion happens when the result becomes a QString, so this has to come before
            // hasError is asked.
            const QString decoded = decoder.decode(bytes);
            if (!decoder.hasError())
                result = decoded;
        }
    }
    KTLogInfo(QStringLiteral("End decodeURLEscepe:abURLAddress=%1").arg(result));
    return result;
}

// Works out the merge of one kind and stores it in the result; the records are written later by
// syncMember. The own slots go first, so that the slots left free are known when the person's new
// entries are placed. Where deletions apply and contacts aren't merged, a value missing on one
// side is deleted on the other if the last result had it. Otherwise the flag decides: 0 drops what
// only the person has, 1 drops what only the contact has, and 2 adds both ways.
void KTSyncItemSlotSync::prepareSyncMember(const SlotMember &m)
{
    KTSyncResult &r = *m_item.m_syncResult;
    const bool deletable = m_item.itemsDeletable();

    // The person's entries. A social profile known only by its address takes
    // no part in the merge; it goes back to the person as it was.
    const MultiValue all = m_item.m_person ? m_item.m_person->multiValue(m.personKind) : MultiValue();
    MultiValue v;
    QList<MultiValueEntry> setAside;
    for (const MultiValueEntry &e : all.entries()) {
        if (m.kind == M::Social && e.value.toMap().value(QLatin1String(SocialProfileUsernameKey)).toString().isEmpty())
            setAside.append(e);
        else
            v.add(e.value, e.label, e.identifier);
    }

    MultiValue merged;
    const qint32 f = m_item.m_decisions->prv_synMasterFlagFromUpdateDate();
    m_item.m_syncMasters.setFlag(m.flag, f);

    // Keys of the person's list as the last run left it. They tell a deleted value, which is in
    // this set, from a new one, which isn't.
    QSet<QString> lastKeys;
    // Values the last run couldn't place in a slot. They are in lastKeys as well, so they need
    // this exception to escape deletion.
    QSet<QString> lastOverflow;
    QHash<qint64, QString> ownToContacts;
    QHash<QString, qint64> contactsToOwn;
    if (m_item.m_lastSyncResult) {
        if (auto last = m_item.m_lastSyncResult->multiValue(QString::fromLatin1(m.multiValueKey)))
            for (const MultiValueEntry &e : last->entries()) {
                const QString value = m.entryValue(e.value);
                if (!value.isEmpty())
                    lastKeys.insert(m.key(value));
            }
        lastOverflow = m_item.m_lastSyncResult->overflow(QString::fromLatin1(m.overflowKey));
        // Stored in both directions, because the own pass starts from a slot id and the person's
        // pass from an entry's identifier.
        for (const KTSyncItemPair &p : m_item.m_lastSyncResult->pairs(QString::fromLatin1(m.pairKey)).value_or(QList<KTSyncItemPair>())) {
            ownToContacts.insert(p.varnoID(), p.addressbookID());
            contactsToOwn.insert(p.addressbookID(), p.varnoID());
        }
    }
    // Each entry's value as it is merged (a URL decoded) and its key, once.
    QStringList entryValues, entryKeys;
    KeyBag contactsKeys;
    for (const MultiValueEntry &e : v.entries()) {
        QString value = m.entryValue(e.value);
        if (m.kind == M::URL)
            value = KTSyncItem::decodeURLEscepe(value);
        // Added for empty values too, so that index j means the same entry in entryValues,
        // entryKeys and v.
        entryValues << value;
        entryKeys << m.keyOfDecoded(value);
        // An empty value isn't counted, so no own slot can be matched with it.
        if (!value.isEmpty())
            contactsKeys.add(entryKeys.last());
    }

    // A contact whose print target names no location places on home.
    int d = KTSyncLabelTables::defaultPrintTargetIndex(m_item.m_contact, m_item.abPerson());
    // d is used as an array index below, so it must end up between 0 and 2.
    if (d < 0 || d > 2)
        d = 0;
    SyncMultiValueIds *ids = m_item.m_contact ? SyncMultiValueIds::existingForContact(m_item.m_contact) : nullptr;
    std::array<QVariantMap, 3> dicts;
    // Slots filled so far at each location; the next free one is filled + 1.
    std::array<int, 3> filled{0, 0, 0};
    // Keys of the own values that are kept, for the person's pass to match against.
    KeyBag ownKeys;
    struct Pending {
        QVariant value;
        QString label;
    };
    // Own values new to the person. They wait here so that they follow the entries the person
    // already has.
    QList<Pending> pending;

    auto removeRow = [&](const QString &label, const QString &value, const char *side) {
        r.changes().removeList().append({label, value, QString::fromLatin1(side)});
    };

    if (m_item.m_contact) {
        for (int l = 0; l < 3; ++l) {
            vp::ManagedObject *o = slotObject(m_item.m_contact, m, l);
            if (!o)
                continue;
            for (int s = 1; s <= m.slotCount; ++s) {
                const QString x = o->valueForKey(m.valueKey(s)).toString();
                const QString label = o->valueForKey(m.labelKey(s)).toString();
                // A slot without a value holds nothing to merge. One with a
                // value but no label takes part all the same and keeps its
                // empty label on this side.
                if (x.isEmpty())
                    continue;
                // The decoded form is also what goes back to the slot, so an escaped own URL is
                // rewritten in plain form.
                const QString carried = m.kind == M::URL ? KTSyncItem::decodeURLEscepe(x) : x;
                const QString k = m.keyOfDecoded(carried);
                const QString ownRowLabel = KTSyncLabelTables::varnoDisplayString(label, l);
                bool keep = true;
                bool addToContacts = false;
                // Decides whether the own value stays and whether the person gets it too. With one
                // number in two own slots and once in the person's list, the first slot takes the
                // key; the second finds none left and is judged like a value the person lacks.
                if (contactsKeys.contains(k)) {
                    std::optional<qint64> id = ids ? ids->multiValueIdForTarget(l, o, s - 1) : std::nullopt;
                    // An equal value exists, but the entry this slot was paired with is gone, so
                    // the slot is dropped. The key stays in the bag for another slot with the same
                    // value.
                    if (id && ownToContacts.contains(*id) && v.indexForIdentifier(ownToContacts.value(*id)) < 0)
                        keep = false;
                    else
                        contactsKeys.takeOne(k);
                } else if (!deletable) {
                    addToContacts = true;
                } else if (!m_item.m_isMergeContacts && lastKeys.contains(k)) {
                    // The last run left this value with the person and it is missing now, so the
                    // deletion is carried over to the slot.
                    keep = false;
                } else if (m_item.m_isMergeContacts || f != 1) {
                    // A new own value goes to the person unless Contacts wins (f is 1); when
                    // contacts are merged the flag doesn't matter.
                    addToContacts = true;
                } else {
                    keep = false;
                }
                if (!keep) {
                    removeRow(ownRowLabel, x, "vrn");
                    continue;
                }
                if (addToContacts) {
                    // a is the label the new entry will carry, rowLabel the text shown for it in
                    // the confirmation.
                    QString a;
                    QString rowLabel;
                    switch (m.kind) {
                    case M::Phone:
                        a = KTSyncLabelTables::abPhonelabelFromVarnoPhoneLabel(label, l);
                        rowLabel = KTSyncLabelTables::abPhoneLabelToDisplayLabel(a);
                        break;
                    case M::URL:
                        a = locationLabel(l);
                        rowLabel = KTSyncLabelTables::addressBookURLLabelToDisplayString(a);
                        break;
                    case M::Email:
                        a = locationLabel(l);
                        rowLabel = KTSyncLabelTables::addressBookEMailLabelToDisplayString(a);
                        break;
                    case M::IM:
                        a = locationLabel(l);
                        // Turning the label into a service id and back gives the row the name that
                        // the service would have when read from the person.
                        rowLabel = KTSyncLabelTables::addressBookDisplayString(KTSyncLabelTables::varnoImLabelFromABImServiceID(KTSyncLabelTables::abIMServiceIDFromVarnoImLabel(label)), l);
                        break;
                    case M::Social:
                        // A social entry is labelled with the default location d, not with the
                        // location of its slot.
                        a = locationLabel(d);
                        rowLabel = KTSyncLabelTables::abServiceIDFromVarnoSocialLabel(label);
                        break;
                    }
                    r.changes().addList().append({rowLabel, carried, QStringLiteral("ab")});
                    pending.append({contactsValueFor(m, carried, label), a});
                }
                ownKeys.add(k);
                // Writes to the next free slot instead of slot s, which closes gaps: values in
                // slots 2 and 5 end up in slots 1 and 2.
                dicts[l].insert(m.valueKey(filled[l] + 1), carried);
                dicts[l].insert(m.labelKey(filled[l] + 1), orEmpty(label));
                ++filled[l];
            }
        }
    }

    // The id check below is given the home object whatever the location of the slot. If there is
    // none, the check is skipped and an equal value counts as matched.
    vp::ManagedObject *kindObject = slotObject(m_item.m_contact, m, 0);
    for (int j = 0; j < v.count(); ++j) {
        const MultiValueEntry &e = v.at(j);
        const QString b = e.label;
        const QString service = m.entryService(e.value);
        // The removal row shows the value as the person has it, while y is the decoded form that
        // is stored in a slot.
        const QString shown = m.entryValue(e.value);
        const QString y = entryValues.at(j);
        const QString k = entryKeys.at(j);
        QString contactsRowLabel;
        switch (m.kind) {
        case M::Phone:
            contactsRowLabel = KTSyncLabelTables::abPhoneLabelToDisplayLabel(b);
            break;
        case M::URL:
            contactsRowLabel = KTSyncLabelTables::addressBookURLLabelToDisplayString(b);
            break;
        case M::Email:
            contactsRowLabel = KTSyncLabelTables::addressBookEMailLabelToDisplayString(b);
            break;
        case M::IM:
            contactsRowLabel = KTSyncLabelTables::addressBookLabelToDisplayString(b) + KTSyncLabelTables::varnoImLabelFromABImServiceID(service);
            break;
        case M::Social:
            contactsRowLabel = KTSyncLabelTables::vrSocialLabelFromABServiceID(service);
            break;
        }
        bool leftOut = false;
        if (ownKeys.contains(k)) {
            if (ids && kindObject && contactsToOwn.contains(e.identifier) &&
                !ids->hasMultiValueId(contactsToOwn.value(e.identifier), kindObject)) {
                // The entry was paired with an own slot whose id is gone, so it is removed from
                // the person although an equal value is still in some slot. The key isn't taken
                // and remains for another entry.
                removeRow(contactsRowLabel, shown, "ab");
                leftOut = true;
            } else {
                ownKeys.takeOne(k);
            }
        } else if (deletable && !lastOverflow.contains(k) && !m_item.m_isMergeContacts && (lastKeys.contains(k) || f == 0)) {
            // Deleted on the own side since the last run, or unknown to it while the book wins (f
            // is 0). Overflowed values are exempt: they had no slot, so their absence there is no
            // deletion.
            removeRow(contactsRowLabel, shown, "ab");
            leftOut = true;
        } else if (!y.isEmpty()) {
            // The default location, unless the entry's label names another one.
            int l2 = d;
            QString t2;
            QString placedLabel;
            switch (m.kind) {
            case M::Phone:
                t2 = KTSyncLabelTables::varnoPhoneLabelFromABPhoneLabel(b, l2);
                placedLabel = t2;
                break;
            case M::URL:
                l2 = locationOfLabel(b, d);
                t2 = KTSyncLabelTables::addressbookUrlLabelToVarnoLabel(b);
                placedLabel = QStringLiteral("URL");
                break;
            case M::Email:
                l2 = locationOfLabel(b, d);
                t2 = KTSyncLabelTables::addressbookEMailLabelToVarnoLabel(b);
                placedLabel = QStringLiteral("E-mail");
                break;
            case M::IM:
                l2 = locationOfLabel(b, d);
                t2 = KTSyncLabelTables::varnoImLabelFromABImServiceID(service);
                placedLabel = t2;
                break;
            case M::Social:
                // The slot's label keeps the service id itself; the row shows its translated name.
                t2 = service;
                placedLabel = KTSyncLabelTables::vrSocialLabelFromABServiceID(service);
                break;
            }
            // Keeps the index inside the three-element arrays.
            if (l2 < 0 || l2 > 2)
                l2 = d;
            // Only the chosen location is tried. With 10 home phones filled, an eleventh isn't
            // moved to the office but recorded as overflow, even if office slots are free.
            if (filled[l2] < m.slotCount) {
                dicts[l2].insert(m.valueKey(filled[l2] + 1), y);
                dicts[l2].insert(m.labelKey(filled[l2] + 1), orEmpty(t2));
                r.changes().addList().append({KTSyncLabelTables::varnoDisplayString(placedLabel, l2), y, QStringLiteral("vrn")});
                ++filled[l2];
            } else {
                // The entry stays in the person's list; its key is remembered so that the next run
                // doesn't delete it there for having no slot.
                QSet<QString> overflow = r.overflow(QString::fromLatin1(m.overflowKey));
                overflow.insert(k);
                r.setOverflow(QString::fromLatin1(m.overflowKey), overflow);
            }
        }
        if (!leftOut)
            merged.add(e.value, e.label, e.identifier);
    }
    for (const Pending &p : pending)
        merged.add(p.value, p.label);
    for (const MultiValueEntry &e : setAside)
        merged.add(e.value, e.label, e.identifier);

    for (int l = 0; l < 3; ++l) {
        // The dictionary must name each slot, because syncMember goes through its keys: with 2 of
        // 5 filled, slots 3 to 5 get blanks, and values that moved up are cleared from their old
        // places.
        for (int s = filled[l] + 1; s <= m.slotCount; ++s) {
            dicts[l].insert(m.valueKey(s), QStringLiteral(""));
            dicts[l].insert(m.labelKey(s), QStringLiteral(""));
        }
        if (m.kind == M::Phone || m.kind == M::Email) {
            // The first phone and mail slot is given a standard label if it has none, whether or
            // not it holds a value.
            if (dicts[l].value(m.labelKey(1)).toString().isEmpty()) {
                dicts[l].insert(m.labelKey(1), m.kind == M::Phone ? t("電話") : QStringLiteral("E-mail"));
                if (!dicts[l].contains(m.valueKey(1)))
                    dicts[l].insert(m.valueKey(1), QStringLiteral(""));
            }
        }
        r.setDictionary(QString::fromLatin1(LocationPrefixes[l]) + QString::fromLatin1(m.family), dicts[l]);
    }
    r.setMultiValue(QString::fromLatin1(m.multiValueKey), merged);
}

// Copies the prepared merge to the records that are to be written. The person's list is replaced
// as a whole, so with no stored list it would become empty; the prepare method of the same kind
// has to run first.
void KTSyncItemSlotSync::syncMember(const SlotMember &m)
{
    const KTSyncResult &r = *m_item.m_syncResult;
    if (m_item.m_applyToPerson && m_item.m_person)
        m_item.m_person->multiValue(m.personKind) = r.multiValue(QString::fromLatin1(m.multiValueKey)).value_or(MultiValue());
    if (!m_item.m_applyToContact || !m_item.m_contact)
        return;
    for (int l = 0; l < 3; ++l) {
        vp::ManagedObject *o = slotObject(m_item.m_contact, m, l);
        if (!o)
            continue;
        const QVariantMap dict = r.dictionary(QString::fromLatin1(LocationPrefixes[l]) + QString::fromLatin1(m.family));
        for (auto it = dict.begin(); it != dict.end(); ++it) {
            const QString value = it.value().toString();
            // An empty text is stored as no value. The comparison below goes by text, so a slot
            // that already has no value isn't written again.
            const QVariant want = value.isEmpty() ? QVariant() : QVariant(value);
            if (o->valueForKey(it.key()).toString() != value)
                o->setValueForKey(want, it.key());
        }
        const QString word = QString::fromLatin1(m.itemWord);
        // Checked after the slots are written, so the shown items follow the new state. A location
        // with a value is added; an empty one is taken out, except for phone and mail, whose
        // entries are left as they are.
        if (!slotObjectIsAllBlank(o, m))
            KTCMShownItemLists::addTmpDisplayAddressItem(m_item.m_contact, l, word);
        else if (m.kind != M::Phone && m.kind != M::Email)
            KTCMShownItemLists::removeTmpDisplayAddressItem(m_item.m_contact, l, word);
    }
}

// This and the four methods below fill the result and the flag of their kind; each must come
// before its sync counterpart.
void KTSyncItemSlotSync::prepareSyncPhone()
{
    prepareSyncMember(phoneMember());
}

void KTSyncItemSlotSync::prepareSyncURL()
{
    prepareSyncMember(urlMember());
}

void KTSyncItemSlotSync::prepareSyncEmail()
{
    prepareSyncMember(emailMember());
}

void KTSyncItemSlotSync::prepareSyncIM()
{
    prepareSyncMember(imMember());
}

void KTSyncItemSlotSync::prepareSyncSocial()
{
    prepareSyncMember(socialMember());
}

// This and the four methods below apply the stored merge of their kind, within the limits of
// m_applyToPerson and m_applyToContact.
void KTSyncItemSlotSync::syncPhone()
{
    syncMember(phoneMember());
}

void KTSyncItemSlotSync::syncEmail()
{
    syncMember(emailMember());
}

void KTSyncItemSlotSync::syncURL()
{
    syncMember(urlMember());
}

void KTSyncItemSlotSync::syncIM()
{
    syncMember(imMember());
}

void KTSyncItemSlotSync::syncSocial()
{
    syncMember(socialMember());
}

namespace {

QString withoutSpaces(QString s)
{
    s.remove(u' ');
    // The full-width space used in Japanese text.
    s.remove(QChar(0x3000));
    return s;
}

// The keys of a list's values, sorted, for comparing two lists as multisets.
QStringList sortedKeys(const M &m, const std::optional<MultiValue> &values)
{
    // A missing list and one with nothing but empty values both give an empty result, so they
    // compare as equal.
    QStringList out;
    if (values)
        for (const MultiValueEntry &e : values->entries()) {
            const QString v = m.entryValue(e.value);
            if (!v.isEmpty())
                out << m.key(v);
        }
    out.sort();
    return out;
}

} // namespace

// Tells whether a record left without a partner differs from what the last run stored. A result is
// built from it as if it were to be added, and then compared field by field. The comparison is
// looser than equality, so that differences in splitting, spacing, width or order don't count as
// changes.
bool KTSyncItem::isChangedSinceLastSyncResult() const
{
    // With nothing to compare against, the record counts as changed.
    if (!m_lastSyncResult)
        return true;
    // The comparison is meant for a single record; an item that has both sides counts as changed
    // without a look at its fields.
    if (m_contact && m_person)
        return true;
    // What the one record would give the other side now, against what the
    // last run left on both sides.
    KTSyncItem probe;
    // One of the two is null here, as the check above has returned for a full pair.
    probe.setItemAbperson(m_contact, m_person);
    probe.setSyncType(Add);
    // Set before the build, because the merges read the last result while they prepare.
    probe.setLastSyncResult(m_lastSyncResult);
    probe.buildSyncListForDataSource();
    const KTSyncResult &now = *probe.syncResult();
    const KTSyncResult &last = *m_lastSyncResult;

    // The print target has no counterpart in the person.
    static const QStringList skipped{"defaultPrintTargetLocation", "postCode", "addressLine1",
                                     "addressLine2", "addressLine3", "departmentLine1", "departmentLine2"};
    for (const QString &key : KTSyncResultKeys::textKeys()) {
        // Address lines, post codes and departments are left to the looser comparisons below;
        // compared here, a mere shift between lines would count as a change.
        if (skipped.contains(key) || key.contains(QLatin1String("Address")) || key.endsWith(QLatin1String("PostCode")))
            continue;
        if (orEmpty(now.value(key)) != orEmpty(last.value(key)))
            return true;
    }
    // Addresses and departments compare without the spaces their splits move.
    for (const char *p : LocationPrefixes) {
        const QString prefix = QString::fromLatin1(p);
        QString a, b;
        // The three lines are joined before comparing, so "AB" + "C" and "A" + "BC" are the same
        // address.
        for (int i = 1; i <= 3; ++i) {
            a += orEmpty(now.value(prefix + QStringLiteral("AddressLine%1").arg(i)));
            b += orEmpty(last.value(prefix + QStringLiteral("AddressLine%1").arg(i)));
        }
        if (withoutSpaces(a) != withoutSpaces(b))
            return true;
        // Full-width digits and hyphens are treated like half-width ones: １２３－４５６７ and 1234567 are
        // equal.
        const QString zipNow = orEmpty(now.value(prefix + QStringLiteral("PostCode"))).normalized(QString::NormalizationForm_KC);
        const QString zipLast = orEmpty(last.value(prefix + QStringLiteral("PostCode"))).normalized(QString::NormalizationForm_KC);
        if (KTSyncResultChanges::removeHyphenCharacters(zipNow) != KTSyncResultChanges::removeHyphenCharacters(zipLast))
            return true;
    }
    if (withoutSpaces(now.departmentLine()) != withoutSpaces(last.departmentLine()))
        return true;
    // Either one side has a birthday and the other doesn't, or both have one and the days differ.
    // The time of day plays no part.
    if (now.dateOfBirth().isValid() != last.dateOfBirth().isValid() ||
        (now.dateOfBirth().isValid() && KTDateUtil::dayOf(now.dateOfBirth()) != KTDateUtil::dayOf(last.dateOfBirth())))
        return true;
    if (now.image() != last.image())
        return true;
    // Compares values by their merge keys and leaves labels out, so a number that merely moved
    // from home to work isn't a change.
    for (const M *m : {&phoneMember(), &urlMember(), &emailMember(), &imMember(), &socialMember()})
        if (sortedKeys(*m, now.multiValue(QString::fromLatin1(m->multiValueKey))) !=
            sortedKeys(*m, last.multiValue(QString::fromLatin1(m->multiValueKey))))
            return true;
    // Folded and sorted like the keys above, so neither the order nor the spelling variants that
    // folding removes make a difference.
    auto jointNames = [](const KTSyncResult &result) {
        QStringList names;
        if (auto related = result.multiValue(QStringLiteral("jointNameItemAddressBook")))
            for (const MultiValueEntry &e : related->entries())
                if (!e.value.toString().isEmpty())
                    names << foldedKey(e.value.toString());
        names.sort();
        return names;
    };
    return jointNames(now) != jointNames(last);
}
