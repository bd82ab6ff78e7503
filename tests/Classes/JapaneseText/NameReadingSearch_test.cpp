// The name-reading search over the dictionary the build ships.
#include "Classes/JapaneseText/NameReadingSearch.h"

#include "Platform/Foundation/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString shippedDictionary()
{
    return vp::Paths::findResource(QStringLiteral("seimei.dic"));
}

// A search without a result becomes an empty list, so a caller can test contains() without looking
// into the optional first.
QStringList namesOf(const std::optional<QList<RupeloItem>> &items)
{
    QStringList names;
    if (items)
        for (const RupeloItem &item : *items)
            names << item.valueForKey(QStringLiteral("name")).toString();
    return names;
}

// A failed ASSERT in SetUp keeps the test body from running, so a missing dictionary is reported
// once with its message.
class NameReadingSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = shippedDictionary();
        ASSERT_FALSE(path.isEmpty()) << "seimei.dic is not among the resources";
    }
    QString path;
};

TEST_F(NameReadingSearchTest, FindsSampleNamesByTheirReading)
{
    NameSearch search;
    ASSERT_EQ(search.open(path), NameSearch::OpenOK);
    EXPECT_TRUE(search.isOpenDic());
    // Readings may be hiragana, katakana or half-width katakana, and all three spellings of やすひろ
    // find the same entry. The yomi comes back half-width, with the voicing mark as a character of
    // its own: が turns into ｶﾞ.
    struct Case {
        const char16_t *reading;
        const char16_t *name;
        const char16_t *yomi;
    } cases[] = {
        {u"さとう", u"佐藤", u"ｻﾄｳ"},
        {u"たなか", u"田中", u"ﾀﾅｶ"},
        {u"やすひろ", u"康弘", u"ﾔｽﾋﾛ"},
        {u"ヤスヒロ", u"康弘", u"ﾔｽﾋﾛ"},
        {u"ﾔｽﾋﾛ", u"康弘", u"ﾔｽﾋﾛ"},
        {u"ゆうこ", u"優子", u"ﾕｳｺ"},
        {u"すがわら", u"菅原", u"ｽｶﾞﾜﾗ"},
        {u"ちひろ", u"千紘", u"ﾁﾋﾛ"},
        {u"かよこ", u"香与子", u"ｶﾖｺ"},
        {u"とうじゅ", u"藤樹", u"ﾄｳｼﾞｭ"},
        {u"まさと", u"眞人", u"ﾏｻﾄ"},
        {u"わたなべ", u"渡辺", u"ﾜﾀﾅﾍﾞ"},
        {u"ぱうり", u"パウリ", u"ﾊﾟｳﾘ"},
    };
    for (const Case &c : cases) {
        const QString reading = QString::fromUtf16(c.reading);
        const auto items = search.searchName(reading);
        // The optional is dereferenced in the loop below, so an empty one has to end the test
        // here.
        ASSERT_TRUE(items.has_value()) << reading.toStdString();
        bool found = false;
        for (const RupeloItem &item : *items) {
            // Each item found must have exactly the reading asked for, whereas the expected name
            // need only be one among them.
            EXPECT_EQ(item.yomi(), QString::fromUtf16(c.yomi)) << reading.toStdString();
            found |= item.name() == QString::fromUtf16(c.name);
        }
        EXPECT_TRUE(found) << reading.toStdString() << " did not find " << QString::fromUtf16(c.name).toStdString();
    }
    search.close();
    EXPECT_FALSE(search.isOpenDic());
}

TEST_F(NameReadingSearchTest, AnswersNothingRatherThanAnEmptyList)
{
    NameSearch search;
    EXPECT_FALSE(search.searchName(QStringLiteral("たなか")).has_value()) << "before open";
    ASSERT_EQ(search.open(path), NameSearch::OpenOK);
    // Kana take two bytes each in Shift_JIS, so 50 of them make 100 bytes, which is refused. The
    // 49 tried afterwards make 98 and are searched for.
    const QString cases[] = {
        QStringLiteral("ぬぬぬぬぬ"),                 // no such name
        QStringLiteral("田中"),                       // kanji: no reading
        QString(),                                    // empty
        QString::fromUtf16(u"た\U0001F600なか"),      // not in Shift_JIS
        QString::fromUtf16(u"たé"),                   // not in Shift_JIS
        QString(50, QChar(u'あ')),                    // 100 bytes
    };
    for (const QString &reading : cases)
        EXPECT_FALSE(search.searchName(reading).has_value()) << reading.toStdString();
    // A reading that is refused and one that is not found give the same answer, so callers cannot
    // tell them apart.
    EXPECT_TRUE(search.searchName(QString(49, QChar(u'あ'))) == std::nullopt); // fits, finds nothing
    search.close();
    // Closing a second time is allowed and changes nothing.
    search.close();
    EXPECT_FALSE(search.isOpenDic());
    EXPECT_FALSE(search.searchName(QStringLiteral("たなか")).has_value()) << "after close";
}

TEST_F(NameReadingSearchTest, OpensFoldersAndRestoresTheCurrentDirectory)
{
    // The current directory belongs to the whole process, so it is compared after each way of
    // opening, including the one that fails.
    const QString before = QDir::currentPath();
    NameSearch search;
    // the folder that holds the dictionary, inside the bundle
    EXPECT_EQ(search.open(QFileInfo(path).absolutePath()), NameSearch::OpenOK);
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(namesOf(search.searchName(QStringLiteral("たなか"))).contains(QStringLiteral("田中")));
    search.close();

    // a path outside the bundle is used as it is, however long
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QString folder = tmp.path();
    // The length is measured in UTF-8 bytes. Each pass adds a slash and seven characters of three
    // bytes, 22 in all, until the path has at least 200.
    while (folder.toUtf8().size() < 200)
        folder += QStringLiteral("/長いフォルダ名");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The copy keeps its file name, because the next call passes just the folder.
    ASSERT_TRUE(QFile::copy(path, folder + QStringLiteral("/seimei.dic")));
    EXPECT_EQ(search.open(folder), NameSearch::OpenOK);
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(namesOf(search.searchName(QStringLiteral("さとう"))).contains(QStringLiteral("佐藤")));
    search.close();

    // The object was closed before this, so the failed call leaves it closed and a search answers
    // nothing.
    EXPECT_EQ(search.open(tmp.path() + QStringLiteral("/missing.dic")), NameSearch::OpenFailed);
    EXPECT_FALSE(search.isOpenDic());
    EXPECT_FALSE(search.searchName(QStringLiteral("さとう")).has_value());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(RupeloItemTest, KeepsItsTextsAndAnswersByKey)
{
    RupeloItem item;
    EXPECT_TRUE(item.name().isNull());
    EXPECT_TRUE(item.yomi().isNull());
    // The texts come in as Shift_JIS bytes: two for each kanji of the name, one for each
    // half-width kana of the reading.
    item.setParamYomi("\x93\x63\x92\x86", "\xc0\xc5\xb6");
    EXPECT_EQ(item.valueForKey(QStringLiteral("name")).toString(), QStringLiteral("田中"));
    EXPECT_EQ(item.valueForKey(QStringLiteral("yomi")).toString(), QStringLiteral("ﾀﾅｶ"));
    // An unknown key gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(item.valueForKey(QStringLiteral("other")).isValid());
}

} // namespace
