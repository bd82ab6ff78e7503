// The column vocabulary of the contact list.
#include "KTCMContactListColumns.h"

#include <QHash>
#include <QSet>

namespace {

// Initialised by position in the braces passed to add, so the order of these fields is part of
// every table entry. columnInfo copies the four values into a KTCMColumnInfo, where a maxLength of
// 0 means no limit.
struct Row {
    KTCMCellKind kind;
    bool editable;
    int maxLength;
    int width;
};

// Built once, on the first call, and then shared by reference. Keys match whole and
// case-sensitively; families of identifiers known only by a prefix are left to columnInfo. Since
// insert replaces an existing key, an identifier entered twice would keep its last entry.
const QHash<QString, Row> &table()
{
    static const QHash<QString, Row> t = [] {
        QHash<QString, Row> m;
        auto add = [&m](std::initializer_list<const char *> ids, Row r) {
            for (const char *id : ids)
                m.insert(QString::fromLatin1(id), r);
        };
        using K = KTCMCellKind;
        add({"index"}, {K::ReadOnlyText, false, 0, 70});
        add({"recordNumber"}, {K::ReadOnlyText, false, 0, 30});
        add({"checkMark"}, {K::StarCheckBox, false, 0, 18});
        add({"occupationToPrint"}, {K::CheckBox, false, 0, 30});
        add({"printStatus"}, {K::PrintStatus, false, 0, 90});
        add({"defaultPrintTargetLocation"}, {K::Location, false, 0, 56});
        add({"folder"}, {K::Folder, false, 0, 98});
        add({"bloodType"}, {K::BloodType, false, 0, 48});
        add({"lastName", "firstName", "formerName"}, {K::Text, true, 15, 48});
        add({"lastNamePronunciation", "firstNamePronunciation", "nickName"}, {K::Text, true, 15, 72});
        add({"middleName", "middleNamePronunciation"}, {K::Text, true, 30, 72});
        add({"honorificName"}, {K::Text, true, 6, 30});
        add({"compName", "fullnameAndOrganization"}, {K::ReadOnlyText, false, 0, 96});
        add({"compNamePronunciation"}, {K::ReadOnlyText, false, 0, 120});
        add({"jointNameItems"}, {K::ReadOnlyText, false, 0, 180});
        add({"organizationName", "organizationNamePronunciation", "departmentLine1", "departmentLine2"},
            {K::Text, true, 60, 120});
        add({"jobTitle"}, {K::Text, true, 60, 72});
        add({"homePostCode", "officePostCode", "etcPostCode", "postCode"}, {K::PostCode, true, 13, 98});
        add({"homeAddressLine1", "officeAddressLine1", "etcAddressLine1", "addressLine1"},
            {K::AddressLine1, true, 40, 280});
        add({"homeAddressLine2", "officeAddressLine2", "etcAddressLine2", "homeAddressLine3", "officeAddressLine3",
             "etcAddressLine3", "addressLine2", "addressLine3"},
            {K::Text, true, 40, 240});
        add({"homePhoneItems", "officePhoneItems", "etcPhoneItems", "phoneItems"}, {K::Combo, true, 30, 156});
        add({"homeFax", "officeFax", "etcFax", "defaultFax"}, {K::Text, true, 30, 156});
        add({"homeInstantMessageItems", "officeInstantMessageItems", "etcInstantMessageItems", "instantMessageItems"},
            {K::Combo, true, 30, 280});
        add({"homeEMailItems", "officeEMailItems", "etcEMailItems", "eMailItems", "homeUrlItems", "officeUrlItems",
             "etcUrlItems", "urlItems", "homeSocialItems", "officeSocialItems", "etcSocialItems", "socialItems"},
            {K::Combo, true, 120, 280});
        add({"memoLine1", "memoLine2", "memoLine3", "memoLine4", "memoLine5", "hobby", "personality"},
            {K::Text, true, 30, 180});
        add({"dateOfBirth"}, {K::Date, true, 0, 72});
        add({"sex"}, {K::Text, true, 0, 48});
        add({"dateOfCreation", "lastUpdate"}, {K::DateTime, false, 0, 72});
        // History event columns (values from the history part of the list).
        const QList<QPair<const char *, int>> history = {
            {"giftDate", 72}, {"giftEventName", 48}, {"giftCategory", 48}, {"giftName", 120}, {"giftAmount", 90},
            {"giftMemo", 180}, {"appointmentDate", 72}, {"appointmentEventName", 120}, {"appointmentSent", 20},
            {"appointmentReceived", 20}, {"appointmentResult", 36}, {"appointmentMemo", 180},
            {"invitationDate", 72}, {"invitationEventName", 120}, {"invitationMaterialName", 120},
            {"invitationQuantity", 36}, {"invitationMemo", 180}, {"communicationLogDate", 72},
            {"communicationLogEventName", 120}, {"communicationLogMemo", 180}, {"historyGreetingSent", 30},
            {"historyGreetingYear", 30}};
        // History columns differ only in width here; the kind, the in-place editing and the
        // missing length limit are the same for all of them.
        for (const auto &[id, w] : history)
            m.insert(QString::fromLatin1(id), {K::History, true, 0, w});
        return m;
    }();
    return t;
}

// No slot is the beginning of another, so legacyRest finds the same slot whatever the order of
// this list.
const QStringList &legacySlots()
{
    static const QStringList s = {u"Next"_qs, u"Now"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs};
    return s;
}

// Compared with the whole remainder after the side, so an identifier with extra text after the
// kind is not a mark column.
const QStringList &legacyKinds()
{
    static const QStringList k = {u"CardNY"_qs, u"MailNY"_qs, u"CardHS"_qs, u"MailHS"_qs, u"CardETC"_qs, u"MailETC"_qs};
    return k;
}

// "rireki" + slot + side, and the rest after them; empty when not a legacy identifier.
QString legacyRest(const QString &id, QString *side = nullptr)
{
    // Cuts the identifier from the left: "rirekiNowMyCardNY" loses the prefix, then the slot
    // "Now", then the side "My", and "CardNY" is returned. The caller's side is written only when
    // both a slot and a side match; otherwise it keeps its former value.
    if (!id.startsWith(QLatin1String("rireki")))
        return {};
    // 6 is the length of "rireki" and has to change together with the prefix tested above.
    const QString afterPrefix = id.mid(6);
    for (const QString &slot : legacySlots()) {
        if (!afterPrefix.startsWith(slot))
            continue;
        const QString s = afterPrefix.mid(slot.size());
        for (const char *sd : {"My", "Your"}) {
            if (s.startsWith(QLatin1String(sd))) {
                if (side)
                    *side = QString::fromLatin1(sd);
                return s.mid(int(qstrlen(sd)));
            }
        }
    }
    return {};
}

} // namespace

