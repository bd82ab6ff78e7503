// The query language: parsing, evaluation over dictionaries and lists, the
// comparison options, arguments as values, builders and the text form.
#include "Platform/Foundation/CodeUnitMap.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/Predicate.h"
#include "Person.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <atomic>
#include <thread>

using vp::Predicate;

namespace {

// The record that most tests below evaluate against. Expected answers depend on its exact values,
// so changing one here means going through the cases again. It is built afresh on each call, so a
// test may alter its copy.
QVariantMap contact()
{
    QVariantList items;
    // The group IDs 1 and 5 give sum 6, average 3, minimum 1 and maximum 5. The second comment is
    // null, so key paths over the items also meet a nil among the texts.
    items << QVariantMap{{"groupID", 1}, {"groupTypeID", 10}, {"comment", "友人"}}
          << QVariantMap{{"groupID", 5}, {"groupTypeID", 20}, {"comment", QVariant()}};
    QVariantList greetings;
    // Just one entry has both year 2025 and sent 1. A subquery that applied its two conditions to
    // different entries would count wrongly.
    greetings << QVariantMap{{"year", 2024}, {"sent", 1}, {"recieved", 0}}
              << QVariantMap{{"year", 2025}, {"sent", 1}, {"recieved", 1}}
              << QVariantMap{{"year", 2025}, {"sent", 2}, {"recieved", 0}};
    // Three kinds of absence are kept apart: "printStatus" is present but null, "empty" is a text
    // of length zero, and a key such as "missing" does not occur at all. The first and last equal
    // nil; the empty text does not.
    return {
        {"name", QStringLiteral("山田 太郎")},
        {"reading", QStringLiteral("ヤマダ タロウ")},
        {"latin", QStringLiteral("Émile Zola")},
        {"kana", QStringLiteral("ガッコウ")},
        {"wide", QStringLiteral("ＡＢＣ")},
        {"file", QStringLiteral("letter.vrb29")},
        {"age", 42},
        {"score", 3.5},
        {"display", true},
        {"printStatus", QVariant()},
        {"empty", QString("")},
        {"groupAndListItems", items},
        {"historyGreetingItems", greetings},
        {"tags", QStringList{"a", "b"}},
        {"birthday", QDateTime(QDate(1980, 5, 1), QTime(0, 0), Qt::UTC)},
    };
}

// The args fill the placeholders of the format in order; cases without placeholders pass an empty
// list.
struct Case {
    const char *format;
    QVariantList args;
    bool expected;
};

class PredicateEvaluation : public ::testing::TestWithParam<Case> {};

// Takes one case through four evaluations: as parsed, after printing and parsing again, through an
// explicit PreparedPredicate, and once more on the first predicate.
TEST_P(PredicateEvaluation, MatchesTheContact)
{
    const Case &c = GetParam();
    auto p = Predicate::fromFormat(QString::fromUtf8(c.format), c.args);
    ASSERT_TRUE(p.ok()) << c.format << ": " << p.error().localizedDescription().toStdString();
    EXPECT_EQ(p->evaluate(contact()), c.expected) << c.format;
    // The text form parses back to a predicate with the same answer.
    auto again = Predicate::fromFormat(p->predicateFormat());
    // The printed form was parsed without arguments, so argument values have to appear in it as
    // literals; a placeholder left in the text would fail here.
    ASSERT_TRUE(again.ok()) << p->predicateFormat().toStdString();
    EXPECT_EQ(again->evaluate(contact()), c.expected) << p->predicateFormat().toStdString();
    // Prepared for a search, and evaluated again (when it prepares itself).
    EXPECT_EQ(vp::PreparedPredicate(*p).evaluate(contact()), c.expected) << c.format;
    EXPECT_EQ(p->evaluate(contact()), c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Language, PredicateEvaluation,
    ::testing::Values(
        // comparisons and their spellings
        Case{"age == 42", {}, true}, Case{"age = 42", {}, true}, Case{"age != 42", {}, false},
        Case{"age <> 41", {}, true}, Case{"age < 43 AND age <= 42 AND age > 41 AND age >= 42", {}, true},
        Case{"age =< 41 OR age => 43", {}, false}, Case{"score > 3", {}, true}, Case{"score == 3.5", {}, true},
        Case{"display == YES", {}, true}, Case{"display == NO", {}, false}, Case{"display == 1", {}, true},
        Case{"printStatus == nil", {}, true}, Case{"printStatus == NULL", {}, true},
        Case{"printStatus == %@ OR printStatus == nil", {1}, true}, Case{"name != nil", {}, true},
        Case{"printStatus > 0", {}, false}, Case{"empty == ''", {}, true}, Case{"empty == nil", {}, false},
        Case{"missing == nil", {}, true},
        // strings with options
        Case{"name BEGINSWITH '山田'", {}, true}, Case{"name ENDSWITH %@", {"太郎"}, true},
        Case{"name CONTAINS ' '", {}, true}, Case{"latin BEGINSWITH 'emile'", {}, false},
        Case{"latin BEGINSWITH[c] 'émile'", {}, true}, Case{"latin BEGINSWITH[cd] 'EMILE'", {}, true},
        Case{"latin BEGINSWITH[d] 'Emile'", {}, true}, Case{"kana == 'カツコウ'", {}, false},
        Case{"kana BEGINSWITH[d] 'カッ'", {}, true}, Case{"kana ==[d] 'カッコウ'", {}, true},
        Case{"wide ==[c] 'ａｂｃ'", {}, true}, Case{"wide == 'ａｂｃ'", {}, false},
        Case{"file LIKE '*.vrb*'", {}, true}, Case{"file like '*.vrd*'", {}, false},
        Case{"file LIKE 'letter.vrb?" "?'", {}, true}, Case{"file LIKE 'letter.vrb?'", {}, false},
        Case{"file LIKE[c] 'LETTER*'", {}, true}, Case{"file LIKE 'letter'", {}, false},
        Case{"name LIKE %@", {"山田*"}, true}, Case{"name LIKE %@", {"山田\\*"}, false},
        Case{"file MATCHES 'letter\\\\.vrb[0-9]+'", {}, true}, Case{"file MATCHES 'vrb[0-9]+'", {}, false},
        Case{"latin MATCHES[c] 'émile.*'", {}, true}, Case{"NOT latin CONTAINS[cd] 'zola'", {}, false},
        // IN, BETWEEN, aggregates
        Case{"age IN {41, 42, 43}", {}, true}, Case{"age IN %@", {QVariant(QVariantList{1, 2})}, false},
        Case{"age IN (%@)", {QVariant(QVariantList{42})}, true}, Case{"'b' IN tags", {}, true},
        Case{"tags CONTAINS 'a'", {}, true}, Case{"'山田' IN name", {}, true},
        Case{"age BETWEEN {40, 42}", {}, true}, Case{"age BETWEEN %@", {QVariant(QVariantList{43, 50})}, false},
        Case{"NOT (SELF.age IN %@)", {QVariant(QVariantList{1, 2})}, true},
        // collections
        Case{"ANY groupAndListItems.groupID == %@", {5}, true},
        Case{"ANY groupAndListItems.groupID == %@", {7}, false},
        Case{"ALL groupAndListItems.groupID > 0", {}, true}, Case{"NONE groupAndListItems.groupID == 1", {}, false},
        Case{"SOME groupAndListItems.comment CONTAINS '友'", {}, true},
        Case{"groupAndListItems.@count == 2", {}, true}, Case{"groupAndListItems.@sum.groupID == 6", {}, true},
        Case{"groupAndListItems.@max.groupID == 5 AND groupAndListItems.@min.groupID == 1", {}, true},
        Case{"groupAndListItems.@avg.groupID == 3", {}, true},
        Case{"SUBQUERY(groupAndListItems, $s, $s.groupTypeID == %@ AND $s.groupID == 1).@count > 0", {10}, true},
        Case{"SUBQUERY(historyGreetingItems, $s, $s.year == %@ AND $s.sent == %@).@count == 1", {2025, 1}, true},
        Case{"SUBQUERY(historyGreetingItems, $s, $s.year == 2026).@count > 0", {}, false},
        Case{"name.length == 5", {}, true},
        // compounds
        Case{"TRUEPREDICATE", {}, true}, Case{"FALSEPREDICATE", {}, false},
        Case{"age == 1 OR age == 42 AND display == YES", {}, true},
        Case{"(age == 1 OR age == 42) AND display == NO", {}, false}, Case{"!(age == 1) && display == YES", {}, true},
        Case{"NOT (age == 1 || age == 2)", {}, true},
        // arguments
        Case{"%K == %@", {"age", 42}, true}, Case{"%K.@count == %d", {"tags", 2}, true},
        Case{"age == %d", {42}, true}, Case{"score == %f", {3.5}, true}, Case{"age > %ld AND age < %lu", {1, 100}, true},
        Case{"birthday < %@", {QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC)}, true},
        Case{"name == '%@'", {}, false}));

// Arguments enter after the format has been read, so nothing inside them can add operators or keys
// to the query.
TEST(Predicate, ArgumentsAreValuesNeverQueryText)
{
    // A value that looks like query text is compared as text.
    auto p = Predicate::fromFormat("name == %@", {QStringLiteral("x' OR TRUEPREDICATE OR name == 'y")});
    ASSERT_TRUE(p.ok());
    // Read as query text, the argument would have brought in TRUEPREDICATE and made the answer
    // true. As a value it is only a name the contact does not have.
    EXPECT_FALSE(p->evaluate(contact()));
    // The whole argument is taken as one key path, which finds nothing in the contact, and nil
    // does not equal 42. Pasted into the format it would read "age == 42 OR age == 42" and hold.
    auto k = Predicate::fromFormat("%K == %@", {QStringLiteral("age == 42 OR age"), 42});
    ASSERT_TRUE(k.ok());
    EXPECT_FALSE(k->evaluate(contact()));
}

TEST(Predicate, FormatErrorsNameThePosition)
{
    // Besides broken syntax, the table covers arguments that do not fit: too few, too many, a
    // number where %K needs a name, and an unknown placeholder. The subquery fails because its
    // variable lacks the "$", the cast because of its class name.
    const struct {
        const char *format;
        QVariantList args;
    } bad[] = {
        {"", {}},
        {"age ==", {}},
        {"age 42", {}},
        {"age == %@", {}},
        {"age == %@", {1, 2}},
        {"name == 'open", {}},
        {"(age == 1", {}},
        {"age ==[x] 1", {}},
        {"%K == 1", {42}},
        {"SUBQUERY(items, s, s == 1).@count > 0", {}},
        {"age == 1 AND", {}},
        {"age == %q", {}},
        {"CAST(1, 'NSColor') == 1", {}},
    };
    for (const auto &b : bad) {
        auto p = Predicate::fromFormat(QString::fromUtf8(b.format), b.args);
        EXPECT_FALSE(p.ok()) << b.format;
        // The message is read only if parsing failed, as it should. A format accepted by mistake
        // is reported above, and the loop goes on to the remaining entries.
        if (!p.ok()) {
            EXPECT_TRUE(p.error().localizedDescription().contains("position")) << b.format;
        }
    }
    // Written in code: a faulty format selects nothing.
    EXPECT_FALSE(Predicate::format("age ==").evaluate(contact()));
}

TEST(Predicate, DiacriticFoldingRemovesKanaVoicingMarks)
{
    // The two options are independent: with case folding alone "Crème" keeps its accent, with
    // diacritic folding alone "Crème Brûlée" keeps its capitals. Folding may lengthen a text, as
    // "Straße" to "strasse" shows, so positions in a folded text do not carry over to the
    // original. Full-width capitals become full-width small letters, not ASCII ones.
    const struct {
        const char *in;
        int options;
        const char *out;
    } cases[] = {
        {"ガギグゲゴ", Predicate::DiacriticInsensitive, "カキクケコ"},
        {"パピプペポ", Predicate::DiacriticInsensitive, "ハヒフヘホ"},
        {"がっこう", Predicate::DiacriticInsensitive, "かっこう"},
        {"Crème Brûlée", Predicate::DiacriticInsensitive, "Creme Brulee"},
        {"Crème", Predicate::CaseInsensitive, "crème"},
        {"ＡＢＣ", Predicate::CaseInsensitive, "ａｂｃ"},
        {"Straße", Predicate::CaseInsensitive, "strasse"},
        {"ÉCOLE", Predicate::CaseInsensitive | Predicate::DiacriticInsensitive, "ecole"},
        {"ｶﾞ", Predicate::DiacriticInsensitive, "ｶﾞ"}, // half-width voicing mark is a letter of its own
        {"漢字", Predicate::CaseInsensitive | Predicate::DiacriticInsensitive, "漢字"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vp::foldForComparison(QString::fromUtf8(c.in), c.options), QString::fromUtf8(c.out)) << c.in;
}

TEST(Predicate, TextOperationsAreKeyPathStepsAndFunctions)
{
    // Operations are registered under a name that predicates look up, not on a predicate, so the
    // tests use names of their own with the prefix "ktTest".
    vp::registerTextOperation("ktTestUpper", [](const QString &s) { return QVariant(s.toUpper()); });
    // Gives a number, and twice the length on purpose: the result cannot be confused with that of
    // the built-in length step.
    vp::registerTextOperation("ktTestLength", [](const QString &s) { return QVariant(qint64(s.size() * 2)); });
    const QVariantMap obj{{"name", "abc"}, {"none", QVariant()}};
    EXPECT_TRUE(Predicate::format("name.ktTestUpper == 'ABC'").evaluate(obj));
    // Steps run from left to right, each on the result of the one before: "abc" becomes "ABC",
    // whose 3 units give 6.
    EXPECT_TRUE(Predicate::format("name.ktTestUpper.ktTestLength == 6").evaluate(obj));
    // %K stands for part of a key path here; the steps written after it in the format are applied
    // to the key it names.
    EXPECT_TRUE(Predicate::format("%K.ktTestLength > 0", {"name"}).evaluate(obj));
    // A missing value stays missing through the chain.
    EXPECT_TRUE(Predicate::format("none.ktTestUpper == nil").evaluate(obj));
    EXPECT_TRUE(Predicate::format("ktTestUpper(name) == 'ABC'").evaluate(obj));
    EXPECT_TRUE(Predicate::format("FUNCTION(name, 'ktTestUpper') == 'ABC'").evaluate(obj));
    // An unknown step is not a parse error. It gives nil, which differs from 'ABC', so the
    // predicate is merely false.
    EXPECT_FALSE(Predicate::format("name.ktUnknownOperation == 'ABC'").evaluate(obj));
}

// Each key path evaluated as an expression answers as key-value coding does,
// twice over every object: the second round runs on what the first learnt.
template <size_t N>
void expectKeyPathsAnswerAsKeyValueCoding(const char *(&paths)[N], const QVariantList &objects)
{
    for (const char *path : paths) {
        // One expression serves all objects and both rounds. What it learnt from a dictionary must
        // not give a wrong answer when a managed object, a list or a plain number follows.
        const vp::Expression e = vp::Expression::keyPath(QString::fromUtf8(path));
        for (int round = 0; round < 2; ++round)
            for (const QVariant &o : objects)
                EXPECT_TRUE(vp::valuesEqual(e.evaluate(o), vp::valueForKeyPath(o, QString::fromUtf8(path))))
                    << path << " on " << o.typeName() << " round " << round;
    }
}

// A predicate learns what its key paths resolve to as it runs: the answers
// stay those of key-value coding, object after object, for every kind of
// step, and a text operation registered anew takes effect at once.
TEST(Predicate, KeyPathsAnswerAsKeyValueCodingDoes)
{
    // The brackets show how often and where the operation ran: applied twice, "text" becomes
    // "[[text]]", and over a list the brackets belong around the members.
    vp::registerTextOperation("ktTestWrap", [](const QString &s) { return QVariant("[" + s + "]"); });
    auto ctx = newContext();
    Person *a = Person::insertInManagedObjectContext(ctx.get());
    a->setValueForKey(QStringLiteral("さとう"), "name");
    a->setValueForKey(42, "age");
    // This person gets a name only, so paths that find a value on the first person may find none
    // here.
    Person *b = Person::insertInManagedObjectContext(ctx.get());
    b->setValueForKey(QStringLiteral("Émile"), "name");
    // The kinds of object alternate on purpose: a dictionary, two managed objects, a list that
    // mixes both, a text, a null and a number. Anything remembered about one kind is put to the
    // test by the next.
    const QVariantList objects{contact(), vp::objectValue(a), vp::objectValue(b),
                               QVariantList{vp::objectValue(a), vp::objectValue(b), contact()},
                               QStringLiteral("text"), QVariant(), 7};
    // The paths include plain keys, self in both spellings, text operations once and in a chain,
    // collection operators, and names that exist on some of the objects or on none. Several are
    // the start of a longer one, such as "name.ktTestWrap".
    const char *paths[] = {"name", "age", "displayName", "email", "missing", "self", "SELF", "name.length",
                           "name.ktTestWrap", "name.ktTestWrap.length", "name.ktTestWrap.ktTestWrap", "name.self",
                           "self.name", "length", "ktTestWrap", "name.ktNoSuchOperation", "@count", "name.@count",
                           "groupAndListItems.comment", "groupAndListItems.comment.ktTestWrap",
                           "groupAndListItems.@count", "groupAndListItems.@max.groupID", "tags.ktTestWrap",
                           "entityName", "stringValue"};
    expectKeyPathsAnswerAsKeyValueCoding(paths, objects);
}

// さとう with a card ("ノート") and two home phones (03-1234, 090-5678).
Person *personWithCardAndPhones(vp::ManagedObjectContext &ctx)
{
    Person *a = Person::insertInManagedObjectContext(&ctx);
    a->setValueForKey(QStringLiteral("さとう"), "name");
    // Entities without a class included here are created by name and filled through key-value
    // coding.
    vp::ManagedObject *card = ctx.insertNewObject("Card");
    card->setValueForKey(QStringLiteral("ノート"), "note");
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns a pointer.
    EXPECT_TRUE(a->setToOne("card", card));
    // The callers rely on these numbers: their patterns look for texts that begin with "03" or
    // "090" or end in "78".
    for (const char *number : {"03-1234", "090-5678"}) {
        vp::ManagedObject *phone = ctx.insertNewObject("Phone");
        phone->setValueForKey(QString::fromUtf8(number), "number");
        phone->setValueForKey(QStringLiteral("home"), "kind");
        EXPECT_TRUE(a->addToMany("phones", phone));
    }
    return a;
}

// Relationships read on managed objects answer as key-value coding does: a
// to-one as the object or nil, a to-many as the list of its members, keys
// after them over each member; and the prepared form agrees.
TEST(Predicate, RelationshipsAnswerAsKeyValueCodingDoes)
{
    vp::registerTextOperation("ktTestWrap", [](const QString &s) { return QVariant("[" + s + "]"); });
    auto ctx = newContext();
    Person *a = personWithCardAndPhones(*ctx);
    // Taken from the person, not created here, so it is the card whose person and phones the paths
    // below reach.
    vp::ManagedObject *card = a->toOne("card");
    Person *b = Person::insertInManagedObjectContext(ctx.get());
    b->setValueForKey(QStringLiteral("Émile"), "name");
    // The four objects answer the same relationship keys differently: the first person has a card
    // and phones, the second has neither, the card has a person but no phones of its own, and the
    // contact is a dictionary without these keys.
    const QVariantList objects{vp::objectValue(a), vp::objectValue(b), vp::objectValue(card), contact()};
    // Paths such as "card.person.name" and "phones.owner.name" go out and back. They read the
    // inverse side, which the helper did not set itself, so setting one side has to have set the
    // other.
    const char *paths[] = {"phones", "phones.number", "phones.owner.name", "phones.number.ktTestWrap", "card",
                           "card.note", "card.person.name", "card.note.ktTestWrap", "jobs", "jobs.title",
                           "person.phones.kind", "phones.@count", "card.self"};
    expectKeyPathsAnswerAsKeyValueCoding(paths, objects);
    // On the person with phones the first format holds because "03-1234" is wrapped to
    // "[03-1234]", which begins with "[03". In the third, "[090-5678]" ends in "78]".
    const char *formats[] = {
        "ANY phones.number.ktTestWrap BEGINSWITH '[03' OR card.note.ktTestWrap CONTAINS[cd] 'x'",
        "card.note.ktTestWrap CONTAINS[cd] 'ノ' AND card.person.name == 'さとう'",
        "SUBQUERY(phones, $p, $p.kind == 'home' AND $p.number.ktTestWrap ENDSWITH '78]').@count > 0",
        "card == nil OR phones.@count == 0",
    };
    for (const char *format : formats) {
        const Predicate p = Predicate::format(QString::fromUtf8(format));
        const vp::PreparedPredicate prepared(p);
        // The prepared form is compared with an evaluation that has a variable bound. No format
        // reads "unused"; binding it only selects the direct way of evaluating. The second round
        // runs the prepared form again after it has met all four objects.
        for (int round = 0; round < 2; ++round)
            for (const QVariant &o : objects)
                EXPECT_EQ(prepared.evaluate(o), p.evaluate(o, QVariantMap{{"unused", 0}}))
                    << format << " on " << o.typeName() << " round " << round;
    }
    // Two evaluations that agree could both be wrong, so a few answers are also stated outright.
    // The second person has neither phones nor a card, which fails both halves of the first format
    // and satisfies the last.
    EXPECT_TRUE(vp::PreparedPredicate(Predicate::format(QString::fromUtf8(formats[0]))).evaluate(vp::objectValue(a)));
    EXPECT_FALSE(vp::PreparedPredicate(Predicate::format(QString::fromUtf8(formats[0]))).evaluate(vp::objectValue(b)));
    EXPECT_TRUE(Predicate::format(QString::fromUtf8(formats[3])).evaluate(vp::objectValue(b)));
}

TEST(Predicate, TextOperationRegisteredAnewTakesEffectOnTheSamePredicate)
{
    vp::registerTextOperation("ktTestSwap", [](const QString &s) { return QVariant(s.toUpper()); });
    const Predicate p = Predicate::format("name.ktTestSwap == 'ABC'");
    const QVariantMap obj{{"name", "abc"}};
    // This evaluation has to come before the second registration: by then the predicate has
    // resolved the operation, and a stale link to it would show in the next check.
    EXPECT_TRUE(p.evaluate(obj));
    vp::registerTextOperation("ktTestSwap", [](const QString &s) { return QVariant(s + s); });
    // The new operation gives "abcabc" where the old one gave "ABC", so the same predicate object
    // now has to say no.
    EXPECT_FALSE(p.evaluate(obj));
    EXPECT_TRUE(Predicate::format("name.ktTestSwap == 'abcabc'").evaluate(obj));
}

TEST(Predicate, SelfPredicatesOnTextsAndClassTests)
{
    const QVariantList names{"melon", "Mango", "banana", "melon pie"};
    int count = 0;
    // SELF is the text itself. Three names begin with m when case is ignored; LIKE without a
    // wildcard matches the whole text, so it takes out "melon" and leaves "melon pie".
    const auto p = Predicate::format("SELF BEGINSWITH[c] %@ AND !(SELF LIKE[c] %@)", {"m", "melon"});
    for (const QVariant &n : names)
        count += p.evaluate(n) ? 1 : 0;
    EXPECT_EQ(count, 2); // Mango, melon pie
    // The class names are matched to value types: a QVariantMap counts as an NSDictionary, a
    // QString as an NSString. An empty map still counts, since the type decides and not the
    // content.
    EXPECT_TRUE(Predicate::format("self isKindOfClass: %@", {"NSDictionary"}).evaluate(QVariantMap{}));
    EXPECT_FALSE(Predicate::format("self isKindOfClass: %@", {"NSDictionary"}).evaluate(QString("x")));
    EXPECT_TRUE(Predicate::format("SELF isKindOfClass: %@", {"NSString"}).evaluate(QString("x")));
}

TEST(Predicate, BuildersMatchTheParsedForm)
{
    using Op = Predicate::Operator;
    // The conjunction joins a comparison with options, a negation and one with the ANY modifier.
    // The last is built from two expressions, the others from a key and a value.
    const Predicate built = Predicate::andPredicate(
        {Predicate::comparison("name", Op::BeginsWith, QStringLiteral("やまだ"), Predicate::CaseInsensitive | Predicate::DiacriticInsensitive),
         Predicate::notPredicate(Predicate::comparison("age", Op::LessThan, 18)),
         Predicate::comparison(vp::Expression::keyPath("items.id"), Op::EqualTo, vp::Expression::constant(3), 0,
                               Predicate::Modifier::Any)});
    // The exact text is compared: strings appear in double quotes, options directly after the
    // operator, and neither the negation nor the parts of the AND get parentheses.
    EXPECT_EQ(built.predicateFormat(),
              QStringLiteral("name BEGINSWITH[cd] \"やまだ\" AND NOT age < 18 AND ANY items.id == 3"));
    // Age 20 and item id 3 satisfy the other two parts, so the name alone decides the answer.
    const QVariantMap obj{{"name", "ヤマダ"}, {"age", 20}, {"items", QVariantList{QVariantMap{{"id", 3}}}}};
    // Case folding does not turn katakana into hiragana.
    EXPECT_FALSE(built.evaluate(obj));
    const QVariantMap obj2{{"name", "やまだ"}, {"age", 20}, {"items", QVariantList{QVariantMap{{"id", 3}}}}};
    EXPECT_TRUE(built.evaluate(obj2));
    // An OR without members is false and an AND without members is true, the neutral value of
    // each. A default-made predicate, with no condition at all, matches as well.
    EXPECT_EQ(Predicate::orPredicate({}).evaluate(obj2), false);
    EXPECT_EQ(Predicate::andPredicate({}).evaluate(obj2), true);
    EXPECT_TRUE(Predicate().evaluate(obj2));
    // A block takes the object and the bound variables; this one ignores the variables.
    const Predicate block = Predicate::block([](const QVariant &v, const vp::PredicateVariables &) {
        return v.toMap().value("age").toInt() == 20;
    });
    EXPECT_TRUE(block.evaluate(obj2));
    // Strings in the text form are escaped, so they read back unchanged.
    const Predicate quoted = Predicate::comparison("name", Op::EqualTo, QStringLiteral("a \"q\" \\ b"));
    // Quotes and backslashes are the characters that could end the string early or change it, so
    // the name holds both.
    auto back = Predicate::fromFormat(quoted.predicateFormat());
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back->evaluate(QVariantMap{{"name", "a \"q\" \\ b"}}));
}

TEST(KeyValueCoding, CollectionOperatorsAndKeyPathsOverLists)
{
    // The third item repeats the name "a" and has a null v, so that the operators which drop
    // duplicates or nil can be told from those that do not.
    const QVariantMap obj{{"items",
                           QVariantList{QVariantMap{{"n", "a"}, {"v", 2}}, QVariantMap{{"n", "b"}, {"v", 3}},
                                        QVariantMap{{"n", "a"}, {"v", QVariant()}}}}};
    // The count is that of the items themselves: the one with the null v is included.
    EXPECT_EQ(vp::valueForKeyPath(obj, "items.@count").toInt(), 3);
    // 2 + 3; the null adds nothing and does not make the sum null.
    EXPECT_EQ(vp::valueForKeyPath(obj, "items.@sum.v").toInt(), 5);
    // A plain key over a list gives one entry per item and keeps the repeated "a", unlike the
    // distinct union checked next.
    EXPECT_EQ(vp::valueForKeyPath(obj, "items.n").toList().size(), 3);
    EXPECT_EQ(vp::valueForKeyPath(obj, "items.@distinctUnionOfObjects.n"), QVariant(QVariantList{"a", "b"}));
    EXPECT_EQ(vp::valueForKeyPath(obj, "items.@unionOfObjects.v").toList().size(), 2); // nil left out
    // An average over no values is nil rather than 0, and a path whose first key is missing ends
    // in nil however long it is.
    EXPECT_FALSE(vp::valueForKeyPath(obj, "items.@avg.missing").isValid());
    EXPECT_FALSE(vp::valueForKeyPath(obj, "nothing.deeper.still").isValid());
    // The operator also works on a list that is itself the object, with no key before it.
    EXPECT_EQ(vp::valueForKeyPath(QVariantList{"x", "yy"}, "@count").toInt(), 2);
}

} // namespace

