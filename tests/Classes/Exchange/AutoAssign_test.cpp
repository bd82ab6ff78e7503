// CSV column auto-assignment: the scorers on the texts that decide them, and
// the whole procedure on a generated file of 100 records.
#include "Classes/Exchange/KTCMAutoAssignCSV.h"
#include "Classes/Exchange/KTCMAutoAssignScorers.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoAssignScorers, PointsOfTexts)
{
    struct Case {
        const char *key, *text;
        int points;
    };
    const Case cases[] = {
        {"homePostCode", "\"100 0001\"", 4}, {"homePostCode", "100-00a1", 0},        {"homePostCode", "\"100-0001\"", 4},
        {"homePhoneItems", "090-1234-5678", 3},     {"homePhoneItems", "03-1234-5678", 4},
        {"homePhoneItems", "(03)1234-5678", 0},     {"homePhoneItems", "03-1234-5678;090-1234-5678", 7},
        {"homePhoneItems", "1-2345", 1},            {"homePhoneItems", "03-1234-567x", 0},
        {"homeAddressLine1", "東京都千代田区千代田1", 3}, {"homeAddressLine1", "大阪府大阪市北区梅田０", 3},
        {"homeAddressLine1", "千代田区1-1", 0},
        {"homeAddressLine2", "グランドビル101号室", 9}, {"homeAddressLine2", "独身寮", 1},
        {"homeEMailItems", "taro@mail.example.co.jp", 4}, {"homeEMailItems", "taro@example.ne.jp;hanako@example.jp", 6},
        {"homeEMailItems", "taro at example", 0},
        {"homeUrlItems", "http://www.example.co.jp/", 16}, {"homeUrlItems", "example.jp", 0},
        {"compNamePronunciation", "やまだ たろう", 3}, {"compNamePronunciation", "ヤマダ", 1},
        {"compNamePronunciation", "山田", 0},
        {"organizationName", "株式会社山田商店", 2}, {"organizationName", "山田（株）", 2},
        {"organizationName", "やまだ歯科医院", 3}, {"organizationName", "歯科", 0},
        {"jobTitle", "取締役社長", 4}, {"departmentLine1", "営業部第一課", 4},
        {"departmentLine1", "研究所開発部", 3}, {"departmentLine1", "部長", 1},
        {"sex", " 男 ", 1}, {"sex", "男性", 1}, {"sex", "female", 0}, {"sex", "", 0},
        {"dateOfBirth", "H5年3月4日", 1}, {"dateOfBirth", "平成5年3月4日", 1}, {"dateOfBirth", "1990/4/1", 1},
        {"dateOfBirth", "1990/13/1", 0}, {"dateOfBirth", "12月24日", 1}, {"dateOfBirth", "昨日", 0},
        {"honorificName", "様", 2}, {"honorificName", "先生御中", 4},
        {"compName", "山田 太郎", 3}, {"compName", "山田　太郎", 3}, {"compName", "山田 太郎　様", 0},
        {"compName", "山田太郎", 0},
        {"bloodType", "AB型", 1}, {"bloodType", "o", 1}, {"bloodType", "C", 0},
        {"memoLine1", "なんでも", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KTCMAutoAssignCSV::points(QString::fromLatin1(c.key), QString::fromUtf8(c.text)), c.points)
            << c.key << " " << c.text;
        // An empty field scores nothing anywhere.
        EXPECT_EQ(KTCMAutoAssignCSV::points(QString::fromLatin1(c.key), QString()), 0) << c.key;
    }
    EXPECT_EQ(KTCMAutoAssignScorers::subDomainWithString(u"a@mail.example.co.jp"_qs), u"example.co.jp"_qs);
    EXPECT_TRUE(KTCMAutoAssignBase::validateString(u"abc"_qs, u"[a-c]+"_qs));
    EXPECT_FALSE(KTCMAutoAssignBase::validateString(u"abcd"_qs, u"[a-c]+"_qs)) << "a partial match";
    EXPECT_FALSE(KTCMAutoAssignBase::validateString(u"abc"_qs, u"[a-"_qs)) << "a pattern that does not compile";
}

