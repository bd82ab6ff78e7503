// The factory settings against a property list transcribed by hand, and the
// merge rules for settings that already exist.
#include "Classes/Common/KTUserDefaultsUtil.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/KeyValueCoding.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs KTUserDefaultsUtil against a settings store kept in a temporary folder, so a test starts
// without stored settings. One test fills the empty store and compares the whole result with a
// reference property list through the recursive expectSame. The next puts its own values in first,
// then checks which of them are left alone and which gain sub-keys. The last needs no store, as it
// calls the merge helper on plain maps.
class FactoryDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable has to be set before the reset, so that the store the test then asks for is
        // looked up under the temporary folder.
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override { vp::UserDefaults::resetStandardUserDefaults(); }
    vp::UserDefaults &defaults() { return vp::UserDefaults::standard(); }
    // Holds what is in the program's own domain, which lets a test tell a key that was never
    // written from one that has a value.
    QVariantMap stored() { return defaults().persistentDomainForName(defaults().domainName()); }
    QTemporaryDir dir;
};

// Numbers compare by value, so an integer 0 and a stored 0 agree whatever their width.
void expectSame(const QVariant &actual, const QVariant &expected, const QString &where)
{
    // The type of the expected value picks the branch. An actual value that is no map converts to
    // an empty one, so its missing keys are reported.
    if (expected.typeId() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        // Comparing the key lists catches surplus keys too; the loop below walks only the expected
        // ones.
        EXPECT_EQ(QStringList(a.keys()), QStringList(e.keys())) << where.toStdString();
        for (auto it = e.cbegin(); it != e.cend(); ++it)
            expectSame(a.value(it.key()), it.value(), where + QLatin1Char('/') + it.key());
    } else if (expected.typeId() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        // Stops this call before a.at(i) could run past a shorter list. Only this level returns;
        // the callers go on with their other entries.
        ASSERT_EQ(a.size(), e.size()) << where.toStdString();
        for (int i = 0; i < e.size(); ++i)
            expectSame(a.at(i), e.at(i), where + QStringLiteral("[%1]").arg(i));
    } else {
        EXPECT_EQ(actual.typeId() == QMetaType::Bool, expected.typeId() == QMetaType::Bool) << where.toStdString();
        // As text, an integer 20 and a double 20.0 are both "20". The check above keeps a true
        // apart from the string "true".
        EXPECT_EQ(actual.toString(), expected.toString()) << where.toStdString();
    }
}

} // namespace

TEST_F(FactoryDefaults, AnEmptyStoreGetsExactlyTheFactoryValues)
{
    KTUserDefaultsUtil::createDefaultUserDefaults();
    const auto expected = vp::PropertyList::readFile(QStringLiteral(VP_COMMON_TEST_DATA "/FactoryDefaults.plist"));
    ASSERT_TRUE(expected.ok());
    expectSame(stored(), expected.value(), QStringLiteral("root"));
    // Written to disk, not only kept in memory; a boolean reads as 1 as a number.
    vp::UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(defaults().arrayForKey(QStringLiteral("KTSenders")).size(), 10);
    EXPECT_EQ(vp::valueForKeyPath(defaults().objectForKey(QStringLiteral("KTEtcSettings")), QStringLiteral("backupLimit")).toInt(), 1);
}

TEST_F(FactoryDefaults, ExistingValuesStayAndOnlyTheNamedSubKeysAreMerged)
{
    defaults().setObject(QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("自分")}}}, QStringLiteral("KTSenders"));
    defaults().setObject(QVariantMap{{QStringLiteral("ListFontSize"), 20.0}}, QStringLiteral("KTInputSettings"));
    defaults().setObject(QVariantMap{{QStringLiteral("backup"), false}}, QStringLiteral("KTEtcSettings"));
    defaults().setObject(QVariantMap(), QStringLiteral("KTDESettings"));
    // These five keys are set before the call because the merge looks at what is already there.
    defaults().setObject(QStringLiteral("design"), QStringLiteral("KTInitialSettingTab"));
    KTUserDefaultsUtil::createDefaultUserDefaults();

    EXPECT_FALSE(stored().contains(QStringLiteral("KTDefaultSender"))); // only together with the senders
    EXPECT_EQ(defaults().arrayForKey(QStringLiteral("KTSenders")).size(), 1);
    // The release keys of the later migration join the existing sender.
    EXPECT_TRUE(defaults().arrayForKey(QStringLiteral("KTSenders")).first().toMap().contains(QStringLiteral("LastNamePronunciation")));
    const QVariantMap input = defaults().dictionaryForKey(QStringLiteral("KTInputSettings"));
    EXPECT_EQ(input.value(QStringLiteral("ListFontSize")).toDouble(), 20.0);
    // The nested map was absent, so it is made whole, while ListFontSize beside it keeps 20 and
    // HonorificName stays out.
    EXPECT_EQ(input.value(QStringLiteral("SettingWindowSettings")).toMap(),
              (QVariantMap{{QStringLiteral("AutoPostCode"), true}}));
    EXPECT_FALSE(input.contains(QStringLiteral("HonorificName")));
    EXPECT_TRUE(input.contains(QStringLiteral("CardWindowDisplay")));
    EXPECT_EQ(defaults().dictionaryForKey(QStringLiteral("KTEtcSettings")).size(), 1); // no UseSnapMode added
    EXPECT_TRUE(defaults().dictionaryForKey(QStringLiteral("KTDESettings")).isEmpty()); // empty counts as present
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("KTInitialSettingTab")), QStringLiteral("design"));
    // A top-level key not set above is still filled in.
    EXPECT_TRUE(stored().contains(QStringLiteral("KTQuickStartSettings")));
}

TEST(KTUserDefaultsUtil, AddKeyIfNotHaveCopiesAndKeepsExistingValues)
{
    const QVariantMap original{{QStringLiteral("A"), 1}};
    EXPECT_EQ(KTUserDefaultsUtil::addKeyIfNotHave(original, QStringLiteral("A"), 2), original);
    EXPECT_EQ(KTUserDefaultsUtil::addKeyIfNotHave(original, QStringLiteral("B"), 2),
              (QVariantMap{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}}));
    // The merged map is a separate result: adding B leaves the map passed in with its single
    // entry.
    EXPECT_EQ(original.size(), 1);
    // A value of another type is still a value.
    const QVariantMap text{{QStringLiteral("A"), QStringLiteral("x")}};
    EXPECT_EQ(KTUserDefaultsUtil::addKeyIfNotHave(text, QStringLiteral("A"), 2), text);
}