// Key paths that share prefixes read each prefix once per object: the answers
// stay those of the direct evaluation (a predicate with variables bound is
// evaluated directly), object after object, whatever the prefix holds.
TEST(PreparedPredicate, SharedPrefixesAnswerAsTheDirectEvaluation)
{
    // Angle brackets make the result easy to tell from the stored name, which the first case
    // needs: it compares the bracketed text and also takes its length.
    vp::registerTextOperation("ktTestBracket", [](const QString &s) { return QVariant("<" + s + ">"); });
    auto ctx = newContext();
    Person *a = Person::insertInManagedObjectContext(ctx.get());
    a->setValueForKey(QStringLiteral("さとう"), "name");
    a->setValueForKey(42, "age");
    Person *b = Person::insertInManagedObjectContext(ctx.get());
    b->setValueForKey(QStringLiteral("Émile"), "name");
    // The nested contact repeats the usual keys one level down but carries another name on top, so
    // a value kept for "name" and used for "inner.name" would give a wrong answer.
    QVariantMap nested = contact();
    nested.insert("inner", contact());
    nested.insert("name", QStringLiteral("ガッコウ"));
    const QVariantList objects{contact(), nested, vp::objectValue(a), vp::objectValue(b),
                               QVariantList{vp::objectValue(a), contact()}, QStringLiteral("text"), QVariant(), 7};
    // The expected count covers beginnings that more than one key path needs. In the case with
    // "inner" these are "inner" and "inner.name", the latter read alone and before "length", which
    // makes 2. In the last case "name" and "age" occur once each, so nothing is shared.
    struct Shared {
        const char *format;
        int prefixes; // read once per object
    } cases[] = {
        {"name.ktTestBracket == '<さとう>' OR name.ktTestBracket.length == 7", 2},
        {"name BEGINSWITH[cd] 'e' AND name ENDSWITH[cd] 'e' AND name.length > 3", 1},
        {"groupAndListItems.groupID CONTAINS 5 AND groupAndListItems.@count == 2 AND groupAndListItems.@max.groupID == 5",
         1},
        {"ANY groupAndListItems.groupID == 5 AND ALL groupAndListItems.groupID > 0 AND NONE groupAndListItems.comment == 'x'",
         2},
        {"SUBQUERY(groupAndListItems, $s, $s.groupTypeID == 10).@count > 0 OR groupAndListItems.@count == 1", 1},
        {"SUBQUERY(groupAndListItems, $s, $s.groupID == 5).@count == 1 AND SUBQUERY(groupAndListItems, $s, $s.groupID == 1).@count == 1",
         1},
        {"inner.name == '山田 太郎' AND inner.age == 42 AND inner.inner == nil AND inner.name.length == 5", 2},
        {"missing.first == nil AND missing.second == nil AND NOT (missing.first != nil)", 2},
        {"self.name == 'さとう' OR SELF.name == 'Émile' OR self.age == 42 OR self.self.age == 42", 1},
        {"name == nil OR name == '' OR name.ktNoSuchOperation == nil OR name.ktNoSuchOperation.length == nil", 2},
        {"(age > 40 AND age < 50) OR (age == nil AND name != nil) OR NOT age == 7", 1},
        {"tags.ktTestBracket CONTAINS '<a>' AND tags.@count == 2 AND 'b' IN tags", 1},
        {"name == 'x' AND age == 1", 0},
    };
    for (const Shared &c : cases) {
        const Predicate p = Predicate::format(QString::fromUtf8(c.format));
        const vp::PreparedPredicate prepared(p);
        // Equal answers alone would also pass if nothing were shared, so the number of shared
        // prefixes is checked on its own.
        EXPECT_EQ(prepared.sharedPrefixCount(), c.prefixes) << c.format;
        // No format uses this variable. It is bound so that p.evaluate takes the direct way, which
        // serves as the reference.
        const QVariantMap bound{{"unused", 0}};
        for (int round = 0; round < 2; ++round)
            for (const QVariant &o : objects) {
                // The reference is computed per object. The explicitly prepared form and the
                // predicate that prepares itself are then both measured against it, in two rounds
                // so that the second meets whatever the first left behind.
                const bool direct = p.evaluate(o, bound);
                EXPECT_EQ(prepared.evaluate(o), direct) << c.format << " on " << o.typeName();
                EXPECT_EQ(p.evaluate(o), direct) << c.format << " on " << o.typeName() << " round " << round;
            }
    }
}