// A file of 100 records as another program writes it: no titles, the
// columns in an order of its own, three postal codes and three departments.
QList<QStringList> generatedFile()
{
    QList<QStringList> records;
    for (int i = 0; i < 100; ++i) {
        const QString n = QString::number(i);
        records << QStringList{
            u"山田 太郎"_qs,                          // 1 compName
            u"やまだ たろう"_qs,                      // 2 compNamePronunciation
            u"100-%1"_qs.arg(1000 + i),              // 3 homePostCode
            u"東京都千代田区千代田%1"_qs.arg(i % 9 + 1), // 4 homeAddressLine1
            u"千代田ビル%1号室"_qs.arg(i),             // 5 homeAddressLine2
            u"03-1234-%1"_qs.arg(5000 + i),          // 6 homePhoneItems
            u"taro%1@example.co.jp"_qs.arg(n),        // 7 homeEMailItems
            u"530-%1"_qs.arg(2000 + i),              // 8 officePostCode
            u"株式会社山田商店"_qs,                    // 9 organizationName
            u"営業部"_qs,                             // 10 departmentLine1
            u"営業部"_qs,                             // 11 departmentLine2
            u"課長"_qs,                               // 12 jobTitle
            u"http://www.example.co.jp/%1"_qs.arg(n), // 13 homeUrlItems
            u"男"_qs,                                 // 14 sex
            u"1970/1/%1"_qs.arg(i % 28 + 1),          // 15 dateOfBirth
            u"様"_qs,                                 // 16 honorificName
            u"A型"_qs,                                // 17 bloodType
            u"600-%1"_qs.arg(3000 + i),              // 18 etcPostCode
            u"営業部"_qs,                             // 19 a third department: left free
            u"100-%1"_qs.arg(4000 + i),              // 20 a fourth postal code: left free
            u"メモ"_qs,                               // 21 memo: nothing scores it
        };
    }
    return records;
}

TEST(AutoAssign, AGeneratedFileOf100RecordsGetsItsColumns)
{
    const QList<QStringList> records = generatedFile();
    const KTCSV::Assignment a = KTCMAutoAssignCSV::assign(records);
    const QHash<QString, QList<int>> expected{
        {u"compName"_qs, {1}},          {u"compNamePronunciation"_qs, {2}}, {u"homePostCode"_qs, {3}},
        {u"homeAddressLine1"_qs, {4}},  {u"homeAddressLine2"_qs, {5}},      {u"homePhoneItems"_qs, {6}},
        {u"homeEMailItems"_qs, {7}},    {u"officePostCode"_qs, {8}},        {u"organizationName"_qs, {9}},
        {u"departmentLine1"_qs, {10}},  {u"departmentLine2"_qs, {11}},      {u"jobTitle"_qs, {12}},
        {u"homeUrlItems"_qs, {13}},     {u"sex"_qs, {14}},                  {u"dateOfBirth"_qs, {15}},
        {u"honorificName"_qs, {16}},    {u"bloodType"_qs, {17}},            {u"etcPostCode"_qs, {18}},
    };
    EXPECT_EQ(a, expected);

    // Only the first 50 records count: a column whose texts look like a
    // blood type from the 51st record on is not one.
    QList<QStringList> late = records;
    for (int i = 0; i < 100; ++i)
        late[i][20] = i < 50 ? u"メモ"_qs : u"B型"_qs;
    KTCMAutoAssignCSV scoring(late);
    scoring.doAutoAssign();
    const qsizetype blood = KTCMAutoAssignCSV::autoAssignContactItemList().indexOf(u"bloodType"_qs);
    EXPECT_EQ(scoring.autoAssignPointAry().at(blood).at(16), 50);
    EXPECT_EQ(scoring.autoAssignPointAry().at(blood).at(20), 0);
    // With 100 records the threshold is 25: a column needs 26 points.
    QList<QStringList> few = records;
    for (int i = 0; i < 100; ++i)
        few[i][16] = i < 25 ? u"A型"_qs : u"-"_qs;
    EXPECT_FALSE(KTCMAutoAssignCSV::assign(few).contains(u"bloodType"_qs));
    few[25][16] = u"O"_qs;
    EXPECT_EQ(KTCMAutoAssignCSV::assign(few).value(u"bloodType"_qs), QList<int>{17});
}

