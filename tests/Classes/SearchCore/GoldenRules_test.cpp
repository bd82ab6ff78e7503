// Golden rules: about sixty rule sets over a fixture of three hundred
// contacts, each checked against the contacts the test itself works out from
// what it put into each contact (which reading form, which company form,
// which instant of birth), never from the program's own text conversions.
// The same rules run under two time zones (the test is built twice); the
// results must not depend on the computer's zone.
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicCondSelHisType.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Clock.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <functional>

#ifndef GOLDEN_SUITE
// A build can define the suite name beforehand, so the same tests can be registered under a second
// name when they run in another zone.
#define GOLDEN_SUITE GoldenRules
#endif

#ifdef GOLDEN_ZONE
#include <ctime>
// This build of the test runs in another zone than the tests' own.
static const bool zoneSet = [] {
    // This runs while the program's statics are initialised, before main and so before a test asks
    // for a local date. Set inside a test, it could come after something had already read the
    // zone.
    qputenv("TZ", GOLDEN_ZONE);
    // The C library keeps the zone it has read, so it must be told to read TZ again after the
    // change.
    tzset();
    // The value itself is of no use; a static needs an initialiser, and that is what gets the
    // lambda run at start-up.
    return true;
}();
#endif

namespace {

// The zone is named rather than taken from the system, so the fixture's instants are the same in
// both builds. It is created on first use, which is after the TZ change above when called from a
// test.
const QTimeZone &tokyo()
{
    static const QTimeZone z("Asia/Tokyo");
    return z;
}

// What the test put into one contact.
struct Facts {
    // This one index picks both the written surname and its reading, so a rule on either can be
    // expected from the same number.
    int surname = 0;     // index into the surnames
    // Add 1 to get the column of kSurnames: form 2 reads column 3, the half-width text.
    int readingForm = 0; // 0 hiragana, 1 katakana, 2 half-width katakana
    int given = 0;
    int orgBase = -1;    // -1: no organization
    int orgForm = 0;     // written form of the company word (kOrgForms)
    int memo = 0;        // index into kMemos (0: none)
    QDateTime birth;     // invalid: none
    QDateTime created;
    // The first three are indexes into kSex, kBlood and kLocation, while printStatus is the stored
    // number itself, from 1 to 3 in this fixture.
    int sex = 0, blood = 0, location = 0, printStatus = 1;
    bool checkMark = false;
    int homeLine = 0, officeLine = 0; // index into kLines (0: none)
    QString homePostCode;
};

// Columns are the written name, then hiragana, katakana and half-width katakana. The expectations
// depend on which readings share parts: やま begins rows 0 and 7, た begins rows 3 and 4, and とう ends
// rows 1 and 5. A new row can change the right answer of several rules.
const char *kSurnames[][4] = {
    {"山田", "やまだ", "ヤマダ", "ﾔﾏﾀﾞ"},   {"佐藤", "さとう", "サトウ", "ｻﾄｳ"},       {"鈴木", "すずき", "スズキ", "ｽｽﾞｷ"},
    {"高橋", "たかはし", "タカハシ", "ﾀｶﾊｼ"}, {"田中", "たなか", "タナカ", "ﾀﾅｶ"},      {"伊藤", "いとう", "イトウ", "ｲﾄｳ"},
    {"渡辺", "わたなべ", "ワタナベ", "ﾜﾀﾅﾍﾞ"}, {"山本", "やまもと", "ヤマモト", "ﾔﾏﾓﾄ"}, {"中村", "なかむら", "ナカムラ", "ﾅｶﾑﾗ"},
    {"小林", "こばやし", "コバヤシ", "ｺﾊﾞﾔｼ"}};
const char *kGiven[] = {"太郎", "花子", "一郎", "美咲", "健", "翔"};
const char *kOrgBases[] = {"アオバ", "ミドリ", "サクラ"};
// The company word as written: 0 "株式会社X", 1 "X株式会社", 2 "(株)X", 3 "㈱X", 4 "有限会社X", 5 "X".
QString orgName(int base, int form)
{
    const QString b = QString::fromUtf8(kOrgBases[base]);
    switch (form) {
    case 0: return QStringLiteral("株式会社") + b;
    case 1: return b + QStringLiteral("株式会社");
    case 2: return QStringLiteral("(株)") + b;
    case 3: return QStringLiteral("㈱") + b;
    case 4: return QStringLiteral("有限会社") + b;
    default: return b;
    }
}
// Entry 0 leaves the memo unset and entry 7 stores an empty text; the empty test must find both.
// The others come in near pairs that separate a literal character from a wildcard: a search for
// "50%?" may find entry 1 but not "50%Xoff". Reordering is harmless, but the loop's i % 10 must
// cover the whole table.
const char *kMemos[] = {nullptr, "50%?off*", "50%Xoff", "a\\b", "ab", "a*b", "a?b", "", "ＡＢＣ", "abc"};
// Entry 0 is unset and entry 6 empty, as with the memos. Entries 4 and 5 differ in script and
// voicing, so a fuzzy search for ぎんざ must find both.
const char *kLines[] = {nullptr, "東京都千代田区", "東京都港区", "大阪府大阪市", "ぎんざ1丁目", "キンザ2丁目", ""};
// "Nothing chosen" is a stored text here and in kBlood, not a missing value, so index 0 is matched
// by its own rule.
const char *kSex[] = {"選択なし", "男", "女"};
const char *kBlood[] = {"選択なし", "A型", "B型", "O型", "AB型"};
const char *kLocation[] = {"自宅", "会社", "その他"};

// The fixed present: noon of 20 March 2026 in Japan.
QDateTime now()
{
    // Noon in Japan is 03:00 UTC, so in a zone more than three hours behind UTC the local date is
    // still 19 March. Code that takes "today" from the local date instead of the Japanese one then
    // gives another answer.
    return QDateTime(QDate(2026, 3, 20), QTime(12, 0), tokyo());
}

// The contacts and their facts are parallel lists: index i means the same contact in both, and the
// selections are compared as lists of these indexes.
struct Fixture {
    vp::ManagedObjectContext moc{KTCMContactListMigrationManager::latestManagedObjectModel()};
    QList<ContactXMLItem *> contacts;
    QList<Facts> facts;

