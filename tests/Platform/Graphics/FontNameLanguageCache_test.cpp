// The name-language cache on renamed copies of the system's free fonts and on
// the installed Noto CJK collection: what it gives equals the name tables,
// only new or changed files are read, and a damaged cache file is replaced.
#include "FontFixtures.h"
#include "Platform/Graphics/FontCatalog.h"
#include "Platform/Graphics/FontNameLanguageCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

const QString notoSansCjk = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");

// A cache on a file of the test's folder whose reader counts what it read.
struct CountingCache {
    // The reader captures this, so the object has to stay where it was built. It notes each face
    // before passing the work on to the real name-table reader.
    explicit CountingCache(const QString &file)
        : cache(file, [this](const vp::FontFace &face) {
              // The face index is part of the note because the faces of a collection share one
              // file name.
              read.append(QFileInfo(face.filePath).fileName() + QLatin1Char('#') + QString::number(face.faceIndex));
              return vp::FontCatalog::readFamilyNameLanguages(face);
          })
    {
    }
    QList<QStringList> languages(const QList<vp::FontFace> &faces, quint64 generation = 1)
    {
        // Cleared on every call, so an empty list afterwards means that this call was answered
        // without opening a font.
        read.clear();
        return cache.languagesOfFaces(faces, generation);
    }
    vp::FontNameLanguageCache cache;
    QStringList read; // "file#index" of each face read by the last call
};

class FontNameLanguageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(folder.isValid());
        // The cache subfolder is not created here. Unless a test makes it first, the cache has to
        // create it when it writes.
        cacheFile = folder.filePath(QStringLiteral("cache/font-name-languages.json"));
    }

    // A renamed copy in the test's folder, with its family names in the languages given.
    vp::FontFace makeFont(const QString &file, const QString &family, const QStringList &localized,
                          const QString &source = fontfixtures::ipaGothic)
    {
        const QString path = folder.filePath(file);
        QString why;
        // ASSERT_TRUE needs a function returning void, so failures here are recorded without
        // stopping. The value(0) below then gives a default face instead of reading past an empty
        // list.
        EXPECT_TRUE(fontfixtures::makeRenamedFont(source, path, family, family + QStringLiteral("-Regular"), localized, &why))
            << qPrintable(why);
        const QList<vp::FontFace> faces = vp::FontCatalog::facesInFile(path);
        EXPECT_EQ(faces.size(), 1) << qPrintable(path);
        return faces.value(0);
    }

    // Reads the name tables directly, past any CountingCache, so the expected lists neither depend
    // on the cache nor show up in its read list.
    static QList<QStringList> truth(const QList<vp::FontFace> &faces)
    {
        QList<QStringList> out;
        for (const vp::FontFace &face : faces)
            out.append(vp::FontCatalog::readFamilyNameLanguages(face));
        return out;
    }

    // Each test gets its own fixture, and the folder is deleted with it, so no cache file carries
    // over between tests.
    QTemporaryDir folder;
    QString cacheFile;
};

} // namespace