TEST(AutoAssign, TiesTitlesAndSmallFiles)
{
    // One record: the threshold is 0, any positive score assigns.
    EXPECT_EQ(KTCMAutoAssignCSV::assign({{u"100-0001"_qs}}).value(u"homePostCode"_qs), QList<int>{1});
    // No records: nothing.
    EXPECT_TRUE(KTCMAutoAssignCSV::assign({}).isEmpty());
    // A title assigns its column; the scoring leaves that item and column alone.
    QList<QStringList> records{{u"自宅〒"_qs, u"x"_qs}};
    for (int i = 0; i < 10; ++i)
        records << QStringList{u"100-000%1"_qs.arg(i), u"100-000%1"_qs.arg(i)};
    const KTCSV::Assignment titled = KTCMAutoAssignCSV::assign(records);
    EXPECT_EQ(titled.value(u"homePostCode"_qs), QList<int>{1});
    EXPECT_FALSE(titled.contains(u"officePostCode"_qs)) << "the home item was taken by its title";
    // Columns past the 64th are never scored.
    QStringList wide(70, u"-"_qs);
    wide[66] = u"100-0001"_qs;
    EXPECT_TRUE(KTCMAutoAssignCSV::assign({wide}).isEmpty());
}


// Titles people and other programs give the columns are matched before the
// contents are scored: the readings go to the family and given names, not
// one of them to the full name.
TEST(AutoAssign, CommonTitlesAssignTheirItems)
{
    const QList<QStringList> records{
        {u"姓"_qs, u"名"_qs, u"せい"_qs, u"めい"_qs, u"郵便番号"_qs, u"住所1"_qs, u"住所2"_qs, u"電話番号"_qs},
        {u"山田"_qs, u"太郎"_qs, u"やまだ"_qs, u"たろう"_qs, u"100-0001"_qs, u"東京都千代田区千代田"_qs, u"1-1"_qs,
         u"03-1234-5678"_qs},
        {u"佐藤"_qs, u"花子"_qs, u"さとう"_qs, u"はなこ"_qs, u"530-0001"_qs, u"大阪府大阪市北区梅田"_qs, u"2-2"_qs,
         u"090-1111-2222"_qs}};
    const KTCSV::Assignment expected{{u"lastName"_qs, {1}},
                                     {u"firstName"_qs, {2}},
                                     {u"lastNamePronunciation"_qs, {3}},
                                     {u"firstNamePronunciation"_qs, {4}},
                                     {u"homePostCode"_qs, {5}},
                                     {u"homeAddressLine1"_qs, {6}},
                                     {u"homeAddressLine2"_qs, {7}},
                                     {u"homePhoneItems"_qs, {8}}};
    EXPECT_EQ(KTCMAutoAssignCSV::assign(records), expected);

    // Written other ways: width, kana kind, blanks and brackets do not count;
    // the item's own title wins over a common one for the same item.
    const struct {
        const char16_t *title;
        const char *key;
    } cases[] = {{u"セイ", "lastNamePronunciation"}, {u"姓（ふりがな）", "lastNamePronunciation"},
                 {u"メールアドレス", "homeEMailItems"}, {u"Ｅ－ｍａｉｌ", "homeEMailItems"},
                 {u"住所１", "homeAddressLine1"}, {u"自宅 住所1", "homeAddressLine1"},
                 {u"姓（カナ）", "lastNamePronunciation"}, {u"会社名", "organizationName"},
                 {u"生年月日", "dateOfBirth"}, {u"色", ""}};
    for (const auto &c : cases) {
        const KTCSV::Assignment a = KTCSV::assignmentFromTitles({QString::fromUtf16(c.title), u"姓"_qs});
        EXPECT_EQ(a.key(QList<int>{1}), QString::fromLatin1(c.key)) << QString::fromUtf16(c.title).toStdString();
    }
    const KTCSV::Assignment both = KTCSV::assignmentFromTitles({u"せい"_qs, u"姓かな"_qs});
    EXPECT_EQ(both.value(u"lastNamePronunciation"_qs), QList<int>{2});
    // One common word alone is not taken for a title record: data may hold it.
    EXPECT_TRUE(KTCSV::assignmentFromTitles({u"メモ"_qs, u"山田"_qs}).isEmpty());
}

