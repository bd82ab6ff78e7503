/*
 * Turns the names of content files into paths, both among the program's resources and at the
 * matching place in the user's application support folder. An item's name goes through the string
 * table to a relative path, which is then looked for in the resource folders. To get the user's
 * path, the resource path is cut back to its relative part and joined to the user's folder, so the
 * two trees have the same layout. Dictionaries are copied to the user's side when first read, are
 * read from there if possible, and are written only there.
 */
#include "Classes/Util/KTContentsPathManager.h"

#include "KTCommon/KTFileManager.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <functional>

namespace {

// The contents folder's place among the resources.
QString contentsResourceFolder()
{
    return QStringLiteral("SharedSupport/") + KTContentsPathManager::contentsFolderName();
}

// A remaining slash would stay in the looked-up name, and a text of slashes alone must count as
// empty so that it stands for the folder itself.
QString withoutLeadingSeparators(QString relative)
{
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return relative;
}

QString joined(const QString &folder, const QString &relative)
{
    const QString tail = withoutLeadingSeparators(relative);
    return tail.isEmpty() ? QDir::cleanPath(folder) : QDir::cleanPath(folder + QLatin1Char('/') + tail);
}

using Item = QString (KTContentsPathManager::*)() const;

// Maps item names to methods rather than to finished paths, so each lookup works out the path
// anew. The name "KTDefFilter" is a second key for defFilter. A new item that is to be reached by
// key needs an entry here.
const QHash<QString, Item> &items()
{
    static const QHash<QString, Item> table{
        {QStringLiteral("contentsCollectionOfSentences"), &KTContentsPathManager::contentsCollectionOfSentences},
        {QStringLiteral("blankTemplate"), &KTContentsPathManager::blankTemplate},
        {QStringLiteral("hagakiDesignKit"), &KTContentsPathManager::hagakiDesignKit},
        {QStringLiteral("postOfficePrintService"), &KTContentsPathManager::postOfficePrintService},
        {QStringLiteral("defFilter"), &KTContentsPathManager::defFilter},
        {QStringLiteral("KTDefFilter"), &KTContentsPathManager::defFilter},
        {QStringLiteral("defNengo"), &KTContentsPathManager::defNengo},
        {QStringLiteral("defJapaneseFont"), &KTContentsPathManager::defJapaneseFont},
        {QStringLiteral("defFontMenuItemInfo"), &KTContentsPathManager::defFontMenuItemInfo},
        {QStringLiteral("defFontStyleMenuItemInfo"), &KTContentsPathManager::defFontStyleMenuItemInfo},
        {QStringLiteral("defName"), &KTContentsPathManager::defName},
        {QStringLiteral("defLocalRelease"), &KTContentsPathManager::defLocalRelease},
        {QStringLiteral("dicPMcomv"), &KTContentsPathManager::dicPMcomv},
        {QStringLiteral("zipcodeDicCityPlistName"), &KTContentsPathManager::zipcodeDicCityPlistName},
        {QStringLiteral("zipcodeDicCityMODicName"), &KTContentsPathManager::zipcodeDicCityMODicName},
        {QStringLiteral("zipcodeDicCityZipDicName"), &KTContentsPathManager::zipcodeDicCityZipDicName},
    };
    return table;
}

} // namespace

KTContentsPathManager *KTContentsPathManager::sharedContentsPathManager()
{
    // Created on the first call and not deleted here, so the pointer stays usable until the
    // program ends.
    static KTContentsPathManager *shared = new KTContentsPathManager;
    return shared;
}

QString KTContentsPathManager::contentsDirectory()
{
    const QString found = vp::Paths::findResource(contentsResourceFolder());
    if (!found.isEmpty())
        return QDir::cleanPath(found);
    const QStringList dirs = vp::Paths::resourceDirectories();
    // The folder was not found: the answer is where it would be in the first resource directory,
    // so a non-empty result does not prove that it exists. It is empty only when there are no
    // resource directories.
    return dirs.isEmpty() ? QString() : joined(dirs.first(), contentsResourceFolder());
}