TEST_F(FontNameLanguageCacheTest, LanguagesFromTheCacheEqualThoseReadFromTheFiles)
{
    QList<vp::FontFace> faces{
        makeFont(QStringLiteral("Japanese.ttf"), QStringLiteral("VarnoCacheJa"), {QStringLiteral("ja:バルノ試験")}),
        makeFont(QStringLiteral("Chinese.ttf"), QStringLiteral("VarnoCacheZh"),
                 {QStringLiteral("zh-Hans:巴尔诺测试"), QStringLiteral("zh-Hant:巴爾諾測試")}),
        makeFont(QStringLiteral("Korean.ttf"), QStringLiteral("VarnoCacheKo"), {QStringLiteral("ko:바르노")}),
        makeFont(QStringLiteral("Latin.ttf"), QStringLiteral("VarnoCacheLatin"), {}, fontfixtures::dejaVuSans),
    };
    // Every face of a collection is an entry of its own.
    const QList<vp::FontFace> collection = vp::FontCatalog::facesInFile(notoSansCjk);
    // Guards the point of the test: the file must really hold several faces for the per-face
    // entries to be exercised.
    ASSERT_GE(collection.size(), 5);
    // Appended after the made fonts, so that expected[0] to expected[3] below still refer to those
    // four.
    faces << collection;
    const QList<QStringList> expected = truth(faces);
    // The plain family name counts as en, which is why a copy given only a ja name lists two
    // languages and the Latin copy, given none, lists one.
    EXPECT_EQ(expected[0], (QStringList{QStringLiteral("en"), QStringLiteral("ja")}));
    EXPECT_TRUE(expected[1].contains(QStringLiteral("zh-Hans")) && expected[1].contains(QStringLiteral("zh-Hant")));
    EXPECT_TRUE(expected[2].contains(QStringLiteral("ko")));
    EXPECT_EQ(expected[3], QStringList{QStringLiteral("en")});

    {
        // The inner scope destroys this cache before the later one is built, so the later one can
        // learn the answers only from the file.
        CountingCache first(cacheFile);
        EXPECT_EQ(first.languages(faces), expected);
        // One read per face, not per file: with a collection of five faces the count would be 4 +
        // 5 = 9.
        EXPECT_EQ(first.read.size(), faces.size());
        ASSERT_TRUE(QFileInfo::exists(cacheFile));
        // Asked again in the same state of the font set: nothing is read.
        EXPECT_EQ(first.languages(faces), expected);
        EXPECT_TRUE(first.read.isEmpty()) << qPrintable(first.read.join(QLatin1Char(' ')));
    }
    // A later run reads nothing but the cache file.
    const QDateTime written = QFileInfo(cacheFile).lastModified();
    CountingCache later(cacheFile);
    EXPECT_EQ(later.languages(faces), expected);
    EXPECT_TRUE(later.read.isEmpty()) << qPrintable(later.read.join(QLatin1Char(' ')));
    EXPECT_EQ(QFileInfo(cacheFile).lastModified(), written); // nothing new, nothing written
}