// An address in parts, as spreadsheets and other address books write it,
// goes to the address lines, its parts in the order of the file: the parts up
// to the number into the first line, the building into the second.
TEST(AutoAssignCSV, AnAddressInPartsFillsTheAddressLinesInColumnOrder)
{
    const struct {
        QStringList titles;
        KTCSV::Assignment expected;
    } cases[] = {
        {{u"姓"_qs, u"名"_qs, u"せい"_qs, u"めい"_qs, u"郵便番号"_qs, u"都道府県"_qs, u"市区町村"_qs, u"番地"_qs,
          u"建物名"_qs},
         {{u"lastName"_qs, {1}}, {u"firstName"_qs, {2}}, {u"lastNamePronunciation"_qs, {3}},
          {u"firstNamePronunciation"_qs, {4}}, {u"homePostCode"_qs, {5}}, {u"homeAddressLine1"_qs, {6, 7, 8}},
          {u"homeAddressLine2"_qs, {9}}}},
        {{u"氏名"_qs, u"県"_qs, u"市町村"_qs, u"町名"_qs, u"丁目番地"_qs, u"ビル名"_qs, u"部屋番号"_qs},
         {{u"compName"_qs, {1}}, {u"homeAddressLine1"_qs, {2, 3, 4, 5}}, {u"homeAddressLine2"_qs, {6, 7}}}},
        {{u"姓"_qs, u"住所1"_qs, u"住所2"_qs, u"マンション名"_qs},
         {{u"lastName"_qs, {1}}, {u"homeAddressLine1"_qs, {2}}, {u"homeAddressLine2"_qs, {3, 4}}}},
        // Home and office each in parts; the items' own titles join the parts
        // in column order too.
        {{u"姓"_qs, u"自宅都道府県"_qs, u"自宅市区町村"_qs, u"自宅番地"_qs, u"勤務先都道府県"_qs, u"勤務先 市区町村"_qs,
          u"会社番地"_qs, u"会社建物名"_qs},
         {{u"lastName"_qs, {1}}, {u"homeAddressLine1"_qs, {2, 3, 4}}, {u"officeAddressLine1"_qs, {5, 6, 7}},
          {u"officeAddressLine2"_qs, {8}}}},
        {{u"姓"_qs, u"都道府県"_qs, u"自宅住所1"_qs, u"字"_qs, u"建物"_qs},
         {{u"lastName"_qs, {1}}, {u"homeAddressLine1"_qs, {2, 3, 4}}, {u"homeAddressLine2"_qs, {5}}}},
        {{u"名前"_qs, u"町域"_qs, u"丁目"_qs}, {{u"compName"_qs, {1}}, {u"homeAddressLine1"_qs, {2, 3}}}},
    };
    for (const auto &c : cases) {
        QList<QStringList> records{c.titles};
        EXPECT_EQ(KTCMAutoAssignCSV::assign(records), c.expected) << c.titles.join(u',').toStdString();
    }
}

} // namespace
