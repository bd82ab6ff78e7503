// The font utilities on the machine's real fonts (IPA, IPAex, Noto CJK,
// DejaVu) and on renamed copies placed in the font folder of a private
// contents folder.
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Util/KTFontListProvider.h"
#include "Classes/Util/KTFontUtil.h"
#include "Classes/Util/KTFontUtilControls.h"
#include "FontFixtures.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/FontCatalog.h"
#include "Platform/Graphics/FontNameLanguageCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Asks the path manager on each call, so the path is right for whatever contents folder is in use
// at that moment.
QString verdictFile()
{
    return KTContentsPathManager::sharedContentsPathManager()->pathForKey(QStringLiteral("defJapaneseFont"),
                                                                           KTContentsPathManager::UserLocation);
}

// Reads the file anew each time, so the tests see what is on disk and not what the font utilities
// hold in memory.
QVariantMap verdicts()
{
    return fontfixtures::readDictionary(verdictFile());
}

// Replaces the whole dictionary: a key that is not passed is absent afterwards, not left at its
// earlier value. A test that sets only ListFontName thereby also drops ListFontSize and
// OnlyJpFont.
void setInputSettings(const QVariantMap &input)
{
    vp::UserDefaults::standard().setObject(input, QStringLiteral("KTInputSettings"));
}

} // namespace

