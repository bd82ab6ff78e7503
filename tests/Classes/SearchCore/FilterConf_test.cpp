// The syllabary tables, the target-item table and the filter configurations
// read from the shipped definitions and from item preference files, with
// "DataSource" taken as a plain file name only.
#include "Classes/SearchCore/KTCMFilterConf.h"
#include "Classes/SearchCore/KTCMFilterDefinitionFile.h"
#include "Classes/SearchCore/KTCMFilterUtil.h"
#include "Classes/Util/KTContentsPathManager.h"

#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One entry in the shape of the definition file. The type decides how "DataSource" is read: as the
// target item for "Preset" and "Unique", as the name of a preference file for "File".
QVariantMap definition(int id, const char *type, const QString &dataSource)
{
    return {{QStringLiteral("ID"), id},
            {QStringLiteral("Name"), QStringLiteral("filter %1").arg(id)},
            {QStringLiteral("Source"),
             QVariantMap{{QStringLiteral("Type"), QString::fromLatin1(type)}, {QStringLiteral("DataSource"), dataSource}}}};
}

// A user contents folder of this test's own, holding the given preference files.
struct ContentsFolder {
    QTemporaryDir dir;
    // Member initializers run before the constructor's body, so this keeps the value from before
    // the folder is put in place. The destructor's body puts it back before dir is removed.
    QByteArray old = qgetenv("VARNO_DATA_HOME");
    ContentsFolder() { qputenv("VARNO_DATA_HOME", dir.path().toUtf8()); }
    ~ContentsFolder() { qputenv("VARNO_DATA_HOME", old); }
    void write(const QString &name, const QVariantMap &contents)
    {
        // "Def" is appended without a separator, so the directory has to end in one. The name is
        // joined as given, which lets a test place a file beside "Def" with "../". The assertion
        // leaves only this function, not the calling test.
        const QString folder = KTContentsPathManager::sandboxContentsDirectory() + QStringLiteral("Def");
        QDir().mkpath(folder);
        ASSERT_TRUE(vp::PropertyList::writeFile(folder + QLatin1Char('/') + name, contents));
    }
};

} // namespace

TEST(FilterUtil, SyllabaryRowsNamesAndIDs)
{
    // The ID is the type plus 11: type 0 gives 11, type 17 gives 28. Types 0 to 9 are kana rows
    // named after their first kana, 10 to 17 are groups of capitals named after their first
    // letter.
    const struct {
        int type;
        const char *letters, *name;
        int id;
    } rows[] = {
        {0, "あいうえお", "あ行", 11}, {1, "かきくけこ", "か行", 12}, {7, "やゆよ", "や行", 18},
        {9, "わゐゑをん", "わ行", 20}, {10, "ABC", "A", 21},          {17, "VWXYZ", "V", 28},
    };
    for (const auto &r : rows) {
        const auto letters = KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(r.type);
        ASSERT_TRUE(letters) << r.type;
        EXPECT_EQ(letters->join(QString()), QString::fromUtf8(r.letters));
        EXPECT_EQ(KTCMFilterUtil::japaneseSyllabaryStringBySyllabaryType(r.type), QString::fromUtf8(r.name));
        EXPECT_EQ(KTCMFilterUtil::filterItemIDBySyllabaryType(r.type), r.id);
    }
    // Every kana and every capital letter is in exactly one row.
    QString all;
    for (int t = 0; t < KTCMFilterUtil::SyllabaryTypeCount; ++t)
        all += KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(t)->join(QString());
    // 48 is nine rows of five kana and the three of や行; 26 is seven groups of three letters and
    // the five of "VWXYZ".
    EXPECT_EQ(all.size(), 48 + 26);
    // The two values just outside the range 0 to 17. Letters and name are then missing, but the ID
    // falls back to 11, that of あ行, so the ID alone doesn't tell a bad type.
    for (int type : {18, -1}) {
        EXPECT_FALSE(KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(type));
        EXPECT_TRUE(KTCMFilterUtil::japaneseSyllabaryStringBySyllabaryType(type).isNull());
        EXPECT_EQ(KTCMFilterUtil::filterItemIDBySyllabaryType(type), 11);
    }
}

