// Building and strictly reading the contact payload.
#include "KTCMContactPayload.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/KeyedArchiver.h"

#include <QDateTime>
#include <QHash>

namespace {

// The check a value must pass on reading. decode picks a kind for each known key, takeKnown asks
// hasKind to apply it, and the writing side uses no kinds at all.
enum class Kind { Text, Bool, Date, Int, Data, TextList, Any };

// One table serves both directions: attributeKeys takes its keys for writing and decode looks up
// the kinds for reading. A key added here is therefore written and accepted at once, while a key
// left out is skipped on reading.
const QHash<QString, Kind> &attributeKinds()
{
    // Built on the first call and shared after that, so the reference returned stays valid for
    // callers that hold on to it.
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> k;
        for (const char *t :
             {"appendixInf1", "appendixInf2", "appendixInf3", "bloodType", "defaultPrintTargetLocation",
              "departmentLine1", "departmentLine2", "firstName", "firstNamePronunciation", "formerName", "hobby",
              "honorificName", "jobTitle", "lastName", "lastNamePronunciation", "maidenName",
              "maidenNamePronunciation", "memoLine1", "memoLine2", "memoLine3", "memoLine4", "memoLine5",
              "middleName", "middleNamePronunciation", "nickName", "organizationName",
              "organizationNamePronunciation", "personality", "sex", "uniqueID", "homeAddressLine1",
              "homeAddressLine2", "homeAddressLine3", "homeCountry", "homeNearestStation", "homePostCode",
              "officeAddressLine1", "officeAddressLine2", "officeAddressLine3", "officeCountry",
              "officeNearestStation", "officePostCode", "etcAddressLine1", "etcAddressLine2", "etcAddressLine3",
              "etcCountry", "etcNearestStation", "etcPostCode"})
            k.insert(QString::fromLatin1(t), Kind::Text);
        for (const char *t : {"checkMark", "occupationToPrint", "homeSpecialNum", "officeSpecialNum", "etcSpecialNum"})
            k.insert(QString::fromLatin1(t), Kind::Bool);
        for (const char *t : {"dateOfBirth", "dateOfCreation", "lastUpdate"})
            k.insert(QString::fromLatin1(t), Kind::Date);
        for (const char *t : {"printStatus", "varnoModeCustomIndex", "aisatsujoModeCustomIndex", "giftModeCustomIndex",
                              "appointmentModeCustomIndex", "invitationModeCustomIndex",
                              "communicationLogModeCustomIndex", "recordNumber"})
            k.insert(QString::fromLatin1(t), Kind::Int);
        for (const char *t :
             {"picture", "imageRegisterData", "homeContactItemsOrder", "officeContactItemsOrder", "etcContactItemsOrder"})
            k.insert(QString::fromLatin1(t), Kind::Data);
        for (const char *t :
             {"tmpHomeDisplayAddressItemList", "tmpOfficeDisplayAddressItemList", "tmpEtcDisplayAddressItemList"})
            k.insert(QString::fromLatin1(t), Kind::TextList);
        return k;
    }();
    return kinds;
}

// Columns are the relationship suffix, the entity name and the prefixes of the two numbered key
// series. The row order is part of the payload layout, since a slot's position modulo 5 picks its
// row.
const char *const kSlotKinds[5][4] = {{"PhoneItems", "PhoneItem", "id", "phoneDevice"},
                                      {"InstantMessageItems", "InstantMessageItem", "id", "iMDomain"},
                                      {"EMailItems", "EMailItem", "id", "device"},
                                      {"UrlItems", "URLItem", "url", "urlType"},
                                      {"SocialItems", "SocialItem", "id", "socialDomain"}};
// How many numbered pairs each row of kSlotKinds has, in the same row order; the two tables must
// change together.
const int kSlotCounts[5] = {10, 10, 5, 5, 10};

// Every refusal by decode goes through here, so all of them share one domain and code and differ
// only in the detail put into the message.
vp::Error payloadError(const QString &what)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 2,
                     QStringLiteral("貼り付けるデータを読み込めませんでした: %1").arg(what));
}