    Fixture()
    {
        // Birth instants at the edges of days in Japan: just after midnight,
        // noon and just before midnight, over forty-odd years.
        const QTime times[] = {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59), QTime(0, 30), QTime(23, 30)};
        // Fields follow different cycles of i so that their values mix, but some cycles are tied.
        // Surname and memo are both i % 10, so surname 0 has no memo at all, and printStatus
        // equals sex + 1. A rule joining two tied fields tests less than it seems to.
        for (int i = 0; i < 300; ++i) {
            Facts f;
            f.surname = i % 10;
            f.readingForm = (i / 10) % 3;
            f.given = (i / 3) % 6;
            // Remainders 0 to 2 name the base directly, 3 means no organization, and 4 to 6 take
            // the base from i / 7. Contact 10 has none (10 % 7 is 3); contact 18 gets base 2 (18 %
            // 7 is 4, 18 / 7 is 2).
            f.orgBase = i % 7 < 3 ? i % 7 : (i % 7 == 3 ? -1 : (i / 7) % 3);
            // The form is set even where there is no organization, so an expectation that looks at
            // orgForm must also check orgBase.
            f.orgForm = (i / 2) % 6;
            f.memo = i % 10;
            // Every eleventh contact is skipped here, but the two blocks below give all contacts
            // under 80 a birthday. Those left without one are 88, 99 and so on up to 297, twenty
            // in all.
            if (i % 11 != 0) {
                // The days spread from 1960 into 2003, which gives the age rules and the year 2000
                // rules contacts on both sides of their limits.
                const QDate day = QDate(1960, 1, 1).addDays(qint64(i) * 53 + (i % 5) * 7);
                f.birth = QDateTime(day, times[i % 5], tokyo());
            }
            // Sixty contacts cover 14, 15 and 16 June 1985 at each of the five times, four
            // contacts to a combination. Contact 10 is born at midnight on the 15th in Japan,
            // which is 15:00 UTC on the 14th, so a day taken in the wrong zone shows up.
            if (i < 60)
                f.birth = QDateTime(QDate(1985, 6, 14 + i % 3), times[i % 5], tokyo());
            // These fall from 31 December 1989 to 11 January 1990, around the range of 1 to 5
            // January. Contact 77 is born in the last second of the 5th and contact 78 at 00:30 on
            // the 6th.
            if (i >= 60 && i < 80)
                f.birth = QDateTime(QDate(1989, 12, 31).addDays(i % 12), times[i % 5], tokyo());
            // Remainders 0 to 39 are days back; 40 to 44 become 150, 180, 210, 240 and 270. The
            // six-month rule starts 181 days back, so 180 is inside and 210 outside.
            const int back = i % 45 < 40 ? i % 45 : 30 * (i % 45 - 35); // days before today
            // Because 45 is a multiple of 15, the time of day depends on the remainder alone.
            // Remainder 8 gives 12 March at 23:59:59, one second before the seven-day window
            // opens.
            f.created = QDateTime(QDate(2026, 3, 20).addDays(-back), times[(i / 3) % 5], tokyo());
            f.sex = i % 3;
            f.blood = i % 5;
            f.location = (i / 5) % 3;
            f.printStatus = 1 + i % 3;
            f.checkMark = i % 4 == 1;
            f.homeLine = i % 7;
            f.officeLine = (i / 7) % 7;
            // The product binds before the sum, so the first part is 100, 200, 300 or 400. Contact
            // 42 gets 300-0042.
            f.homePostCode = QStringLiteral("%1-%2").arg(100 + i % 4 * 100).arg(i % 10000, 4, 10, QLatin1Char('0'));
            add(f);
        }
    }

