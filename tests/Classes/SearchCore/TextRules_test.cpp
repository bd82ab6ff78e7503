// Text rules over real contacts: fuzzy folding of kana and widths, fuzzy
// equality by length, literal wildcards of exact patterns, company-type
// words, negated and empty tests, and the search field's template.
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicCondSelString.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "ContactXMLItem.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A small contact list on the latest data model. The contacts are created through moc, and Book
// keeps plain pointers to them without deleting any, so they are for use only while the Book
// lives.
struct Book {
    vp::ManagedObjectContext moc{KTCMContactListMigrationManager::latestManagedObjectModel()};
    QList<ContactXMLItem *> contacts;

    ContactXMLItem *add(const QString &name, const QVariantMap &values)
    {
        auto *c = moc.insertNewObject<ContactXMLItem>(ContactXMLItem::entityName());
        for (auto it = values.begin(); it != values.end(); ++it)
            c->setValueForKey(it.value(), it.key());
        // Set after the other values, so name wins even if values holds a nickName. select()
        // returns this label, so each contact in a test needs a different one.
        c->setValueForKey(name, QStringLiteral("nickName"));
        contacts << c;
        return c;
    }
    // The nicknames of the contacts the query selects, in order.
    QStringList select(const vp::Predicate &p) const
    {
        // Follows the order of insertion, which is what lets the tests compare with fixed text
        // such as "A,C".
        QStringList out;
        for (ContactXMLItem *c : contacts)
            if (p.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c))))
                out << c->valueForKey(QStringLiteral("nickName")).toString();
        return out;
    }
};

// The three contacts differ just where the rules must tell them apart. A and C have the same
// reading, one in hiragana and one in half-width katakana. A and B have the same company word in
// two written forms. The memos of B and C differ at the "?", where C has an "X".
void fill(Book &b)
{
    // Has no memo, which makes A the one contact that the test for an empty memo finds.
    b.add(QStringLiteral("A"), {{QStringLiteral("lastName"), QStringLiteral("山田")},
                                {QStringLiteral("firstName"), QStringLiteral("太郎")},
                                {QStringLiteral("lastNamePronunciation"), QStringLiteral("やまだ")},
                                {QStringLiteral("firstNamePronunciation"), QStringLiteral("たろう")},
                                {QStringLiteral("organizationName"), QStringLiteral("株式会社アオバ")}});
    b.add(QStringLiteral("B"), {{QStringLiteral("lastName"), QStringLiteral("佐藤")},
                                {QStringLiteral("lastNamePronunciation"), QStringLiteral("さとう")},
                                {QStringLiteral("organizationName"), QStringLiteral("(株)アオバ商事")},
                                {QStringLiteral("memoLine1"), QStringLiteral("50%?off*")}});
    // Has no organisation. The surname begins with the whole of A's surname, which separates
    // "equals" from "begins with".
    b.add(QStringLiteral("C"), {{QStringLiteral("lastName"), QStringLiteral("山田花子")},
                                {QStringLiteral("lastNamePronunciation"), QStringLiteral("ﾔﾏﾀﾞ")},
                                {QStringLiteral("memoLine1"), QStringLiteral("50%Xoff")}});
}

// Builds the query straight from one condition, with no unit or rule set around it, so a failure
// points at the text condition itself.
vp::Predicate textRule(int field, int op, const QString &value, bool exact = false, bool company = false)
{
    KTCMPredicCondSelString cond;
    cond.setOperatorType(op);
    cond.setValue1(value);
    cond.setCaseSensitive(exact);
    cond.setCompanySensitive(company);
    return cond.makePredicate(field, {});
}

} // namespace

TEST(TextRules, ConditionsSelectTheRightContacts)
{
    Book b;
    fill(b);
    struct Case {
        // Going by the contacts in fill(), field 4 is the surname's reading, 5 the surname, 13 the
        // organisation and 36 the memo. In the rows, operator 2 selects the complement of 1, and 4
        // that of 3.
        int field, op;
        const char *value;
        bool exact, company;
        // Nicknames joined by commas in the order they were added; an empty string means that no
        // contact may match.
        const char *expected;
    } cases[] = {
        // Hiragana finds katakana and half-width katakana readings.
        {4, 1, "やまだ", false, false, "A,C"},
        // Voiced and unvoiced kana compare equal.
        {4, 1, "ヤマタ", false, false, "A,C"},
        {4, 2, "やまだ", false, false, "B"},
        // Equality is not "begins with": the lengths differ.
        {5, 3, "山田", false, false, "A"},
        {5, 3, "山", false, false, ""},
        {5, 4, "山田", false, false, "B,C"},
        {5, 5, "山", false, false, "A,C"},
        {5, 6, "花子", false, false, "C"},
        // The user's "?" and "*" stay literal in an exact pattern.
        {36, 5, "50%?", true, false, "B"},
        {36, 1, "off*", true, false, "B"},
        {36, 5, "50%X", true, false, "C"},
        {36, 92, "", false, false, "A"},
        {36, 93, "", false, false, "B,C"},
        // Company-type words in any written form, unless they must match as written.
        {13, 1, "(株)アオバ", false, false, "A,B"},
        {13, 1, "株式会社アオバ", false, false, "A,B"},
        {13, 1, "(株)アオバ", true, true, "B"},
        {13, 1, "㈱アオバ", true, true, "B"},
        // Unknown operators select nothing.
        {5, 50, "山田", false, false, ""},
    };
    for (const Case &c : cases) {
        const vp::Predicate p = textRule(c.field, c.op, QString::fromUtf8(c.value), c.exact, c.company);
        // Example: "50%?" with operator 5 must give only "B". If the "?" stood for any character,
        // C's "50%Xoff" would match as well and the result would be "B,C".
        EXPECT_EQ(b.select(p).join(QLatin1Char(',')), QString::fromUtf8(c.expected))
            << c.field << " " << c.op << " " << c.value << " -> " << p.predicateFormat().toStdString();
    }
    // Field code 1 searches every text item; its "does not contain" is the complement.
    EXPECT_EQ(b.select(textRule(1, 1, QStringLiteral("アオバ"))).join(','),
              QStringLiteral("A,B"));
    // C has no organisation at all and must still be selected: an item without a value does not
    // contain the text.
    EXPECT_EQ(b.select(textRule(1, 2, QStringLiteral("アオバ"))).join(','),
              QStringLiteral("C"));
}