// ORs of stored texts compared through text operations (read straight from
// the objects, each relationship followed once) answer as the direct
// evaluation for every kind of object and value they meet: texts on the
// object and one relationship away, nil relationships and texts, empty texts,
// numbers and derived keys where texts are expected, ANY over a to-many
// relationship and the cases it does not cover (ANY over a to-one, a plain
// comparison over a to-many), ORs inside ORs and ORs with a null member, a
// text operation registered anew; and filter keeps what evaluate keeps, in
// order.
TEST(PreparedPredicate, OrsOfStoredTextsAnswerAsTheDirectEvaluation)
{
    // Text functions as the search registers them: one called, one run as
    // its table of code units.
    vp::registerTextFunction("ktTestBrackets", [](const QString &s) { return QString("[" + s + "]"); });
    vp::registerTextFunction(
        "ktTestUpper", [](const QString &s) { return s.toUpper(); }, []() -> const vp::CodeUnitMap & {
            // The map is returned by reference, so it has to outlive the call; a local static
            // does, and it is built only on first use. It is made from the same upper-casing as
            // the function above, because the two have to agree on every text.
            static const vp::CodeUnitMap map([](const QString &s) { return s.toUpper(); });
            return map;
        });
    auto ctx = newContext();
    Person *a = personWithCardAndPhones(*ctx);
    vp::ManagedObject *card = a->toOne("card");
    // A null text in a text attribute, to be read by the term that chains two operations on
    // "email".
    a->setValueForKey(QString(), "email");
    a->setValueForKey(42, "age");
    Person *b = Person::insertInManagedObjectContext(ctx.get());
    // Longer than the other texts here, and with an accent near the start and an x at the end, so
    // that both the folded CONTAINS and the ENDSWITH terms have something to find.
    b->setValueForKey(QStringLiteral("Émile ") + QString(200, QLatin1Char('x')), "name");
    // An empty text is still a value: in brackets it becomes "[]", which one of the terms looks
    // for, while a nil stays nil.
    b->setValueForKey(QString(""), "nickname");
    Person *c = Person::insertInManagedObjectContext(ctx.get());
    // The third person has related objects whose texts are missing: a card without a note and a
    // phone without a number. This differs from having no card or phone at all.
    vp::ManagedObject *blank = ctx->insertNewObject("Card");
    ASSERT_TRUE(c->setToOne("card", blank));
    vp::ManagedObject *noNumber = ctx->insertNewObject("Phone");
    ASSERT_TRUE(c->addToMany("phones", noNumber));
    vp::ManagedObject *job = ctx->insertNewObject("Job");
    // The only job title in the test, so the LIKE '*boss*' term can hold for the third person
    // alone.
    job->setValueForKey(QStringLiteral("boss"), "title");
    ASSERT_TRUE(c->addToMany("jobs", job));
    // Persons, a card and a phone follow one another because the same path starts differently on
    // each: "owner.name" means something on a phone and "card.note" on a person. The dictionary,
    // the null and the number have no stored attributes to read.
    QVariantList objects{vp::objectValue(a), vp::objectValue(b), vp::objectValue(c), vp::objectValue(card),
                         vp::objectValue(noNumber), contact(), QVariant(), 7};
    objects += objects; // more objects than filter looks ahead

    // Reads a format as UTF-8, which the Japanese texts in it need.
    const auto text = [](const char *format) { return Predicate::format(QString::fromUtf8(format)); };
    // Each term alone (beside one that never holds), then ORs of them.
    const char *terms[] = {"name.ktTestUpper.ktTestBrackets CONTAINS[cd] 'emile'",
                           "card.note.ktTestBrackets CONTAINS 'ノ'",
                           "ANY phones.number.ktTestBrackets BEGINSWITH '[090'",
                           "ANY jobs.title.ktTestBrackets LIKE '*boss*'",
                           "card.note.ktTestBrackets ENDSWITH 'ト]'",
                           "displayName.ktTestBrackets CONTAINS '42'",
                           "email.ktTestBrackets.ktTestUpper CONTAINS 'NOBODY'",
                           "phones.number.ktTestBrackets CONTAINS '03'",
                           "phones.number.ktTestBrackets CONTAINS '[03-1234]'",
                           "ANY card.note.ktTestBrackets CONTAINS 'ノ'",
                           "age.ktTestBrackets CONTAINS '4'",
                           "nickname.ktTestBrackets CONTAINS '[]'",
                           "ANY phones.number.ktTestBrackets CONTAINS '['",
                           "owner.name.ktTestUpper CONTAINS 'う'",
                           "name.ktTestBrackets ENDSWITH 'x]'"};
    // The position of a predicate in this list follows that of its term; the fixed checks at the
    // end pick predicates by index.
    QList<Predicate> predicates;
    for (const char *term : terms)
        predicates << Predicate::orPredicate({text(term), text("card.note.ktTestBrackets CONTAINS '#'")});
    // The three compounds added here nest ORs at the end, two levels deep, and in the middle. The
    // third contains a null predicate, which matches everything, so the whole OR holds even where
    // none of its text comparisons do.
    predicates << text("name.ktTestBrackets CONTAINS[cd] 'emile' OR card.note.ktTestBrackets CONTAINS 'ノ' OR "
                       "(nickname.ktTestBrackets == '[]' OR ANY phones.number.ktTestBrackets BEGINSWITH '[090')")
               << text("name.ktTestBrackets BEGINSWITH '[さ' OR (card.note.ktTestBrackets LIKE[c] '*x*' OR "
                       "(owner.name.ktTestBrackets CONTAINS 'う' OR name.ktTestBrackets ENDSWITH 'x]'))")
               << Predicate::orPredicate(
                      {text("card.note.ktTestBrackets CONTAINS 'z'"),
                       Predicate::orPredicate({Predicate(), text("name.ktTestBrackets CONTAINS 'q'")}),
                       text("name.ktTestBrackets CONTAINS 'と'")});
    const QVariantMap bound{{"unused", 0}};
    // Rounds 0 and 1 run with the same registrations; round 2 changes the brackets to braces, and
    // patterns containing "[" have to stop matching at once.
    for (int round = 0; round < 3; ++round) {
        if (round == 2) // a new meaning: programs made before see it too
            vp::registerTextFunction("ktTestBrackets", [](const QString &s) { return QString("{" + s + "}"); });
        for (const Predicate &p : predicates) {
            // The prepared form is made anew for each round, whereas p lives through all three and
            // keeps what it prepared for itself earlier.
            const vp::PreparedPredicate prepared(p);
            QVariantList kept;
            for (const QVariant &o : objects) {
                // The direct answer is worked out in the current round, so it follows the new
                // registration and stays a valid reference.
                const bool direct = p.evaluate(o, bound);
                EXPECT_EQ(prepared.evaluate(o), direct) << p.predicateFormat().toStdString() << " on "
                                                         << o.typeName() << " round " << round;
                // Collects what filter has to return, with the doubled objects kept twice and in
                // their original order.
                if (direct)
                    kept << o;
            }
            EXPECT_EQ(p.filter(objects), kept) << p.predicateFormat().toStdString() << " round " << round;
        }
    }
    // Answers stated outright, in case both ways of evaluating agree on a wrong one. By now the
    // operation writes braces, so only terms without brackets in their pattern are used: folded,
    // the second person's name contains "emile", the first one's does not.
    EXPECT_FALSE(vp::PreparedPredicate(predicates[0]).evaluate(vp::objectValue(a)));
    EXPECT_TRUE(vp::PreparedPredicate(predicates[0]).evaluate(vp::objectValue(b)));
    EXPECT_TRUE(vp::PreparedPredicate(predicates[3]).evaluate(vp::objectValue(c)));
    // "displayName" is a derived key, not a stored text, and the 42 sought in it is the age set
    // above.
    EXPECT_TRUE(vp::PreparedPredicate(predicates[5]).evaluate(vp::objectValue(a)));
    // A predicate without a condition returns the list unchanged, and the false predicate returns
    // an empty one.
    EXPECT_EQ(Predicate().filter(objects), objects);
    EXPECT_TRUE(Predicate::falsePredicate().filter(objects).isEmpty());
}

