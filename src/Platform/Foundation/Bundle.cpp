// Bundles over resource folders: Info.plist, resource look-up and the
// localised string tables, read once and kept.
#include "Platform/Foundation/Bundle.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QtDebug>

#include <mutex>
#include <optional>
#include <vector>

namespace vp {

namespace {

// Most preferred first: searchFolders() and loadTable() both walk this order and the first hit
// wins, so swapping the entries changes which language is used. Bundle::localizations() spells the
// same two names out again without the suffix and has to follow a change here.
const QStringList &localizationFolders()
{
    static const QStringList folders = {QStringLiteral("ja.lproj"), QStringLiteral("Base.lproj")};
    return folders;
}

// A relative path that stays inside its folder: no "..", not absolute.
bool isSafeRelative(const QString &path)
{
    if (path.isEmpty())
        return true;
    if (QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return false;
    // Looked at for every string-table look-up, so no regular expression.
    qsizetype start = 0;
    // Runs one step past the last character so that the final segment is checked too: in "a/.."
    // (size 4) the ".." starting at 2 is seen at i = 4. Whole segments are compared, so a name
    // such as "..a" passes.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path.at(i) == QLatin1Char('/') || path.at(i) == QLatin1Char('\\')) {
            if (QStringView(path).mid(start, i - start) == QLatin1String(".."))
                return false;
            start = i + 1;
        }
    }
    return true;
}

// Empty parts are skipped, so {"/res", "ja.lproj", ""} gives "/res/ja.lproj" without a trailing
// slash, and a caller need not test for an empty subdirectory.
QString joinPath(const QStringList &parts)
{
    QString out;
    for (const QString &p : parts) {
        if (p.isEmpty())
            continue;
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('/')))
            out += QLatin1Char('/');
        out += p;
    }
    return out;
}

QString fileNameFor(const QString &name, const QString &ext)
{
    QString e = ext;
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return e.isEmpty() ? name : name + QLatin1Char('.') + e;
}

} // namespace

// The mutex guards info and tables, which fill lazily from const methods. folders and
// extraInfoPlists are read without it, so they may change only before the bundle is handed to
// anyone.
struct Bundle::Impl {
    QStringList folders;
    QStringList extraInfoPlists; // looked at before the folders' Info.plist

    mutable std::mutex mutex;
    mutable std::optional<QVariantMap> info;
    mutable QHash<QString, StringTableEntries> tables;

    // The folders searched for resources, in order, for a subdirectory.
    QStringList searchFolders(const QString &subdirectory) const
    {
        QStringList out;
        for (const QString &folder : folders) {
            // For folders A and B with subdirectory "img": A/img, A/ja.lproj/img,
            // A/Base.lproj/img, then the same three in B.
            out << joinPath({folder, subdirectory});
            for (const QString &loc : localizationFolders())
                out << joinPath({folder, loc, subdirectory});
        }
        return out;
    }

