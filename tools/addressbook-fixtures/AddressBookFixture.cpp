/*
 * Fills a managed object context with a made-up Japanese address book, saves it as an SQLite
 * store, and turns a context into text that can be compared. Names and organizations come from a
 * dictionary on disk, or from short built-in lists, and are loaded once per process. The filling
 * step derives nearly every value from the contact's number by remainders, so varied cases recur
 * at fixed intervals. Small helpers set a value only if the model has the attribute, which lets
 * one routine serve several model versions. Saving runs in a fixed order: fill, stamp the version,
 * add the store, save.
 */
#include "AddressBookFixture.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "ContactXML.h"
#include "Platform/Foundation/Clock.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

namespace AddressBookFixture {

namespace {

// The trailing slash matters, as readIpadic() appends the file name directly.
const char *const IpadicDir = "/usr/share/mecab/dic/ipadic/";

// Returns pairs of surface form and katakana reading, in file order, at most `limit` of them for a
// positive limit. An empty `sub` accepts every subcategory. A file that can't be opened gives an
// empty list and no error, which is the callers' cue to use their built-in names.
QList<QStringList> readIpadic(const char *file, const QString &kind, const QString &sub, int limit)
{
    QList<QStringList> out;
    QFile f(QString::fromLatin1(IpadicDir) + QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Decoded in one go before splitting, so that the length test below counts characters rather
    // than EUC-JP bytes.
    const QString text = vp::TextEncoding::decode(f.readAll(), vp::Encoding::JapaneseEUC, nullptr, true);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList c = line.split(QLatin1Char(','));
        // The size test has to come first: it makes the later reads of columns 6, 7 and 11 valid.
        // It also drops the empty piece left after the file's last newline.
        if (c.size() < 12 || c.at(6) != kind || (!sub.isEmpty() && c.at(7) != sub))
            continue;
        // Plain entries only: a surface of kanji/kana and a katakana reading.
        if (c.at(0).size() > 8 || c.at(11).isEmpty() || c.at(11) == QLatin1String("*"))
            continue;
        out.append({c.at(0), c.at(11)});
        if (out.size() >= limit)
            break;
    }
    return out;
}

// Shifts each katakana letter down by 0x60 to its hiragana twin: ヤ (U+30E4) becomes や (U+3084).
// Characters outside the range, such as the long vowel mark ー (U+30FC), stay as they are.
QString hiragana(const QString &katakana)
{
    QString s = katakana;
    for (QChar &ch : s)
        if (ch.unicode() >= 0x30A1 && ch.unicode() <= 0x30F6)
            ch = QChar(ch.unicode() - 0x60);
    return s;
}

// The town, block and station strings hold UTF-8 and must be read with fromUtf8(); the postal code
// is plain ASCII, so fromLatin1() will do.
struct Address {
    const char *postCode, *line1, *line2, *station;
};
// Real postal codes with their towns.
const Address Addresses[] = {
    {"100-0001", "東京都千代田区千代田", "1-1", "東京"},
    {"150-0002", "東京都渋谷区渋谷", "2-21-1", "渋谷"},
    {"160-0023", "東京都新宿区西新宿", "2-8-1", "都庁前"},
    {"231-0023", "神奈川県横浜市中区山下町", "279", "元町・中華街"},
    {"330-9301", "埼玉県さいたま市浦和区高砂", "3-15-1", "浦和"},
    {"260-8667", "千葉県千葉市中央区市場町", "1-1", "県庁前"},
    {"980-8570", "宮城県仙台市青葉区本町", "3-8-1", "勾当台公園"},
    {"060-8588", "北海道札幌市中央区北三条西", "6", "札幌"},
    {"460-8501", "愛知県名古屋市中区三の丸", "3-1-2", "市役所"},
    {"530-8201", "大阪府大阪市北区中之島", "1-3-20", "淀屋橋"},
    {"600-8216", "京都府京都市下京区東塩小路町", "721-1", "京都"},
    {"650-8570", "兵庫県神戸市中央区加納町", "6-5-1", "三宮"},
    {"700-8570", "岡山県岡山市北区内山下", "2-4-6", "県庁通り"},
    {"730-8586", "広島県広島市中区国泰寺町", "1-6-34", "市役所前"},
    {"760-8570", "香川県高松市番町", "4-1-10", "高松"},
    {"810-8620", "福岡県福岡市中央区天神", "1-8-1", "天神"},
    {"860-8570", "熊本県熊本市中央区水前寺", "6-18-1", "水前寺"},
    {"900-8570", "沖縄県那覇市泉崎", "1-2-2", "県庁前"},
    {"380-8570", "長野県長野市大字南長野幅下", "692-2", "市役所前"},
    {"950-8570", "新潟県新潟市中央区新光町", "4-1", "新潟"},
    {"420-8601", "静岡県静岡市葵区追手町", "9-6", "静岡"},
    {"920-8580", "石川県金沢市鞍月", "1-1", "金沢"},
    {"790-8570", "愛媛県松山市一番町", "4-4-2", "県庁前"},
    {"890-8577", "鹿児島県鹿児島市鴨池新町", "10-1", "鴨池"},
};

// fill() indexes these three arrays with the literal remainders 4, 8 and 6. A change in an array's
// length needs the matching remainder changed too: a shorter array would be read past its end, and
// added entries would never be picked.
const char *const PhoneLabels[] = {"自宅", "携帯", "会社", "fax"};
const char *const Relations[] = {"妻", "夫", "長男", "長女", "次男", "次女", "母", "父"};
const char *const Honorifics[] = {"様", "殿", "先生", "御中", "くん", "ちゃん"};

// Turns seconds counted from 2001-01-01 00:00 UTC into a date; negative values give earlier dates.
// ref(700000000) is 2023-03-08 20:26:40 UTC. putInt64Date() subtracts the same offset, so a date
// made here is stored there as the very number passed in.
QDateTime ref(qint64 seconds)
{
    return QDateTime::fromMSecsSinceEpoch(978307200000LL + seconds * 1000, Qt::UTC);
}

bool has(vp::ManagedObject *o, const char *key)
{
    return o->entity()->attributeIndex(QString::fromLatin1(key)) >= 0;
}

// A key the entity lacks is skipped without any message, so a mistyped name shows up only as a
// missing value. The object itself must not be null, which is why results of insert() for entities
// that may be absent are tested first.
void put(vp::ManagedObject *o, const QString &key, const QVariant &value)
{
    if (o->entity()->attributeIndex(key) >= 0)
        o->setPrimitiveValueForKey(value, key);
}

void put(vp::ManagedObject *o, const char *key, const QVariant &value)
{
    put(o, QString::fromLatin1(key), value);
}

// A failed archive becomes an empty byte array, so the attribute is still set and the caller isn't
// told.
QByteArray archived(const QVariant &v)
{
    auto r = vp::KeyedArchiver::archivedData(v);
    return r ? *r : QByteArray();
}

// An int64 date (or the plain date attribute of older versions).
void putInt64Date(vp::ManagedObject *o, const QString &dataKey, const QString &plainKey, const QDateTime &d)
{
    // The integer form has no null, so an invalid date is written as the smallest int64, while the
    // plain attribute gets an empty variant. Milliseconds are cut off by the division:
    // ref(600000000) is stored as 600000000.
    if (o->entity()->attributeIndex(dataKey) >= 0)
        o->setPrimitiveValueForKey(d.isValid() ? (d.toMSecsSinceEpoch() - 978307200000LL) / 1000
                                               : std::numeric_limits<qint64>::min(),
                                   dataKey);
    else
        put(o, plainKey, d.isValid() ? QVariant(d) : QVariant());
}

// Same choice between new and old attribute as putInt64Date(), but the new form is an archived
// blob. There is no special case for an invalid date; the callers here all pass dates made by
// ref().
void putArchivedDate(vp::ManagedObject *o, const char *dataKey, const char *plainKey, const QDateTime &d)
{
    if (has(o, dataKey))
        put(o, dataKey, archived(d));
    else
        put(o, plainKey, d);
}

// Null means that the model has no such entity. The model is asked first so that insertNewObject()
// is never called with an unknown name.
vp::ManagedObject *insert(vp::ManagedObjectContext &c, const char *entity)
{
    return c.model().entity(QString::fromLatin1(entity)) ? c.insertNewObject(QString::fromLatin1(entity)) : nullptr;
}

// Does nothing if either object is null or the relationship doesn't exist, so results of insert()
// can be passed in unchecked. The direct setToOne() calls further down lack this guard.
void link(vp::ManagedObject *o, const char *key, vp::ManagedObject *target)
{
    if (o && target && o->entity()->relationshipIndex(QString::fromLatin1(key)) >= 0)
        o->setToOne(QString::fromLatin1(key), target);
}

} // namespace

// The list is built on the first call and shared afterwards, so the returned reference stays valid
// until the program ends. It is never empty, which fill() relies on when it takes remainders by
// its size.
const QList<Person> &persons()
{
    static const QList<Person> list = [] {
        QList<Person> out;
        const auto lasts = readIpadic("Noun.name.csv", QStringLiteral("人名"), QStringLiteral("姓"), 3000);
        const auto firsts = readIpadic("Noun.name.csv", QStringLiteral("人名"), QStringLiteral("名"), 3000);
        // With fewer than ten names of either kind the dictionary is ignored altogether, and the
        // six people below are used.
        if (lasts.size() >= 10 && firsts.size() >= 10) {
            for (qsizetype i = 0; i < 3000; ++i) {
                const QStringList &l = lasts.at(i % lasts.size());
                // The stride of 7 with an offset of 3 keeps first names from running in step with
                // last names. With 3000 of each, i = 0 takes first name 3 and i = 1 takes first
                // name 10; as 7 and 3000 share no factor, no first name entry repeats.
                const QStringList &f = firsts.at((i * 7 + 3) % firsts.size());
                out.append({l.at(0), hiragana(l.at(1)), f.at(0), hiragana(f.at(1))});
            }
            return out;
        }
        // Columns are last name, its reading, first name, its reading. The readings are already
        // hiragana, so they skip the conversion.
        const char *const fallback[][4] = {{"山田", "やまだ", "太郎", "たろう"}, {"佐藤", "さとう", "花子", "はなこ"},
                                          {"鈴木", "すずき", "一郎", "いちろう"}, {"高橋", "たかはし", "美咲", "みさき"},
                                          {"田中", "たなか", "健太", "けんた"}, {"渡辺", "わたなべ", "由美", "ゆみ"}};
        for (auto &p : fallback)
            out.append({QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                        QString::fromUtf8(p[3])});
        return out;
    }();
    return list;
}

// Pairs of name and hiragana reading, loaded once like persons(). The two built-in entries step in
// only when nothing at all was read, so the list always has something to index.
const QList<QPair<QString, QString>> &organizations()
{
    static const QList<QPair<QString, QString>> list = [] {
        QList<QPair<QString, QString>> out;
        for (const QStringList &o : readIpadic("Noun.org.csv", QStringLiteral("組織"), QString(), 2000))
            out.append({o.at(0), hiragana(o.at(1))});
        if (out.isEmpty())
            out = {{QStringLiteral("株式会社ヴァルノ"), QStringLiteral("ゔぁるの")},
                   {QStringLiteral("愛知銀行"), QStringLiteral("あいちぎんこう")}};
        return out;
    }();
    return list;
}

// Inserts objects into the context but doesn't save; write() does that. The order matters: history
// categories and groups must exist before the contact loop, which links to them.
void fill(vp::ManagedObjectContext &c, const Options &opt)
{
    // Birth dates are the only values drawn from this generator. The other per-contact values
    // follow from the contact's number, the seed and the options.
    QRandomGenerator rng(opt.seed);
    auto pick = [&](int n) { return int(rng.bounded(quint32(n))); };

    vp::ManagedObject *root = insert(c, "ContactXML");
    put(root, "majorVersion", 15);
    put(root, "minorVersion", 0);
    put(root, "fileName", QStringLiteral("テスト住所録"));
    put(root, "currentRecord", 1);
    // A nowYear of 0 means the current year in Tokyo, where 31 December 16:00 UTC already counts
    // as the next year. Pass a year to get the same book whenever it is made.
    put(root, "nowYear", opt.nowYear ? opt.nowYear : vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")).date().year());
    put(root, "showMiddleName", 0);
    putArchivedDate(root, "dateOfCreationData", "dateOfCreation", ref(700000000));
    putArchivedDate(root, "lastUpdateData", "lastUpdate", ref(780000000));
    // A version 5 UUID is a hash of its name, so the same seed gives the same ID on every run. The
    // contacts below use names of another form, starting with "c", so they don't share the root's
    // name.
    put(root, "uniqueID", QUuid::createUuidV5(QUuid(), QStringLiteral("root%1").arg(opt.seed)).toString(
                              QUuid::WithoutBraces).toUpper());
    const char *sections[4][2] = {{"sectionSettingVarno", "SectionSettingVarno"},
                                  {"sectionSettingGreeting", "SectionSettingGreeting"},
                                  {"sectionSettingGift", "SectionSettingGift"},
                                  {"sectionSettingContact", "SectionSettingContact"}};
    // Each row holds the root's relationship name and then the entity to create for it.
    for (auto &s : sections) {
        vp::ManagedObject *o = insert(c, s[1]);
        put(o, "grouping", 1);
        put(o, "groupByOfficeName", true);
        link(root, s[0], o);
    }
    QList<vp::ManagedObject *> categories;
    if (opt.history) {
        const char *containers[5][2] = {{"historyGreeting", "HistoryGreeting"}, {"historyGift", "HistoryGift"},
                                        {"historyAppointment", "HistoryAppointment"},
                                        {"historyInvitation", "HistoryInvitation"},
                                        {"historyCommunicationLog", "HistoryCommunicationLog"}};
        for (auto &h : containers) {
            vp::ManagedObject *o = insert(c, h[1]);
            put(o, "sortKey", QStringLiteral("lastNamePronunciation"));
            put(o, "sortAscending", true);
            link(root, h[0], o);
            if (QLatin1String(h[1]) == QLatin1String("HistoryGreeting"))
                put(o, "numberOfYearsToShow", 5);
        }
        // The greeting categories a new book gets, from the bundle's list,
        // made by the program's own set-up (the roots above are kept).
        KTCMHistoryDataManager::createMasterTables(dynamic_cast<ContactXML *>(root));
        for (vp::ManagedObject *cat : c.fetch(QStringLiteral("HistoryGreetingCategory")))
            categories << cat;
        // The fetch asks for no particular order, and the contact loop picks categories by
        // position. Sorting by orderNumber ties each position to a definite category.
        std::sort(categories.begin(), categories.end(), [](vp::ManagedObject *a, vp::ManagedObject *b) {
            return a->valueForKey(QStringLiteral("orderNumber")).toInt()
                < b->valueForKey(QStringLiteral("orderNumber")).toInt();
        });
        // Only a warning: the book is still filled, and its greeting items are then given a null
        // category.
        if (categories.isEmpty())
            qWarning("AddressBookFixture: the bundle has no default greeting categories");
    }
    if (vp::ManagedObject *card = insert(c, "CardWindowStatus")) {
        put(card, "posX", 120.5);
        put(card, "posY", 80.0);
        put(card, "width", 420.0);
        put(card, "height", 640.0);
        put(card, "selectedInfoViewID", 6);
        put(card, "displayType", 1);
        put(card, "isCardViewCollapsed", true);
    }
    if (vp::ManagedObject *list = insert(c, "ListWindowStatus")) {
        put(list, "width", 1024.0);
        put(list, "height", 768.0);
        put(list, "selectedGroupID", 5);
        put(list, "groupListColumnSetting", archived(QVariantList{QStringLiteral("lastName")}));
    }
    if (vp::ManagedObject *ps = insert(c, "ContactListPrintSetting")) {
        put(ps, "presets", QVariantList{QVariantMap{{QStringLiteral("DisplayItems"),
                                                     QStringList{QStringLiteral("printMark"),
                                                                 QStringLiteral("lastName")}}}});
        put(ps, "selectedPresetIndex", 0);
        put(ps, "customNameDict", QVariantMap{{QStringLiteral("memoLine1"), QStringLiteral("備考")}});
    }
    if (vp::ManagedObject *t = insert(c, "TemplateItem")) {
        put(t, "propertyName", QStringLiteral("lastName"));
        put(t, "seq", 1);
        put(t, "width", 80);
    }
    // Groups: the system groups of a new book, tags, folders and the default
    // smart groups of a new book, numbered in this order.
    KTCMGroupListUtil::makeDefaultSysGroup(&c);
    QList<vp::ManagedObject *> memberGroups;
    // Numbering goes on from the count of groups that exist after the system groups are made. If
    // there were 8 of them, the first tag would get ID 8.
    auto gid = quint32(KTCMGroupListUtil::groups(&c).size());
    // Each call uses up one group ID through the captured counter, so the order of calls decides
    // the numbering: all tags first, then all folders.
    auto group = [&](const QString &name, int typeID, const char *type, int sub) {
        vp::ManagedObject *g = insert(c, "GroupInfItem");
        put(g, "groupID", gid++);
        put(g, "groupName", name);
        put(g, "groupTypeID", typeID);
        put(g, "groupType", QString::fromLatin1(type));
        put(g, "groupSubTypeID", sub);
        put(g, "showOnTheList", true);
        return g;
    };
    // Names of one kind are distinct, as the program keeps them; more groups
    // than names repeat the names with a number.
    const auto nth = [](const char *const(&names)[6], int i) {
        // With the tag names, i = 1 gives "友人" and i = 13 gives "友人 3" (13 % 6 = 1, 13 / 6 + 1 =
        // 3).
        const QString name = QString::fromUtf8(names[i % 6]);
        return i < 6 ? name : QStringLiteral("%1 %2").arg(name).arg(i / 6 + 1);
    };
    const char *const tagNames[6] = {"家族", "友人", "仕事", "親戚", "趣味", "学校"};
    for (int i = 0; i < opt.tags; ++i)
        memberGroups << group(nth(tagNames, i), 10, "user", 10);
    const char *const folderNames[6] = {"年賀状", "取引先", "町内会", "同窓会", "サークル", "お中元・お歳暮"};
    for (int i = 0; i < opt.folders; ++i)
        memberGroups << group(nth(folderNames, i), 40, "folder", 10);
    // Runs after the tags and folders so that they keep the numbers directly behind the system
    // groups. Smart groups aren't added to memberGroups, so the loop below gives them no
    // memberships.
    KTCMGroupListUtil::makeDefaultSmartGroup(&c);

    const auto &people = persons();
    const auto &orgs = organizations();
    // Contact i depends on nothing that comes after it, so raising opt.contacts with the same seed
    // adds contacts at the end and leaves the attribute values of earlier ones unchanged. Past the
    // end of the people list, names start over.
    for (int i = 0; i < opt.contacts; ++i) {
        const Person &p = people.at(i % people.size());
        vp::ManagedObject *k = insert(c, "ContactXMLItem");
        put(k, "lastName", p.last);
        put(k, "firstName", p.first);
        put(k, "lastNamePronunciation", p.lastReading);
        put(k, "firstNamePronunciation", p.firstReading);
        if (i % 5 == 0)
            put(k, "nickName", p.first.left(1) + QStringLiteral("ちゃん"));
        put(k, "honorificName", QString::fromUtf8(Honorifics[i % 6]));
        // Stored as the card stores them: "男"/"女" and the blood type with its 型.
        put(k, "sex", i % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        put(k, "bloodType", QStringList{QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("O型"),
                                        QStringLiteral("AB型")}.at(i % 4));
        for (int m = 1; m <= 5; ++m)
            if ((i + m) % 3 == 0)
                put(k, QStringLiteral("memoLine%1").arg(m), QStringLiteral("メモ%1の%2").arg(m).arg(i));
        put(k, "appendixInf1", QStringLiteral("備考 %1").arg(i));
        const auto &org = orgs.at((i * 13) % orgs.size());
        // Contacts 2, 5, 8 and so on get no organization, department or job title, so the book has
        // people both with and without a workplace.
        if (i % 3 != 2) {
            put(k, "organizationName", org.first);
            put(k, "organizationNamePronunciation", org.second);
            put(k, "departmentLine1", QStringLiteral("営業部"));
            put(k, "departmentLine2", QStringLiteral("第%1課").arg(i % 4 + 1));
            put(k, "jobTitle", QStringList{QStringLiteral("部長"), QStringLiteral("課長"),
                                           QStringLiteral("主任")}.at(i % 3));
            put(k, "occupationToPrint", i % 2 == 0);
        }
        const char *prefixes[3] = {"home", "office", "etc"};
        for (int l = 0; l < 3; ++l) {
            // Home and office addresses go to everyone, the third address to every fourth contact.
            if (l == 2 && i % 4 != 0)
                continue;
            // The offset of 5 per location gives one contact different addresses. For i = 10 and
            // the office, (30 + 5) % 24 = 11 picks the Kobe entry.
            const Address &a = Addresses[(i * 3 + l * 5) % (sizeof Addresses / sizeof Addresses[0])];
            const QString P = QString::fromLatin1(prefixes[l]);
            put(k, P + QStringLiteral("PostCode"), QString::fromLatin1(a.postCode));
            put(k, P + QStringLiteral("AddressLine1"), QString::fromUtf8(a.line1));
            put(k, P + QStringLiteral("AddressLine2"), QString::fromUtf8(a.line2));
            if (i % 6 == 0)
                put(k, P + QStringLiteral("AddressLine3"), QStringLiteral("グランドメゾン%1号室").arg(100 + i % 900));
            put(k, P + QStringLiteral("Country"), QStringLiteral("日本"));
            put(k, P + QStringLiteral("NearestStation"), QString::fromUtf8(a.station));
            // At most one location per contact is flagged, as i % 7 can equal only one l; contacts
            // with a remainder of 3 to 6 have none.
            put(k, P + QStringLiteral("SpecialNum"), i % 7 == l);
            put(k, P + QStringLiteral("ContactItemsOrder"),
                archived(QStringList{QStringLiteral("phone"), QStringLiteral("email")}));
        }
        put(k, "defaultPrintTargetLocation",
            QStringList{QStringLiteral("自宅"), QStringLiteral("会社"), QStringLiteral("その他")}.at(i % 3));
        // printStatus runs through 1, 2 and 3, and printMark is true exactly when it is 3. Keep
        // the two formulas in step.
        put(k, "printStatus", 1 + i % 3);
        put(k, "printMark", i % 3 == 2);
        put(k, "senderNumber", i % 4 - 1);
        put(k, "checkMark", i % 2 == 1);
        put(k, "abUniqueId", QStringLiteral("AB-%1").arg(i));
        // Just the eight-byte PNG signature followed by the contact's number in decimal: distinct
        // bytes for each picture, but no image that could be decoded.
        if (i % 50 == 0)
            put(k, "picture", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray::number(i));
        // Every ninth contact, starting with the first, has no birth date. The others fall between
        // June 1972 and early January 2020. Contacts without a date draw no random number, so
        // changing this condition shifts the birth dates of all later contacts.
        putInt64Date(k, QStringLiteral("dateOfBirthData"), QStringLiteral("dateOfBirth"),
                     i % 9 == 0 ? QDateTime() : ref(-900000000 + qint64(pick(1500000000))));
        // Creation times lie one second apart and update times one minute apart, so sorting by
        // either gives one definite order.
        putInt64Date(k, QStringLiteral("dateOfCreationData"), QStringLiteral("dateOfCreation"), ref(600000000 + i));
        putInt64Date(k, QStringLiteral("lastUpdateData"), QStringLiteral("lastUpdate"), ref(700000000 + i * 60));
        put(k, "uniqueID", QUuid::createUuidV5(QUuid(), QStringLiteral("c%1-%2").arg(opt.seed).arg(i)).toString(
                               QUuid::WithoutBraces).toUpper());
        put(k, "imageRegisterData", archived(QVariantList()));
        // The six custom orders all start out as the insertion order, counted from 1.
        for (const char *mk : {"varnoModeCustomIndex", "aisatsujoModeCustomIndex", "giftModeCustomIndex",
                               "appointmentModeCustomIndex", "invitationModeCustomIndex",
                               "communicationLogModeCustomIndex"})
            put(k, mk, qint64(i + 1));

        // Slots of the three locations.
        const char *slotEntities[5][3] = {{"PhoneItem", "PhoneItems", "phone"},
                                          {"EMailItem", "EMailItems", "email"},
                                          {"URLItem", "UrlItems", "url"},
                                          {"InstantMessageItem", "InstantMessageItems", "im"},
                                          {"SocialItem", "SocialItems", "social"}};
        for (int l = 0; l < 3; ++l) {
            for (auto &se : slotEntities) {
                // An item is made for every location and kind, even if no slot in it gets filled,
                // and even for the third location of contacts without a third address.
                vp::ManagedObject *s = insert(c, se[0]);
                if (!s)
                    continue;
                // Joins location and suffix into the relationship name, such as "homePhoneItems".
                // The temporary byte array lives until the call returns, so its pointer is valid
                // for the whole of link().
                link(k, (QByteArray(prefixes[l]) + se[1]).constData(), s);
                // Gives zero, one or two filled slots: contact 0 has none at home, one at the
                // office and two in the third location.
                const int filled = (i + l) % 3;
                for (int n = 1; n <= filled; ++n) {
                    const QString kind = QString::fromLatin1(se[2]);
                    QString value, label;
                    if (kind == QLatin1String("phone")) {
                        // The remainder by 9000 plus 1000 keeps both groups at four digits.
                        // Contact 10, office, first slot gives "04-1071-1131".
                        value = QStringLiteral("0%1-%2-%3").arg(3 + l).arg(1000 + (i * 7 + n) % 9000).arg(
                            1000 + (i * 13 + n) % 9000);
                        label = QString::fromUtf8(PhoneLabels[(n + l) % 4]);
                        put(s, QStringLiteral("id%1").arg(n), value);
                        put(s, QStringLiteral("phoneDevice%1").arg(n), label);
                    } else if (kind == QLatin1String("email")) {
                        put(s, QStringLiteral("id%1").arg(n), QStringLiteral("user%1.%2@example.jp").arg(i).arg(n));
                        put(s, QStringLiteral("device%1").arg(n), QStringLiteral("自宅"));
                    } else if (kind == QLatin1String("url")) {
                        put(s, QStringLiteral("url%1").arg(n), QStringLiteral("https://example.jp/~u%1/%2").arg(i).arg(n));
                        put(s, QStringLiteral("urlType%1").arg(n), QStringLiteral("ホームページ"));
                    } else if (kind == QLatin1String("im")) {
                        put(s, QStringLiteral("id%1").arg(n), QStringLiteral("im%1_%2").arg(i).arg(n));
                        put(s, QStringLiteral("iMDomain%1").arg(n), QStringLiteral("Jabber"));
                    } else {
                        put(s, QStringLiteral("id%1").arg(n), QStringLiteral("@user%1_%2").arg(i).arg(n));
                        put(s, QStringLiteral("socialDomain%1").arg(n), QStringLiteral("Mastodon"));
                    }
                }
            }
        }
        // Joint names.
        vp::ManagedObject *j = insert(c, "JointNameItem");
        link(k, "jointNameItems", j);
        // Zero to three joint names are filled out of twenty slots; the rest keep their name
        // attributes unset.
        const int joint = i % 4;
        for (int n = 1; n <= 20; ++n) {
            const bool used = n <= joint;
            const Person &q = people.at((i * 5 + n) % people.size());
            if (used) {
                put(j, QStringLiteral("name%1").arg(n), q.first);
                put(j, QStringLiteral("namePronunciation%1").arg(n), q.firstReading);
                put(j, QStringLiteral("honorificName%1").arg(n), QStringLiteral("様"));
                put(j, QStringLiteral("relation%1").arg(n), QString::fromUtf8(Relations[(i + n) % 8]));
                put(j, QStringLiteral("isToPrint%1").arg(n), n % 2 == 1);
            }
            // Runs for unused slots as well, so that in the integer form they hold the "no date"
            // value instead of being left unset.
            putInt64Date(j, QStringLiteral("dateOfBirthData%1").arg(n), QStringLiteral("dateOfBirth%1").arg(n),
                         used ? ref(100000000 + i * 86400 + n) : QDateTime());
        }
        // Events and former jobs.
        if (i % 3 == 0) {
            vp::ManagedObject *e = insert(c, "EventItem");
            put(e, "eventType", 1);
            put(e, "eventSummary", QStringLiteral("誕生会"));
            put(e, "eventAt", QStringLiteral("自宅"));
            put(e, "eventIsWholeDay", true);
            putArchivedDate(e, "eventStartDateData", "eventStartDate", ref(800000000 + i));
            putArchivedDate(e, "eventEndDateData", "eventEndDate", ref(800003600 + i));
            e->setToOne(QStringLiteral("contactXMLItem"), k);
            // The event points to the joint name item only if that item has a name in it: contact
            // 0 has none and gets no link, contact 3 has three and does.
            if (joint > 0)
                e->setToOne(QStringLiteral("jointName"), j);
        }
        for (int n = 0; n < i % 3; ++n) {
            vp::ManagedObject *o = insert(c, "OccupationHistory");
            put(o, "organizationName", orgs.at((i + n + 1) % orgs.size()).first);
            put(o, "jobTitle", QStringLiteral("前職%1").arg(n + 1));
            putArchivedDate(o, "finalUpdateData", "finalUpdate", ref(500000000 + n * 1000 + i));
            // Inserted at position n, so the former jobs keep the order in which they are made.
            k->insertInMany(QStringLiteral("occupationHistory"), o, n);
        }
        // Memberships.
        for (int g = 0; g < memberGroups.size(); ++g) {
            if ((i + g) % 3 != 0)
                continue;
            vp::ManagedObject *m = insert(c, "GroupAndListItem");
            // The group's number is stored in the membership beside the relationship to the group.
            // Both are taken from the same object, so they can't disagree.
            put(m, "groupID", memberGroups.at(g)->primitiveValueForKey(QStringLiteral("groupID")));
            put(m, "lineComment", QStringLiteral("コメント%1").arg(g));
            m->setToOne(QStringLiteral("groupInfo"), memberGroups.at(g));
            m->setToOne(QStringLiteral("contactXMLItem"), k);
        }
        // Greeting and dated history.
        if (opt.history) {
            for (int y = 2021; y <= 2025; ++y) {
                vp::ManagedObject *gi = insert(c, "HistoryGreetingItem");
                // Keys here must match the model letter for letter: respelling one without
                // changing the model would make put() drop the value silently.
                put(gi, "year", y);
                put(gi, "sent", (i + y) % 3);
                put(gi, "recieved", (i * y) % 3);
                if (y == 2025)
                    put(gi, "memo", QStringLiteral("年賀状ありがとう"));
                // The lower bound of 1 avoids a remainder by zero when no categories were found;
                // value() then returns null for the empty list. With four categories, contact 0 in
                // 2021 gets the one at index 1.
                const qsizetype kinds = std::max<qsizetype>(categories.size(), 1);
                gi->setToOne(QStringLiteral("historyGreetingCategory"), categories.value((i + y) % kinds));
                gi->setToOne(QStringLiteral("contactXMLItem"), k);
            }
            if (vp::ManagedObject *gift = insert(c, "HistoryGiftItem")) {
                putInt64Date(gift, QStringLiteral("dateData"), QStringLiteral("date"), ref(790000000 + i));
                put(gift, "eventName", QStringLiteral("お中元"));
                put(gift, "name", QStringLiteral("そうめん"));
                put(gift, "amount", 3000 + i);
                gift->setToOne(QStringLiteral("contactXMLItem"), k);
            }
            if (i % 4 == 0)
                if (vp::ManagedObject *log = insert(c, "HistoryCommunicationLogItem")) {
                    putInt64Date(log, QStringLiteral("dateData"), QStringLiteral("date"), ref(795000000 + i));
                    put(log, "eventName", QStringLiteral("電話"));
                    put(log, "memo", QStringLiteral("近況報告"));
                    log->setToOne(QStringLiteral("contactXMLItem"), k);
                }
        }
        if (opt.legacyHistory) {
            vp::ManagedObject *h = insert(c, "HistoryItem");
            // Together the loops set 84 attributes: six slots, two sides, and for each side six
            // counters and a memo. Typical keys are "rirekiNowMyCardNY" and "rireki1YourMemo".
            const char *slots_[6] = {"Now", "Next", "1", "2", "3", "4"};
            for (int s = 0; s < 6; ++s)
                for (const char *d : {"My", "Your"}) {
                    for (const char *m : {"Card", "Mail"})
                        for (const char *o : {"NY", "HS", "ETC"})
                            put(h, QStringLiteral("rireki%1%2%3%4").arg(QLatin1String(slots_[s]), QLatin1String(d),
                                                                         QLatin1String(m), QLatin1String(o)),
                                (i + s) % 4);
                    put(h, QStringLiteral("rireki%1%2Memo").arg(QLatin1String(slots_[s]), QLatin1String(d)),
                        QStringLiteral("%1%2メモ%3").arg(QLatin1String(slots_[s]), QLatin1String(d)).arg(i));
                }
            link(k, "historyItem", h);
        }
        if (i % 10 == 0)
            if (vp::ManagedObject *sync = insert(c, "SyncMultiValueIds")) {
                // The explicit length is needed because the data starts with a zero byte, where a
                // plain C string would end.
                put(sync, "phoneIds", QByteArray("\x00\x01\x02", 3));
                put(sync, "lastId", qint64(i));
                sync->setToOne(QStringLiteral("contactXMLItem"), k);
            }
    }
}

namespace {
// Text form of one attribute value for describe(), calling itself for lists and maps. Unset values
// print as nil and empty strings as a pair of quotes, so the two stay apart.
QString valueText(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("nil");
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QStringLiteral("<") + QString::fromLatin1(v.toByteArray().toHex()) + QStringLiteral(">");
    case QMetaType::QDateTime:
        // Converted to UTC, so the same instant held in different time zones prints alike.
        return v.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    case QMetaType::Double:
    case QMetaType::Float:
        // Nine significant digits: differences beyond that don't show up in the text.
        return QString::number(v.toDouble(), 'g', 9);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QVariant &e : v.toList())
            parts << valueText(e);
        return QStringLiteral("(") + parts.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        // QVariantMap iterates in key order, so the order of insertion has no effect on the text.
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            parts << it.key() + QLatin1Char('=') + valueText(it.value());
        return QStringLiteral("{") + parts.join(QLatin1Char(';')) + QStringLiteral("}");
    }
    default:
        // Integers land here too and print in quotes, so the number 15 and the string "15" look
        // the same.
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    }
}

// Gives the entity name and its attributes, leaving out transient ones. Relationships are not
// included, which is what lets describe() hash a target without following links in circles.
QString attributesText(const vp::ManagedObject *o)
{
    QStringList parts;
    for (const vp::AttributeDescription &a : o->entity()->attributes())
        if (!a.transient)
            parts << a.name + QLatin1Char('=') + valueText(o->primitiveValueForKey(a.name));
    return o->entity()->name() + QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}
} // namespace

