/*
 * Checks how string tables are parsed and how a bundle answers look-ups from an ordered list of
 * resource folders. The table tests feed text or bytes straight to the parser, while the bundle
 * tests write two small folders, A and B, into a temporary directory and query them together.
 * Earlier folders win over later ones, and ja.lproj wins over Base.lproj. What a bundle has read
 * stays in its caches, so several tests rewrite files afterwards to see whether an answer comes
 * from memory or from disk.
 */
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StringTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <thread>

using vp::Bundle;
using vp::StringTable;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in QString's own
// namespace, which these macros open if Qt was built with one. Failures then show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << qUtf8Printable(s) << '"'; }
QT_END_NAMESPACE

namespace {

// Makes the parent folders and replaces any earlier content. The file is closed on return, so a
// reader that follows sees all the bytes. A failed assertion leaves only this helper, not the test
// that called it.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(data);
}

QByteArray utf16LE(const QString &text)
{
    // The encoder writes no byte order mark by default, so the mark is put in front by hand.
    QStringEncoder enc(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(text));
}

QByteArray plist(const QVariant &value, vp::PropertyList::Format format = vp::PropertyList::Format::XML)
{
    // EXPECT is used because ASSERT needs a function that returns void; a failed write gives empty
    // bytes.
    auto r = vp::PropertyList::write(value, format);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : QByteArray();
}

TEST(StringTable, TextFormat)
{
    // In the raw string the backslashes reach the parser unchanged. There \U3042 is hexadecimal
    // and gives あ, while \101 is octal, 65, and gives A.
    const QString text = QString::fromUtf8(R"(/* A comment
   over two lines */
"plain" = "value";
// a line comment
"escapes" = "tab\there \"quoted\" back\\slash\nnew line \U3042 \101";
unquoted_key = unquoted.value-1;
"key only";
"empty" = "";
"日本語" = "はい";    /* trailing comment */
"plain" = "later one wins";
)");
    vp::Error error;
    const auto table = StringTable::parseText(text, &error);
    ASSERT_TRUE(table) << qPrintable(error.localizedDescription());
    EXPECT_EQ(table->value("plain"), "later one wins");
    EXPECT_EQ(table->value("escapes"), QString::fromUtf8("tab\there \"quoted\" back\\slash\nnew line あ A"));
    EXPECT_EQ(table->value("unquoted_key"), "unquoted.value-1");
    // A key with no value stands for itself.
    EXPECT_EQ(table->value("key only"), "key only");
    EXPECT_TRUE(table->contains("empty"));
    EXPECT_EQ(table->value("empty"), "");
    EXPECT_EQ(table->value(QString::fromUtf8("日本語")), QString::fromUtf8("はい"));
    // Seven entries are written, but "plain" comes twice and its later value replaces the first,
    // which leaves six.
    EXPECT_EQ(table->size(), 6);

    const auto braced = StringTable::parseText(R"({ "a" = "b"; })");
    ASSERT_TRUE(braced);
    EXPECT_EQ(braced->value("a"), "b");
    // A text without entries is a valid, empty table, not an error.
    EXPECT_TRUE(StringTable::parseText("  \n/* only a comment */\n")->isEmpty());
}

TEST(StringTable, MalformedTablesAreRefusedWithTheLine)
{
    const std::pair<const char *, const char *> cases[] = {
        {"\"a\" = \"b\";\n\"c\" = \"d\"\n\"e\" = \"f\";", "line 3"},
        {"\"a\" = \"never closed;\n", "unterminated string"},
        {"/* open comment\n\"a\" = \"b\";", "unterminated comment"},
        {"\"a\" = ;", "expected a string"},
        {"= \"b\";", "expected a string"},
        {"{ \"a\" = \"b\";", "missing '}'"},
        {"\"a\" = \"b\" \"c\";", "expected ';'"},
    };
    for (const auto &[text, why] : cases) {
        vp::Error error;
        EXPECT_FALSE(StringTable::parseText(QString::fromUtf8(text), &error)) << text;
        EXPECT_EQ(error.code(), vp::PropertyListReadCorruptError) << text;
        EXPECT_TRUE(error.localizedDescription().contains(QLatin1String(why)))
            << text << " -> " << qPrintable(error.localizedDescription());
    }
}