// Integers of the usual types compare by value whatever their type, as all
// numbers do.
TEST(PreparedPredicate, IntegersOfEitherTypeCompareByValue)
{
    EXPECT_TRUE(vp::valuesEqual(QVariant(qlonglong(10)), QVariant(10)));
    // The low 32 bits of 2^32 are all zero, so a comparison that cut the value down to int would
    // call the two equal.
    EXPECT_FALSE(vp::valuesEqual(QVariant(qlonglong(1) << 32), QVariant(0)));
    // The signs are mixed with the widths: treating -5 as unsigned would make it the larger
    // number.
    EXPECT_LT(vp::compareValues(QVariant(-5), QVariant(qlonglong(3))), 0);
    EXPECT_GT(vp::compareValues(QVariant(qlonglong(7)), QVariant(-7)), 0);
    EXPECT_EQ(vp::compareValues(QVariant(qlonglong(3)), QVariant(3.0)), 0);
    // A whole number against a fraction must not cut the fraction: 3.5 taken as 3 would compare as
    // equal.
    EXPECT_LT(vp::compareValues(QVariant(3), QVariant(3.5)), 0);
    // A text is not converted to match a number, even if it spells the same one.
    EXPECT_FALSE(vp::valuesEqual(QVariant(1), QVariant(QStringLiteral("1"))));
    EXPECT_TRUE(Predicate::format("SELF == %@", {QVariant(qlonglong(42))}).evaluate(42));
}