// Booleans count as numbers and numbers as booleans, because hasKind uses this one test for both
// kinds; a number held as text is refused.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Whether a value has the kind; a null marker always passes.
bool hasKind(const QVariant &v, Kind kind)
{
    // Must come before the switch: valuesOf writes the null marker for every unset value, whatever
    // its kind, so a type check on it would refuse ordinary contacts.
    if (vp::KeyedArchiver::isNullValue(v) || !v.isValid())
        return true;
    switch (kind) {
    case Kind::Text:
        return v.typeId() == QMetaType::QString && v.toString().size() <= KTCMContactPayload::MaxTextLength;
    case Kind::Bool:
    case Kind::Int:
        return isNumber(v);
    case Kind::Date:
        return v.typeId() == QMetaType::QDateTime;
    case Kind::Data:
        return v.typeId() == QMetaType::QByteArray && v.toByteArray().size() <= KTCMContactPayload::MaxDataBytes;
    case Kind::TextList: {
        if (v.typeId() == QMetaType::QStringList)
            return true;
        if (v.typeId() != QMetaType::QVariantList)
            return false;
        const QVariantList l = v.toList();
        if (l.size() > 100)
            return false;
        // A variant list can mix types, so each element is checked; one that is not a string
        // refuses the whole value.
        for (const QVariant &e : l) {
            if (e.typeId() != QMetaType::QString)
                return false;
        }
        return true;
    }
    case Kind::Any:
        return true;
    }
    return false;
}

// The known keys of a dictionary, type-checked; false on a wrong kind.
bool takeKnown(const QVariant &source, const std::function<std::optional<Kind>(const QString &)> &kindOf,
               QVariantMap &out, QString *bad)
{
    // The name in bad stays empty here, which is how callers tell a part that is no dictionary
    // from a single bad value and choose a general label for the message.
    if (source.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap m = source.toMap();
    for (auto it = m.begin(); it != m.end(); ++it) {
        const auto kind = kindOf(it.key());
        // An unknown key is dropped without an error, so a payload with additional keys can still
        // be read.
        if (!kind)
            continue;
        if (!hasKind(it.value(), *kind)) {
            *bad = it.key();
            return false;
        }
        // The null marker becomes an invalid QVariant but its key is kept, so a value sent as
        // unset can still be told from a key that was not sent.
        out.insert(it.key(), vp::KeyedArchiver::isNullValue(it.value()) ? QVariant() : it.value());
    }
    return true;
}

// Every requested key ends up in the map, with the null marker where there is no value. A null
// object, such as a contact without joint names, gives a full map of markers rather than an empty
// one.
QVariantMap valuesOf(const vp::KeyValueCoding *o, const QStringList &keys)
{
    QVariantMap m;
    for (const QString &k : keys) {
        QVariant v = o ? o->valueForKey(k) : QVariant();
        if (v.typeId() == QMetaType::QStringList)
            v = QVariant(v.toStringList());
        m.insert(k, v.isValid() && !v.isNull() ? v : vp::KeyedArchiver::nullValue());
    }
    return m;
}

} // namespace

const QStringList &KTCMContactPayload::attributeKeys()
{
    static const QStringList keys = [] {
        QStringList k = attributeKinds().keys();
        // QHash returns its keys in no fixed order; sorting makes the list the same on each run.
        k.sort();
        return k;
    }();
    return keys;
}

// Five prefixes with the numbers 1 to 20 give 100 keys, name1 to isToPrint20. decode picks the
// kind from the prefix, so a new prefix that is not text needs a case there too.
const QStringList &KTCMContactPayload::jointNameKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const char *p : {"name", "namePronunciation", "honorificName", "dateOfBirth", "isToPrint"})
            for (int i = 1; i <= 20; ++i)
                k << QString::fromLatin1(p) + QString::number(i);
        return k;
    }();
    return keys;
}

// The position is the location times 5 plus the row of kSlotKinds: homePhoneItems is 0,
// officePhoneItems is 5 and etcSocialItems is 14. Entries store their slot parts in this order,
// without names, so reordering would put values into the wrong slots.
const QStringList &KTCMContactPayload::slotRelationships()
{
    static const QStringList rels = [] {
        QStringList r;
        for (const char *loc : {"home", "office", "etc"})
            for (const auto &kind : kSlotKinds)
                r << QString::fromLatin1(loc) + QString::fromLatin1(kind[0]);
        return r;
    }();
    return rels;
}