    // Writes one contact from its facts and appends both, so a fact that is not written here would
    // make the expectations disagree with the contact.
    void add(const Facts &f)
    {
        auto *c = moc.insertNewObject<ContactXMLItem>(ContactXMLItem::entityName());
        // An invalid variant is skipped and the attribute left untouched. An empty string is a
        // valid variant and is stored, which keeps the null and "" table entries apart.
        auto set = [c](const char *key, const QVariant &v) {
            if (v.isValid())
                c->setValueForKey(v, QString::fromLatin1(key));
        };
        auto text = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        set("lastName", text(kSurnames[f.surname][0]));
        set("lastNamePronunciation", text(kSurnames[f.surname][1 + f.readingForm]));
        set("firstName", text(kGiven[f.given]));
        // The check also keeps -1 from being used as an index into kOrgBases.
        if (f.orgBase >= 0)
            set("organizationName", orgName(f.orgBase, f.orgForm));
        set("memoLine1", text(kMemos[f.memo]));
        if (f.birth.isValid())
            c->setDateOfBirth(f.birth);
        c->setDateOfCreation(f.created);
        set("sex", text(kSex[f.sex]));
        set("bloodType", text(kBlood[f.blood]));
        set("defaultPrintTargetLocation", text(kLocation[f.location]));
        set("printStatus", f.printStatus);
        set("checkMark", f.checkMark);
        set("homeAddressLine1", text(kLines[f.homeLine]));
        set("officeAddressLine1", text(kLines[f.officeLine]));
        set("homePostCode", f.homePostCode);
        contacts << c;
        facts << f;
    }

    // Returns the indexes of the matching contacts in ascending order, so the result can be
    // compared directly with that of expect. A null predicate sets no condition and selects
    // everyone. The cast matters because a variant records the exact pointer type it is given, and
    // the predicate is handed the base class here.
    QList<int> select(const vp::Predicate &p) const
    {
        QList<int> out;
        for (int i = 0; i < contacts.size(); ++i)
            if (p.isNull() || p.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(contacts[i]))))
                out << i;
        return out;
    }
    // Asks the same question of the facts alone, without touching a contact or a predicate.
    QList<int> expect(const std::function<bool(const Facts &)> &test) const
    {
        QList<int> out;
        for (int i = 0; i < facts.size(); ++i)
            if (test(facts[i]))
                out << i;
        return out;
    }
};

// One row of a rule set. The short tables below depend on the order of the constructor's arguments
// and on its defaults: no values, fuzzy matching, joined by AND.
struct Unit {
    Unit(qint64 key, qint64 type, qint64 sub, qint64 op, QVariant v1 = {}, QVariant v2 = {}, bool exact = false,
         bool company = false, qint64 join = 1)
        : key(key), type(type), sub(sub), op(op), v1(std::move(v1)), v2(std::move(v2)), exact(exact),
          company(company), join(join)
    {
    }
    qint64 key, type, sub, op;
    QVariant v1, v2;
    bool exact, company;
    // Links this row to the one after it: 1 is AND, 2 is OR. The last row has no follower, so its
    // default does not matter.
    qint64 join;
};