TEST(FilterUtil, TargetItemsGiveFieldCodesSubKeysAndKeyPaths)
{
    // A sub key tells apart items that share a field code: "AddressLine1" and "URLItems" are both
    // field 31, with 23 and 16. A null key path stands for an empty result, which a known item can
    // have as well: "lastUpdate" has field 48 and no path. Unknown keys give 0, 0 and an empty
    // path.
    const struct {
        const char *key;
        int field, subKey;
        const char *keyPath;
    } rows[] = {
        {"LastNamePronunciation", 63, 0, "lastNamePronunciation"},
        {"OrganizationName", 64, 0, "organizationName"},
        {"Personality", 57, 0, "personality"},
        {"AddressLine1", 31, 23, nullptr},
        {"URLItems", 31, 16, nullptr},
        {"lastUpdate", 48, 0, nullptr},
        {"lastname", 0, 0, nullptr}, // keys compare exactly
        {"Unknown", 0, 0, nullptr},
    };
    for (const auto &r : rows) {
        const QString key = QString::fromLatin1(r.key);
        EXPECT_EQ(KTCMFilterUtil::searchKeyFromfilterTargetItem(key), r.field) << r.key;
        EXPECT_EQ(KTCMFilterUtil::searchSubKeyFromfilterTargetItem(key), r.subKey) << r.key;
        EXPECT_EQ(KTCMFilterUtil::targetItemFieldFromKeyString(key),
                  r.keyPath ? QString::fromLatin1(r.keyPath) : QString()) << r.key;
    }
}

TEST(FilterConf, TypesGiveTargetItemAndCompareType)
{
    const KTCMFilterConf preset =
        KTCMFilterConf::filterConfWithDictionary(definition(11, "Preset", QStringLiteral("JapaneseSyllabary")));
    EXPECT_TRUE(preset.isFilterPreset());
    EXPECT_FALSE(preset.isFilterFromFile() || preset.isFilterUnique());
    EXPECT_EQ(preset.targetItem(), QStringLiteral("JapaneseSyllabary"));
    // Compare types here follow from the filter's type, 0 for "Preset" and 2 for "Unique", as
    // these two read no file.
    EXPECT_EQ(preset.compareType().toInt(), 0);
    EXPECT_EQ(preset.filterID().toInt(), 11);
    const KTCMFilterConf unique =
        KTCMFilterConf::filterConfWithDictionary(definition(13, "Unique", QStringLiteral("OrganizationName")));
    EXPECT_TRUE(unique.isFilterUnique());
    EXPECT_EQ(unique.compareType().toInt(), 2);
    const KTCMFilterConf other = KTCMFilterConf::filterConfWithDictionary(definition(99, "Other", QStringLiteral("x")));
    EXPECT_FALSE(other.isFilterPreset() || other.isFilterFromFile() || other.isFilterUnique());
    EXPECT_TRUE(other.targetItem().isEmpty());
    // Validity is checked instead of the number, since toInt() of an invalid variant is 0 and
    // would look like the compare type of a preset.
    EXPECT_FALSE(other.compareType().isValid());
    // A default-constructed configuration answers like one of unknown type, with no ID and no
    // items.
    const KTCMFilterConf none;
    EXPECT_FALSE(none.isFilterPreset() || none.isFilterFromFile() || none.isFilterUnique());
    EXPECT_FALSE(none.filterID().isValid());
    EXPECT_EQ(none.numOfFilterItemConf(), 0);
}

TEST(FilterConf, FileItemsTakeTheFilesTargetAndComparison)
{
    ContentsFolder contents;
    // The first item names a comparison and a target of its own, 2 and "Hobby", against the file's
    // 1 and "MemoLine1"; the second names neither. The checks below expect the file's values for
    // the first item.
    contents.write(QStringLiteral("Memo.plist"),
                   {{QStringLiteral("TargetItem"), QStringLiteral("MemoLine1")},
                    {QStringLiteral("CompareType"), 1},
                    {QStringLiteral("ListItems"),
                     QVariantList{QVariantMap{{QStringLiteral("ID"), 11},
                                              {QStringLiteral("Name"), QStringLiteral("様")},
                                              {QStringLiteral("CompareType"), 2},
                                              {QStringLiteral("TargetItem"), QStringLiteral("Hobby")},
                                              {QStringLiteral("CompItems"), QStringList{QStringLiteral("様")}}},
                                  QVariantMap{{QStringLiteral("ID"), 12}, {QStringLiteral("Name"), QStringLiteral("殿")}}}}});
    const KTCMFilterConf conf = KTCMFilterConf(definition(20, "File", QStringLiteral("Memo.plist")));
    EXPECT_EQ(conf.targetItem(), QStringLiteral("MemoLine1"));
    EXPECT_EQ(conf.compareType().toInt(), 1);
    ASSERT_EQ(conf.numOfFilterItemConf(), 2);
    const KTCMFilterItemConf *first = conf.filterItemConfAtIndex(0);
    EXPECT_EQ(first->compareType().toInt(), 1);
    EXPECT_EQ(first->targetItem(), QStringLiteral("MemoLine1"));
    EXPECT_EQ(first->numOfCompItems(), 1);
    EXPECT_EQ(first->compItemAtIndex(0), QStringLiteral("様"));
    // Past the end a compare item is a null string, while an item configuration is a null pointer,
    // for a negative index too.
    EXPECT_TRUE(first->compItemAtIndex(1).isNull());
    EXPECT_EQ(conf.filterItemConfAtIndex(1)->filterItemName(), QStringLiteral("殿"));
    EXPECT_FALSE(conf.filterItemConfAtIndex(2));
    EXPECT_FALSE(conf.filterItemConfAtIndex(-1));

    // A data source that is not a plain file name of the folder reads nothing.
    contents.write(QStringLiteral("../Outside.plist"), {{QStringLiteral("TargetItem"), QStringLiteral("Hobby")}});
    // The file outside "Def" exists and has a target item, so an empty target shows that the name
    // was refused, not that nothing was found. The second name leads to the same file by a longer
    // way. "Missing.plist" is a plain name without a file and gives the same empty configuration.
    for (const char *name : {"../Outside.plist", "Def/../../Outside.plist", "/etc/passwd", "..", "", "Missing.plist"}) {
        const KTCMFilterConf refused(definition(21, "File", QString::fromLatin1(name)));
        EXPECT_TRUE(refused.targetItem().isEmpty()) << name;
        EXPECT_EQ(refused.numOfFilterItemConf(), 0) << name;
    }
}