QString KTCMContactPayload::slotEntity(int position)
{
    // The remainder drops the location, as home, office and etc share their entities: positions 2,
    // 7 and 12 all give EMailItem.
    return QString::fromLatin1(kSlotKinds[position % 5][1]);
}

// All keys of the first series come before those of the second. Position 7 is row 2, so it gives
// id1 to id5 and then device1 to device5.
QStringList KTCMContactPayload::slotKeys(int position)
{
    const int kind = position % 5;
    QStringList keys;
    for (int i = 1; i <= kSlotCounts[kind]; ++i)
        keys << QString::fromLatin1(kSlotKinds[kind][2]) + QString::number(i);
    for (int i = 1; i <= kSlotCounts[kind]; ++i)
        keys << QString::fromLatin1(kSlotKinds[kind][3]) + QString::number(i);
    return keys;
}

// The parts are known by position alone: attributes at 0, joint names at 1, the slots at 2 to 16,
// an empty map at 17, then year, file, cut flag, hash and history at 18 to 22. decode reads the
// same indexes, so a change of order or number must be made in both.
QVariantList KTCMContactPayload::entryForContact(const ContactXMLItem *c, bool cut, const QVariant &nowYear,
                                                 const QString &fileID)
{
    QVariantList entry;
    entry << valuesOf(c, attributeKeys());
    entry << valuesOf(c->toOne(QStringLiteral("jointNameItems")), jointNameKeys());
    for (int i = 0; i < 15; ++i)
        entry << valuesOf(c->toOne(slotRelationships()[i]), slotKeys(i));
    entry << QVariantMap {};
    entry << QVariantMap {{QStringLiteral("nowYear"), nowYear.isValid() ? nowYear : vp::KeyedArchiver::nullValue()}};
    entry << QVariantMap {{QStringLiteral("fileId"), fileID}};
    entry << QVariantMap {{QStringLiteral("withCut"), cut}};
    entry << QVariantMap {{QStringLiteral("original_hash"), quint64(c->hashValue())}};
    entry << KTCMHistoryDataManager::historyDictionaryForContactXMLItem(c);
    return entry;
}

vp::Result<QByteArray> KTCMContactPayload::encode(const QList<ContactXMLItem *> &contacts, bool cut,
                                                  const ContactXML *root, const QString &fileID)
{
    QVariantList list;
    // Without a root the year stays invalid, and entryForContact writes the null marker for it.
    const QVariant nowYear = root ? root->nowYear() : QVariant();
    for (const ContactXMLItem *c : contacts)
        list << QVariant(entryForContact(c, cut, nowYear, fileID));
    return vp::KeyedArchiver::archivedData(list);
}

