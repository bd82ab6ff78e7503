// The one place that decides which fonts exist: the family lists (all, and
// those that count as Japanese, whose verdicts are kept in the user's
// Japanese font list file and tested once per family), look-ups by the
// localized names users see, the system font and its fallbacks, the fonts of
// the contact list and card, the recently used families, and the font files
// registered for this process (the fonts placed in the contents folder's
// ".Fonts") with the rebuilt list announced afterwards. The helpers that act
// on controls and menus are KTFontUtilControls', with the widgets.
//
// Everything runs on the main thread except installFont and the file
// operations it uses, which the application runs once on a background thread.
// The family lists are built on first demand and built again only when the
// installed set changed (a registration or a change of fontconfig's set-up).
#pragma once

#include "Classes/Util/KTFontInfo.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Graphics/Font.h"

#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class KTFontUtil {
public:
    KTFontUtil() = delete;

    // Notification names: after the family lists were rebuilt following a
    // registration (object: the application object), and after the recent
    // list changed (no object).
    static QString fontlistReloadedNotification() { return QStringLiteral("KTFontlistReloadedNotification"); }
    static QString recentlyUsedFontListChangedNotification()
    {
        return QStringLiteral("RecentlyUsedFontListChangedNotification");
    }

    // --- families and the Japanese test ---
    // The cached Japanese or all-family list, built when missing.
    static QStringList availableFamilies(bool japaneseOnly);
    // Builds both cached lists again when they are missing or the installed
    // font set changed since they were built; otherwise keeps them. True when
    // it rebuilt them.
    static bool refreshAvailableFontFamilyList();
    // The state of the installed font set the cached lists were built for
    // (building them when missing): menus made from the lists keep this to
    // know when to build again.
    static quint64 availableFamiliesGeneration();
    // Uncached: the Japanese or all-family list.
    static QStringList availableFamiliesWithSize(bool japaneseOnly, double size);
    static QStringList availableJapaneseFontWithFontSize(double size);
    static QStringList availableAllFontFamiliesWithFontSize(double size);
    // The sample-text test: the family's font draws every character of the
    // sample text but the last one itself.
    static bool isJapaneseFontWithFontFamilyNameFontSize(const QString &family, double size);
    static QString japaneseSampleText();
    static QStringList excludeJapaneseFont();
    static bool isExcludeJapaneseFontFamilyName(const QString &family);
    // Families designed for a locale ("zh-Hans-CN", "zh-Hant-CN"): those whose
    // family names are given in its language and script.
    static QSet<QString> localeDesignFontFamilyWithLocaleIdentifier(const QString &localeIdentifier);
    static bool isChaineseFontFamily(const QString &family);
    // YES when the family's names are in Korean or Chinese and none is in
    // Japanese: such families are never listed as Japanese.
    static bool isForeignCjkFontFamily(const QString &family);
    // The Japanese font list file: family name → verdict.
    static QVariantMap readJapaneseFontPlist();
    static bool writeJapaneseFontPlist(const QVariantMap &dictionary);

    // --- names and look-ups ---
    // The family's name as users see it (the Japanese one when the font has
    // one); the name itself for an unknown family.
    static QString localizedFamilyName(const QString &family);
    // The family's regular upright face (or the closest one); none for a
    // family that is not installed.
    static std::optional<vp::FontFace> regularFaceOfFamily(const QString &family);
    // The font of a display name: the cached PostScript name, else the first
    // available face with that display name, else the first family with that
    // localized name, else systemFontOfSize.
    static vp::Font fontFromLocalizedFontNameSize(const QString &displayName, double size);
    // PostScript name of the face with that display name; null when none.
    static QString fontNameFromLocalizedFontName(const QString &displayName);
    static QString familyNameFromLocalizedFontName(const QString &displayName);
    // The family of a localized family name; "" for null and unknown names.
    static QString familyNameFromLocalizedFamilyName(const QString &localizedFamilyName);
    static QString fontNameFromLocalizedFontNameCache(const QString &displayName);
    static void registerFontNameCacheLocalizedFontName(const QString &postScriptName, const QString &displayName);
    static void registerFamilyNameCacheLocalizedFontName(const QString &family, const QString &localizedFamily);
    static bool isInvisibleFontWithFontName(const QString &name);
    static bool isBundledFont(const QString &postScriptName);
    static bool isInstalledFont(const QString &postScriptName);
    static bool isContainedAvailableFontFamiliesFont(const vp::Font &font);
    // The first name a font can be made from; else the default font's display name.
    static QString firstMatchingAvailableFontNameInFontNames(const QStringList &names);

    // --- system font ---
    // The platform's user-interface font; *isJapanese tells whether it draws Japanese.
    static vp::Font realSystemFontOfSizeIsJapaneseEncoding(double size, bool *isJapanese);
    // That font when it draws Japanese, else the first installed of
    // "HiraginoSans-W3", "HiraginoSans-W6", "HiraMaruPro-W4", else that font.
    static vp::Font systemFontOfSize(double size);

    // --- the contact list and card ("KTInputSettings") ---
    static std::optional<KTFontInfo> fontInfoForContactList();
    static QString fontNameForContactCard();
    // Repair a stored font that is not installed: the system font's display
    // name is stored instead; true when repaired.
    static bool checkUserDefaultsFontForContactList();
    static bool checkUserDefaultsFontForContactCard();
    static bool checkUserDefaultsOnlyJpFont();
    // The font a stored setting names: by its display name, else by one of
    // the font's own names (PostScript, full or family name), else the
    // system font.
    static vp::Font fontFromSettingName(const QString &name, double size);
    // `base` in the face of the list font ("ListFontName"), its size kept;
    // `base` itself when the setting is empty.
    static QFont qtFontWithListFontSetting(const QFont &base);

    // --- recently used families ("RecentlyUsedFontList", newest first, at most 5) ---
    static void saveUserDefaultRecentlyUsedFontListWithFontName(const QString &family);
    static QStringList checkUserDefaultRecentlyUsedFontList();

    // --- font files and installation ---
    static QSet<QString> fontExtensionSet();
    static bool isFontFile(const QString &path);
    // A folder's font files (hidden entries skipped) or a font file itself;
    // nullopt when nothing is there or the folder cannot be read.
    static std::optional<QStringList> fontURLsFromBaseURL(const QString &path);
    static QStringList fontURLsFromBundle();
    static QList<FontWithURL> fontsFromBundle();
    static std::optional<vp::Font> CTfontFromURLWithHeight(const QString &path, double size);
    static QList<FontWithURL> fontsFromFontURLs(const QStringList &paths);
    // Registers, for this process only, every font whose PostScript name is
    // not installed yet; a failure is logged and the others go on. Answers
    // how many were registered.
    static int registerFonts(const QList<FontWithURL> &fonts);
    // The hidden font folder of the user's contents folder.
    static QString fontFolderPath();
    // Registers the fonts placed in the font folder; false with an error when
    // the folder exists but cannot be read. After a true answer the lists are
    // rebuilt and the reload announced on the main thread.
    static bool installFont(vp::Error *error);
    // Rebuilds the lists and posts the reload notification (main thread).
    static void notifyRefreshFontList();
    // A modal alert naming the failure; nothing without an error. The window
    // layer sets how the alert is shown (no widgets here).
    using ErrorPresenter = void (*)(const vp::Error &);
    static void showFontInstallationError(const vp::Error &error);
    static void setErrorPresenter(ErrorPresenter presenter);
};