bool KTCMContactListColumns::isLegacyMarkIdentifier(const QString &identifier)
{
    // An identifier that does not parse gives an empty remainder, which is not among the kinds, so
    // no separate test for the prefix is needed.
    return legacyKinds().contains(legacyRest(identifier));
}

bool KTCMContactListColumns::isLegacyMemoIdentifier(const QString &identifier)
{
    return legacyRest(identifier) == QLatin1String("Memo");
}

QStringList KTCMContactListColumns::legacyMarkTitles(const QString &identifier)
{
    // Stays empty if the identifier does not parse, and the mark below is then the one for "Your".
    // Callers should have checked isLegacyMarkIdentifier first.
    QString side;
    const QString kind = legacyRest(identifier, &side);
    const QString mark = side == QLatin1String("My") ? u"出"_qs : u"受"_qs;
    // Only the two NY kinds get the third title: "rirekiNowMyCardNY" has three,
    // "rirekiNowMyCardHS" two.
    if (kind == QLatin1String("CardNY") || kind == QLatin1String("MailNY"))
        return {QString(u""_qs), mark, u"喪"_qs};
    return {QString(u""_qs), mark};
}

KTCMColumnInfo KTCMContactListColumns::columnInfo(const QString &identifier)
{
    // The exact table goes first and the prefix rules follow, so a single member of a family can
    // be given its own values by a table entry without touching the rules below.
    const auto &t = table();
    if (auto it = t.find(identifier); it != t.end())
        return {it->kind, it->editable, it->maxLength, it->width};
    if (identifier.startsWith(QLatin1String("_compName_")))
        return {KTCMCellKind::Text, true, 0, 30};
    if (identifier.startsWith(QLatin1String("duplicateName")))
        return {KTCMCellKind::ReadOnlyText, false, 0, 100};
    // The mark and memo tests cannot both hold, as "Memo" is not one of the legacy kinds; their
    // order is free.
    if (isLegacyMarkIdentifier(identifier))
        return {KTCMCellKind::LegacyMark, false, 0, 108};
    if (isLegacyMemoIdentifier(identifier))
        return {KTCMCellKind::Text, true, 30, 108};
    if (identifier.startsWith(QLatin1String("greeting")))
        return {KTCMCellKind::History, true, 0, 108};
    // An unknown identifier is not an error: it gets the same values as a default-constructed
    // KTCMColumnInfo.
    return {KTCMCellKind::Text, true, 0, 30};
}

