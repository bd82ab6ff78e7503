// Where the program's content files lie: the copies shipped among the
// resources (under "Contents/") and the user's working copies at the same
// relative path inside the user's contents folder ("…/TESSARO/VARNO<major>/").
// Files are named by their content key ("defJapaneseFont", …).
#pragma once

#include <QString>
#include <QVariantMap>

class KTContentsPathManager {
public:
    static KTContentsPathManager *sharedContentsPathManager();

    // The user's contents folder, ending in "/".
    static QString userContentsDirectory();

    // Relative paths (inside the contents folder) of the keyed files.
    QString defJapaneseFont() const { return QStringLiteral("/Def/JapaneseFont.plist"); }
    QString defFontMenuItemInfo() const { return QStringLiteral("/Def/FontMenuItemInfo.plist"); }
    QString defFontStyleMenuItemInfo() const { return QStringLiteral("/Def/FontStyleMenuItemInfo.plist"); }
    // The list filters' definitions (key "defFilter", also "KTDefFilter").
    QString defFilter() const { return QStringLiteral("/Def/KTDefFilter.plist"); }
    // "/Def/<fileName>" for a filter's item preference file; a null text
    // unless fileName is a plain file name (no folder, not "." or "..").
    static QString defFilterPref(const QString &fileName);

    enum Location { ResourceLocation = 0, UserLocation = 1, UserElseResourceLocation = 2 };
    // For the key of one of the operations above: the resource copy (0), the
    // user's copy (1), the user's copy when it exists else the resource copy
    // (2); a null string for another location or an unknown key.
    QString pathForKey(const QString &key, int location) const;
    // The same for a relative path inside the contents folder ("/Def/…").
    QString pathForRelativePath(const QString &relative, int location) const;

    // Copies the resource file of the key into the user's contents folder
    // when the user has no copy yet; true when the user's copy exists afterwards.
    bool copyFileInAppBundleToSandboxIfNeededWithKey(const QString &key) const;

    // The keyed property-list dictionary: the user's copy (copied from the
    // resources first when missing), else the resource copy with `failure`
    // logged; empty when neither can be read as a dictionary.
    QVariantMap readDictionaryForKey(const QString &key, const QString &failure) const;
    // Writes the user's copy atomically; a failure is logged.
    bool writeDictionaryForKey(const QString &key, const QVariantMap &dictionary) const;

private:
    QString relativePathForKey(const QString &key) const;
};