TEST_F(FontNameLanguageCacheTest, AFontReplacedAddedOrRemovedIsReadAgainAndTheOthersAreNot)
{
    const vp::FontFace kept = makeFont(QStringLiteral("Kept.ttf"), QStringLiteral("VarnoKept"), {QStringLiteral("ja:残る")});
    vp::FontFace replaced = makeFont(QStringLiteral("Replaced.ttf"), QStringLiteral("VarnoReplaced"), {QStringLiteral("ja:替わる")});
    const vp::FontFace removed = makeFont(QStringLiteral("Removed.ttf"), QStringLiteral("VarnoRemoved"), {QStringLiteral("ko:없어짐")});
    {
        CountingCache first(cacheFile);
        // Fills the cache file with all three fonts; the answers themselves are of no interest
        // here.
        first.languages({kept, replaced, removed});
        EXPECT_EQ(first.read.size(), 3);
    }

    // Same path, other contents: a Chinese design now.
    ASSERT_TRUE(QFile::remove(replaced.filePath));
    replaced = makeFont(QStringLiteral("Replaced.ttf"), QStringLiteral("VarnoReplaced"), {QStringLiteral("zh-Hans:替换")});
    ASSERT_TRUE(QFile::remove(removed.filePath));
    const vp::FontFace added = makeFont(QStringLiteral("Added.ttf"), QStringLiteral("VarnoAdded"), {QStringLiteral("zh-Hant:新增")});

    CountingCache later(cacheFile);
    const QList<QStringList> languages = later.languages({kept, replaced, added});
    // Kept.ttf is absent because its entry still holds. The other two are read in the order in
    // which they were asked for.
    EXPECT_EQ(later.read, (QStringList{QStringLiteral("Replaced.ttf#0"), QStringLiteral("Added.ttf#0")}));
    EXPECT_EQ(languages, truth({kept, replaced, added}));
    EXPECT_TRUE(languages[1].contains(QStringLiteral("zh-Hans")));
    EXPECT_FALSE(languages[1].contains(QStringLiteral("ja")));

    // The removed font's entry went with the rewrite.
    QFile file(cacheFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file is JSON text with the font's path in it, so a plain search for the file name is
    // enough.
    EXPECT_FALSE(text.contains("Removed.ttf"));
    EXPECT_TRUE(text.contains("Added.ttf"));
    EXPECT_TRUE(text.contains("Kept.ttf"));

    // Within a run a change is noticed when the font set's state moved on.
    ASSERT_TRUE(QFile::remove(added.filePath));
    const vp::FontFace again = makeFont(QStringLiteral("Added.ttf"), QStringLiteral("VarnoAdded"), {QStringLiteral("ja:追加")});
    // Generation 1 was already used on this object, so it answers from what it knows and does not
    // look at the changed file. The old zh-Hant answer, without ja, is therefore the expected one.
    EXPECT_FALSE(later.languages({again}, 1).value(0).contains(QStringLiteral("ja")));
    EXPECT_TRUE(later.read.isEmpty());
    // A new generation number makes the cache check the file again, and the changed font is read
    // once.
    EXPECT_TRUE(later.languages({again}, 2).value(0).contains(QStringLiteral("ja")));
    EXPECT_EQ(later.read, QStringList{QStringLiteral("Added.ttf#0")});
}

TEST_F(FontNameLanguageCacheTest, ADamagedOrForeignCacheFileIsIgnoredAndWrittenAgain)
{
    const QList<vp::FontFace> faces{
        makeFont(QStringLiteral("Japanese.ttf"), QStringLiteral("VarnoDamageJa"), {QStringLiteral("ja:壊れ")}),
        makeFont(QStringLiteral("Chinese.ttf"), QStringLiteral("VarnoDamageZh"), {QStringLiteral("zh-Hans:损坏")}),
    };
    const QList<QStringList> expected = truth(faces);
    {
        // Run only for the valid cache file it leaves behind, which the cases below cut up or
        // edit.
        CountingCache first(cacheFile);
        first.languages(faces);
    }
    QFile good(cacheFile);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray valid = good.readAll();
    good.close();
    ASSERT_FALSE(valid.isEmpty());
    const QJsonObject root = QJsonDocument::fromJson(valid).object();
    // Works on a copy of root, so every case starts from the valid content and differs from it in
    // one point.
    const auto edited = [&](const std::function<void(QJsonObject &)> &change) {
        QJsonObject o = root;
        change(o);
        return QJsonDocument(o).toJson();
    };
    // Qt's JSON accessors return copies, so the changed entry has to be put back into the array
    // and the array back into the object. Without both steps the edit would be lost.
    const auto editedEntry = [&](const char *key, const QJsonValue &value) {
        return edited([&](QJsonObject &o) {
            QJsonArray fonts = o.value(QStringLiteral("fonts")).toArray();
            QJsonObject entry = fonts.at(0).toObject();
            entry.insert(QString::fromLatin1(key), value);
            fonts.replace(0, entry);
            o.insert(QStringLiteral("fonts"), fonts);
        });
    };
    // The first rows cannot be parsed or lack the expected layout. The later ones are well-formed
    // JSON with a single wrong value, so they test the checks on each field.
    const struct {
        const char *what;
        QByteArray bytes;
    } damaged[] = {
        {"empty", QByteArray()},
        {"truncated", valid.left(valid.size() / 2)},
        {"garbage", QByteArray("\x00\xff\x13garbage\x7f", 12).repeated(100)},
        {"another program's JSON", QByteArray("{\"fonts\": [], \"version\": 1}")},
        {"a later version", edited([](QJsonObject &o) { o.insert(QStringLiteral("version"), 2); })},
        {"no list of fonts", edited([](QJsonObject &o) { o.insert(QStringLiteral("fonts"), QStringLiteral("all")); })},
        {"a language that is no tag", editedEntry("languages", QJsonArray{QStringLiteral("ja"), QStringLiteral("<b>zh</b>")})},
        {"a relative path", editedEntry("file", QStringLiteral("../Japanese.ttf"))},
        {"a negative size", editedEntry("size", -5)},
        {"a time that is no number", editedEntry("modified", QStringLiteral("yesterday"))},
        {"an entry that is no object", edited([](QJsonObject &o) {
             QJsonArray fonts = o.value(QStringLiteral("fonts")).toArray();
             fonts.append(42);
             o.insert(QStringLiteral("fonts"), fonts);
         })},
    };
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.what);
        QFile f(cacheFile);
        // Overwrites whatever the previous round left, which by then is a valid cache file again.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        CountingCache cache(cacheFile);
        EXPECT_EQ(cache.languages(faces), expected);
        // The single-entry cases damage only the first font or append a stray one, yet both faces
        // must be read again: one bad entry discards the whole file.
        EXPECT_EQ(cache.read.size(), faces.size()); // nothing of the damaged file was believed
        // Written again: the next run reads only the cache.
        CountingCache next(cacheFile);
        EXPECT_EQ(next.languages(faces), expected);
        EXPECT_TRUE(next.read.isEmpty());
    }
}