TEST(StringTable, EncodingsAndPropertyListForms)
{
    const QString text = QString::fromUtf8("\"k\" = \"値\";");
    // The same entry as UTF-8 without and with a mark, UTF-16 in both byte orders, and an XML and
    // a binary property list. Only the XML one also holds the number "n", which the table must
    // leave out.
    const QByteArray forms[] = {
        text.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        utf16LE(text),
        QByteArray("\xFE\xFF", 2) + QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(text)),
        plist(QVariantMap{{"k", QString::fromUtf8("値")}, {"n", 3}}),
        plist(QVariantMap{{"k", QString::fromUtf8("値")}}, vp::PropertyList::Format::Binary),
    };
    for (const QByteArray &data : forms) {
        vp::Error error;
        const auto table = StringTable::parse(data, &error);
        ASSERT_TRUE(table) << data.left(16).toHex().constData() << " " << qPrintable(error.localizedDescription());
        EXPECT_EQ(table->value("k"), QString::fromUtf8("値"));
        EXPECT_FALSE(table->contains("n")) << "values that are not strings are left out";
    }
    vp::Error error;
    // A well-formed property list is still refused when its root is an array, because a table
    // needs keys.
    EXPECT_FALSE(StringTable::parse(plist(QVariantList{"a"}), &error));
    EXPECT_EQ(error.code(), vp::PropertyListReadCorruptError);
    EXPECT_FALSE(StringTable::parse(QByteArray("\"k\" = \"\xFF\xFE\xFD\";"), &error)) << "not UTF-8";
    EXPECT_FALSE(StringTable::load("/nonexistent/x.strings", &error));
    // A missing file has a code of its own, so callers can tell it from a damaged one.
    EXPECT_EQ(error.code(), vp::FileNoSuchFileError);
}

// Folders A and B overlap on purpose: names found in both show which folder wins, and names found
// in one show that the search goes on. File contents name their origin.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        a = dir.filePath("A");
        b = dir.filePath("B");
        writeFile(a + "/Info.plist", plist(QVariantMap{{"CFBundleIdentifier", "jp.example.first"}, {"OnlyA", 1}}));
        writeFile(b + "/Info.plist", plist(QVariantMap{{"CFBundleIdentifier", "jp.example.second"}, {"OnlyB", 2}}));
        writeFile(a + "/ja.lproj/Localizable.strings",
                  utf16LE(QString::fromUtf8("/* Japanese */\n\"Hello\" = \"こんにちは\";\n")));
        writeFile(a + "/Base.lproj/Localizable.strings", "\"Hello\" = \"Hello (base)\";\n\"OnlyBase\" = \"base\";\n");
        writeFile(b + "/ja.lproj/Localizable.strings", "\"Hello\" = \"from B\";\n\"OnlyB\" = \"b\";\n");
        // A table may also be a property list, here directly in the folder and outside any .lproj.
        writeFile(a + "/UndoStrings.plist", plist(QVariantMap{{"KTCM Add Item", QString::fromUtf8("連絡先の追加")}}));
        // Unreadable on purpose, for the look-up that must pass over it.
        writeFile(b + "/Broken.strings", "\"never closed");
        writeFile(a + "/images/x.png", "A");
        writeFile(b + "/images/x.png", "B");
        writeFile(b + "/images/y.png", "B");
        writeFile(b + "/images/notes.txt", "B");
        writeFile(a + "/ja.lproj/z.png", "A");
        writeFile(a + "/Base.lproj/z.png", "A base");
        writeFile(b + "/Data.dat", "B");
    }

    QTemporaryDir dir;
    QString a, b;
};

TEST_F(BundleTest, InfoDictionaryMergesFoldersInOrder)
{
    // Both folders define CFBundleIdentifier and A, listed first, wins; OnlyB is still filled in
    // from B.
    Bundle bundle({a, b});
    EXPECT_EQ(bundle.bundleIdentifier(), "jp.example.first");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("OnlyA").toInt(), 1);
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("OnlyB").toInt(), 2);
    EXPECT_FALSE(bundle.objectForInfoDictionaryKey("Missing").isValid());
    EXPECT_EQ(bundle.resourcePath(), a);
    // A folder that does not exist gives an empty dictionary.
    EXPECT_EQ(Bundle({dir.filePath("none")}).infoDictionary(), QVariantMap());
}

