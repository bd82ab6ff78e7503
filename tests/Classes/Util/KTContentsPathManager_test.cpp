// The three locations of each content item, over a temporary data home and a
// resource folder of the test's own ahead of the program's resources.
#include "Classes/Util/KTContentsPathManager.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Made before anything reads the resources: the test's resource folder holds
// its own era-name file, which shadows the program's files of the same path.
struct Folders {
    QTemporaryDir resources;
    QTemporaryDir dataHome;
    Folders()
    {
        qputenv("VARNO_DATA_HOME", dataHome.path().toLocal8Bit());
        qputenv("VARNO_RESOURCES", (resources.path() + QStringLiteral(":" VP_BINARY_DIR "/resources:" VP_SOURCE_DIR
                                                                          "/resources"))
                                       .toLocal8Bit());
    }
    QString testContents() const { return resources.path() + QStringLiteral("/SharedSupport/VARNO29"); }
    QString userContents() const { return dataHome.path() + QStringLiteral("/TESSARO/VARNO29"); }
};
Folders &folders()
{
    static Folders f;
    return f;
}
const bool foldersFirst = (folders(), true);

KTContentsPathManager *manager() { return KTContentsPathManager::sharedContentsPathManager(); }

const char *const itemKeys[] = {"contentsCollectionOfSentences", "blankTemplate",      "hagakiDesignKit",
                                "postOfficePrintService",        "defFilter",          "defNengo",
                                "defJapaneseFont",               "defFontMenuItemInfo", "defFontStyleMenuItemInfo",
                                "defName",                       "defLocalRelease",    "dicPMcomv",
                                "zipcodeDicCityPlistName",       "zipcodeDicCityMODicName",
                                "zipcodeDicCityZipDicName"};

// The part of a path below its ".../VARNO29" contents folder.
QString belowContents(const QString &path)
{
    const qsizetype at = path.indexOf(QStringLiteral("/SharedSupport/VARNO29/"));
    return at < 0 ? QString() : path.mid(at + int(qstrlen("/SharedSupport/VARNO29/")));
}

class ContentsPaths : public ::testing::Test {
protected:
    void TearDown() override { QDir(folders().userContents()).removeRecursively(); }
};

} // namespace

TEST_F(ContentsPaths, TheTwoRootsFollowTheResourcesAndTheDataHome)
{
    EXPECT_EQ(KTContentsPathManager::sandboxContentsDirectory(), folders().userContents() + QLatin1Char('/'));
    // Without the program's own setting the desktop's data folder holds it.
    QTemporaryDir xdg;
    qunsetenv("VARNO_DATA_HOME");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg.path().toLocal8Bit());
    EXPECT_EQ(KTContentsPathManager::sandboxContentsDirectory(), xdg.path() + QStringLiteral("/TESSARO/VARNO29/"));
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
    qputenv("VARNO_DATA_HOME", folders().dataHome.path().toLocal8Bit());
    // The first resource folder holding a contents folder is the test's own.
    writeFile(folders().testContents() + QStringLiteral("/Def/Nengo.plist"), "<plist/>");
    EXPECT_EQ(KTContentsPathManager::contentsDirectory(), folders().testContents());
}

TEST_F(ContentsPaths, UserLocationSwapsOnlyTheContentsFolder)
{
    for (const char *key : itemKeys) {
        SCOPED_TRACE(key);
        const QString app = manager()->pathForKey(QString::fromLatin1(key), KTContentsPathManager::ResourceLocation);
        const QString user = manager()->pathForKey(QString::fromLatin1(key), KTContentsPathManager::UserLocation);
        const QString relative = belowContents(app);
        ASSERT_FALSE(relative.isEmpty()) << app.toStdString();
        EXPECT_FALSE(relative.contains(QStringLiteral("//")));
        EXPECT_EQ(user, folders().userContents() + QLatin1Char('/') + relative);
        for (int location : {3, -1, 100})
            EXPECT_TRUE(manager()->pathForKey(QString::fromLatin1(key), location).isNull());
    }
    EXPECT_TRUE(manager()->pathForKey(QStringLiteral("noSuchItem"), 0).isNull());
    EXPECT_TRUE(manager()->pathForKey(QStringLiteral("contentsImage"), 0).isNull());
    // The font-menu items keep their key text as the relative path.
    EXPECT_TRUE(manager()->defFontMenuItemInfo().endsWith(QStringLiteral("/SharedSupport/VARNO29/Def/FontMenuItemInfo.plist")));
}

