// Catalogue items from catalogue rows: the path rule and its refusals, the
// fields, the file look-up order, older versions, completion candidates and
// the favourites file.
#include "KTCommon/KTCommonConfig.h"
#include "KTThumbnailCollection/KTTemplateDataFavoriteHandler.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The split knows no quoting, so a field cannot hold a comma. Empty fields are kept: a row that
// ends in a comma has an empty last field, which the keyword test below relies on.
QStringList row(const QString &line)
{
    return line.split(QLatin1Char(','));
}

// Makes the missing parent folders first. An existing file is cut to nothing before the bytes are
// written, and a failed open ends only this helper, not the test that called it.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The directory path and the server address live in objects shared by the whole program. SetUp
// sets them again before each test because the favourites test empties the address.
class Items : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTCommonConfig::sharedKTCommonConfig()->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
        vp::UserDefaults::standard().setString(QStringLiteral("https://cs.example/VARNO29"),
                                               QStringLiteral("KTContentServerURL"));
    }
    // Gives a null pointer when the row is refused, so tests check the item before they use it.
    std::shared_ptr<KTTemplateData> make(const QString &line, bool favorite = false)
    {
        return KTThumbnailCollectionCommonUtil::createTemplateDataFromCsvData(
            row(line), QStringLiteral("TESSARO/VARNO29/template"), app.path(), favorite);
    }
    QTemporaryDir app;
};

} // namespace

TEST_F(Items, PathsFollowTheRuleAndStayInsideTheirFolders)
{
    // The identifier 123456 gives the folders 6/5/4 from its last three characters backwards, then
    // 123; version 3 and the bare file name follow. The folder dir/ of the contents field is
    // dropped in the local path.
    auto item = make(QStringLiteral("123456,3,桜,01_年賀状裏面,02_干支,thumb/t.png,dir/x.dat,a|b|a,2"));
    ASSERT_TRUE(item);
    const QString local = QDir(KTTemplateData::applicationSupportDirectory()).absolutePath();
    EXPECT_TRUE(item->contensPath().endsWith(QStringLiteral("TESSARO/VARNO29/template/data/6/5/4/123/3/x.dat")))
        << item->contensPath().toStdString();
    EXPECT_TRUE(item->contensPath().startsWith(local));
    EXPECT_TRUE(item->thumbnailPath().startsWith(QDir::tempPath()));
    EXPECT_TRUE(item->thumbnailPath().endsWith(QStringLiteral("data/6/5/4/123/3/t.png")));
    // The application's copy and the server address keep the row's own dir/x.dat, unlike the local
    // path.
    EXPECT_EQ(item->applicationContentsPath(), app.path() + QStringLiteral("/dir/x.dat"));
    EXPECT_EQ(item->contentsUrl(), QUrl(QStringLiteral("https://cs.example/VARNO29/dir/x.dat")));
    EXPECT_EQ(item->category(), QStringLiteral("年賀状裏面"));
    EXPECT_EQ(item->subCategory(), QStringLiteral("干支"));
    // Keywords keep their order and their duplicates.
    EXPECT_EQ(item->keywords(), (QStringList{"a", "b", "a"}));
    EXPECT_EQ(item->localThumbnailPath(), QFileInfo(item->contensPath()).path() + QStringLiteral("/t.png"));

    // Rows that would write outside the data folders, or cannot be placed.
    const char *refused[] = {
        "../../../x,1,n,c,s,t.png,d.dat,k",       // traversal in the identifier
        "ab/../cd,1,n,c,s,t.png,d.dat,k",         // a slash in the identifier
        "12..,1,n,c,s,t.png,d.dat,k",             // dots taken as folder names
        "123,1,n,c,s,t.png,d.dat,k",              // too short for the rule
        "123456,../1,n,c,s,t.png,d.dat,k",        // traversal in the version
        "123456,1,n,c,s,../../t.png,d.dat,k",     // traversal in the thumbnail path
        "123456,1,n,c,s,t.png,/etc/passwd,k",     // an absolute contents path
        "123456,1,n,c,s,t.png,a//b.dat,k",        // an empty component
        "123456,1,n,c,s,t.png,.hidden,k",         // a hidden file
        "1234,1,n,c,s,t.png,d.dat",               // seven fields
    };
    for (const char *line : refused)
        EXPECT_FALSE(make(QString::fromUtf8(line))) << line;
}

TEST_F(Items, CategoryCutsAndKeywordFields)
{
    // The cut is made at the first underscore only: 01_挨拶_状 gives 挨拶_状. Without an underscore the
    // field stays whole.
    struct Case {
        const char *field;
        const char *cut;
    } const cases[] = {{"01_挨拶状", "挨拶状"}, {"01_挨拶_状", "挨拶_状"}, {"挨拶状", "挨拶状"}, {"_x", "x"}};
    for (const Case &c : cases) {
        // One arg() call fills both %1 markers, so category and subcategory get the same text. The
        // trailing comma supplies the eighth field as an empty one; a row of seven fields would be
        // refused.
        auto item = make(QStringLiteral("123456,1,n,%1,%1,t.png,d.dat,").arg(QString::fromUtf8(c.field)));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->category(), QString::fromUtf8(c.cut)) << c.field;
        EXPECT_EQ(item->subCategory(), QString::fromUtf8(c.cut)) << c.field;
        // An empty keyword field gives a list with one empty string, not an empty list.
        EXPECT_EQ(item->keywords(), QStringList{QString()});
    }
}