// A FIFO or a link put at the cache's name is neither waited on nor followed:
// it goes aside as a damaged file, the file a link names is left as it was,
// and the cache is written anew as a file of its own.
TEST_F(FontNameLanguageCacheTest, AFifoOrALinkAtTheCacheNameGoesAsideAndIsNeverWrittenThrough)
{
    const QList<vp::FontFace> faces{
        makeFont(QStringLiteral("Japanese.ttf"), QStringLiteral("VarnoSpecialJa"), {QStringLiteral("ja:特別")})};
    const QList<QStringList> expected = truth(faces);
    const QString elsewhere = QFileInfo(cacheFile).absolutePath() + QStringLiteral("/the user's own file");
    const QByteArray ownBytes("not the cache");
    // Needed because the FIFO or link is put in place before any cache has run and created the
    // folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cacheFile).absolutePath()));
    for (const char *what : {"fifo", "link"}) {
        SCOPED_TRACE(what);
        // The first round leaves a regular cache file and a .damaged one. Both names must be free,
        // or mkfifo and link would fail and the .damaged check could pass on the old file.
        QFile::remove(cacheFile);
        QFile::remove(cacheFile + QStringLiteral(".damaged"));
        if (QByteArray(what) == "fifo") {
            // Nothing ever opens the FIFO for writing, so a cache that opened it for reading in
            // the ordinary blocking way would hang here.
            ASSERT_EQ(::mkfifo(QFile::encodeName(cacheFile).constData(), 0600), 0);
        } else {
            QFile own(elsewhere);
            ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
            own.write(ownBytes);
            own.close();
            ASSERT_TRUE(QFile::link(elsewhere, cacheFile));
        }
        CountingCache cache(cacheFile);
        EXPECT_EQ(cache.languages(faces), expected);
        EXPECT_EQ(cache.read.size(), faces.size());
        // isFile() follows links and is true for a link to a regular file, so the next line is
        // needed to show that the cache is a file of its own.
        EXPECT_TRUE(QFileInfo(cacheFile).isFile());
        EXPECT_FALSE(QFileInfo(cacheFile).isSymLink());
        // exists() also follows links and is false for one whose target is gone, so isSymLink()
        // covers that case.
        EXPECT_TRUE(QFileInfo(cacheFile + QStringLiteral(".damaged")).exists()
                    || QFileInfo(cacheFile + QStringLiteral(".damaged")).isSymLink());
        QFile own(elsewhere);
        // The fifo round comes first and never creates this file, so the open fails and the
        // comparison is skipped. In the link round it proves that nothing was written through the
        // link.
        if (own.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(own.readAll(), ownBytes);
        }
        CountingCache next(cacheFile);
        EXPECT_EQ(next.languages(faces), expected);
        EXPECT_TRUE(next.read.isEmpty());
    }
}

