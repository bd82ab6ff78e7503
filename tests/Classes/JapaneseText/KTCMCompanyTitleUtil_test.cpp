// The company-type word table: finding, replacing and listing written forms.
#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The path is returned even when the file cannot be opened; the table then turns out empty and the
// row count checks fail. The caller's folder must still exist when the table is read.
QString writeTable(const QTemporaryDir &dir, const QByteArray &xml)
{
    const QString path = dir.filePath(QStringLiteral("titles.plist"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(xml);
    return path;
}

// A form is known by its row and its place in titles: ㈱ is row 0, index 2. The first row has two
// excluding forms, the second has none.
const QByteArray kTable = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array>
<dict><key>titles</key><array><string>株式会社</string><string>(株)</string><string>㈱</string></array>
<key>except_titles</key><array><string>株式会社</string><string>(株)</string></array></dict>
<dict><key>titles</key><array><string>有限会社</string><string>(有)</string></array>
<key>except_titles</key><array/></dict>
</array></plist>)";

} // namespace

TEST(KTCMCompanyTitleUtil, FindsTheFirstFormRowByRow)
{
    QTemporaryDir dir;
    const KTCMCompanyTitleUtil t(writeTable(dir, kTable));
    ASSERT_EQ(t.rowCount(), 2);
    // Kind is the row and index the form within it, both -1 on a miss. Location and length count
    // UTF-16 units: in 有限会社テッサロ株式会社 the word of row 0 starts at 4 + 4 = 8 and is 4 long, and it
    // wins over the row 1 word at 0.
    struct Case {
        const char *name;
        qsizetype kind, index, location, length;
    } cases[] = {
        {"㈱テッサロ", 0, 2, 0, 1},
        {"テッサロ(株)", 0, 1, 4, 3},
        // The earlier row wins wherever the words stand.
        {"有限会社テッサロ株式会社", 0, 0, 8, 4},
        // The first occurrence.
        {"(株)テッサロ(株)", 0, 1, 0, 3},
        {"テッサロ商店", -1, -1, -1, 0},
    };
    for (const Case &c : cases) {
        // Starting from 99 shows that a miss writes -1 and does not leave the variables alone.
        qsizetype kind = 99, index = 99;
        const KTCMTextRange r = t.findCompanyTitle(QString::fromUtf8(c.name), &kind, &index);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(r.location, c.location) << c.name;
        EXPECT_EQ(r.length, c.length) << c.name;
    }
}

TEST(KTCMCompanyTitleUtil, ReplacesAndListsVariants)
{
    QTemporaryDir dir;
    const KTCMCompanyTitleUtil t(writeTable(dir, kTable));
    const QString name = QStringLiteral("㈱テッサロ");
    qsizetype kind = 0, index = 0;
    const KTCMTextRange r = t.findCompanyTitle(name, &kind, &index);
    // The range covers ㈱, at 0 with length 1, and form 0 of the row takes its place while the rest
    // of the name stays.
    EXPECT_EQ(t.replaceCompanyName(name, r, 0, kind, KTCMCompanyTitleUtil::IncludeTitles), QStringLiteral("株式会社テッサロ"));
    // Each form of the row gives one variant in table order, so the name as written is among them.
    const QStringList variants = t.companyNamesWithFuzzyTitle(name, r, kind, KTCMCompanyTitleUtil::IncludeTitles);
    EXPECT_EQ(variants, (QStringList{QStringLiteral("株式会社テッサロ"), QStringLiteral("(株)テッサロ"), QStringLiteral("㈱テッサロ")}));
    // The excluding list of row 0 has just two forms.
    EXPECT_EQ(t.companyNamesWithFuzzyTitle(name, r, kind, KTCMCompanyTitleUtil::IncludeExceptTitles).size(), 2);
    // A row without excluding forms gives no variants.
    const QString yuugen = QStringLiteral("(有)テッサロ");
    const KTCMTextRange r2 = t.findCompanyTitle(yuugen, &kind, &index);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(t.companyNamesWithFuzzyTitle(yuugen, r2, kind, KTCMCompanyTitleUtil::IncludeExceptTitles).isEmpty());
    // Arguments outside the table leave the name as it is.
    EXPECT_EQ(t.replaceCompanyName(name, r, 7, kind, 0), name);
    // The name is 5 units long, so a range of 9 units from 5 runs past its end.
    EXPECT_EQ(t.replaceCompanyName(name, {5, 9}, 0, 0, 0), name);
}

TEST(KTCMCompanyTitleUtil, MissingOrBrokenResourceGivesAnEmptyTable)
{
    QTemporaryDir dir;
    const KTCMCompanyTitleUtil missing(dir.filePath(QStringLiteral("nothing.plist")));
    EXPECT_EQ(missing.rowCount(), 0);
    const KTCMCompanyTitleUtil broken(writeTable(dir, "<plist><array><dict>"));
    // The XML breaks off inside a row, and the result is no rows rather than a partial one.
    EXPECT_EQ(broken.rowCount(), 0);
    qsizetype kind = 5, index = 5;
    EXPECT_FALSE(broken.findCompanyTitle(QStringLiteral("株式会社"), &kind, &index).found());
    // The outputs are written even when there are no rows to search.
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(index, -1);
}

TEST(KTCMCompanyTitleUtil, SharedTableComesFromTheResources)
{
    KTCMCompanyTitleUtil &t = KTCMCompanyTitleUtil::instance();
    EXPECT_EQ(&t, &KTCMCompanyTitleUtil::instance());
    ASSERT_GT(t.rowCount(), 0);
    qsizetype kind = -1, index = -1;
    const QString name = QStringLiteral("（株）テッサロ");
    const KTCMTextRange r = t.findCompanyTitle(name, &kind, &index);
    ASSERT_TRUE(r.found());
    // The table also knows the form with full-width parentheses. Index 0 is the word written out.
    EXPECT_EQ(t.replaceCompanyName(name, r, 0, kind, 0), QStringLiteral("株式会社テッサロ"));
    // A longer word is found before the shorter one it contains.
    t.findCompanyTitle(QStringLiteral("一般財団法人テッサロ"), &kind, &index);
    // The range replaces all four characters with form 0 of the row just found, which reveals that
    // row: a match on the contained 財団法人 would give a different word.
    EXPECT_EQ(t.replaceCompanyName(QStringLiteral("(一財)"), {0, 4}, 0, kind, 0), QStringLiteral("一般財団法人"));
}