    // Merges the files key by key at the top level, the first file to name a key winning; a nested
    // dictionary is taken whole. A missing file is passed over in silence and an unreadable one
    // with a warning, so neither hides the files after it. Runs under the mutex held by
    // infoDictionary().
    QVariantMap loadInfo() const
    {
        QVariantMap merged;
        QStringList candidates = extraInfoPlists;
        for (const QString &folder : folders)
            candidates << joinPath({folder, QStringLiteral("Info.plist")});
        for (const QString &path : candidates) {
            if (!QFileInfo(path).isFile())
                continue;
            auto result = PropertyList::readFile(path);
            if (!result) {
                qWarning("Bundle: cannot read %s: %s", qPrintable(path),
                         qPrintable(result.error().localizedDescription()));
                continue;
            }
            const QVariantMap map = result.value().toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!merged.contains(it.key()))
                    merged.insert(it.key(), it.value());
            }
        }
        return merged;
    }

    // The named table, read on first use; the caller holds the mutex.
    const StringTableEntries &table(const QString &name) const
    {
        // The reference points into the hash and holds only until the next insert or clear, so
        // callers finish with it before letting the mutex go. A table found nowhere is kept as an
        // empty one, which spares further disk searches until invalidateCaches().
        auto it = tables.find(name);
        if (it == tables.end())
            it = tables.insert(name, loadTable(name));
        return *it;
    }

    StringTableEntries loadTable(const QString &table) const
    {
        StringTableEntries merged;
        const QStringList names = {table + QStringLiteral(".strings"), table + QStringLiteral(".plist")};
        for (const QString &folder : folders) {
            QStringList places;
            for (const QString &loc : localizationFolders())
                places << joinPath({folder, loc});
            places << folder;
            for (const QString &place : places) {
                for (const QString &name : names) {
                    const QString path = joinPath({place, name});
                    if (!QFileInfo(path).isFile())
                        continue;
                    Error error;
                    auto entries = StringTable::load(path, &error);
                    if (!entries) {
                        qWarning("Bundle: string table %s is not readable: %s", qPrintable(path),
                                 qPrintable(error.localizedDescription()));
                        continue;
                    }
                    for (auto it = entries->cbegin(); it != entries->cend(); ++it) {
                        // Earlier places win per key, not per file: a key in both ja.lproj and
                        // Base.lproj keeps the ja.lproj text, while one that only Base.lproj has
                        // is still added. Within one place ".strings" goes before ".plist".
                        if (!merged.contains(it.key()))
                            merged.insert(it.key(), it.value());
                    }
                }
            }
        }
        return merged;
    }
};

Bundle::Bundle(const QStringList &resourceFolders) : d(std::make_unique<Impl>())
{
    // An empty entry would make joinPath() build relative paths such as "Info.plist", looked up in
    // the working directory, so it is dropped.
    for (const QString &f : resourceFolders) {
        if (!f.isEmpty())
            d->folders << QDir::cleanPath(f);
    }
}

Bundle::~Bundle() = default;

namespace {
std::mutex &mainMutex()
{
    static std::mutex m;
    return m;
}
std::shared_ptr<Bundle> &mainInstance()
{
    static std::shared_ptr<Bundle> b;
    return b;
}
// Nothing leaves this list, so each replaced main bundle stays in memory with its tables;
// mainMutex() guards both it and mainInstance().
std::vector<std::shared_ptr<Bundle>> &retired()
{
    static std::vector<std::shared_ptr<Bundle>> v;
    return v;
}
} // namespace

Bundle &Bundle::mainBundle()
{
    std::lock_guard lock(mainMutex());
    if (!mainInstance())
        mainInstance() = std::make_shared<Bundle>(Paths::resourceDirectories());
    return *mainInstance();
}

void Bundle::resetMainBundle()
{
    Paths::forgetResourceLookups();
    std::lock_guard lock(mainMutex());
    if (mainInstance())
        retired().push_back(std::move(mainInstance()));
    mainInstance().reset();
}

std::shared_ptr<Bundle> Bundle::bundleWithPath(const QString &folder)
{
    const QFileInfo fi(folder);
    if (folder.isEmpty() || !fi.isDir())
        return nullptr;
    const QString root = QDir::cleanPath(fi.absoluteFilePath());
    QStringList folders;
    QStringList infos;
    if (QFileInfo(root + QStringLiteral("/Contents/Resources")).isDir())
        folders << root + QStringLiteral("/Contents/Resources");
    else if (QFileInfo(root + QStringLiteral("/Resources")).isDir())
        folders << root + QStringLiteral("/Resources");
    if (QFileInfo(root + QStringLiteral("/Contents")).isDir())
        infos << root + QStringLiteral("/Contents/Info.plist");
    // The root comes last, so a file in Contents/Resources or Resources is found before one of the
    // same name in the root.
    folders << root;
    auto bundle = std::make_shared<Bundle>(folders);
    // Set without the mutex, as no one else has the bundle yet. The listed Info.plist need not
    // exist; loadInfo() skips it then.
    bundle->d->extraInfoPlists = infos;
    return bundle;
}

QString Bundle::resourcePath() const
{
    return d->folders.isEmpty() ? QString() : d->folders.first();
}

QStringList Bundle::resourceFolders() const
{
    return d->folders;
}