QString KTContentsPathManager::sandboxContentsDirectory()
{
    // The string table gives a path tail beginning and ending in "/" with one
    // "%s" for the folder name. Without the table (a broken installation) the
    // folder stays where this release keeps it, never beside the data folder.
    QString tail = vp::localizedString(QStringLiteral("KTContentsDirectory"));
    // A missing entry comes back as the key itself, and "KTContentsDirectory" holds no "%s", so it
    // ends up here. More than one "%s" is refused too, since the replace below would fill in each
    // of them.
    if (tail.count(QLatin1String("%s")) != 1)
        tail = QStringLiteral("/TESSARO/%s/");
    // Without this slash the tail would run into the last folder name of the application support
    // path.
    if (!tail.startsWith(QLatin1Char('/')))
        tail.prepend(QLatin1Char('/'));
    tail.replace(QLatin1String("%s"), contentsFolderName());
    QString path = vp::Paths::applicationSupportDirectory() + tail;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString KTContentsPathManager::contentsPath(const QString &relative)
{
    // Each file is looked for in every resource folder: a build tree holds the
    // made files, the source tree the written ones.
    const QString tail = withoutLeadingSeparators(relative);
    if (!tail.isEmpty()) {
        const QString found = vp::Paths::findResource(contentsResourceFolder() + QLatin1Char('/') + tail);
        if (!found.isEmpty())
            return QDir::cleanPath(found);
    }
    // Nothing was found, or the tail is empty. A missing file still gets a path, inside the
    // contents folder, so callers have to test for existence themselves.
    return joined(contentsDirectory(), tail);
}

QString KTContentsPathManager::stringKeyPath(const QString &stringKey)
{
    // A key without a table entry is its own relative path.
    return contentsPath(vp::localizedString(stringKey));
}

// The downloaded variant has its own string table key, formed with a suffix: "KTContentsImage"
// becomes "KTContentsImageAWS". Each key needs a table entry, or the key text itself is taken as
// the relative path.
QString KTContentsPathManager::flagPath(const char *stringKey, bool downloaded)
{
    QString key = QString::fromLatin1(stringKey);
    if (downloaded)
        key += QStringLiteral("AWS");
    return stringKeyPath(key);
}

QString KTContentsPathManager::contentsCollectionOfSentences() const { return stringKeyPath(QStringLiteral("KTContentsCollectionOfSentences")); }
QString KTContentsPathManager::blankTemplate() const { return stringKeyPath(QStringLiteral("KTBlankTemplate")); }
QString KTContentsPathManager::hagakiDesignKit() const { return stringKeyPath(QStringLiteral("KTHagakiDesignKit")); }
QString KTContentsPathManager::postOfficePrintService() const { return stringKeyPath(QStringLiteral("KTPostOfficePrintService")); }
QString KTContentsPathManager::defFilter() const { return stringKeyPath(QStringLiteral("KTDefFilter")); }
QString KTContentsPathManager::defNengo() const { return stringKeyPath(QStringLiteral("KTDefNengo")); }
QString KTContentsPathManager::defJapaneseFont() const { return stringKeyPath(QStringLiteral("KTDefJapaneseFont")); }
// This key and the next are written as relative paths, so they work even without a string table
// entry; contentsPath removes the leading slash.
QString KTContentsPathManager::defFontMenuItemInfo() const { return stringKeyPath(QStringLiteral("/Def/FontMenuItemInfo.plist")); }
QString KTContentsPathManager::defFontStyleMenuItemInfo() const { return stringKeyPath(QStringLiteral("/Def/FontStyleMenuItemInfo.plist")); }
QString KTContentsPathManager::defName() const { return stringKeyPath(QStringLiteral("KTDefName")); }
QString KTContentsPathManager::defLocalRelease() const { return stringKeyPath(QStringLiteral("KTLocalReleaseList")); }
QString KTContentsPathManager::dicPMcomv() const { return stringKeyPath(QStringLiteral("KTDicPMcomv")); }
// The spaces belong to these three keys. postalDictionaryItem lists the same spellings, so a
// change must be made in both places.
QString KTContentsPathManager::zipcodeDicCityPlistName() const { return stringKeyPath(QStringLiteral("zipcode dic CityPlistName")); }
QString KTContentsPathManager::zipcodeDicCityMODicName() const { return stringKeyPath(QStringLiteral("zipcode dic MODicName")); }
QString KTContentsPathManager::zipcodeDicCityZipDicName() const { return stringKeyPath(QStringLiteral("zipcode dic ZipDicName")); }

// Translates a string table key into the item name that pathForKey understands: "zipcode dic
// MODicName" gives "zipcodeDicCityMODicName". An unknown key gives a null string, for which
// pathForKey then answers with an empty path.
QString KTContentsPathManager::postalDictionaryItem(const QString &nameKey)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("zipcode dic CityPlistName"), QStringLiteral("zipcodeDicCityPlistName")},
        {QStringLiteral("zipcode dic MODicName"), QStringLiteral("zipcodeDicCityMODicName")},
        {QStringLiteral("zipcode dic ZipDicName"), QStringLiteral("zipcodeDicCityZipDicName")},
    };
    return table.value(nameKey);
}