TEST_F(ContentsPaths, TheShippedItemsAreFound)
{
    // What the program reads from its application copy is there.
    for (const char *key : {"defFilter", "defJapaneseFont", "defFontMenuItemInfo", "defFontStyleMenuItemInfo",
                            "defLocalRelease", "contentsCollectionOfSentences", "blankTemplate"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(QFileInfo::exists(manager()->pathForKey(QString::fromLatin1(key), 0)));
    }
}

TEST_F(ContentsPaths, TheFirstResourceFolderWins)
{
    const QString shadow = folders().testContents() + QStringLiteral("/Def/JapaneseFont.plist");
    const QString before = manager()->defJapaneseFont();
    EXPECT_NE(before, shadow);
    // Resource look-ups are kept: files put in or taken out of the resource
    // folders are seen once the program is told they changed.
    writeFile(shadow, "<plist/>");
    vp::Paths::forgetResourceLookups();
    EXPECT_EQ(manager()->defJapaneseFont(), shadow);
    QFile::remove(shadow);
    vp::Paths::forgetResourceLookups();
    EXPECT_EQ(manager()->defJapaneseFont(), before);
}

TEST_F(ContentsPaths, LocationTwoPrefersTheUsersCopyOnceItExists)
{
    const QString app = manager()->pathForKey(QStringLiteral("defLocalRelease"), 0);
    const QString user = manager()->pathForKey(QStringLiteral("defLocalRelease"), 1);
    EXPECT_EQ(manager()->pathForKey(QStringLiteral("defLocalRelease"), 2), app);
    EXPECT_FALSE(QFileInfo::exists(user)); // computing paths creates nothing
    writeFile(user, "<plist/>");
    EXPECT_EQ(manager()->pathForKey(QStringLiteral("defLocalRelease"), 2), user);

    // A folder counts as well.
    const QString sentences = manager()->pathForKey(QStringLiteral("contentsCollectionOfSentences"), 1);
    ASSERT_TRUE(QDir().mkpath(sentences));
    EXPECT_EQ(manager()->pathForKey(QStringLiteral("contentsCollectionOfSentences"), 2), sentences);
}

TEST_F(ContentsPaths, TheAddressDictionariesLieInTheUsersContentsFolder)
{
    const struct {
        const char *item, *nameKey, *file;
    } cases[] = {
        {"dicPMcomv", nullptr, "pmconv.dic"},
        {"zipcodeDicCityPlistName", "zipcode dic CityPlistName", "postal-designated-cities.plist"},
        {"zipcodeDicCityMODicName", "zipcode dic MODicName", "postal-office.dic"},
        {"zipcodeDicCityZipDicName", "zipcode dic ZipDicName", "postal-address.dic"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item);
        const QString user = manager()->pathForKey(item, KTContentsPathManager::UserLocation);
        EXPECT_EQ(user, folders().userContents() + QStringLiteral("/Dictionaries/") + QString::fromLatin1(c.file));
        EXPECT_EQ(manager()->pathForKey(item, 2), manager()->pathForKey(item, 0));
        writeFile(user, "dictionary");
        EXPECT_EQ(manager()->pathForKey(item, 2), user);
        if (c.nameKey) {
            EXPECT_EQ(KTContentsPathManager::postalDictionaryItem(QString::fromLatin1(c.nameKey)), item);
        }
    }
    EXPECT_TRUE(KTContentsPathManager::postalDictionaryItem(QStringLiteral("zipcode dic OmitString")).isEmpty());
}

TEST_F(ContentsPaths, CopyOnDemandFillsOnlyWhatIsMissing)
{
    const QString user = manager()->pathForKey(QStringLiteral("defJapaneseFont"), 1);
    EXPECT_TRUE(manager()->copyFileInAppBundleToSandboxIfNeededWithKey(QStringLiteral("defJapaneseFont")));
    QFile copy(user);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    QFile shipped(manager()->pathForKey(QStringLiteral("defJapaneseFont"), 0));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), shipped.readAll());
    copy.close();

    // The user's edited copy is kept.
    writeFile(user, "edited");
    EXPECT_TRUE(manager()->copyFileInAppBundleToSandboxIfNeededWithKey(QStringLiteral("defJapaneseFont")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("edited"));

    // Items the program does not ship are no copy.
    EXPECT_FALSE(manager()->copyFileInAppBundleToSandboxIfNeededWithKey(QStringLiteral("hagakiDesignKit")));
    EXPECT_FALSE(QFileInfo::exists(manager()->pathForKey(QStringLiteral("hagakiDesignKit"), 1)));
    EXPECT_FALSE(manager()->copyFileInAppBundleToSandboxIfNeededWithKey(QStringLiteral("noSuchItem")));
}

