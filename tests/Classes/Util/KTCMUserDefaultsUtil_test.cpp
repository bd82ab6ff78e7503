// The typed settings accessors: defaults for missing keys, stored values
// winning, sub-key saves keeping the rest of the group, the store twins.
#include "Classes/Util/KTCMUserDefaultsUtil.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the standard store at a temporary directory for each test, so that defaults are read from
// an empty store.
class SettingsAccessors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the reset, so that the store created afterwards uses this directory.
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
    }
    // Runs before the directory member is destroyed, so no store from this test outlives its
    // files.
    void TearDown() override { vp::UserDefaults::resetStandardUserDefaults(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsAccessors, EtcSettingsDefaultsAndSubKeySaves)
{
    EXPECT_TRUE(KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode());
    EXPECT_TRUE(KTCMUserDefaultsUtil::loadEtcSettingsUseHapticFeedback());
    // Reading a default does not write it: the group is still absent after two reads.
    EXPECT_FALSE(KTCMUserDefaultsUtil::loadEtcSettings().isValid());
    KTCMUserDefaultsUtil::saveEtcSettingsUseSnapMode(false);
    EXPECT_EQ(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings")),
              (QVariantMap{{QStringLiteral("UseSnapMode"), false}}));
    EXPECT_FALSE(KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode());
    // Other keys of the group stay.
    KTCMUserDefaultsUtil::saveEtcSettingsSubKey(QStringLiteral("backup"), true);
    KTCMUserDefaultsUtil::saveEtcSettingsUseHapticFeedback(false);
    const QVariantMap etc = KTCMUserDefaultsUtil::loadEtcSettings().toMap();
    // The three keys are UseSnapMode, backup and the haptic one, so neither later save replaced
    // the group.
    EXPECT_EQ(etc.size(), 3);
    // The stored key is spelled with a capital B, unlike the method's name. Changing it would lose
    // values already saved.
    EXPECT_FALSE(etc.value(QStringLiteral("UseHapticFeedBack")).toBool());

    // The twins work on the store they are given.
    vp::UserDefaults older(QStringLiteral("VarnoPellik28"));
    // The standard store says false by now, so true shows that this store is read on its own.
    EXPECT_TRUE(KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode(&older));
    KTCMUserDefaultsUtil::saveEtcSettingsUseSnapMode(false, &older);
    EXPECT_FALSE(KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode(&older));
    // backup exists in the standard store, but a look-up in another store does not fall back to
    // it.
    EXPECT_EQ(KTCMUserDefaultsUtil::loadEtcSettingsSubKey(QStringLiteral("backup"), &older), QVariant());
}

TEST_F(SettingsAccessors, ReplaceSettingsDefaults)
{
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu1(), QStringLiteral("すべての項目"));
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu2(), QStringLiteral("〒"));
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsBeforeReplaceText(), QString());
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsAfterReplaceText(), QString());
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceTarget().toInt(), 0);
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceFuzzySearchValue().toInt(), 0);
    EXPECT_TRUE(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceCheck());
    // The list has no default, so callers get an invalid variant and must check for it.
    EXPECT_FALSE(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceList().isValid());

    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceMenu2(QStringLiteral("住所1"));
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceCheck(false);
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu2(), QStringLiteral("住所1"));
    EXPECT_FALSE(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceCheck());
    // The group exists now, yet this key still gives its default: defaults apply per key and not
    // per group.
    EXPECT_EQ(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu1(), QStringLiteral("すべての項目"));

    // Without a dictionary the given store stays as it is.
    vp::UserDefaults other(QStringLiteral("ReplaceTwin"));
    // An invalid variant stands for no dictionary, and saving it must not create an empty group.
    KTCMUserDefaultsUtil::saveReplaceSettingsWithReplaceDictionary(QVariant(), &other);
    EXPECT_FALSE(KTCMUserDefaultsUtil::loadReplaceSettings(&other).isValid());
    // A real dictionary does create the group, which shows that the earlier save was skipped
    // because of its argument and not because of the store.
    KTCMUserDefaultsUtil::saveReplaceSettingsWithReplaceDictionary(QVariantMap{{QStringLiteral("ReplaceCheck"), true}}, &other);
    EXPECT_TRUE(KTCMUserDefaultsUtil::loadReplaceSettings(&other).isValid());
}
