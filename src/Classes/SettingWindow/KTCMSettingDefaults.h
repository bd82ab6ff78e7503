// The factory values of the settings roots that the settings window edits,
// and the filling of the roots that are missing from a user-defaults store.
// The application shell writes them at every launch; the settings window
// again when it is created, so it never works on a missing root.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace vp {
class UserDefaults;
}

class KTCMSettingDefaults {
public:
    KTCMSettingDefaults() = delete;

    static QVariantList factorySenders();
    static QVariantMap factoryInputSettings();
    static QVariantMap factoryInputLists();
    static QVariantMap factoryEtcSettings();
    // {"AutoPostCode": YES}, the helps of the settings window.
    static QVariantMap factorySettingWindowSettings();

    // Writes the factory value of every root the store holds nothing under
    // ("KTInitialSettingTab", "KTSenders" with "KTDefaultSender",
    // "KTInputSettings" — or its missing "SettingWindowSettings" —,
    // "KTInputLists", "KTEtcSettings", "KTDESettings", "KTQuickStartSettings")
    // and flushes. Answers whether the sender list was written.
    static bool fillMissingRoots(vp::UserDefaults &defaults);
};