TEST_F(ContentsPaths, AnUnwritableUserFolderFallsBackToTheShippedCopy)
{
    // A plain file where the user's contents folder should be: nothing can be
    // made below it, whoever runs the test.
    QDir(folders().dataHome.path()).mkpath(QStringLiteral("TESSARO"));
    writeFile(folders().userContents(), "in the way");
    EXPECT_FALSE(manager()->copyFileInAppBundleToSandboxIfNeededWithKey(QStringLiteral("defJapaneseFont")));
    const QVariantMap read = manager()->readDictionaryForKey(QStringLiteral("defJapaneseFont"), QStringLiteral("no copy"));
    const auto shipped = vp::PropertyList::readFile(manager()->pathForKey(QStringLiteral("defJapaneseFont"), 0));
    ASSERT_TRUE(shipped.ok());
    EXPECT_EQ(read, shipped->toMap());
    EXPECT_FALSE(manager()->writeDictionaryForKey(QStringLiteral("defJapaneseFont"), QVariantMap{{"a", 1}}));
    QFile::remove(folders().userContents());
}

TEST_F(ContentsPaths, MissingFilesAreStillPaths)
{
    // An item nobody ships still has its two places; location 2 falls back.
    const QString app = manager()->pathForKey(QStringLiteral("postOfficePrintService"), 0);
    EXPECT_FALSE(QFileInfo::exists(app));
    EXPECT_TRUE(app.startsWith(KTContentsPathManager::contentsDirectory() + QLatin1Char('/')));
    EXPECT_EQ(manager()->pathForKey(QStringLiteral("postOfficePrintService"), 2), app);
}

TEST_F(ContentsPaths, FilterPreferenceFiles)
{
    const QString path = manager()->defFilterPref(QStringLiteral("FilterPrefecture.plist"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/SharedSupport/VARNO29/Def/FilterPrefecture.plist")));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(manager()->pathForApplicationPath(path, 1),
              folders().userContents() + QStringLiteral("/Def/FilterPrefecture.plist"));
    const QString missing = manager()->defFilterPref(QStringLiteral("Mine.plist"));
    EXPECT_EQ(missing, KTContentsPathManager::contentsDirectory() + QStringLiteral("/Def/Mine.plist"));
    for (const char *bad : {"", ".", "..", "../Info.plist", "a/b.plist", "a\\b.plist"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(manager()->defFilterPref(QString::fromLatin1(bad)).isNull());
    }
    // A path outside every contents folder has no user location.
    EXPECT_TRUE(manager()->pathForApplicationPath(QStringLiteral("/etc/passwd"), 1).isNull());
    EXPECT_TRUE(manager()->pathForApplicationPath(KTContentsPathManager::contentsDirectory() + QStringLiteral("x/y"), 1)
                    .isNull());
}

TEST_F(ContentsPaths, FlagItemsHaveADownloadedVariant)
{
    using Op = QString (KTContentsPathManager::*)(bool) const;
    const struct {
        Op op;
        const char *plain;
        const char *downloaded;
    } cases[] = {
        {&KTContentsPathManager::contentsDesignFrontSide, "Design/FrontSide", "Download/Design/FrontSide"},
        {&KTContentsPathManager::contentsDesignBackSide, "Design/BackSide", "Download/Design/BackSide"},
        {&KTContentsPathManager::contentsDesignLabel, "Design/Label", "Download/Design/Label"},
        {&KTContentsPathManager::contentsPreviewFrontSide, "Preview/FrontSide", "Download/Preview/FrontSide"},
        {&KTContentsPathManager::contentsPreviewBackSide, "Preview/BackSide", "Download/Preview/BackSide"},
        {&KTContentsPathManager::contentsPreviewLabel, "Preview/Label", "Download/Preview/Label"},
        {&KTContentsPathManager::contentsImage, "Image", "Download/Image"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(belowContents((manager()->*c.op)(false)), QString::fromLatin1(c.plain));
        EXPECT_EQ(belowContents((manager()->*c.op)(true)), QString::fromLatin1(c.downloaded));
    }
}