QString KTContentsPathManager::contentsDesignFrontSide(bool downloaded) const { return flagPath("KTContentsDesignFrontSide", downloaded); }
QString KTContentsPathManager::contentsDesignBackSide(bool downloaded) const { return flagPath("KTContentsDesignBackSide", downloaded); }
QString KTContentsPathManager::contentsDesignLabel(bool downloaded) const { return flagPath("KTContentsDesignLabel", downloaded); }
QString KTContentsPathManager::contentsPreviewFrontSide(bool downloaded) const { return flagPath("KTContentsPreviewFrontSide", downloaded); }
QString KTContentsPathManager::contentsPreviewBackSide(bool downloaded) const { return flagPath("KTContentsPreviewBackSide", downloaded); }
QString KTContentsPathManager::contentsPreviewLabel(bool downloaded) const { return flagPath("KTContentsPreviewLabel", downloaded); }
QString KTContentsPathManager::contentsImage(bool downloaded) const { return flagPath("KTContentsImage", downloaded); }

QString KTContentsPathManager::defFilterPref(const QString &fileName) const
{
    // The name must be a single path component. With "../a.plist" the cleaned path would lie
    // beside the Def folder rather than in it, so such names give an empty result.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0)))
        return {};
    return contentsPath(QStringLiteral("/Def/") + fileName);
}

QString KTContentsPathManager::relativePathOf(const QString &applicationPath)
{
    const QString path = QDir::cleanPath(applicationPath);
    // Compared by whole components: "VARNO29x/…" is not inside "VARNO29".
    QStringList roots = vp::Paths::resourceDirectories();
    for (QString &root : roots)
        root = joined(root, contentsResourceFolder());
    // The folder that the resource search really finds is added to the places built from the
    // directory list.
    roots << contentsDirectory();
    for (const QString &root : roots) {
        // An empty root would become "/" in the prefix test below and match every absolute path.
        if (root.isEmpty())
            continue;
        if (path == root)
            return QStringLiteral("");
        if (path.startsWith(root + QLatin1Char('/')))
            return path.mid(root.size() + 1);
    }
    return {};
}

QString KTContentsPathManager::applicationPathForKey(const QString &key) const
{
    const auto it = items().constFind(key);
    // An unknown key gives a null string. Otherwise the stored method pointer is called on this
    // object.
    return it == items().cend() ? QString() : std::invoke(*it, this);
}