TEST(FontNameLanguageCache, LivesInTheProgramsCacheFolder)
{
    const QByteArray saved = qgetenv("VARNO_CACHE_HOME");
    const QByteArray savedXdg = qgetenv("XDG_CACHE_HOME");
    // The program's own variable wins over XDG_CACHE_HOME and is used as it stands, with no
    // program folder added below it.
    qputenv("VARNO_CACHE_HOME", "/somewhere/cache");
    EXPECT_EQ(vp::FontNameLanguageCache::defaultFilePath(), QStringLiteral("/somewhere/cache/font-name-languages.json"));
    qunsetenv("VARNO_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/xdg/cache");
    EXPECT_EQ(vp::FontNameLanguageCache::defaultFilePath(),
              QStringLiteral("/xdg/cache/VarnoPellik/font-name-languages.json"));
    // A relative XDG_CACHE_HOME is ignored, and the path falls back to .cache in the home folder.
    qputenv("XDG_CACHE_HOME", "relative");
    EXPECT_EQ(vp::FontNameLanguageCache::defaultFilePath(),
              QDir::homePath() + QStringLiteral("/.cache/VarnoPellik/font-name-languages.json"));
    qputenv("VARNO_CACHE_HOME", saved);
    qputenv("XDG_CACHE_HOME", savedXdg);
}

TEST_F(FontNameLanguageCacheTest, TheCatalogueReadsEachFileOnceAndKeepsItInTheCacheFolder)
{
    const QByteArray saved = qgetenv("VARNO_CACHE_HOME");
    // Set before the catalogue is asked, so that its file lands in the test's folder and not in
    // the user's cache.
    qputenv("VARNO_CACHE_HOME", folder.filePath(QStringLiteral("catalogue")).toLocal8Bit());
    const QList<vp::FontFace> faces = vp::FontCatalog::facesInFile(notoSansCjk);
    // The counter is a running total for the process, so the checks compare differences and not
    // absolute values.
    const quint64 before = vp::FontCatalog::nameTableReads();
    EXPECT_EQ(vp::FontCatalog::familyNameLanguagesOfFaces(faces), truth(faces));
    const quint64 afterFirst = vp::FontCatalog::nameTableReads();
    // For five faces the difference is 10. The order in which the two arguments above are
    // evaluated does not matter, because only the sum is checked.
    EXPECT_EQ(afterFirst - before, quint64(faces.size()) * 2); // the batch, and the truth read past the cache
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("catalogue/font-name-languages.json"))));
    // Asking for one face and asking for a batch of one must give the same list.
    for (const vp::FontFace &face : faces)
        EXPECT_EQ(vp::FontCatalog::familyNameLanguages(face), vp::FontCatalog::familyNameLanguagesOfFaces({face}).value(0));
    // A font registered moves the set on: the collection is only looked at, not read.
    const vp::FontFace added = makeFont(QStringLiteral("Registered.ttf"), QStringLiteral("VarnoRegistered"), {QStringLiteral("ja:登録")});
    const quint64 generation = vp::FontCatalog::generation();
    ASSERT_TRUE(vp::FontCatalog::registerFontFile(added.filePath));
    EXPECT_GT(vp::FontCatalog::generation(), generation);
    const quint64 beforeAgain = vp::FontCatalog::nameTableReads();
    QList<vp::FontFace> all = faces;
    all.append(added);
    const QList<QStringList> languages = vp::FontCatalog::familyNameLanguagesOfFaces(all);
    // The batch holds every face of the collection plus the new font, but only the new font costs
    // a read, even though the generation has changed.
    EXPECT_EQ(vp::FontCatalog::nameTableReads() - beforeAgain, 1u);
    EXPECT_EQ(languages.last(), (QStringList{QStringLiteral("en"), QStringLiteral("ja")}));
    qputenv("VARNO_CACHE_HOME", saved);
}