QVariantMap Bundle::infoDictionary() const
{
    std::lock_guard lock(d->mutex);
    if (!d->info)
        d->info = d->loadInfo();
    return *d->info;
}

QVariant Bundle::objectForInfoDictionaryKey(const QString &key) const
{
    return infoDictionary().value(key);
}

QString Bundle::bundleIdentifier() const
{
    return objectForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")).toString();
}

QString Bundle::pathForResource(const QString &name, const QString &ext, const QString &subdirectory) const
{
    if (!isSafeRelative(name) || !isSafeRelative(subdirectory))
        return {};
    // An extension alone asks for the first file of that type in name order, not in folder order.
    if (name.isEmpty()) {
        if (ext.isEmpty())
            return {};
        const QStringList all = pathsForResourcesOfType(ext, subdirectory);
        return all.isEmpty() ? QString() : all.first();
    }
    const QString file = fileNameFor(name, ext);
    for (const QString &folder : d->searchFolders(subdirectory)) {
        const QString path = joinPath({folder, file});
        // exists() is true for directories too, so a folder-shaped resource is found as well as a
        // plain file.
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QUrl Bundle::URLForResource(const QString &name, const QString &ext, const QString &subdirectory) const
{
    const QString path = pathForResource(name, ext, subdirectory);
    return path.isNull() ? QUrl() : QUrl::fromLocalFile(path);
}

QStringList Bundle::pathsForResourcesOfType(const QString &ext, const QString &subdirectory) const
{
    if (!isSafeRelative(subdirectory))
        return {};
    QString e = ext;
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    // The map does two jobs: its keys drop a name already found in an earlier folder, and its
    // order sorts the result.
    QMap<QString, QString> byName; // file name -> first path found
    for (const QString &folder : d->searchFolders(subdirectory)) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        // An empty filter list lists everything. QDir ignores case in name filters unless told
        // otherwise, so "png" also lists "A.PNG".
        const QStringList filters = e.isEmpty() ? QStringList() : QStringList{QStringLiteral("*.") + e};
        for (const QFileInfo &fi : dir.entryInfoList(filters, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir() && fi.fileName().endsWith(QLatin1String(".lproj")))
                continue;
            if (!byName.contains(fi.fileName()))
                byName.insert(fi.fileName(), joinPath({folder, fi.fileName()}));
        }
    }
    return byName.values();
}

QList<QUrl> Bundle::URLsForResourcesWithExtension(const QString &ext, const QString &subdirectory) const
{
    QList<QUrl> out;
    for (const QString &p : pathsForResourcesOfType(ext, subdirectory))
        out << QUrl::fromLocalFile(p);
    return out;
}

QString Bundle::localizedString(const QString &key, const QString &value, const QString &table) const
{
    const QString tableName = table.isEmpty() ? QStringLiteral("Localizable") : table;
    if (!key.isEmpty() && isSafeRelative(tableName)) {
        std::lock_guard lock(d->mutex);
        const StringTableEntries &entries = d->table(tableName);
        const auto found = entries.constFind(key);
        // A key that is present with empty text answers that empty text; the fallback below serves
        // only when nothing was found, the key is empty or the table name was refused. The text is
        // copied while the lock is still held.
        if (found != entries.cend())
            return found.value();
    }
    return value.isEmpty() ? key : value;
}

void Bundle::preload(const QStringList &tables) const
{
    (void)infoDictionary();
    for (const QString &name : tables) {
        if (!isSafeRelative(name))
            continue;
        // Locked per table, and not around infoDictionary() above: that call takes the same mutex,
        // which is not recursive and would deadlock. Look-ups on other threads can get in between
        // two tables.
        std::lock_guard lock(d->mutex);
        (void)d->table(name);
    }
}

QStringList Bundle::localizations() const
{
    return {QStringLiteral("ja"), QStringLiteral("Base")};
}

void Bundle::invalidateCaches()
{
    // Strings and maps already handed out are copies and stay valid; the next look-up reads the
    // files again.
    std::lock_guard lock(d->mutex);
    d->info.reset();
    d->tables.clear();
}

QString localizedString(const QString &key, const QString &table)
{
    return Bundle::mainBundle().localizedString(key, {}, table);
}

} // namespace vp