// Builds the rules through the parser's editing calls. The order counts: the parser is first given
// the rule set to edit, then the number of rows, and only then the contents of each row.
KTCMPredicate ruleSet(const QList<Unit> &units)
{
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    parser.setRowCount(units.size());
    for (qsizetype i = 0; i < units.size(); ++i) {
        const Unit &u = units[i];
        parser.setRowAtIndex(i, true, u.key, u.type, u.sub, u.op, u.v1, u.v2, u.exact, u.company, u.join, {});
    }
    return rules;
}

// Decodes UTF-8 into a variant. For "" it gives a valid, empty string, not a missing value.
QVariant t(const char *s)
{
    return QString::fromUtf8(s);
}

// The day of birth in Japan, which the date rules go by. It means nothing without a birthday, so
// callers check isValid first.
QDate birthDay(const Facts &f)
{
    return f.birth.toTimeZone(tokyo()).date();
}

// The day of birth in the computer's zone, which the age and zodiac expectations go by. For a
// birth at midnight in Japan it is the day before in a zone further west.
QDate localBirthDay(const Facts &f)
{
    return f.birth.toLocalTime().date();
}

// Whole years reached, with both dates taken in the local zone. Someone born on 15 June 1985 gives
// 2026 - 1985 = 41, less one because March comes before June: 40. On the birthday itself the year
// already counts. The birth must be valid.
int ageOf(const Facts &f)
{
    const QDate b = localBirthDay(f), today = now().toLocalTime().date();
    int age = today.year() - b.year();
    if (today.month() < b.month() || (today.month() == b.month() && today.day() < b.day()))
        --age;
    return age;
}

// An unset line and an empty one both come back as an empty string, since the empty rules treat
// them alike.
QString line(int index)
{
    return kLines[index] ? QString::fromUtf8(kLines[index]) : QString();
}

QString memo(const Facts &f)
{
    return kMemos[f.memo] ? QString::fromUtf8(kMemos[f.memo]) : QString();
}

[[maybe_unused]] QString reading(const Facts &f)
{
    return QString::fromUtf8(kSurnames[f.surname][1]); // the hiragana form stands for all three
}

// The default print location's first address line (the other location has none here).
QString defaultLine(const Facts &f)
{
    return f.location == 0 ? line(f.homeLine) : f.location == 1 ? line(f.officeLine) : QString();
}

// A rule set with the condition it should amount to. The condition sees only the facts, so it
// cannot repeat a mistake made by the code under test; the name identifies the rule in a failure.
struct Golden {
    const char *name;
    QList<Unit> units;
    std::function<bool(const Facts &)> expected;
};

