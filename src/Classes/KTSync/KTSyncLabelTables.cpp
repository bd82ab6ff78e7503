/*
 * Translates phone, mail, URL, instant-message and social labels between the own naming and that
 * of Contacts, using hash maps and small arrays of literal pairs. The maps and the two plist
 * tables sit in one process-wide state behind one lock: initialize() fills the tables and the
 * own-to-Contacts maps, while the reverse phone maps and the display maps are built on first use.
 * Many lookups hand an unknown label back unchanged, so custom labels survive; others fall back to
 * a plain label. Once freeSynchroLabel() has run, the released tables are not loaded again and
 * their readers return empty values or fallbacks.
 */
#include "KTSyncLabelTables.h"

#include "Accessors/ContactXMLItem.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Contacts/ContactsPerson.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QHash>

#include <array>
#include <mutex>

namespace {

using namespace vp::contacts;
using Map = QHash<QString, QString>;

// The bytes must be UTF-8, since many of the literals passed in are Japanese.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

// An empty optional means not built yet, not readable or released, and readers treat these alike.
// The mutex is recursive because freeSynchroLabel() calls initialize() while already holding it; a
// plain mutex would deadlock there.
struct ClassState {
    std::recursive_mutex lock;
    bool initialized = false;
    std::optional<QStringList> prefectures;
    std::optional<QVariantMap> socialURLs;
    std::optional<std::array<Map, 3>> ownToContacts;
    std::optional<std::array<Map, 3>> contactsToOwn;
    std::optional<Map> phoneDisplay;
    std::optional<Map> labelDisplay;
};

ClassState &state()
{
    static ClassState s;
    return s;
}

// A resource that is not found and one that cannot be parsed both give nullopt, so callers cannot
// tell the two apart.
std::optional<QVariant> readResource(const QString &name)
{
    const QString path = vp::Bundle::mainBundle().pathForResource(name, QStringLiteral("plist"));
    if (path.isEmpty())
        return std::nullopt;
    vp::Result<QVariant> v = vp::PropertyList::readFile(path);
    if (!v)
        return std::nullopt;
    return v.value();
}

std::optional<QStringList> readPrefectures()
{
    std::optional<QVariant> v = readResource(QStringLiteral("prefectures"));
    if (!v || v->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList out;
    for (const QVariant &e : v->toList()) {
        // One entry that is not a text rejects the whole list instead of being skipped, so a
        // partial list never reaches the callers.
        if (e.typeId() != QMetaType::QString)
            return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

std::optional<QVariantMap> readSocialURLs()
{
    std::optional<QVariant> v = readResource(QStringLiteral("SocialURL"));
    if (!v || v->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v->toMap();
}

// Table 1: own phone label -> Contacts label, per location.
std::array<Map, 3> buildOwnToContacts()
{
    struct Row {
        const char *own;
        std::array<const char *, 3> contacts;
    };
    // Columns are locations 0, 1, 2. ファクス and TEL/FAX share their targets, so the way back cannot
    // tell them apart and yields ファクス for both. iPhone has the same target in all columns, so its
    // location is lost on the way out.
    static const Row rows[] = {
        {"電話", {PhoneHomeLabel, PhoneWorkLabel, OtherLabel}},
        {"ファクス", {PhoneHomeFAXLabel, PhoneWorkFAXLabel, "その他ファクス"}},
        {"TEL/FAX", {PhoneHomeFAXLabel, PhoneWorkFAXLabel, "その他ファクス"}},
        {"携帯電話", {"自宅携帯電話", "勤務先携帯電話", "その他携帯電話"}},
        {"IP電話", {"自宅IP電話", "勤務先IP電話", "その他IP電話"}},
        {"PHS", {"自宅PHS", "勤務先PHS", "その他PHS"}},
        {"iPhone", {PhoneiPhoneLabel, PhoneiPhoneLabel, PhoneiPhoneLabel}},
        {"選択なし", {"自宅", "勤務先", "その他"}},
    };
    std::array<Map, 3> maps;
    for (const Row &r : rows)
        for (int i = 0; i < 3; ++i)
            maps[size_t(i)].insert(t(r.own), t(r.contacts[size_t(i)]));
    return maps;
}

// Table 2: Contacts phone label -> own label, per location.
std::array<Map, 3> buildContactsToOwn()
{
    std::array<Map, 3> maps;
    maps[0] = {{t(PhoneHomeLabel), t("電話")}, {t(PhoneHomeFAXLabel), t("ファクス")}, {t("自宅携帯電話"), t("携帯電話")},
               {t("自宅IP電話"), t("IP電話")}, {t("自宅PHS"), t("PHS")}, {t("自宅"), t("選択なし")}};
    maps[1] = {{t(PhoneWorkLabel), t("電話")}, {t(PhoneWorkFAXLabel), t("ファクス")}, {t("勤務先携帯電話"), t("携帯電話")},
               {t("勤務先IP電話"), t("IP電話")}, {t("勤務先PHS"), t("PHS")}, {t("勤務先"), t("選択なし")}};
    // Two Contacts labels lead to ファクス here: the custom text that table 1 writes and the built-in
    // PhoneOtherFAXLabel, which is only read and never written by table 1.
    maps[2] = {{t(OtherLabel), t("電話")}, {t("その他ファクス"), t("ファクス")}, {t(PhoneOtherFAXLabel), t("ファクス")},
               {t("その他携帯電話"), t("携帯電話")}, {t("その他IP電話"), t("IP電話")}, {t("その他PHS"), t("PHS")},
               {t("その他"), t("選択なし")}};
    return maps;
}

// Returns the key itself when the map lacks it, which lets custom labels pass through the display
// methods untouched.
QString lookUp(const Map &map, const QString &key)
{
    auto it = map.constFind(key);
    return it == map.constEnd() ? key : *it;
}

// Tables 6 and 7: own label <-> Contacts service.
const std::array<std::pair<const char *, const char *>, 10> imServices{{
    {"AIM", InstantMessageServiceAIM},
    {"Facebook", InstantMessageServiceFacebook},
    {"Gadu-Gadu", InstantMessageServiceGaduGadu},
    {"Googleトーク", InstantMessageServiceGoogleTalk},
    {"ICQ", InstantMessageServiceICQ},
    {"Jabber", InstantMessageServiceJabber},
    {"MSN", InstantMessageServiceMSN},
    {"QQ", InstantMessageServiceQQ},
    {"Skype", InstantMessageServiceSkype},
    {"Yahoo", InstantMessageServiceYahoo},
}};

// Searched in both directions by exact, case-sensitive comparison, so each column must stay free
// of duplicates; the first match would hide a later one.
const std::array<std::pair<const char *, const char *>, 5> socialServices{{
    {"Twitter", SocialProfileServiceTwitter},
    {"Facebook", SocialProfileServiceFacebook},
    {"LinkedIn", SocialProfileServiceLinkedIn},
    {"Flickr", SocialProfileServiceFlickr},
    {"Myspace", SocialProfileServiceMySpace},
}};

// Puts the location's word in front unless the label already starts with it. With 会社 as word 1, 電話
// becomes 会社電話, and 会社電話 stays as it is. An empty label yields the word alone, and a location
// outside 0 to 2 leaves the label unchanged.
QString withLocationWord(const QString &label, int location, const std::array<const char *, 3> &words)
{
    if (location < 0 || location > 2)
        return label;
    const QString word = t(words[size_t(location)]);
    return label.startsWith(word) ? label : word + label;
}

} // namespace

void KTSyncLabelTables::initialize()
{
    ClassState &s = state();
    std::lock_guard guard(s.lock);
    if (s.initialized)
        return;
    if (!s.prefectures)
        s.prefectures = readPrefectures();
    if (!s.socialURLs)
        s.socialURLs = readSocialURLs();
    s.ownToContacts = buildOwnToContacts();
    // Set even when a plist could not be read, so a failed read is not retried by later calls.
    s.initialized = true;
}

void KTSyncLabelTables::freeSynchroLabel()
{
    ClassState &s = state();
    std::lock_guard guard(s.lock);
    // Marks the state as initialized even if nothing was loaded before. Without this, the next
    // reader would load the tables again after their release. The reverse phone maps and the
    // display maps are kept.
    initialize();
    s.prefectures.reset();
    s.socialURLs.reset();
    s.ownToContacts.reset();
}

QStringList KTSyncLabelTables::prefectures()
{
    initialize();
    std::lock_guard guard(state().lock);
    return state().prefectures.value_or(QStringList());
}

QVariantMap KTSyncLabelTables::socialURLs()
{
    initialize();
    std::lock_guard guard(state().lock);
    return state().socialURLs.value_or(QVariantMap());
}

QString KTSyncLabelTables::socialURLForService(const QString &service)
{
    // Holds a local copy of the map, so the iterator stays valid without the lock.
    const QVariantMap urls = socialURLs();
    auto it = urls.constFind(service);
    return it == urls.constEnd() ? QStringLiteral("%@") : it->toString();
}

// The contact wins over the person, and its location is passed on without a range check. With both
// pointers null the result is 0.
int KTSyncLabelTables::defaultPrintTargetIndex(const ContactXMLItem *contact, const Person *person)
{
    if (contact)
        return contact->printLocation().locationType();
    return person && (person->flags & PersonFlagShowAsCompany) ? 1 : 0;
}

QString KTSyncLabelTables::abPhonelabelFromVarnoPhoneLabel(const QString &label, int location)
{
    static const std::array<const char *, 3> plain{PhoneHomeLabel, PhoneWorkLabel, OtherLabel};
    // Checked before the location is used as an array index below.
    if (location < 0 || location > 2)
        return t(OtherLabel);
    initialize();
    std::lock_guard guard(state().lock);
    if (state().ownToContacts) {
        const Map &map = (*state().ownToContacts)[size_t(location)];
        auto it = map.constFind(label);
        if (it != map.constEnd())
            return *it;
    }
    // Reached for a label without an entry and also after the maps were released. For example, PHS
    // at location 1 gives 勤務先PHS, while an unlisted label at location 1 gives PhoneWorkLabel.
    return t(plain[size_t(location)]);
}

void KTSyncLabelTables::ensureInitPhoneLabelDict()
{
    std::lock_guard guard(state().lock);
    if (!state().contactsToOwn)
        state().contactsToOwn = buildContactsToOwn();
}

QString KTSyncLabelTables::varnoPhoneLabelFromABPhoneLabel(const QString &label, int &location)
{
    ensureInitPhoneLabelDict();
    // Read after the lock is dropped: the maps are built once and nothing in this class resets or
    // replaces them, so the reference stays valid.
    const std::array<Map, 3> &maps = *state().contactsToOwn;
    // Searches home, office, other in that order and the first hit decides the location. 勤務先PHS
    // misses map 0, is found in map 1, and gives PHS with location 1.
    for (int i = 0; i < 3; ++i) {
        auto it = maps[size_t(i)].constFind(label);
        if (it != maps[size_t(i)].constEnd()) {
            location = i;
            return *it;
        }
    }
    // These built-in labels carry no location, so the caller's value stays and should be set
    // before the call.
    if (label == t(PhoneMainLabel))
        return t("電話");
    if (label == t(PhoneMobileLabel))
        return t("携帯電話");
    if (label == t(PhonePagerLabel))
        return t("その他");
    if (label == t(PhoneiPhoneLabel))
        return t("iPhone");
    return label;
}

QString KTSyncLabelTables::abPhoneLabelToDisplayLabel(const QString &label)
{
    std::lock_guard guard(state().lock);
    if (!state().phoneDisplay)
        state().phoneDisplay = Map{{t(OtherLabel), t("その他")},
                                   {t(PhoneWorkLabel), t("勤務先")},
                                   {t(PhoneHomeLabel), t("自宅")},
                                   {t(PhoneiPhoneLabel), t("iPhone")},
                                   {t(PhoneMobileLabel), t("携帯電話")},
                                   {t(PhoneMainLabel), t("主電話番号")},
                                   {t(PhoneHomeFAXLabel), t("自宅ファクス")},
                                   {t(PhoneWorkFAXLabel), t("勤務先ファクス")},
                                   {t(PhonePagerLabel), t("ポケットベル")},
                                   {t(PhoneOtherFAXLabel), t("ほかのファクス")}};
    return lookUp(*state().phoneDisplay, label);
}

QString KTSyncLabelTables::addressBookLabelToDisplayString(const QString &label)
{
    std::lock_guard guard(state().lock);
    if (!state().labelDisplay)
        state().labelDisplay = Map{{t(HomeLabel), t("自宅")},
                                   {t(WorkLabel), t("勤務先")},
                                   {t(OtherLabel), t("その他")},
                                   {t(HomePageLabel), t("ホームページ")}};
    return lookUp(*state().labelDisplay, label);
}

// The suffix is added to custom labels too: an unknown label X becomes XURL.
QString KTSyncLabelTables::addressBookURLLabelToDisplayString(const QString &label)
{
    return addressBookLabelToDisplayString(label) + QStringLiteral("URL");
}

QString KTSyncLabelTables::addressBookEMailLabelToDisplayString(const QString &label)
{
    return addressBookLabelToDisplayString(label) + t("メール");
}

// Folds the four built-in labels into one own label, so the home or work distinction is not kept
// in the result. A custom label is returned as it is.
QString KTSyncLabelTables::addressbookEMailLabelToVarnoLabel(const QString &label)
{
    for (const char *l : {HomeLabel, WorkLabel, OtherLabel, MobileMeLabel})
        if (label == t(l))
            return QStringLiteral("E-mail");
    return label;
}

QString KTSyncLabelTables::addressbookUrlLabelToVarnoLabel(const QString &label)
{
    for (const char *l : {HomeLabel, WorkLabel, OtherLabel, HomePageLabel})
        if (label == t(l))
            return QStringLiteral("URL");
    return label;
}

// Differs from addressBookDisplayString() only in the office word: 会社 here, 勤務先 there.
QString KTSyncLabelTables::varnoDisplayString(const QString &label, int location)
{
    return withLocationWord(label, location, {"自宅", "会社", "その他"});
}

QString KTSyncLabelTables::addressBookDisplayString(const QString &label, int location)
{
    return withLocationWord(label, location, {"自宅", "勤務先", "その他"});
}

QString KTSyncLabelTables::abIMServiceIDFromVarnoImLabel(const QString &label)
{
    for (const auto &[own, service] : imServices)
        if (label == t(own))
            return t(service);
    return label;
}

QString KTSyncLabelTables::varnoImLabelFromABImServiceID(const QString &service)
{
    for (const auto &[own, ab] : imServices)
        if (service == t(ab))
            return t(own);
    return service;
}

// Unlike the instant-message lookup, an unknown service becomes その他, so its identifier cannot be
// recovered by the reverse method, which returns その他 unchanged.
QString KTSyncLabelTables::vrSocialLabelFromABServiceID(const QString &service)
{
    for (const auto &[own, ab] : socialServices)
        if (service == t(ab))
            return t(own);
    return t("その他");
}

QString KTSyncLabelTables::abServiceIDFromVarnoSocialLabel(const QString &label)
{
    for (const auto &[own, ab] : socialServices)
        if (label == t(own))
            return t(ab);
    return label;
}
