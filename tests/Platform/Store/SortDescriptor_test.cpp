// Sort descriptors and the localised comparisons.
#include "Platform/Store/SortDescriptor.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

// Wraps the strings as QVariants because sortValues sorts a QVariantList in place, then unwraps
// them, so that a test can compare the whole resulting order at once.
QStringList sorted(QStringList in, const SortDescriptor &d)
{
    QVariantList values;
    for (const QString &s : in)
        values << s;
    sortValues(values, {d});
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

TEST(SortDescriptor, LocalizedStandardCompareOrdersDigitRunsByValue)
{
    const QStringList files{"file10", "file2", "File1", "file1"};
    // Plain Compare goes by character codes: 'F' (0x46) comes before 'f' (0x66), and "file10"
    // before "file2" because '1' is less than '2' at the fifth character.
    EXPECT_EQ(sorted(files, SortDescriptor("", true, SortComparison::Compare)),
              (QStringList{"File1", "file1", "file10", "file2"}));
    // Here a run of digits counts as a number, so 2 comes before 10, and case only settles the tie
    // between "file1" and "File1", lower case first.
    EXPECT_EQ(sorted(files, SortDescriptor::withSelector("", true, "localizedStandardCompare:")),
              (QStringList{"file1", "File1", "file2", "file10"}));
    EXPECT_LT(localizedStandardCompare("第2回", "第10回"), 0);
    EXPECT_LT(localizedStandardCompare("２", "１０"), 0); // full-width digits too
}

TEST(SortDescriptor, JapaneseCollationAndCaseInsensitivity)
{
    // The Japanese collator puts kana before kanji and treats hiragana and
    // katakana of one sound together.
    EXPECT_LT(localizedCompare("あ", "い"), 0);
    EXPECT_LT(localizedCompare("ア", "イ"), 0);
    EXPECT_LT(localizedCompare("い", "亜"), 0);
    // The same pair must be equal when case is ignored and unequal in localizedCompare, which
    // shows that the two functions do not share one collator strength.
    EXPECT_EQ(localizedCaseInsensitiveCompare("abc", "ABC"), 0);
    EXPECT_NE(localizedCompare("abc", "ABC"), 0);
    EXPECT_EQ(caseInsensitiveCompare("ＡＢＣ", "ａｂｃ"), 0);
    EXPECT_EQ(SortDescriptor::withSelector("k", true, "caseInsensitiveCompare:").selectorName(),
              QStringLiteral("caseInsensitiveCompare:"));
    // An unknown selector name falls back to plain Compare, so a descriptor can be made from such
    // a name and still sort.
    EXPECT_EQ(SortDescriptor::withSelector("k", true, "noSuchCompare:").comparison(), SortComparison::Compare);
}

TEST(SortDescriptor, KeyPathsNilDirectionAndStability)
{
    // Two rows share the name "a" and differ in g, so their order after a sort by n alone shows
    // whether the sort is stable. The row with a null QVariant shows where nil goes.
    QVariantList rows{QVariantMap{{"n", "b"}, {"g", 1}}, QVariantMap{{"n", QVariant()}, {"g", 2}},
                      QVariantMap{{"n", "a"}, {"g", 1}}, QVariantMap{{"n", "c"}, {"g", 2}},
                      QVariantMap{{"n", "a"}, {"g", 2}}};
    QVariantList byName = rows;
    sortValues(byName, {SortDescriptor("n")});
    QStringList order;
    // Each row is written as its name followed by g. A null name converts to an empty string,
    // which leaves just "2" for that row.
    for (const QVariant &r : byName)
        order << r.toMap().value("n").toString() + QString::number(r.toMap().value("g").toInt());
    EXPECT_EQ(order, (QStringList{"2", "a1", "a2", "b1", "c2"})); // nil first, equal keys keep their order

    QVariantList two = rows;
    // The first descriptor decides and the second breaks its ties: g descending puts the rows with
    // 2 in front, and within each group n ascends, giving nil, a, c and then a, b.
    sortValues(two, {SortDescriptor("g", false), SortDescriptor("n", true, SortComparison::LocalizedCompare)});
    order.clear();
    for (const QVariant &r : two)
        order << r.toMap().value("n").toString() + QString::number(r.toMap().value("g").toInt());
    EXPECT_EQ(order, (QStringList{"2", "a2", "c2", "a1", "b1"}));

    const SortDescriptor down = SortDescriptor("n").reversedSortDescriptor();
    EXPECT_FALSE(down.ascending());
    // compareObjects applies the direction itself, so "a" against "b" is positive here, and
    // callers must not negate the result again.
    EXPECT_GT(down.compareObjects(QVariantMap{{"n", "a"}}, QVariantMap{{"n", "b"}}), 0);
    // The comparator is handed the values at the key, not the rows. It compares lengths, so "zz"
    // (2) comes before "aaa" (3).
    const SortDescriptor custom = SortDescriptor::withComparator("n", true, [](const QVariant &a, const QVariant &b) {
        return a.toString().size() < b.toString().size() ? -1 : (a.toString().size() > b.toString().size() ? 1 : 0);
    });
    EXPECT_LT(custom.compareObjects(QVariantMap{{"n", "zz"}}, QVariantMap{{"n", "aaa"}}), 0);
}

TEST(SortDescriptor, KeyedArchivesKeepKeyDirectionAndComparison)
{
    const QList<SortDescriptor> descriptors{
        SortDescriptor("lastNamePronunciation", true, SortComparison::LocalizedCompare),
        SortDescriptor("recordNumber", false),
        SortDescriptor("name", true, SortComparison::LocalizedStandardCompare)};
    QVariantList list;
    for (const SortDescriptor &d : descriptors)
        list << QVariant::fromValue(d);
    auto data = KeyedArchiver::archivedData(QVariantMap{{"varno", list}});
    ASSERT_TRUE(data.ok()) << data.error().localizedDescription().toStdString();
    // propertyListClasses does not cover sort descriptors, so their class name is added for this
    // read.
    auto back = KeyedUnarchiver::unarchivedObject(*data, KeyedUnarchiver::propertyListClasses() << "NSSortDescriptor");
    ASSERT_TRUE(back.ok()) << back.error().localizedDescription().toStdString();
    const QVariantList decoded = back->toMap().value("varno").toList();
    ASSERT_EQ(decoded.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(decoded[i].value<SortDescriptor>() == descriptors[i]) << i;
    // Without the class in the allow-list the archive is refused.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(*data, KeyedUnarchiver::propertyListClasses()).ok());
    // A comparator of the caller's cannot be archived.
    const auto custom = SortDescriptor::withComparator("n", true, [](const QVariant &, const QVariant &) { return 0; });
    EXPECT_FALSE(KeyedArchiver::archivedData(QVariant::fromValue(custom)).ok());
}

} // namespace