// Runs first: the verdict file does not exist yet.
TEST(KTFontUtil, ListsTheInstalledJapaneseFamiliesAndKeepsTheVerdictsOfTheFirstRun)
{
    // GoogleTest runs the tests of a suite in the order of their definition unless told to
    // shuffle, so this one has to stay at the top. It stops here if the file exists, as nothing
    // below would then show a first run.
    ASSERT_FALSE(QFileInfo::exists(verdictFile()));
    const QStringList japanese = KTFontUtil::availableJapaneseFontWithFontSize(12);
    // Single families are looked for instead of comparing the whole list, since the machine may
    // have more Japanese fonts than these.
    for (const char *family : {"IPAGothic", "IPAMincho", "IPAPGothic", "IPAexGothic", "IPAexMincho", "Noto Sans CJK JP",
                               "Noto Serif CJK JP"})
        EXPECT_TRUE(japanese.contains(QString::fromLatin1(family))) << family;
    // Latin fonts lack the kana; the Chinese designs draw them but are not Japanese.
    for (const char *family : {"DejaVu Sans", "Nimbus Sans", "Noto Sans CJK SC", "Noto Sans CJK TC",
                               "Noto Sans CJK HK", "Noto Serif CJK SC"})
        EXPECT_FALSE(japanese.contains(QString::fromLatin1(family))) << family;
    // Ordered by the names users see.
    QStringList shown;
    // The list holds the plain family names but is ordered by the localized ones; IPAMincho, for
    // example, is placed as IPA明朝. The comparison therefore needs the shown names.
    for (const QString &f : japanese)
        shown << KTFontUtil::localizedFamilyName(f);
    QStringList sorted = shown;
    // The sort must be stable: names that are equal apart from case keep the order the list gave
    // them. An unstable sort could swap such a pair and fail a list that is in order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(shown, sorted);

    ASSERT_TRUE(QFileInfo::exists(verdictFile()));
    // Refused families are recorded as well as accepted ones. Without the false entries they would
    // have to be tested again in each run.
    const QVariantMap kept = verdicts();
    EXPECT_EQ(kept.value(QStringLiteral("IPAGothic")), QVariant(true));
    EXPECT_EQ(kept.value(QStringLiteral("DejaVu Sans")), QVariant(false));
    EXPECT_EQ(kept.value(QStringLiteral("Noto Sans CJK SC")), QVariant(false));

    // A second run with no new family leaves the file alone.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
    {
        // The file is closed at the end of this block, before the next run reads it.
        QFile f(verdictFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A time far in the past makes a rewrite visible even on a file system with coarse time
        // stamps, where two writes shortly after each other could look the same.
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(KTFontUtil::availableJapaneseFontWithFontSize(12), japanese);
    EXPECT_EQ(QFileInfo(verdictFile()).lastModified(), old);

    // The kept verdicts are final: a family recorded NO is not tested again.
    QVariantMap edited = kept;
    // The font itself is unchanged and would pass the test again, so its absence from the next
    // list can come only from the file.
    edited.insert(QStringLiteral("IPAMincho"), false);
    ASSERT_TRUE(KTFontUtil::writeJapaneseFontPlist(edited));
    EXPECT_FALSE(KTFontUtil::availableJapaneseFontWithFontSize(12).contains(QStringLiteral("IPAMincho")));
    // Puts the real verdicts back, or the edited one would keep IPAMincho out of the lists from
    // here on.
    ASSERT_TRUE(KTFontUtil::writeJapaneseFontPlist(kept));

    // A damaged file counts as empty and is written anew.
    {
        QFile f(verdictFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text breaks off inside a key, so it cannot be parsed as a property list.
        f.write("<plist><dict><key>IPAGothic");
    }
    // The full list returns at once, and the next line shows that the verdicts were also written
    // back to the file.
    EXPECT_EQ(KTFontUtil::availableJapaneseFontWithFontSize(12), japanese);
    EXPECT_EQ(verdicts().value(QStringLiteral("IPAGothic")), QVariant(true));
}

// The languages come from one read of each family's file, kept in the cache
// folder: the sets agree with the name tables, and a later run (a fresh
// cache object on the kept file) reads only a font it has not seen.
TEST(KTFontUtil, ChineseAndForeignSetsFollowTheNameTablesReadOncePerFamily)
{
    // The counter runs on for the life of the process, so only differences between two readings
    // mean anything.
    const quint64 before = vp::FontCatalog::nameTableReads();
    // A first run: both lists built, every family tested.
    const QStringList families = KTFontUtil::availableFamilies(false);
    KTFontUtil::availableJapaneseFontWithFontSize(12);
    const quint64 firstRun = vp::FontCatalog::nameTableReads() - before;
    EXPECT_GT(firstRun, 0u);
    // Two lists were built, but one read per family is the upper bound: what the first list
    // learned has to serve the second.
    EXPECT_LE(firstRun, quint64(families.size()));

    for (const QString &family : families) {
        SCOPED_TRACE(qPrintable(family));
        // The languages are read from the regular face of the family, and each family in the list
        // must have one.
        const std::optional<vp::FontFace> face = KTFontUtil::regularFaceOfFamily(family);
        ASSERT_TRUE(face);
        const QStringList languages = vp::FontCatalog::readFamilyNameLanguages(*face);
        // A name in simplified or traditional Chinese makes a family Chinese. Korean, or a bare zh
        // without a script, puts it among the CJK fonts below but not among the Chinese ones.
        const bool chinese = languages.contains(QStringLiteral("zh-Hans")) || languages.contains(QStringLiteral("zh-Hant"));
        const bool otherCjk = chinese || languages.contains(QStringLiteral("ko"))
            || languages.contains(QStringLiteral("zh"));
        EXPECT_EQ(KTFontUtil::isChaineseFontFamily(family), chinese);
        // A Japanese name takes a family out of the foreign set, even when it has Chinese names
        // too.
        EXPECT_EQ(KTFontUtil::isForeignCjkFontFamily(family), otherCjk && !languages.contains(QStringLiteral("ja")));
    }
    // The loop above derives its expectations from the name tables; these are fixed answers for
    // known fonts. The Korean design shows the difference between the two sets: foreign, but not
    // Chinese.
    const struct {
        const char *family;
        bool chinese, foreign;
    } known[] = {
        {"Noto Sans CJK SC", true, true}, {"Noto Serif CJK TC", true, true}, {"Noto Sans CJK KR", false, true},
        {"Noto Sans CJK JP", false, false}, {"IPAGothic", false, false},     {"DejaVu Sans", false, false},
    };
    for (const auto &k : known) {
        EXPECT_EQ(KTFontUtil::isChaineseFontFamily(QString::fromLatin1(k.family)), k.chinese) << k.family;
        EXPECT_EQ(KTFontUtil::isForeignCjkFontFamily(QString::fromLatin1(k.family)), k.foreign) << k.family;
    }
    // A full locale identifier with a region finds the fonts for its script.
    EXPECT_EQ(KTFontUtil::localeDesignFontFamilyWithLocaleIdentifier(QStringLiteral("zh-Hans-CN")).contains(
                  QStringLiteral("Noto Sans CJK SC")),
              true);

    // A later run on the kept cache file, with one font added: only that one is read.
    const QString kept = vp::FontNameLanguageCache::defaultFilePath();
    ASSERT_TRUE(QFileInfo::exists(kept));
    QTemporaryDir later;
    // The copy bears the name the cache looks for in its folder. Working on a copy leaves the real
    // cache file as it is.
    ASSERT_TRUE(QFile::copy(kept, later.filePath(QStringLiteral("font-name-languages.json"))));
    // The variable holds for the whole process, so its value is kept and put back at the end.
    const QByteArray savedCache = qgetenv("VARNO_CACHE_HOME");
    qputenv("VARNO_CACHE_HOME", later.path().toLocal8Bit());
    const QString added = later.filePath(QStringLiteral("VarnoLaterHei.ttf"));
    QString why;
    // The glyphs are those of a Japanese font; only the names are changed. The Chinese verdict
    // below can therefore come from the name table alone.
    ASSERT_TRUE(fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, added, QStringLiteral("VarnoLaterHei"),
                                              QStringLiteral("VarnoLaterHei-Regular"), {QStringLiteral("zh-Hant:後來黑體")},
                                              &why))
        << qPrintable(why);
    ASSERT_TRUE(vp::FontCatalog::registerFontFile(added));
    // Taken after the registration, so that reads made while registering the file are not counted.
    const quint64 beforeLater = vp::FontCatalog::nameTableReads();
    EXPECT_TRUE(KTFontUtil::isChaineseFontFamily(QStringLiteral("VarnoLaterHei")));
    EXPECT_TRUE(KTFontUtil::isForeignCjkFontFamily(QStringLiteral("VarnoLaterHei")));
    EXPECT_TRUE(KTFontUtil::isChaineseFontFamily(QStringLiteral("Noto Sans CJK SC")));
    // Three questions, one read: the new family is read for the first question and known for the
    // second, and Noto Sans CJK SC comes from the copied file.
    EXPECT_EQ(vp::FontCatalog::nameTableReads() - beforeLater, 1u);
    qputenv("VARNO_CACHE_HOME", savedCache);
}

TEST(KTFontUtil, FamilyListsAreBuiltAgainOnlyWhenTheFontSetChanged)
{
    const QStringList all = KTFontUtil::availableFamilies(false);
    EXPECT_TRUE(all.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(all.contains(QStringLiteral("IPAGothic")));
    // False means that nothing had to be rebuilt. The second call shows that asking does not
    // itself count as a change.
    EXPECT_FALSE(KTFontUtil::refreshAvailableFontFamilyList());
    EXPECT_FALSE(KTFontUtil::refreshAvailableFontFamilyList());
    EXPECT_EQ(KTFontUtil::availableFamilies(false), all);
}

TEST(KTFontUtil, FontsPlacedInTheFontFolderAreRegisteredAndAnnounced)
{
    const QString folder = KTFontUtil::fontFolderPath();
    // The folder is not taken for granted: it is created here together with its parents.
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Fixture {
        QString source, file, family, postScript;
        QStringList localized;
    };
    // The first three are made from the same Japanese font and draw the same kana, so their names
    // alone decide between them. The last is made from a Latin font and fails for want of kana.
    const Fixture fixtures[] = {
        {fontfixtures::ipaGothic, "VarnoTestGothic.ttf", "VarnoTestGothic", "VarnoTestGothic-Regular",
         {QStringLiteral("ja:バルノ試験ゴシック")}},
        {fontfixtures::ipaGothic, "VarnoTestHei.ttf", "VarnoTestHei", "VarnoTestHei-Regular",
         {QStringLiteral("zh-Hans:巴尔诺测试黑体")}},
        {fontfixtures::ipaGothic, "VarnoHGSujiTest.otf", "VarnoHGSujiTest", "VarnoHGSujiTest-Regular", {}},
        {fontfixtures::dejaVuSans, "VarnoTestLatin.ttf", "VarnoTestLatin", "VarnoTestLatin-Regular", {}},
    };
    for (const Fixture &f : fixtures) {
        QString why;
        ASSERT_TRUE(fontfixtures::makeRenamedFont(f.source, folder + QLatin1Char('/') + f.file, f.family, f.postScript,
                                                  f.localized, &why))
            << qPrintable(why);
    }
    // A damaged file and a file that is no font are skipped.
    {
        // This file has a font's extension but not its content, while the text file next to it
        // fails by extension. Both lie in the folder during the installation, which still has to
        // succeed.
        QFile bad(folder + QStringLiteral("/Damaged.ttf"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a font at all");
        QFile text(folder + QStringLiteral("/readme.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    }
    // Lying in the folder is not enough: the fonts enter the lists only through installFont.
    EXPECT_FALSE(KTFontUtil::availableFamilies(false).contains(QStringLiteral("VarnoTestGothic")));

    int announced = 0;
    // The callback writes to the counter by reference. The observer is declared after the counter
    // and so is destroyed before it.
    vp::ScopedObserver observer(KTFontUtil::fontlistReloadedNotification(), QCoreApplication::instance(),
                                [&](const vp::Notification &) {
                                    ++announced;
                                    // The lists are rebuilt before the announcement.
                                    EXPECT_TRUE(KTFontUtil::availableFamilies(false).contains(
                                        QStringLiteral("VarnoTestGothic")));
                                });
    vp::Error error;
    EXPECT_TRUE(KTFontUtil::installFont(&error));
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(announced, 0); // on the main thread's next turn
    // Delivers the waiting announcement; without a turn of the event loop the count would stay at
    // 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 1);

    const QStringList all = KTFontUtil::availableFamilies(false);
    const QStringList japanese = KTFontUtil::availableFamilies(true);
    for (const Fixture &f : fixtures)
        EXPECT_TRUE(all.contains(f.family)) << qPrintable(f.family);
    EXPECT_TRUE(japanese.contains(QStringLiteral("VarnoTestGothic")));
    EXPECT_FALSE(japanese.contains(QStringLiteral("VarnoTestHei")));     // Chinese design
    EXPECT_FALSE(japanese.contains(QStringLiteral("VarnoHGSujiTest")));  // excluded name
    EXPECT_FALSE(japanese.contains(QStringLiteral("VarnoTestLatin")));   // no kana
    // The reload tested the four new families and added their verdicts to the file, refused ones
    // included.
    const QVariantMap kept = verdicts();
    EXPECT_EQ(kept.value(QStringLiteral("VarnoTestGothic")), QVariant(true));
    EXPECT_EQ(kept.value(QStringLiteral("VarnoTestHei")), QVariant(false));
    EXPECT_EQ(kept.value(QStringLiteral("VarnoHGSujiTest")), QVariant(false));
    EXPECT_EQ(kept.value(QStringLiteral("VarnoTestLatin")), QVariant(false));

    // The Japanese names lead back to the font.
    EXPECT_EQ(KTFontUtil::localizedFamilyName(QStringLiteral("VarnoTestGothic")), QStringLiteral("バルノ試験ゴシック"));
    // The Japanese name leads to the family name here and to the PostScript name below; the two
    // differ by the ending -Regular, so a mix-up would show.
    EXPECT_EQ(KTFontUtil::familyNameFromLocalizedFamilyName(QStringLiteral("バルノ試験ゴシック")),
              QStringLiteral("VarnoTestGothic"));
    EXPECT_EQ(KTFontUtil::fontNameFromLocalizedFontName(QStringLiteral("バルノ試験ゴシック")),
              QStringLiteral("VarnoTestGothic-Regular"));
    const vp::Font font = KTFontUtil::fontFromLocalizedFontNameSize(QStringLiteral("バルノ試験ゴシック"), 20);
    EXPECT_EQ(font.face().postScriptName, QStringLiteral("VarnoTestGothic-Regular"));
    EXPECT_EQ(font.pointSize(), 20);
    EXPECT_TRUE(KTFontUtil::isInstalledFont(QStringLiteral("VarnoTestGothic-Regular")));
    EXPECT_TRUE(KTFontUtil::isContainedAvailableFontFamiliesFont(font));

    // Installing again registers nothing new, and the lists stay.
    const quint64 generation = vp::FontCatalog::generation();
    // The result counts newly registered fonts. The files are found and read again, but as all are
    // known the count is 0 and the generation of the catalog stays, which is why no list is
    // rebuilt. The optional may be dereferenced because the folder was created above.
    EXPECT_EQ(KTFontUtil::registerFonts(KTFontUtil::fontsFromFontURLs(*KTFontUtil::fontURLsFromBaseURL(folder))), 0);
    EXPECT_EQ(vp::FontCatalog::generation(), generation);
    EXPECT_FALSE(KTFontUtil::refreshAvailableFontFamilyList());
}

TEST(KTFontUtil, FontFilesByExtensionAndFolder)
{
    QTemporaryDir dir;
    // The files are empty: finding them goes by name and kind only, and the content matters first
    // when fonts are made of them.
    for (const char *name : {"a.ttf", "b.otf", "c.ttc", "d.TTF", "e.txt", ".hidden.ttf"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name ends like a font file, to show that the extension alone does not decide.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.ttf")));
    EXPECT_TRUE(KTFontUtil::isFontFile(dir.filePath(QStringLiteral("a.ttf"))));
    EXPECT_FALSE(KTFontUtil::isFontFile(dir.filePath(QStringLiteral("d.TTF")))); // the extension is case-sensitive
    EXPECT_FALSE(KTFontUtil::isFontFile(dir.filePath(QStringLiteral("sub.ttf"))));
    EXPECT_FALSE(KTFontUtil::isFontFile(dir.filePath(QStringLiteral("missing.ttf"))));
    const std::optional<QStringList> files = KTFontUtil::fontURLsFromBaseURL(dir.path());
    ASSERT_TRUE(files);
    QStringList names;
    for (const QString &f : *files)
        names << QFileInfo(f).fileName();
    // Three of the seven entries remain, in the order of their names. The upper-case extension,
    // the text file, the hidden file and the folder drop out.
    EXPECT_EQ(names, (QStringList{"a.ttf", "b.otf", "c.ttc"}));
    // A folder that does not exist gives no list at all, which differs from the empty list of a
    // folder without fonts.
    EXPECT_FALSE(KTFontUtil::fontURLsFromBaseURL(dir.filePath(QStringLiteral("missing"))));
    // Empty files are no fonts: nothing to make of them.
    EXPECT_TRUE(KTFontUtil::fontsFromFontURLs(*files).isEmpty());
    // A font file comes back together with the path it was read from, so the caller can tell which
    // file a font belongs to.
    const QList<FontWithURL> real = KTFontUtil::fontsFromFontURLs({fontfixtures::ipaGothic});
    ASSERT_EQ(real.size(), 1);
    EXPECT_EQ(real[0].font.face().postScriptName, QStringLiteral("IPAGothic"));
    EXPECT_EQ(real[0].url, fontfixtures::ipaGothic);
}

TEST(KTFontUtil, RecentlyUsedFamiliesKeepTheFiveNewestWithoutDuplicates)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // The steps below spell out the whole list after each save, so they must start from none.
    defaults.removeObjectForKey(QStringLiteral("RecentlyUsedFontList"));
    int changes = 0;
    // Without a context object the callback runs during the save itself: the count is checked
    // after the loop with no turn of the event loop in between.
    vp::ScopedObserver observer(KTFontUtil::recentlyUsedFontListChangedNotification(), nullptr,
                                [&](const vp::Notification &) { ++changes; });
    struct Step {
        const char *family;
        QStringList expected;
    };
    // The third step names a family that is already in the list, and it moves to the front instead
    // of appearing twice. The seventh adds a sixth family, so the oldest, IPAMincho, drops off the
    // end.
    const Step steps[] = {
        {"IPAGothic", {"IPAGothic"}},
        {"IPAMincho", {"IPAMincho", "IPAGothic"}},
        {"IPAGothic", {"IPAGothic", "IPAMincho"}},
        {"IPAexGothic", {"IPAexGothic", "IPAGothic", "IPAMincho"}},
        {"IPAexMincho", {"IPAexMincho", "IPAexGothic", "IPAGothic", "IPAMincho"}},
        {"DejaVu Sans", {"DejaVu Sans", "IPAexMincho", "IPAexGothic", "IPAGothic", "IPAMincho"}},
        {"Noto Sans CJK JP", {"Noto Sans CJK JP", "DejaVu Sans", "IPAexMincho", "IPAexGothic", "IPAGothic"}},
    };
    for (const Step &s : steps) {
        KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(QString::fromLatin1(s.family));
        EXPECT_EQ(defaults.stringArrayForKey(QStringLiteral("RecentlyUsedFontList")), s.expected) << s.family;
    }
    // Every save is announced, also the one that only changed the order.
    EXPECT_EQ(changes, int(std::size(steps)));

    // A family no longer installed leaves the list and the stored defaults.
    defaults.setObject(QStringList{"IPAGothic", "No Such Family", "IPAMincho"}, QStringLiteral("RecentlyUsedFontList"));
    // The check returns the cleaned list and also stores it, as the next line shows; the order of
    // the remaining families is kept.
    EXPECT_EQ(KTFontUtil::checkUserDefaultRecentlyUsedFontList(), (QStringList{"IPAGothic", "IPAMincho"}));
    EXPECT_EQ(defaults.stringArrayForKey(QStringLiteral("RecentlyUsedFontList")), (QStringList{"IPAGothic", "IPAMincho"}));
    defaults.removeObjectForKey(QStringLiteral("RecentlyUsedFontList"));
}

TEST(KTFontUtil, NamesAndFallbacks)
{
    // An unknown family name gives an empty text that is not null, so the line below tells the two
    // apart. The lookup of a font name, at the end of this group, gives null instead.
    EXPECT_EQ(KTFontUtil::familyNameFromLocalizedFamilyName(QString()), QStringLiteral(""));
    EXPECT_FALSE(KTFontUtil::familyNameFromLocalizedFamilyName(QString()).isNull());
    EXPECT_EQ(KTFontUtil::familyNameFromLocalizedFamilyName(QStringLiteral("存在しない書体")), QStringLiteral(""));
    EXPECT_EQ(KTFontUtil::familyNameFromLocalizedFamilyName(QStringLiteral("IPA明朝")), QStringLiteral("IPAMincho"));
    EXPECT_EQ(KTFontUtil::localizedFamilyName(QStringLiteral("IPAexGothic")), QStringLiteral("IPAexゴシック"));
    EXPECT_TRUE(KTFontUtil::fontNameFromLocalizedFontName(QStringLiteral("存在しない書体")).isNull());

    const vp::Font system = KTFontUtil::systemFontOfSize(12);
    ASSERT_TRUE(system.isValid());
    bool japanese = false;
    // The answer comes through the pointer, and the flag starts as false so that a call which
    // wrote nothing would fail the check.
    KTFontUtil::realSystemFontOfSizeIsJapaneseEncoding(12, &japanese);
    EXPECT_TRUE(japanese);
    // The system font goes by its own installed names, so users' settings find it again.
    EXPECT_EQ(KTFontUtil::fontFromLocalizedFontNameSize(system.displayName(), 12).face(), system.face());
    // With nothing to choose from, the display name of the system font is the answer.
    EXPECT_EQ(KTFontUtil::firstMatchingAvailableFontNameInFontNames({}), system.displayName());
    // Names that are not installed are passed over and the first one that is wins.
    EXPECT_EQ(KTFontUtil::firstMatchingAvailableFontNameInFontNames({"No Such Font", "IPAMincho"}),
              QStringLiteral("IPAMincho"));
    // The fallback keeps the size that was asked for and changes only the face.
    const vp::Font fallback = KTFontUtil::fontFromLocalizedFontNameSize(QStringLiteral("存在しない書体"), 9);
    EXPECT_EQ(fallback.face(), KTFontUtil::systemFontOfSize(9).face());
    EXPECT_EQ(fallback.pointSize(), 9);

    EXPECT_TRUE(KTFontUtil::isBundledFont(QStringLiteral("MorvekScriptL1")));
    EXPECT_TRUE(KTFontUtil::isInstalledFont(QStringLiteral("MorvekSansL1-M")));
    EXPECT_TRUE(KTFontUtil::isInstalledFont(QStringLiteral("IPAGothic")));
    // The whole name has to match; a name one letter short is not enough.
    EXPECT_FALSE(KTFontUtil::isInstalledFont(QStringLiteral("IPAGothi")));
    // The excluded part may stand anywhere in the name but is compared with case, so AHGSujiB is
    // excluded and hgsuji is not.
    EXPECT_TRUE(KTFontUtil::isExcludeJapaneseFontFamilyName(QStringLiteral("AHGSujiB")));
    EXPECT_FALSE(KTFontUtil::isExcludeJapaneseFontFamilyName(QStringLiteral("hgsuji")));
    EXPECT_TRUE(KTFontUtil::isInvisibleFontWithFontName(QStringLiteral(".Hidden")));
}

TEST(KTFontUtil, ListAndCardFontsComeFromTheSettingsAndAreRepairedWhenMissing)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // With no settings at all, and also with settings that lack the key, the restriction to
    // Japanese fonts counts as on.
    defaults.removeObjectForKey(QStringLiteral("KTInputSettings"));
    EXPECT_TRUE(KTFontUtil::checkUserDefaultsOnlyJpFont());
    // The font named here cannot be found, so the list has no font info and the card an empty
    // name. Nothing is replaced until the check below is called.
    setInputSettings({{"ListFontName", QStringLiteral("Morvek人名ゴシック体L1-M")}, {"ListFontSize", 13}});
    EXPECT_TRUE(KTFontUtil::checkUserDefaultsOnlyJpFont());
    EXPECT_FALSE(KTFontUtil::fontInfoForContactList());
    EXPECT_TRUE(KTFontUtil::fontNameForContactCard().isEmpty());

    // True means that the setting was repaired, and a second call finds nothing left to do. Only
    // the name is replaced: the size of 13 set by the user stays.
    EXPECT_TRUE(KTFontUtil::checkUserDefaultsFontForContactList());
    const QVariantMap repaired = defaults.dictionaryForKey(QStringLiteral("KTInputSettings"));
    EXPECT_EQ(repaired.value(QStringLiteral("ListFontName")).toString(), KTFontUtil::systemFontOfSize(12).displayName());
    EXPECT_EQ(repaired.value(QStringLiteral("ListFontSize")).toInt(), 13);
    // After the repair of the list font there is nothing to repair for the card either.
    EXPECT_FALSE(KTFontUtil::checkUserDefaultsFontForContactList());
    EXPECT_FALSE(KTFontUtil::checkUserDefaultsFontForContactCard());
    const std::optional<KTFontInfo> info = KTFontUtil::fontInfoForContactList();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fontSize(), 13);
    EXPECT_EQ(info->font().pointSize(), 13);
    EXPECT_TRUE(info->fontColor().isValid());

    // A display name, or failing that a localized family name.
    setInputSettings({{"ListFontName", QStringLiteral("IPA明朝")}, {"ListFontSize", 15.5}, {"OnlyJpFont", false}});
    ASSERT_TRUE(KTFontUtil::fontInfoForContactList());
    EXPECT_EQ(KTFontUtil::fontInfoForContactList()->font().face().postScriptName, QStringLiteral("IPAMincho"));
    // A fractional size is kept and not rounded.
    EXPECT_EQ(KTFontUtil::fontInfoForContactList()->fontSize(), 15.5);
    // No separate card font is set here, yet the card gets the font named for the list.
    EXPECT_EQ(KTFontUtil::fontNameForContactCard(), QStringLiteral("IPAMincho"));
    EXPECT_FALSE(KTFontUtil::checkUserDefaultsOnlyJpFont());

    // The lists take the face of the setting, by display name or by the font's own names.
    struct Case {
        const char *setting;
        const char *family;
        const char *style;
    };
    // Four ways to name a face: the Japanese family name, the English one, the display name with
    // its style, and the PostScript name. The last two must lead to the bold face and not just to
    // the family.
    const Case cases[] = {{"IPA明朝", "IPAMincho", "Regular"},
                          {"IPAMincho", "IPAMincho", "Regular"},
                          {"Noto Sans CJK JP Bold", "Noto Sans CJK JP", "Bold"},
                          {"NotoSansCJKjp-Bold", "Noto Sans CJK JP", "Bold"}};
    QFont base;
    // The settings below name no size, and 21 is an unlikely default, so finding it in the result
    // shows that the size comes from the font passed in.
    base.setPointSizeF(21);
    for (const Case &c : cases) {
        setInputSettings({{"ListFontName", QString::fromUtf8(c.setting)}});
        const QFont f = KTFontUtil::qtFontWithListFontSetting(base);
        EXPECT_EQ(f.family(), QString::fromLatin1(c.family)) << c.setting;
        EXPECT_EQ(f.styleName(), QString::fromLatin1(c.style)) << c.setting;
        EXPECT_EQ(f.pointSizeF(), 21) << c.setting;
    }
    setInputSettings({{"ListFontName", QStringLiteral("存在しない書体")}});
    // A name that is set but not found leads to the system font, whereas an absent name, as below,
    // returns the base font untouched.
    EXPECT_EQ(KTFontUtil::qtFontWithListFontSetting(base).family(), KTFontUtil::systemFontOfSize(12).toQFont().family());
    setInputSettings({});
    EXPECT_EQ(KTFontUtil::qtFontWithListFontSetting(base), base);
    defaults.removeObjectForKey(QStringLiteral("KTInputSettings"));
}

TEST(KTFontUtil, ListProvidersFollowTheSettingOrListEverything)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // The same object is used before and after the setting changes, so the setting has to be read
    // on each call and not when the provider is created.
    KTSortedFontListProvider sorted;
    defaults.removeObjectForKey(QStringLiteral("KTInputSettings"));
    // The size of 30 has no influence on the families: the list equals the one built without a
    // size.
    EXPECT_EQ(sorted.availableFontFamiliesWithSize(30), KTFontUtil::availableFamilies(true));
    setInputSettings({{"OnlyJpFont", false}});
    EXPECT_EQ(sorted.availableFontFamiliesWithSize(30), KTFontUtil::availableFamilies(false));
    defaults.removeObjectForKey(QStringLiteral("KTInputSettings"));

    EXPECT_EQ(KTJapaneseFontListProvider().availableFontFamiliesWithSize(12), KTFontUtil::availableFamilies(true));
    // This provider is asked while no setting is stored and still lists Latin fonts, so the
    // default restriction to Japanese fonts does not reach it.
    const QStringList every = DefaultFontListProvider().availableFontFamiliesWithSize(12);
    EXPECT_TRUE(every.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(every.contains(QStringLiteral("IPAMincho")));
    QStringList sortedNames = every;
    // Stable for the same reason as in the first test: names equal apart from case must keep their
    // places.
    std::stable_sort(sortedNames.begin(), sortedNames.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(every, sortedNames);
}

TEST(KTFontUtil, ControlsTakeTheFaceAtTheirOwnSizeAndMenusTheMessageFont)
{
    QLineEdit field;
    QFont own = field.font();
    // The control has 17 points and the font passed in has 30, so the final size tells which of
    // the two was kept.
    own.setPointSizeF(17);
    field.setFont(own);
    // The optional is dereferenced without a check, so this test needs IPAMincho to be installed.
    const vp::Font mincho = *vp::Font::withName(QStringLiteral("IPAMincho"), 30);
    KTFontUtilControls::applyFontToControl(mincho, &field);
    EXPECT_EQ(field.font().family(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(field.font().pointSizeF(), 17);

    QMenu menu;
    menu.addAction(QStringLiteral("一"));
    menu.addAction(QStringLiteral("二"));
    // The size is set on the actions and not on the menu, so it is read back from each action; an
    // entry added later would not have it.
    KTFontUtilControls::changeMenuItemFontSize(&menu, 11);
    for (QAction *a : menu.actions())
        EXPECT_EQ(a->font().pointSizeF(), 11);
}
