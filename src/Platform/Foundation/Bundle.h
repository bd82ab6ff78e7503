// Bundles: a list of resource folders with an information property list
// ("Info.plist"), resource look-up and localised string tables.
//
// Resources are searched folder by folder in order; inside each folder first
// the folder itself, then its "ja.lproj" and "Base.lproj" sub-folders.
// Strings are looked up in "<table>.strings" (text or property-list form) or
// "<table>.plist" files, folder by folder, "ja.lproj" first, then
// "Base.lproj", then the folder itself; the first table holding the key wins.
// Tables are read once and kept. All operations are thread-safe.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace vp {

class Bundle {
public:
    // A bundle over these resource folders; Info.plist is read from the first
    // folder holding one (later ones add the keys the earlier ones lack).
    explicit Bundle(const QStringList &resourceFolders);
    ~Bundle();
    Bundle(const Bundle &) = delete;
    Bundle &operator=(const Bundle &) = delete;

    // The program's bundle over Paths::resourceDirectories(), made on first use.
    static Bundle &mainBundle();
    // Makes the main bundle again at its next use (tests that change
    // VARNO_RESOURCES). References to the old one stay valid until exit.
    static void resetMainBundle();

    // A bundle over one folder: a framework's or a test's resources. A folder
    // laid out as a platform bundle ("Contents/Resources", "Resources") uses
    // those sub-folders and "Contents/Info.plist" too. Nothing when the folder
    // does not exist.
    static std::shared_ptr<Bundle> bundleWithPath(const QString &folder);

    // The first resource folder (empty when there is none).
    QString resourcePath() const;
    QStringList resourceFolders() const;

    QVariantMap infoDictionary() const;
    QVariant objectForInfoDictionaryKey(const QString &key) const;
    // CFBundleIdentifier.
    QString bundleIdentifier() const;

    // The first file named name.ext (name alone when ext is empty; ext may
    // start with a dot) in subdirectory of the search folders; a null string
    // when none. Names and subdirectories that leave the folder are refused.
    QString pathForResource(const QString &name, const QString &ext = {}, const QString &subdirectory = {}) const;
    QUrl URLForResource(const QString &name, const QString &ext = {}, const QString &subdirectory = {}) const;
    // Every file with the extension in subdirectory of the search folders,
    // one per file name (the first found), sorted by name.
    QStringList pathsForResourcesOfType(const QString &ext, const QString &subdirectory = {}) const;
    QList<QUrl> URLsForResourcesWithExtension(const QString &ext, const QString &subdirectory = {}) const;

    // The localised text of key in table (empty: "Localizable"). A missing key
    // gives value when it is not empty, else the key itself.
    QString localizedString(const QString &key, const QString &value = {}, const QString &table = {}) const;
    // Reads Info.plist and the named string tables now, so that the first
    // look-ups find them read; safe on any thread (the program does it on a
    // thread of its own while it connects to the display).
    void preload(const QStringList &tables = {QStringLiteral("Localizable")}) const;

    // The localisation folders searched, most preferred first ("ja", "Base").
    QStringList localizations() const;

    // Forgets the read Info.plist and string tables.
    void invalidateCaches();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The main bundle's localizedString(key, {}, table).
QString localizedString(const QString &key, const QString &table = {});

} // namespace vp