QString KTContentsPathManager::pathForKey(const QString &key, int location) const
{
    return pathForApplicationPath(applicationPathForKey(key), location);
}

QString KTContentsPathManager::pathForApplicationPath(const QString &applicationPath, int location) const
{
    if (applicationPath.isEmpty())
        return {};
    const QString relative = relativePathOf(applicationPath);
    // Tests isNull and not isEmpty: null means that the path lies outside all the roots, while the
    // contents folder itself is a valid answer.
    if (relative.isNull())
        return {};
    const QString user = joined(sandboxContentsDirectory(), relative);
    switch (location) {
    case ResourceLocation:
        return QDir::cleanPath(applicationPath);
    case UserLocation:
        return user;
    case UserElseResourceLocation:
        // Existence is tested on each call, so the answer for one key can change from the resource
        // to the user's file once a copy has been made.
        return QFileInfo::exists(user) ? user : QDir::cleanPath(applicationPath);
    default:
        return {};
    }
}

// Every name here must also be a key in items(), because the copy method finds both of its paths
// by key and returns false for an unknown one.
QStringList KTContentsPathManager::sandboxCopiedKeys()
{
    return {QStringLiteral("defLocalRelease"),        QStringLiteral("defJapaneseFont"),
            QStringLiteral("defFontMenuItemInfo"),    QStringLiteral("defFontStyleMenuItemInfo"),
            QStringLiteral("hagakiDesignKit"),        QStringLiteral("postOfficePrintService")};
}

bool KTContentsPathManager::copyFileInAppBundleToSandboxIfNeededWithKey(const QString &key) const
{
    const QString user = pathForKey(key, UserLocation);
    if (user.isEmpty())
        return false;
    // An existing file is never overwritten, so the user's changes stay, and a newer file among
    // the resources does not replace it. True means that a user's file is there, whether old or
    // just copied.
    if (QFileInfo::exists(user))
        return true;
    const QString resource = pathForKey(key, ResourceLocation);
    // Only plain files are copied; a key that leads to a folder gives false.
    if (resource.isEmpty() || !QFileInfo(resource).isFile())
        return false;
    // The user's folder tree may not exist before the first copy.
    QDir().mkpath(QFileInfo(user).absolutePath());
    return vp::FileIO::copyFile(resource, user);
}

QVariantMap KTContentsPathManager::readDictionaryForKey(const QString &key, const QString &failure) const
{
    // The result is not needed, because the test on the user's path below covers a failed copy as
    // well as an unknown key.
    copyFileInAppBundleToSandboxIfNeededWithKey(key);
    QString path = pathForKey(key, UserLocation);
    if (!KTFileManager::isFileExist(path)) {
        // The caller's message is logged only when there is no user's file, and reading then goes
        // on with the resource.
        KTLogError(failure);
        path = pathForKey(key, ResourceLocation);
    }
    if (path.isEmpty())
        return {};
    const vp::Result<QVariant> read = vp::PropertyList::readFile(path);
    // A file that can't be read and one whose top level is not a dictionary both give an empty
    // map, so the caller can't tell them from an empty dictionary.
    if (!read.ok() || read->typeId() != QMetaType::QVariantMap)
        return {};
    return read->toMap();
}

bool KTContentsPathManager::writeDictionaryForKey(const QString &key, const QVariantMap &dictionary) const
{
    const QString path = pathForKey(key, UserLocation);
    vp::Error error;
    // The order matters: an unknown key stops at the empty path, and the parent folder must exist
    // before the file is written. Only writeFile fills in the error, so after the earlier failures
    // the log line carries no detail from it.
    if (!path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath())
        && vp::PropertyList::writeFile(path, dictionary, vp::PropertyList::Format::XML, &error))
        return true;
    KTLogError(QStringLiteral("Failed to write %1: %2").arg(path, error.localizedDescription()));
    return false;
}