TEST_F(BundleTest, FindsResourcesFolderByFolder)
{
    Bundle bundle({a, b});
    // The extension may come with or without its dot, or as part of the name. The paths through
    // ../A lead to files that exist, so their empty results show a refusal and not a failed
    // search.
    const std::tuple<const char *, const char *, const char *, QString> cases[] = {
        {"x", "png", "images", a + "/images/x.png"},
        {"x", ".png", "images", a + "/images/x.png"},
        {"y", "png", "images", b + "/images/y.png"},
        {"z", "png", "", a + "/ja.lproj/z.png"},
        {"Data", "dat", "", b + "/Data.dat"},
        {"Data.dat", "", "", b + "/Data.dat"},
        {"missing", "png", "", QString()},
        {"../A/Info", "plist", "", QString()},
        {"x", "png", "../A/images", QString()},
        {"/etc/passwd", "", "", QString()},
    };
    for (const auto &[name, ext, sub, expected] : cases)
        EXPECT_EQ(bundle.pathForResource(name, ext, sub), expected) << name << "." << ext << " in " << sub;
    EXPECT_EQ(bundle.URLForResource("y", "png", "images"), QUrl::fromLocalFile(b + "/images/y.png"));
    EXPECT_TRUE(bundle.URLForResource("missing").isEmpty());

    // x.png is in both folders but is listed once, from A; notes.txt is left out by its type.
    EXPECT_EQ(bundle.pathsForResourcesOfType("png", "images"),
              (QStringList{a + "/images/x.png", b + "/images/y.png"}));
    EXPECT_EQ(bundle.URLsForResourcesWithExtension("png", "images"),
              (QList<QUrl>{QUrl::fromLocalFile(a + "/images/x.png"), QUrl::fromLocalFile(b + "/images/y.png")}));
    // Without a subfolder the search covers the .lproj folders but not images, and z.png is listed
    // once, from ja.lproj.
    EXPECT_EQ(bundle.pathsForResourcesOfType("png"), (QStringList{a + "/ja.lproj/z.png"}));
}

TEST_F(BundleTest, LocalizedStrings)
{
    Bundle bundle({a, b});
    // The columns are key, fallback value, table and expected text. An empty table name means
    // Localizable. When no entry is found the fallback is returned, and when that is empty too,
    // the key itself.
    const std::tuple<const char *, const char *, const char *, const char *> cases[] = {
        {"Hello", "", "", "こんにちは"},          // ja.lproj before Base.lproj, folder A before B
        {"OnlyBase", "", "Localizable", "base"},
        {"OnlyB", "", "", "b"},                   // a later folder fills what the first lacks
        {"KTCM Add Item", "", "UndoStrings", "連絡先の追加"},
        {"Missing", "Fallback", "", "Fallback"},
        {"Missing", "", "", "Missing"},
        {"Hello", "", "NoSuchTable", "Hello"},
        {"anything", "", "Broken", "anything"},   // an unreadable table is skipped
        {"Hello", "", "../A/ja.lproj/Localizable", "Hello"},
    };
    for (const auto &[key, value, table, expected] : cases) {
        EXPECT_EQ(bundle.localizedString(key, QString::fromUtf8(value), table), QString::fromUtf8(expected))
            << key << " in " << table;
    }
    EXPECT_EQ(bundle.localizedString(QString(), "v"), "v");

    // Tables are kept until the caches are dropped.
    writeFile(a + "/ja.lproj/Localizable.strings", "\"Hello\" = \"changed\";");
    // The file on disk already says "changed", so the old text can only come from the cache.
    EXPECT_EQ(bundle.localizedString("Hello"), QString::fromUtf8("こんにちは"));
    bundle.invalidateCaches();
    EXPECT_EQ(bundle.localizedString("Hello"), "changed");
}