TEST_F(Items, FilesAreFoundInCacheThenLocalThenTheApplicationsCopy)
{
    // The folders l and l/sub do not exist yet, so the copying step below has to make them.
    QTemporaryDir d;
    const QString cache = d.filePath(QStringLiteral("c")), local = d.filePath(QStringLiteral("l/sub/file")),
                  appFile = d.filePath(QStringLiteral("a"));
    EXPECT_EQ(KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(cache, local, appFile, false), QString());
    touch(appFile, "app");
    EXPECT_EQ(KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(cache, local, appFile, false), appFile);
    // With copying, the application's copy goes to the local path first.
    EXPECT_EQ(KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(QString(), local, appFile, true), local);
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("app"));
    // All three files exist from here on, so only the order of the look-up can decide.
    touch(cache);
    EXPECT_EQ(KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(cache, local, appFile, false), cache);
}

TEST_F(Items, OlderVersionsAreFoundNewestFirst)
{
    auto v3 = make(QStringLiteral("987654,3,n,c,s,t.png,d.dat,k"));
    auto v1 = make(QStringLiteral("987655,1,n,c,s,t.png,d.dat,k"));
    ASSERT_TRUE(v3 && v1);
    EXPECT_EQ(v3->oldContentsVersionPath(), QString());
    const QString base = v3->localCommonPath() + QLatin1Char('/');
    // By the path rule this ends in 4/5/6/987/1/d.dat; only the version folder differs from the
    // item's own path.
    const QString one = base + KTTemplateData::createCommonLocalAndThumbnailPath(v3->uniqueId(), QStringLiteral("d.dat"), QStringLiteral("1"));
    const QString two = base + KTTemplateData::createCommonLocalAndThumbnailPath(v3->uniqueId(), QStringLiteral("d.dat"), QStringLiteral("2"));
    touch(one);
    EXPECT_EQ(v3->oldContentsVersionPath(), one);
    touch(two);
    // With versions 1 and 2 both on disk the answer is 2, the nearest below 3.
    EXPECT_EQ(v3->oldContentsVersionPath(), two);
    EXPECT_EQ(v1->oldContentsVersionPath(), QString());
    // A hostile version number does not start a search through every number.
    auto huge = make(QStringLiteral("987656,2147483647,n,c,s,t.png,d.dat,k"));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->oldContentsVersionPath(), QString());
    // The data folder belongs to the whole run and not to the fixture, so these files would still
    // be there for later tests.
    QDir(v3->localCommonPath()).removeRecursively();
}

TEST_F(Items, CompletionCandidatesBeginWithTheTextAndAreNotIt)
{
    const QStringList names{"Abc", "xab", "ab", "ABD"};
    const QStringList keywords{"abd", "abc", "Abc", "zz"};
    // The prefix test ignores case: Abc and ABD stay, xab does not begin with ab, and ab is the
    // text itself. Names come before keywords. The keyword Abc is dropped as an exact repeat,
    // while abd stays beside ABD, so repeats are compared with case.
    EXPECT_EQ(KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(QStringLiteral("ab"), names, keywords),
              (QStringList{"Abc", "ABD", "abd", "abc"}));
    // * and ? are wildcards of the equality test only.
    EXPECT_EQ(KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(QStringLiteral("a*"), {"a*c", "abc"}, {}),
              QStringList());
}

TEST_F(Items, FavouritesAreStoredPerCatalogueAndSurviveABrokenFile)
{
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    const QString file = KTTemplateDataFavoriteHandler::templateFavoriteFilePath();
    QFile::remove(file);
    // The dots must stay part of one key; read as a key path they would make nested dictionaries,
    // and the look-up by the whole identifier below would find nothing.
    auto item = make(QStringLiteral("id.with.dots,1,n,c,s,t.png,d.dat,k"));
    ASSERT_TRUE(item);
    // The value stored for a favourite is the time it was marked, so the clock is held still to
    // compare it exactly.
    vp::Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc()));
    item->setIsFavorite(true);
    EXPECT_EQ(KTTemplateDataFavoriteHandler::favoriteIdentifiers(file), QSet<QString>{"id.with.dots"});
    auto read = vp::PropertyList::readFile(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().toMap().value(QStringLiteral("id.with.dots")).toDateTime(), vp::Clock::now());
    // Unmarking takes the key out of the file.
    item->setIsFavorite(false);
    EXPECT_TRUE(KTTemplateDataFavoriteHandler::favoriteIdentifiers(file).isEmpty());
    // A file that is not a dictionary counts as empty and is replaced.
    touch(file, "<plist><array/></plist>");
    // Marking has to work although the file now holds an array at its root.
    item->setIsFavorite(true);
    EXPECT_EQ(KTTemplateDataFavoriteHandler::favoriteIdentifiers(file), QSet<QString>{"id.with.dots"});
    // The clip-art catalogue has a file of its own.
    EXPECT_NE(file, KTTemplateDataFavoriteHandler::imageFavoriteFilePath());
    // The fixed time holds for the whole program until it is reset.
    vp::Clock::reset();
}

#include "KTThumbnailCollection/CatalogueTestMain.h"