bool KTCMContactListColumns::hasSortPrototype(const QString &identifier)
{
    // Combines six suffixes with three locations into 18 identifiers such as "homeFax", then adds
    // the six without a location. A new slot column has to be added here, or a header click will
    // sort by it.
    static const QSet<QString> unsorted = [] {
        QSet<QString> set;
        for (const char *slot : {"PhoneItems", "EMailItems", "InstantMessageItems", "UrlItems", "SocialItems", "Fax"})
            for (const char *location : {"home", "office", "etc"})
                set.insert(QString::fromLatin1(location) + QString::fromLatin1(slot));
        for (const char *id : {"phoneItems", "eMailItems", "instantMessageItems", "urlItems", "socialItems", "defaultFax"})
            set.insert(QString::fromLatin1(id));
        return set;
    }();
    // Works by exclusion: every identifier that is neither empty nor in the set counts as
    // sortable, including one the table does not know.
    return !identifier.isEmpty() && !unsorted.contains(identifier);
}

QString KTCMContactListColumns::sortKeyForIdentifier(const QString &identifier)
{
    // Tests the prefix alone, which is wider than the legacy parse: "rirekiNowMyMemo" becomes
    // "historyItem.rirekiNowMyMemo", and so would any other identifier that begins the same way.
    return identifier.startsWith(QLatin1String("rireki")) ? QStringLiteral("historyItem.") + identifier : identifier;
}

bool KTCMContactListColumns::isCheckboxColumnWithIdentifier(const QString &identifier)
{
    // Covers the star column only; "occupationToPrint" has the kind CheckBox but gives false here.
    return identifier == QLatin1String("checkMark");
}

bool KTCMContactListColumns::isComboboxColumnWithIdentifier(const QString &identifier)
{
    return identifier.endsWith(QLatin1String("Items"));
}

bool KTCMContactListColumns::isColumnIsApplyKeyScriptRoman(const QString &identifier)
{
    // The comparison is case-sensitive, hence both spellings: "PostCode" catches "homePostCode",
    // while the bare "postCode" needs its own entry. "Fax" needs one, since "defaultFax" also ends
    // with the capital form.
    for (const char *suffix : {"postCode", "PostCode", "phoneItems", "PhoneItems", "instantMessageItems",
                               "InstantMessageItems", "eMailItems", "EMailItems", "urlItems", "UrlItems",
                               "socialItems", "SocialItems", "Fax", "dateOfBirth"}) {
        if (identifier.endsWith(QLatin1String(suffix)))
            return true;
    }
    // These are compared whole because their neighbours, such as "giftName" and "giftMemo", share
    // the beginning but do not take roman input.
    for (const char *exact : {"invitationDate", "invitationQuantity", "giftDate", "giftAmount",
                              "communicationLogDate", "appointmentDate"}) {
        if (identifier == QLatin1String(exact))
            return true;
    }
    return false;
}

const QStringList &KTCMContactListColumns::printStatusTitles()
{
    // The order fixes the tags, each being the position plus 1. The two status functions below
    // have the count 3 written into their bounds, so a title added here needs a change there too.
    static const QStringList titles = {u"印刷する"_qs, u"印刷しない"_qs, u"印刷済"_qs};
    return titles;
}

int KTCMContactListColumns::tagNumberOfTitle(const QString &title)
{
    // "印刷済" is at position 2 and gives 3; an unknown title gives 0, which is no title's tag.
    const qsizetype i = printStatusTitles().indexOf(title);
    return i < 0 ? 0 : int(i + 1);
}

int KTCMContactListColumns::printStatusIndex(qint64 status)
{
    // Status 1 gives index 0 and status 3 gives index 2; 0, 4 or a negative value gives -1, so a
    // stored value outside the range selects no title.
    return (status >= 1 && status <= 3) ? int(status - 1) : -1;
}

qint64 KTCMContactListColumns::printStatusForIndex(int index)
{
    // The inverse of printStatusIndex for the three statuses: index 2 gives 3, and the -1 of no
    // selection gives 0.
    return (index >= 0 && index < 3) ? index + 1 : 0;
}