TEST(TextRules, TheSearchFieldTemplateMakesOrJoinedRules)
{
    Book b;
    fill(b);
    const QString path = KTCMPredicUtil::predicateTemplatePath();
    ASSERT_FALSE(path.isEmpty());
    auto rules = KTCMPredicUtil::predicateWithTemplate(path, QStringLiteral("やまだ"), 0, false, false);
    ASSERT_TRUE(rules);
    // At least two rules are needed for the join between rules to be tested at all.
    ASSERT_GE(rules->getPredicateUnitCount(), 2);
    for (qsizetype i = 0; i < rules->getPredicateUnitCount(); ++i) {
        const KTCMPredicateUnit *u = rules->getPredicateUnitAtIndex(i);
        EXPECT_EQ(u->getOperatorType(), 1);
        // A rule's compound type says how it joins the one after it: 2 on every rule but the last,
        // which has 1. Three rules would give 2, 2, 1.
        EXPECT_EQ(u->getCompoundType(), i + 1 < rules->getPredicateUnitCount() ? 2 : 1);
        EXPECT_EQ(u->getValue1().toString(), QStringLiteral("やまだ"));
    }
    rules->makePredicate();
    // Only the readings contain the searched text, A's as written and C's after folding; B's
    // reading is さとう.
    EXPECT_EQ(b.select(rules->predicate()).join(','), QStringLiteral("A,C"));
    // Option 2 searches organisations only.
    auto org = KTCMPredicUtil::predicateWithTemplate(path, QStringLiteral("アオバ"), 2, false, false);
    ASSERT_TRUE(org);
    org->makePredicate();
    // アオバ stands in the organisation names of A and B; C has none.
    EXPECT_EQ(b.select(org->predicate()).join(','), QStringLiteral("A,B"));
    // The switches travel in the rules.
    auto exact = KTCMPredicUtil::predicateWithTemplate(path, QStringLiteral("x"), 1, true, true);
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact->getPredicateUnitAtIndex(0)->getCaseSensitive());
    EXPECT_TRUE(exact->getPredicateUnitAtIndex(0)->getCompanySensitive());

    // An option that the template does not have gives no rule set, and neither does a template
    // file that does not exist.
    EXPECT_FALSE(KTCMPredicUtil::predicateWithTemplate(path, QStringLiteral("x"), 7, false, false));
    EXPECT_FALSE(KTCMPredicUtil::predicateWithTemplate(QStringLiteral("/nonexistent.plist"), QStringLiteral("x"), 0,
                                                       false, false));
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("t.plist")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file parses as a property list and does have an entry for option 0, but of the wrong
    // type. This reaches the check on the entry itself, which a missing file or option does not.
    broken.write("<plist><dict><key>0</key><string>not a dict</string></dict></plist>");
    broken.close();
    EXPECT_FALSE(KTCMPredicUtil::predicateWithTemplate(broken.fileName(), QStringLiteral("x"), 0, false, false));
}

TEST(TextRules, ExclusionsNeverLeaveOutTheSearchedTextItself)
{
    // Every written form of the searched company word normalises to the text
    // searched, so none is excluded.
    for (const char *v : {"株式会社アオバ", "(株)アオバ", "アオバ"})
        EXPECT_TRUE(KTCMPredicUtil::rhValuesExcepts(QString::fromUtf8(v), false, false).isEmpty()) << v;
    // Encircled marks also stand for their parenthesised forms.
    EXPECT_EQ(KTCMPredicUtil::rhValuesExcepts(QStringLiteral("㊑アオバ"), false, true),
              (QStringList{QStringLiteral("㍿アオバ"), QStringLiteral("㈱アオバ")}));
    // The same text as above with only the second argument changed to true: now no other written
    // form is listed.
    EXPECT_TRUE(KTCMPredicUtil::rhValuesExcepts(QStringLiteral("㊑アオバ"), true, true).isEmpty());
    // The single character ㈱ is written out as (株), and the one backslash (doubled here only for
    // C++) becomes a full-width ＼. A plain backslash would act as an escape character in a LIKE
    // pattern.
    EXPECT_EQ(KTCMPredicUtil::processRhValueForLIKEOperator(QStringLiteral("㈱a\\b"), true, true),
              QStringLiteral("(株)a＼b"));
}