// Rows read key, type, sub, op, values, then the exact, company and join settings. Negative rules
// also select contacts that lack the value: "age not equal" and "not born on the day" expect those
// without a birthday, so their conditions test for that first.
QList<Golden> goldens()
{
    using F = const Facts &;
    // The conditions outlive this call, so those that use this instant capture a copy of it.
    const QDateTime y2000(QDate(2000, 1, 1), QTime(0, 0), tokyo());
    return {
        // Fuzzy text: kana scripts, widths and voicing fold together.
        {"reading contains hiragana", {{9, 1, 0, 1, t("やまだ")}}, [](F f) { return f.surname == 0; }},
        {"reading contains unvoiced katakana", {{9, 1, 0, 1, t("ヤマタ")}}, [](F f) { return f.surname == 0; }},
        {"reading contains half-width", {{9, 1, 0, 1, t("ﾔﾏﾀﾞ")}}, [](F f) { return f.surname == 0; }},
        {"reading equals", {{9, 1, 0, 3, t("さとう")}}, [](F f) { return f.surname == 1; }},
        {"reading equals is not begins-with", {{9, 1, 0, 3, t("さと")}}, [](F) { return false; }},
        {"reading does not equal", {{9, 1, 0, 4, t("さとう")}}, [](F f) { return f.surname != 1; }},
        {"reading begins with", {{9, 1, 0, 5, t("た")}}, [](F f) { return f.surname == 3 || f.surname == 4; }},
        {"reading ends with", {{9, 1, 0, 6, t("とう")}}, [](F f) { return f.surname == 1 || f.surname == 5; }},
        {"reading does not contain", {{9, 1, 0, 2, t("やま")}}, [](F f) { return f.surname != 0 && f.surname != 7; }},
        {"reading does not begin with", {{9, 1, 0, 94, t("や")}}, [](F f) { return f.surname != 0 && f.surname != 7; }},
        {"surname equals", {{5, 1, 0, 3, t("山田")}}, [](F f) { return f.surname == 0; }},
        {"name joined without space", {{3, 1, 0, 1, t("田太")}},
         [](F f) { return f.surname == 0 && f.given == 0; }},
        // Exact text: scripts stay apart, half-width katakana counts as full width.
        {"exact hiragana", {{9, 1, 0, 1, t("やまだ"), {}, true}},
         [](F f) { return f.surname == 0 && f.readingForm == 0; }},
        {"exact katakana", {{9, 1, 0, 3, t("ヤマダ"), {}, true}},
         [](F f) { return f.surname == 0 && f.readingForm != 0; }},
        // Voicing marks are diacritics, which exact matching ignores as well.
        {"exact ignores voicing marks", {{9, 1, 0, 1, t("ヤマタ"), {}, true}},
         [](F f) { return f.surname == 0 && f.readingForm != 0; }},
        {"exact ignores voicing inside a word", {{9, 1, 0, 1, t("コハヤシ"), {}, true}},
         [](F f) { return f.surname == 9 && f.readingForm != 0; }},
        {"exact begins with", {{9, 1, 0, 5, t("ヤ"), {}, true}},
         [](F f) { return (f.surname == 0 || f.surname == 7) && f.readingForm != 0; }},
        // Memos: literal wildcards and backslashes, empty tests, width and case.
        {"memo is empty", {{36, 1, 0, 92, t("")}}, [](F f) { return memo(f).isEmpty(); }},
        {"memo is not empty", {{36, 1, 0, 93, t("")}}, [](F f) { return !memo(f).isEmpty(); }},
        {"exact literal question mark", {{36, 1, 0, 1, t("?"), {}, true}},
         [](F f) { return memo(f).contains(QLatin1Char('?')); }},
        {"exact literal asterisk", {{36, 1, 0, 1, t("*"), {}, true}},
         [](F f) { return memo(f).contains(QLatin1Char('*')); }},
        {"exact backslash equals", {{36, 1, 0, 3, t("a\\b"), {}, true}}, [](F f) { return memo(f) == "a\\b"; }},
        {"exact backslash contains", {{36, 1, 0, 1, t("\\"), {}, true}}, [](F f) { return memo(f) == "a\\b"; }},
        {"fuzzy backslash contains", {{36, 1, 0, 1, t("\\")}}, [](F f) { return memo(f) == "a\\b"; }},
        {"fuzzy equals ignores width and case", {{36, 1, 0, 3, t("abc")}},
         [](F f) { return memo(f) == "abc" || memo(f) == QStringLiteral("ＡＢＣ"); }},
        {"exact equals keeps width and case", {{36, 1, 0, 3, t("abc"), {}, true}},
         [](F f) { return memo(f) == "abc"; }},
        {"exact begins with literal ?", {{36, 1, 0, 5, t("50%?"), {}, true}},
         [](F f) { return memo(f) == "50%?off*"; }},
        {"exact ends with literal *", {{36, 1, 0, 6, t("off*"), {}, true}},
         [](F f) { return memo(f) == "50%?off*"; }},
        {"fuzzy ends with", {{36, 1, 0, 6, t("OFF")}}, [](F f) { return memo(f) == "50%Xoff"; }},
        {"exact does not equal", {{36, 1, 0, 4, t("ab"), {}, true}}, [](F f) { return memo(f) != "ab"; }},
        // Company words.
        {"company words equivalent", {{13, 1, 0, 1, t("株式会社アオバ")}},
         [](F f) { return f.orgBase == 0 && (f.orgForm == 0 || f.orgForm == 2 || f.orgForm == 3); }},
        {"company base word", {{13, 1, 0, 1, t("アオバ")}}, [](F f) { return f.orgBase == 0; }},
        {"company as written, parenthesised", {{13, 1, 0, 1, t("(株)アオバ"), {}, true, true}},
         [](F f) { return f.orgBase == 0 && (f.orgForm == 2 || f.orgForm == 3); }},
        {"company as written, spelt out", {{13, 1, 0, 1, t("株式会社アオバ"), {}, true, true}},
         [](F f) { return f.orgBase == 0 && f.orgForm == 0; }},
        {"company word alone as written", {{13, 1, 0, 1, t("株式会社"), {}, false, true}},
         [](F f) { return f.orgBase >= 0 && (f.orgForm == 0 || f.orgForm == 1); }},
        // All items.
        {"all items contain", {{1, 1, 0, 1, t("ミドリ")}}, [](F f) { return f.orgBase == 1; }},
        {"all items do not contain", {{1, 1, 0, 2, t("ミドリ")}}, [](F f) { return f.orgBase != 1; }},
        {"all items reach addresses", {{1, 1, 0, 1, t("港区")}},
         [](F f) { return f.homeLine == 2 || f.officeLine == 2; }},
        {"all items reach memos", {{1, 1, 0, 1, t("ａｂｃ")}},
         [](F f) { return memo(f) == "abc" || memo(f) == QStringLiteral("ＡＢＣ"); }},
        // Addresses.
        {"home line contains", {{32, 12, 10, 1, t("東京")}}, [](F f) { return line(f.homeLine).contains("東京"); }},
        {"office line contains", {{33, 12, 10, 1, t("大阪")}},
         [](F f) { return line(f.officeLine).contains("大阪"); }},
        {"default location line", {{31, 12, 10, 1, t("東京")}}, [](F f) { return defaultLine(f).contains("東京"); }},
        {"home line fuzzy kana", {{32, 12, 10, 1, t("ぎんざ")}},
         [](F f) { return f.homeLine == 4 || f.homeLine == 5; }},
        {"home line empty", {{32, 12, 10, 92, t("")}}, [](F f) { return line(f.homeLine).isEmpty(); }},
        {"home line exact equals", {{32, 12, 10, 3, t("東京都港区"), {}, true}}, [](F f) { return f.homeLine == 2; }},
        {"home post code begins", {{32, 12, 7, 5, t("300")}},
         [](F f) { return f.homePostCode.startsWith("300"); }},
        // Fixed choices.
        {"male", {{0, 6, 0, 25}}, [](F f) { return f.sex == 1; }},
        {"no gender", {{0, 6, 0, 24}}, [](F f) { return f.sex == 0; }},
        {"blood A", {{0, 7, 0, 27}}, [](F f) { return f.blood == 1; }},
        {"blood AB", {{0, 7, 0, 30}}, [](F f) { return f.blood == 4; }},
        {"print at office", {{28, 11, 0, 69}}, [](F f) { return f.location == 1; }},
        {"to print", {{27, 13, 0, 110}}, [](F f) { return f.printStatus == 1; }},
        {"printed", {{27, 13, 0, 112}}, [](F f) { return f.printStatus == 3; }},
        {"check mark set", {{26, 4, 0, 20}}, [](F f) { return f.checkMark; }},
        {"check mark not set", {{26, 4, 0, 21}}, [](F f) { return !f.checkMark; }},
        {"born in a year of the rat", {{0, 9, 0, 44}},
         [](F f) { return f.birth.isValid() && (localBirthDay(f).year() - 4) % 12 == 0; }},
        {"no zodiac without a birthday", {{0, 9, 0, 99}}, [](F f) { return !f.birth.isValid(); }},
        // Ages (from the local birthday).
        {"age between, values reversed", {{0, 2, 0, 9, 40, 20}},
         [](F f) { return f.birth.isValid() && ageOf(f) >= 20 && ageOf(f) <= 40; }},
        {"age greater", {{0, 2, 0, 7, 50}}, [](F f) { return f.birth.isValid() && ageOf(f) > 50; }},
        {"age not equal", {{0, 2, 0, 4, 40}}, [](F f) { return !f.birth.isValid() || ageOf(f) != 40; }},
        // Dates: whole days in Japan, half-open at midnight.
        {"born on the day", {{0, 3, 0, 3, QDate(1985, 6, 15)}},
         [](F f) { return f.birth.isValid() && birthDay(f) == QDate(1985, 6, 15); }},
        {"not born on the day", {{0, 3, 0, 4, QDate(1985, 6, 15)}},
         [](F f) { return !f.birth.isValid() || birthDay(f) != QDate(1985, 6, 15); }},
        {"born between, values reversed", {{0, 3, 0, 9, QDate(1990, 1, 5), QDate(1990, 1, 1)}},
         [](F f) {
             // Both end days count in full, and the smaller date is the lower limit although the
             // rule gives the later one first.
             return f.birth.isValid() && birthDay(f) >= QDate(1990, 1, 1) && birthDay(f) <= QDate(1990, 1, 5);
         }},
        {"born after", {{0, 3, 0, 10, QDate(2000, 1, 1)}}, [y2000](F f) { return f.birth.isValid() && f.birth > y2000; }},
        {"born before", {{0, 3, 0, 11, QDate(2000, 1, 1)}}, [y2000](F f) { return f.birth.isValid() && f.birth < y2000; }},
        {"created today", {{47, 3, 0, 12}},
         [](F f) { return f.created.toTimeZone(tokyo()).date() == QDate(2026, 3, 20); }},
        {"created yesterday", {{47, 3, 0, 13}},
         [](F f) { return f.created.toTimeZone(tokyo()).date() == QDate(2026, 3, 19); }},
        {"created in the last 7 days", {{47, 3, 0, 14}},
         [](F f) { return f.created.toTimeZone(tokyo()).date() >= QDate(2026, 3, 13); }},
        {"created in the last month", {{47, 3, 0, 16}},
         [](F f) { return f.created.toTimeZone(tokyo()).date() >= QDate(2026, 2, 20); }},
        {"created in the last 6 months", {{47, 3, 0, 17}},
         [](F f) { return f.created.toTimeZone(tokyo()).date() >= QDate(2025, 9, 20); }},
        // Joins: AND binds tighter than OR.
        {"lives in Tokyo and is male", {{32, 12, 10, 1, t("東京"), {}, false, false, 1}, {0, 6, 0, 25}},
         [](F f) { return line(f.homeLine).contains("東京") && f.sex == 1; }},
        {"(A and B) or C",
         {{0, 6, 0, 26, {}, {}, false, false, 1}, {0, 7, 0, 27, {}, {}, false, false, 2}, {28, 11, 0, 70}},
         [](F f) { return (f.sex == 2 && f.blood == 1) || f.location == 2; }},
        {"A or B", {{9, 1, 0, 1, t("やまだ"), {}, false, false, 2}, {9, 1, 0, 1, t("さとう")}},
         [](F f) { return f.surname == 0 || f.surname == 1; }},
    };
}

} // namespace