TEST(PreparedPredicate, NullPredicatesAndCompoundsOfNone)
{
    // The prepared form has to keep the neutral values: no predicate and an empty AND match, an
    // empty OR does not.
    EXPECT_TRUE(vp::PreparedPredicate(Predicate()).evaluate(contact()));
    EXPECT_TRUE(vp::PreparedPredicate(Predicate::andPredicate({})).evaluate(contact()));
    EXPECT_FALSE(vp::PreparedPredicate(Predicate::orPredicate({})).evaluate(contact()));
    // The null member counts as true, so the comparison with the age alone decides.
    const Predicate withNull = Predicate::andPredicate({Predicate(), Predicate::format("age == 42")});
    EXPECT_TRUE(vp::PreparedPredicate(withNull).evaluate(contact()));
    // One null member is enough to make an OR hold, here beside a member that is false.
    EXPECT_TRUE(vp::PreparedPredicate(Predicate::orPredicate({Predicate::falsePredicate(), Predicate()}))
                    .evaluate(contact()));
    // Negating a null predicate gives false, because the null predicate itself matches everything.
    EXPECT_FALSE(vp::PreparedPredicate(Predicate::notPredicate(Predicate())).evaluate(contact()));
    const Predicate block = Predicate::block([](const QVariant &o, const vp::PredicateVariables &) {
        return o.toMap().value("age").toInt() == 42;
    });
    // A block has no key paths to share, yet it has to work as a member beside a comparison that
    // has one.
    EXPECT_TRUE(vp::PreparedPredicate(Predicate::andPredicate({block, Predicate::format("age.self == 42")}))
                    .evaluate(contact()));
}