bool write(const std::shared_ptr<const vp::ObjectModel> &model, int version, const QString &path, Options options,
           vp::Error *error)
{
    vp::ManagedObjectContext context(model);
    // Overrides whatever the caller set: the old history table is filled for versions up to 10 and
    // for no others. The options are passed by value, so the caller's copy doesn't change.
    options.legacyHistory = version <= 10;
    fill(context, options);
    context.setMetadataValue(QStringLiteral("Version"), version);
    // If the store can't be added, save() isn't attempted and the result is false. The same error
    // pointer goes to both steps.
    return context.addStore(vp::StoreType::SQLite, path, {}, error) && context.save(error);
}

// Meant for comparing contexts: no object IDs or addresses go into the text, only content. It
// covers the objects that registeredObjects() returns. Targets appear as hashes of their own
// attributes, so two targets with equal attributes can't be told apart.
QString describe(const vp::ManagedObjectContext &context)
{
    // Each object: its attributes, then every relationship as the attribute
    // texts of its targets (in order for ordered ones, sorted otherwise).
    QStringList lines;
    // Filled for all objects before any relationship is written, because a target may come later
    // in the list than the object pointing to it.
    QHash<const vp::ManagedObject *, QString> own;
    const auto objects = context.registeredObjects();
    for (const vp::ManagedObject *o : objects)
        own.insert(o, attributesText(o));
    for (const vp::ManagedObject *o : objects) {
        QString line = own.value(o);
        for (const vp::RelationshipDescription &r : o->entity()->relationships()) {
            QStringList targets;
            if (r.toMany) {
                for (const vp::ManagedObject *t : o->toMany(r.name))
                    targets << QString::fromLatin1(QCryptographicHash::hash(own.value(t).toUtf8(),
                                                                            QCryptographicHash::Sha1).toHex());
                // Order counts as content only for ordered relationships. Without this sort, two
                // equal sets listed differently would look like a difference.
                if (!r.ordered)
                    targets.sort();
            } else if (const vp::ManagedObject *t = o->toOne(r.name)) {
                // A to-one relationship without a target leaves the list empty, so its line ends
                // after the arrow.
                targets << QString::fromLatin1(
                    QCryptographicHash::hash(own.value(t).toUtf8(), QCryptographicHash::Sha1).toHex());
            }
            line += QStringLiteral("\n  ") + r.name + QStringLiteral(" -> ") + targets.join(QLatin1Char(','));
        }
        lines << line;
    }
    // Sorting whole entries removes the order of registration, which may differ between two
    // contexts with the same content.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

} // namespace AddressBookFixture