// Takes each rule set through two routes to the same expected list: straight from the edited
// rules, then from a copy restored from their archive.
TEST(GOLDEN_SUITE, EveryRuleSelectsTheContactsWorkedOutIndependently)
{
#ifdef GOLDEN_ZONE
    // Checks that the change made at start-up took effect. Otherwise this build could pass while
    // running in the zone of the other one.
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray(GOLDEN_ZONE)); // the run is in that zone
#endif
    // The override must stay alive through building and evaluating the queries, since rules such
    // as "created today" depend on the present.
    vp::Clock::Override clock(now());
    Fixture fixture;
    int checked = 0;
    for (const Golden &g : goldens()) {
        KTCMPredicate rules = ruleSet(g.units);
        const vp::Predicate query = rules.makePredicate();
        const QList<int> got = fixture.select(query), want = fixture.expect(g.expected);
        // A failure here does not stop the run, so one pass reports all failing rules, each with
        // the text of its query.
        EXPECT_EQ(got, want) << g.name << " (" << got.size() << " found, " << want.size() << " expected)\n"
                             << query.predicateFormat().toStdString();
        // The rule sets survive their archive and select the same again.
        const auto back = KTCMPredicate::fromArchive(rules.archivedData());
        // This one must stop the test, because the next lines dereference the result.
        ASSERT_TRUE(back) << g.name;
        EXPECT_TRUE(back->isEqual(rules)) << g.name;
        // Equal rules are not enough: the restored set must also build a query that finds the same
        // contacts.
        EXPECT_EQ(fixture.select(back->predicate()), want) << g.name;
        ++checked;
    }
    // An empty table would otherwise pass without testing anything.
    EXPECT_GT(checked, 0);
}