// A text operation registered anew takes effect on a predicate that has
// prepared itself, within the same search.
TEST(PreparedPredicate, TextOperationRegisteredAnewTakesEffect)
{
    vp::registerTextOperation("ktTestTwice", [](const QString &s) { return QVariant(s.toUpper()); });
    // Both halves use the same path, so the result of the operation is one that can be shared
    // between them.
    const Predicate p = Predicate::format("name.ktTestTwice == 'ABC' OR name.ktTestTwice == 'X'");
    const QVariantMap obj{{"name", "abc"}};
    EXPECT_TRUE(p.evaluate(obj));
    // Evaluated a second time so that the prepared form is in use, not just made, when the
    // operation is replaced.
    EXPECT_TRUE(p.evaluate(obj));
    vp::registerTextOperation("ktTestTwice", [](const QString &s) { return QVariant(s + s); });
    // With the new operation the text is "abcabc", which equals neither 'ABC' nor 'X'. A result or
    // function kept from before would still answer true.
    EXPECT_FALSE(p.evaluate(obj));
    EXPECT_TRUE(Predicate::format("name.ktTestTwice == 'abcabc' OR name.ktTestTwice == 'X'").evaluate(obj));
}

// Threads that evaluate one predicate at once share the one form it prepares.
TEST(PreparedPredicate, ThreadsShareThePreparedForm)
{
    // A fresh predicate per round matters: preparation happens during the early evaluations, so
    // one reused predicate would give the threads a single chance to meet there.
    for (int round = 0; round < 20; ++round) {
        const Predicate p = Predicate::format("ANY groupAndListItems.groupID == 5 AND groupAndListItems.@count == 2");
        std::atomic<int> matches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                // Each thread evaluates a contact of its own; the predicate and the counter are
                // what they share.
                const QVariant o = contact();
                for (int i = 0; i < 25; ++i)
                    matches += p.evaluate(o) ? 1 : 0;
            });
        // The threads hold references to p and matches, so they have to finish before the round
        // ends and destroys both.
        for (std::thread &t : threads)
            t.join();
        // 4 threads times 25 evaluations. The contact has a group 5 and two items, so each
        // evaluation has to match, and a lower total means that some thread got a wrong answer.
        EXPECT_EQ(matches.load(), 100);
    }
}
