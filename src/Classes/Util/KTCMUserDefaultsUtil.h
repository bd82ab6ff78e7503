// Typed access to two settings groups kept as one dictionary each: the other
// settings ("KTEtcSettings": the snapping switches) and the find-and-replace
// settings ("KTCMReplaceSettings"). Each operation has a twin that takes the
// store to use (the settings migrations work on an older store). A sub-key
// save reads the group, changes one key and writes the group back. Nothing
// here flushes the store.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vp {
class UserDefaults;
}

class KTCMUserDefaultsUtil {
public:
    KTCMUserDefaultsUtil() = delete;

    // "KTEtcSettings"
    static QVariant loadEtcSettings(vp::UserDefaults *defaults = nullptr);
    static void saveEtcSettings(const QVariantMap &settings, vp::UserDefaults *defaults = nullptr);
    static QVariant loadEtcSettingsSubKey(const QString &key, vp::UserDefaults *defaults = nullptr);
    static void saveEtcSettingsSubKey(const QString &key, const QVariant &value, vp::UserDefaults *defaults = nullptr);
    static bool loadEtcSettingsUseSnapMode(vp::UserDefaults *defaults = nullptr);
    static void saveEtcSettingsUseSnapMode(bool on, vp::UserDefaults *defaults = nullptr);
    static bool loadEtcSettingsUseHapticFeedback(vp::UserDefaults *defaults = nullptr);
    static void saveEtcSettingsUseHapticFeedback(bool on, vp::UserDefaults *defaults = nullptr);

    // "KTCMReplaceSettings"
    static QVariant loadReplaceSettings(vp::UserDefaults *defaults = nullptr);
    static void saveReplaceSettings(const QVariantMap &settings);
    // Does nothing unless both the dictionary and the store are given.
    static void saveReplaceSettingsWithReplaceDictionary(const QVariant &settings, vp::UserDefaults *defaults);
    static QVariant loadReplaceSettingsSubKey(const QString &key);
    static void saveReplaceSettingsSubKey(const QString &key, const QVariant &value);
    static QVariant loadReplaceSettingsReplaceTarget();
    static void saveReplaceSettingsReplaceTarget(const QVariant &value);
    static QVariant loadReplaceSettingsReplaceList();
    static void saveReplaceSettingsReplaceList(const QVariant &value);
    static QString loadReplaceSettingsReplaceMenu1();
    static void saveReplaceSettingsReplaceMenu1(const QString &value);
    static QString loadReplaceSettingsReplaceMenu2();
    static void saveReplaceSettingsReplaceMenu2(const QString &value);
    static QString loadReplaceSettingsBeforeReplaceText();
    static void saveReplaceSettingsBeforeReplaceText(const QString &value);
    static QVariant loadReplaceSettingsReplaceFuzzySearchValue();
    static void saveReplaceSettingsReplaceFuzzySearchValue(const QVariant &value);
    static QString loadReplaceSettingsAfterReplaceText();
    static void saveReplaceSettingsAfterReplaceText(const QString &value);
    static bool loadReplaceSettingsReplaceCheck();
    static void saveReplaceSettingsReplaceCheck(bool on);
};