// All or nothing: the first bad entry ends the reading with an error and the entries read before
// it are not returned. An archived empty list is valid and gives no entries, whereas empty data is
// an error.
vp::Result<QList<KTCMContactPayloadEntry>> KTCMContactPayload::decode(const QByteArray &data)
{
    if (data.isEmpty())
        return payloadError(QStringLiteral("データがありません"));
    // Checked before unarchiving, so data over the limit is refused without being parsed.
    if (data.size() > MaxBytes)
        return payloadError(QStringLiteral("データが大きすぎます"));
    vp::KeyedUnarchiver::Options options;
    // History lists are kept further down without a look at their elements, so the classes allowed
    // here are what limits the types inside them.
    options.allowedClasses = vp::KeyedUnarchiver::propertyListClasses();
    options.maxDepth = 8;
    options.maxObjects = 50'000'000;
    const auto root = vp::KeyedUnarchiver::unarchivedObject(data, options);
    if (!root.ok())
        return payloadError(root.error().localizedDescription());
    if (root->typeId() != QMetaType::QVariantList)
        return payloadError(QStringLiteral("連絡先の一覧ではありません"));
    const QVariantList list = root->toList();
    if (list.size() > MaxEntries)
        return payloadError(QStringLiteral("連絡先が多すぎます"));
    QList<KTCMContactPayloadEntry> entries;
    entries.reserve(list.size());
    const auto &kinds = attributeKinds();
    const QStringList &joint = jointNameKeys();
    for (qsizetype e = 0; e < list.size(); ++e) {
        const QVariantList parts = list[e].toList();
        // 2 leading parts, 15 slots and 6 trailing ones make 23. The type is tested as well
        // because toList also converts some other types; the message counts entries from 1.
        if (list[e].typeId() != QMetaType::QVariantList || parts.size() != 23)
            return payloadError(QStringLiteral("%1 件目の形が違います").arg(e + 1));
        KTCMContactPayloadEntry entry;
        QString bad;
        const auto wrong = [&](const QString &where) {
            return payloadError(QStringLiteral("%1 件目の %2 の値が不正です").arg(e + 1).arg(where));
        };
        if (!takeKnown(parts[0], [&](const QString &k) -> std::optional<Kind> {
                if (auto it = kinds.find(k); it != kinds.end())
                    return *it;
                return std::nullopt;
            }, entry.attributes, &bad))
            return wrong(bad.isEmpty() ? QStringLiteral("項目") : bad);
        if (!takeKnown(parts[1], [&](const QString &k) -> std::optional<Kind> {
                // Membership is tested first, so the prefix tests below only see generated keys:
                // dateOfBirth3 is a date, isToPrint3 a boolean and name3 text.
                if (!joint.contains(k))
                    return std::nullopt;
                if (k.startsWith(QLatin1String("dateOfBirth")))
                    return Kind::Date;
                return k.startsWith(QLatin1String("isToPrint")) ? Kind::Bool : Kind::Text;
            }, entry.jointNames, &bad))
            return wrong(bad.isEmpty() ? QStringLiteral("連名") : bad);
        for (int s = 0; s < 15; ++s) {
            const QStringList keys = slotKeys(s);
            // Slot s is part 2 + s, and its keys depend on its position: id6 is known for a phone
            // slot but skipped for an e-mail slot, which ends at 5.
            if (!takeKnown(parts[2 + s], [&](const QString &k) -> std::optional<Kind> {
                    return keys.contains(k) ? std::optional<Kind>(Kind::Text) : std::nullopt;
                }, entry.slotValues[size_t(s)], &bad))
                return wrong(bad.isEmpty() ? slotRelationships()[s] : bad);
        }
        // toMap gives an empty map for a part that is no dictionary, so the fields below fall back
        // to their defaults instead of failing the entry.
        const QVariantMap year = parts[18].toMap(), file = parts[19].toMap(), cut = parts[20].toMap(),
                          hash = parts[21].toMap();
        entry.nowYear = year.value(QStringLiteral("nowYear"));
        const QVariant fileId = file.value(QStringLiteral("fileId"));
        // A missing identifier is accepted and reads as an empty string; one of another type
        // refuses the payload.
        if (fileId.isValid() && fileId.typeId() != QMetaType::QString)
            return wrong(QStringLiteral("fileId"));
        entry.fileId = fileId.toString();
        const QVariant withCut = cut.value(QStringLiteral("withCut"));
        // Tested before toBool, which would also turn text into a flag; a missing flag means not
        // cut.
        if (withCut.isValid() && !isNumber(withCut))
            return wrong(QStringLiteral("withCut"));
        entry.withCut = withCut.toBool();
        // Reads as 0 when the hash is missing or cannot be converted.
        entry.originalHash = hash.value(QStringLiteral("original_hash")).toULongLong();
        // History entries travel as they are; only dictionaries of the known kinds are kept.
        const QVariantMap history = parts[22].toMap();
        for (const char *k : {"HistoryGreetingItem", "HistoryGiftItem", "HistoryAppointmentItem",
                              "HistoryInvitationItem", "HistoryCommunicationLogItem"}) {
            const QVariant v = history.value(QString::fromLatin1(k));
            // Unlike a bad attribute, a history value that is not a list is left out and the entry
            // is still accepted.
            if (v.typeId() == QMetaType::QVariantList)
                entry.history.insert(QString::fromLatin1(k), v);
        }
        entries << entry;
    }
    return entries;
}