TEST(FilterConf, TheShippedDefinitionsHoldTheFiltersTheListsAskFor)
{
    ContentsFolder contents; // no user copies: the shipped files are read
    const QString path = KTContentsPathManager::sharedContentsPathManager()->pathForKey(
        QStringLiteral("KTDefFilter"), KTContentsPathManager::ResourceLocation);
    const auto read = vp::PropertyList::readFile(path);
    ASSERT_TRUE(read.ok()) << path.toStdString();
    // Keyed by ID, so the checks don't depend on the order of the entries in the file.
    QHash<int, KTCMFilterConf> byID;
    for (const QVariant &entry : read.value().toList()) {
        const KTCMFilterConf conf(entry.toMap());
        byID.insert(conf.filterID().toInt(), conf);
    }
    for (int id : {11, 12, 13, 14, 15, 16, 17})
        EXPECT_TRUE(byID.contains(id)) << id;
    // One item for each prefecture of Japan in the usual numbering, where 東京都 is the 13th and so
    // has index 12.
    EXPECT_EQ(byID.value(14).numOfFilterItemConf(), 47);
    EXPECT_EQ(byID.value(14).filterItemConfAtIndex(12)->filterItemName(), QStringLiteral("東京都"));
    EXPECT_EQ(byID.value(15).numOfFilterItemConf(), 8);
    EXPECT_EQ(byID.value(16).targetItem(), QStringLiteral("dateOfCreation"));
    EXPECT_EQ(byID.value(17).targetItem(), QStringLiteral("lastUpdate"));
    EXPECT_EQ(byID.value(17).filterItemConfAtIndex(0)->compareType().toInt(), -1);
}

// A definition file is parsed once for all the contacts that ask, and read
// again as soon as it changes: rewritten with the same size, replaced, removed.
TEST(FilterDefinitionFile, AChangedFileIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FilterSample.plist"));
    // Has to return nothing, because ASSERT_TRUE leaves the lambda with a plain return.
    auto write = [&](const char *value) {
        ASSERT_TRUE(vp::PropertyList::writeFile(path, QVariantMap{{QStringLiteral("Key"), QString::fromLatin1(value)}}));
    };
    auto read = [&] {
        const auto r = KTCMReadFilterDefinitionFile(path);
        // A failed read becomes a text that is never written to the file, so a value kept from an
        // earlier read can't pass for the error expected after the removal.
        return r.ok() ? r.value().toMap().value(QStringLiteral("Key")).toString() : QStringLiteral("<error>");
    };
    write("aaaa");
    EXPECT_EQ(read(), QStringLiteral("aaaa"));
    // Nothing changed in between: a kept result has to equal the first one.
    EXPECT_EQ(read(), QStringLiteral("aaaa"));
    // "aaaa" and "bbbb" give files of equal length written in quick succession, so comparing sizes
    // alone would go on returning the old value.
    write("bbbb"); // the same size, at once
    EXPECT_EQ(read(), QStringLiteral("bbbb"));
    {
        // The inner block closes the file and so flushes it before the next read.
        QFile f(path); // written over in place, longer
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(vp::PropertyList::write(QVariantMap{{QStringLiteral("Key"), QStringLiteral("cccccc")}}).value());
    }
    EXPECT_EQ(read(), QStringLiteral("cccccc"));
    // A result kept from before must not outlive its file: the read has to fail and not return
    // "cccccc".
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(read(), QStringLiteral("<error>"));
}