// Every rule set answers the same for each contact whether its query is
// prepared for the search (as a search over the book prepares it) or
// evaluated directly.
TEST(GOLDEN_SUITE, EveryRulePreparedAnswersAsEvaluatedDirectly)
{
    vp::Clock::Override clock(now());
    Fixture fixture;
    // Passing variables selects the two-argument evaluate, which this test uses as the direct
    // answer to compare with.
    const vp::PredicateVariables direct{{QStringLiteral("unbound"), 0}};
    for (const Golden &g : goldens()) {
        const vp::Predicate query = ruleSet(g.units).makePredicate();
        // Prepared once and then used for all contacts, so anything it carried over from one
        // contact to the next would show as a difference.
        const vp::PreparedPredicate prepared(query);
        for (int i = 0; i < fixture.contacts.size(); ++i) {
            const QVariant c = QVariant::fromValue(static_cast<vp::ManagedObject *>(fixture.contacts[i]));
            // A null query counts as a match for everyone, as in Fixture::select, and the prepared
            // form must say the same.
            const bool want = query.isNull() || query.evaluate(c, direct);
            EXPECT_EQ(prepared.evaluate(c), want) << g.name << ", contact " << i;
        }
    }
}

// The all-items search (every text of a contact, through the width, kana and
// voicing conversions) answers the same prepared as evaluated directly, fuzzy
// and exact, for texts in every written form the fixture holds.
TEST(GOLDEN_SUITE, TheAllItemsSearchPreparedAnswersAsEvaluatedDirectly)
{
    vp::Clock::Override clock(now());
    Fixture fixture;
    const vp::PredicateVariables direct{{QStringLiteral("unbound"), 0}};
    // A text need not be found. せんば is in none of the tables above, and there the two ways should
    // agree on finding nothing.
    const char *texts[] = {"せんば", "センバ", "ｾﾝﾊﾞ", "ｶﾌﾞｼｷ", "株式会社", "(株)", "㈱", "ゆう", "ユウ", "太郎",
                           "1", "Ａ", "a", "メモ", "*", "?"};
    // Counts matches over all texts together. If nothing matched at all, the two ways could agree
    // simply by both answering no.
    int matched = 0;
    for (const char *text : texts)
        for (bool exact : {false, true}) {
            // The same row as the "all items contain" rule, with only the text and the exact
            // setting changing.
            const vp::Predicate query = ruleSet({Unit(1, 1, 0, 1, t(text), {}, exact)}).makePredicate();
            const vp::PreparedPredicate prepared(query);
            for (int i = 0; i < fixture.contacts.size(); ++i) {
                const QVariant c = QVariant::fromValue(static_cast<vp::ManagedObject *>(fixture.contacts[i]));
                const bool want = query.evaluate(c, direct);
                matched += want ? 1 : 0;
                EXPECT_EQ(prepared.evaluate(c), want) << text << (exact ? " exact" : " fuzzy") << ", contact " << i;
            }
        }
    EXPECT_GT(matched, 0);
}

// Needs no contacts: it checks the year worked out for a key, then that the same year reaches the
// finished query.
TEST(GOLDEN_SUITE, GreetingRulesCountFromTheSearchedBooksYear)
{
    vp::Clock::Override clock(now());
    KTCMPredicateContext book;
    // Chosen to differ from the clock's 2026, so it shows which of the two years was used. From
    // 2024, key 52 goes back two years to 2022 and key 49 goes forward one to 2025.
    book.baseYear = 2024;
    EXPECT_EQ(KTCMPredicCondSelHisType::searchYear(52, book), 2022);
    EXPECT_EQ(KTCMPredicCondSelHisType::searchYear(49, book), 2025);
    // The 2024 here is 2026 - 2 and only happens to equal the base year above, since this call
    // gets an empty context.
    EXPECT_EQ(KTCMPredicCondSelHisType::searchYear(52, {}), 2024); // the calendar year of the clock, minus two
    KTCMPredicate rules = ruleSet({{52, 10, 1, 56}});
    // Only the year condition is looked for, so the rest of the query's text may change without
    // failing the test. Counting from the clock would give 2024 here instead.
    EXPECT_TRUE(rules.makePredicate(book).predicateFormat().contains(QStringLiteral("year == 2022")));
}