TEST_F(BundleTest, PreloadOnAnotherThreadReadsWhatTheLookUpsThenAnswer)
{
    Bundle bundle({a, b});
    // The join comes before any look-up, so this checks what the preload leaves behind, not
    // look-ups running beside it. The list also holds a path through ../A, which must not disturb
    // the other tables.
    std::thread preload([&bundle] { bundle.preload({"Localizable", "UndoStrings", "../A/ja.lproj/Localizable"}); });
    preload.join();
    // The files change after the preload: the answers are the ones read then.
    writeFile(a + "/Info.plist", plist(QVariantMap{{"CFBundleIdentifier", "jp.example.changed"}}));
    // Had the preload missed a table, its first look-up below would read "changed".
    writeFile(a + "/ja.lproj/Localizable.strings", "\"Hello\" = \"changed\";");
    writeFile(a + "/UndoStrings.plist", plist(QVariantMap{{"KTCM Add Item", "changed"}}));
    EXPECT_EQ(bundle.bundleIdentifier(), "jp.example.first");
    EXPECT_EQ(bundle.localizedString("Hello"), QString::fromUtf8("こんにちは"));
    EXPECT_EQ(bundle.localizedString("OnlyB"), "b");
    EXPECT_EQ(bundle.localizedString("KTCM Add Item", {}, "UndoStrings"), QString::fromUtf8("連絡先の追加"));
    // A table left out of the preload is read on its first use, as before.
    writeFile(b + "/Other.strings", "\"k\" = \"v\";");
    // Other.strings did not exist during the preload, and is still found.
    EXPECT_EQ(bundle.localizedString("k", {}, "Other"), "v");
}

TEST_F(BundleTest, BundleWithPathUsesThePlatformLayout)
{
    // In this layout Info.plist lies in Contents, while tables and images lie in
    // Contents/Resources; the bundle has to read from both.
    const QString root = dir.filePath("Framework.framework");
    writeFile(root + "/Contents/Info.plist", plist(QVariantMap{{"CFBundleIdentifier", "jp.example.framework"}}));
    writeFile(root + "/Contents/Resources/ja.lproj/Localizable.strings", "\"k\" = \"v\";");
    writeFile(root + "/Contents/Resources/icon.png", "x");
    auto bundle = Bundle::bundleWithPath(root);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), "jp.example.framework");
    EXPECT_EQ(bundle->localizedString("k"), "v");
    EXPECT_EQ(bundle->pathForResource("icon", "png"), QDir::cleanPath(root) + "/Contents/Resources/icon.png");

    // A has no Contents folder, so it is taken as a plain resource folder. A path that does not
    // exist gives no bundle at all.
    auto plain = Bundle::bundleWithPath(a);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->bundleIdentifier(), "jp.example.first");
    EXPECT_FALSE(Bundle::bundleWithPath(dir.filePath("nothing here")));
}

TEST_F(BundleTest, MainBundleFollowsTheResourceFolders)
{
    const QByteArray saved = qgetenv("VARNO_RESOURCES");
    // The variable lists the folders in search order, separated by colons. It is set before the
    // reset, so that the main bundle is made anew from these folders; the same two steps at the
    // end put the earlier setting back for later tests.
    qputenv("VARNO_RESOURCES", (a + ":" + b).toUtf8());
    Bundle::resetMainBundle();
    EXPECT_EQ(Bundle::mainBundle().bundleIdentifier(), "jp.example.first");
    EXPECT_EQ(vp::localizedString("Hello"), QString::fromUtf8("こんにちは"));
    qputenv("VARNO_RESOURCES", saved);
    Bundle::resetMainBundle();
}

TEST(MainBundle, ShipsTheApplicationsInformation)
{
    // Reads the resources in the source tree directly, so the result does not depend on
    // VARNO_RESOURCES.
    Bundle bundle({QStringLiteral(VP_SOURCE_DIR "/resources")});
    EXPECT_EQ(bundle.bundleIdentifier(), "jp.co.tessaro.VarnoPellik");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleName").toString(), "VarnoPellik");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString").toString(), "29.0.0");
    EXPECT_FALSE(bundle.objectForInfoDictionaryKey("ProductID").toString().isEmpty());
    const QVariantList omit = bundle.objectForInfoDictionaryKey("OmitYears").toList();
    // An assertion, because first() on an empty list is not allowed.
    ASSERT_FALSE(omit.isEmpty());
    EXPECT_EQ(omit.first().toLongLong(), 1604);
}

} // namespace
