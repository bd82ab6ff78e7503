/*
 * Turns one catalogue row into an item whose local paths, URLs and keywords are worked out in
 * advance. The row's texts are checked first, then the cache and local paths are built and checked
 * against their folders, and last come the URLs, the keywords and the mark. Rows read on one
 * thread share work through thread-local stores: answers about the last two folders, and keyword
 * texts seen before. Later calls on an item look for older versions on disk, copy its thumbnail
 * beside its contents, or pass a changed mark on to the favourites handler.
 */
#include "KTTemplateData.h"

#include "KTTemplateDataFavoriteHandler.h"
#include "KTThumbnailCollectionCommonUtil.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileNames.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Every component of a server-relative path is one safe name, so joining it
// to the application's folder stays inside that folder.
bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    // For "a/b.png" the pieces tested are "a" (0 to 1) and "b.png" (2 to 7). A leading, doubled or
    // closing slash makes an empty piece, which is put to the same test; "a/" gives "a" and then
    // "".
    for (qsizetype start = 0;;) {
        qsizetype end = path.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = path.size();
        if (!vp::isSafeFileName(QStringView(path).mid(start, end - start)))
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

QStringView lastComponent(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the view starts at 0 and covers the whole text. The
    // view points into path, which must outlive it.
    return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// An answer about a folder, kept for the last two folders asked about on this
// thread: the rows of a catalogue ask about the same folders.
template <typename Answer>
class FolderAnswers {
public:
    explicit FolderAnswers(Answer (*make)(const QString &)) : m_make(make) {}
    const Answer &operator()(const QString &folder)
    {
        // A hit leaves m_next alone, so slots are replaced in turn and not by last use: after A,
        // B, A, a new folder C takes the place of A. The reference handed out is good only until a
        // later miss refills its slot.
        for (Slot &s : m_slots)
            if (s.used && s.folder == folder)
                return s.answer;
        Slot &s = m_slots[m_next];
        m_next = 1 - m_next;
        s = {true, folder, m_make(folder)};
        return s.answer;
    }

private:
    struct Slot {
        // Tells an unfilled slot from one made for an empty folder; without it an empty folder
        // would match a fresh slot and get the default answer.
        bool used = false;
        QString folder;
        Answer answer{};
    };
    Answer (*m_make)(const QString &);
    Slot m_slots[2];
    int m_next = 0;
};

// The folder made canonical, with a slash, when it is absolute; else empty.
QString insidePrefix(const QString &base)
{
    // The closing slash keeps neighbours apart: "/a/data/" does not begin "/a/database/x", while
    // "/a/data" would.
    const QString b = QDir::cleanPath(base);
    return QDir::isAbsolutePath(b) ? b + QLatin1Char('/') : QString();
}

// The joined path still lies inside base once both are made canonical
// (text only: the files need not exist yet).
bool staysInside(const QString &base, const QString &path)
{
    thread_local FolderAnswers<QString> prefixes(insidePrefix);
    const QString &prefix = prefixes(base);
    if (prefix.isEmpty())
        return false;
    // Without "//", a segment starting with "." or a closing "/", a path is
    // canonical as it stands.
    const bool canonical = !path.startsWith(QLatin1Char('.')) && !path.endsWith(QLatin1Char('/'))
        && !path.contains(QLatin1String("//")) && !path.contains(QLatin1String("/."));
    // "/t/data/../x" holds "/." and is therefore cleaned to "/t/x", which no longer starts with
    // "/t/data/".
    return (canonical ? path : QDir::cleanPath(path)).startsWith(prefix);
}

bool isRelativeFolder(const QString &path)
{
    thread_local FolderAnswers<bool> answers([](const QString &p) { return QDir::isRelativePath(p); });
    return answers(path);
}

QString join(const QString &a, const QString &b)
{
    return a + QLatin1Char('/') + b;
}

// folder/6/5/4/123/2/a.png for 123456, 2, a.png: the path rule under a folder
// (none when folder is null), made in one piece.
QString commonPath(const QString &folder, const QString &uniqueId, QStringView fileName, const QString &version)
{
    // With fewer than three characters there are no three pieces to take, so the folder comes back
    // with a slash, or a null text without a folder. Items never get here with so short an
    // identifier, but createCommonLocalAndThumbnailPath is public and may.
    const qsizetype n = uniqueId.size();
    if (n < 3)
        return folder.isNull() ? QString() : join(folder, QString());
    QString path;
    // The pieces are separated by at most six slashes, so the nine extra characters are enough for
    // the appends below to need no second allocation.
    path.reserve(folder.size() + n + version.size() + fileName.size() + 9);
    if (!folder.isNull())
        path.append(folder).append(QLatin1Char('/'));
    path.append(uniqueId.at(n - 1)).append(QLatin1Char('/')).append(uniqueId.at(n - 2)).append(QLatin1Char('/'));
    path.append(uniqueId.at(n - 3)).append(QLatin1Char('/')).append(QStringView(uniqueId).left(n - 3));
    path.append(QLatin1Char('/')).append(version).append(QLatin1Char('/')).append(fileName);
    return path;
}

} // namespace

QString KTTemplateData::applicationSupportDirectory()
{
    return vp::Paths::applicationSupportDirectory();
}

QString KTTemplateData::temporaryDirectory()
{
    return QDir::tempPath();
}

// Returns null for a refused row and puts the reason in why if the caller gave one; why is left as
// it was on success.
std::shared_ptr<KTTemplateData> KTTemplateData::initWithTemplateData(const Row &row, QString *why)
{
    auto refuse = [why](const QString &reason) -> std::shared_ptr<KTTemplateData> {
        if (why)
            *why = reason;
        return nullptr;
    };
    // The path rule takes three characters from the end of the identifier
    // and keeps the rest as a folder: at least four characters, each piece
    // a safe name.
    const QString &id = row.uniqueId;
    // 1234 is the shortest identifier accepted and becomes 4/3/2/1; with three characters the
    // fourth folder would have no name.
    if (!vp::isSafeFileName(id) || id.size() < 4)
        return refuse(QStringLiteral("identifier \"%1\" is not a safe name of four characters or more").arg(id));
    // Each of the last three characters becomes a folder of its own, so it must pass alone;
    // passing as part of the whole identifier does not show that.
    for (int i = 1; i <= 3; ++i)
        if (!vp::isSafeFileName(QStringView(id).mid(id.size() - i, 1)))
            return refuse(QStringLiteral("identifier \"%1\" ends in unsafe characters").arg(id));
    if (!vp::isSafeFileName(QStringView(id).left(id.size() - 3)))
        return refuse(QStringLiteral("identifier \"%1\" is not safe").arg(id));
    if (!vp::isSafeFileName(row.version))
        return refuse(QStringLiteral("version \"%1\" of %2 is not a safe name").arg(row.version, id));
    if (!isSafeRelativePath(row.thumbnailPath))
        return refuse(QStringLiteral("thumbnail path \"%1\" of %2 is not safe").arg(row.thumbnailPath, id));
    if (!isSafeRelativePath(row.contensPath))
        return refuse(QStringLiteral("contents path \"%1\" of %2 is not safe").arg(row.contensPath, id));
    // An empty directory is let through. The common folder then reads "<root>//data", and
    // staysInside cleans both sides before it compares them.
    if (!row.directoryPath.isEmpty() && !isRelativeFolder(row.directoryPath))
        return refuse(QStringLiteral("destination is not relative"));

    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    std::shared_ptr<KTTemplateData> d(new KTTemplateData);
    d->m_uniqueId = id;
    d->m_version = row.version;
    d->m_displayName = row.displayName;
    d->m_category = row.category;
    d->m_subCategory = row.subCategory;

    // The two folders are taken from the row only as a pair; if one is missing, both are worked
    // out again.
    if (!row.cacheCommonPath.isEmpty() && !row.localCommonPath.isEmpty()) {
        d->m_cacheCommonPath = row.cacheCommonPath;
        d->m_localCommonPath = row.localCommonPath;
    } else {
        d->m_cacheCommonPath = cacheCommonPath(row);
        d->m_localCommonPath = localCommonPath(row);
    }
    // Just the file name of the server path is kept: "x/y/t.png" is stored as t.png in the folder
    // made from the identifier and version.
    d->m_thumbnailPath = commonPath(d->m_cacheCommonPath, id, lastComponent(row.thumbnailPath), row.version);
    d->m_contensPath = commonPath(d->m_localCommonPath, id, lastComponent(row.contensPath), row.version);
    // This also refuses a common folder that is not absolute, because insidePrefix then gives an
    // empty prefix.
    if (!staysInside(d->m_cacheCommonPath, d->m_thumbnailPath) || !staysInside(d->m_localCommonPath, d->m_contensPath))
        return refuse(QStringLiteral("paths of %1 leave their folder").arg(id));
    d->m_thumbnailUrl = createServerUrlString(row.serverPath, row.thumbnailPath);
    d->m_contentsUrl = createServerUrlString(row.serverPath, row.contensPath);
    // Unlike the local paths, the application's copy keeps the server's folder layout. Both paths
    // stay empty when there is no application folder.
    if (!row.applicationPath.isEmpty()) {
        d->m_applicationThumbnailPath = join(row.applicationPath, row.thumbnailPath);
        d->m_applicationContentsPath = join(row.applicationPath, row.contensPath);
    }
    d->m_keywords = createKeywordArray(row.keyword);
    d->m_isFavorite = row.isFavorite;
    return d;
}

QString KTTemplateData::createCommonLocalAndThumbnailPath(const QString &uniqueId, QStringView fileName,
                                                          const QString &version)
{
    // The folder must be null and not just empty: an empty one would put a slash in front of the
    // relative path.
    return commonPath(QString(), uniqueId, fileName, version);
}

QString KTTemplateData::sharedText(QStringView text)
{
    // Bounded, so that a long catalogue of unique texts costs nothing more.
    constexpr qsizetype kMostShared = 4096;
    thread_local QSet<QString> shared;
    // fromRawData wraps the caller's characters without copying them, so a text already shared is
    // found without making a new string. The wrapper must not outlive this look-up, which is why
    // toString makes a real copy before anything is stored.
    const auto at = shared.constFind(QString::fromRawData(text.data(), text.size()));
    if (at != shared.cend())
        return *at;
    QString made = text.toString();
    // Once the set is full, new texts are still returned but no longer shared; those already in it
    // go on being found.
    if (shared.size() < kMostShared)
        shared.insert(made);
    return made;
}

QString KTTemplateData::cacheCommonPath(const Row &row)
{
    const QString temporary = row.temporaryDirectory.isEmpty() ? temporaryDirectory() : row.temporaryDirectory;
    return join(join(temporary, row.directoryPath), QStringLiteral("data"));
}

QString KTTemplateData::localCommonPath(const Row &row)
{
    const QString support = row.supportDirectory.isEmpty() ? applicationSupportDirectory() : row.supportDirectory;
    return join(join(support, row.directoryPath), QStringLiteral("data"));
}

QStringList KTTemplateData::createKeywordArray(const QString &field)
{
    // The same keywords come back row after row: each is kept once.
    QStringList keywords;
    // "a|b" gives a and b, "a||b" gives a, an empty keyword and b. An empty field gives a list of
    // one empty keyword, so the result is never an empty list.
    for (qsizetype start = 0;;) {
        qsizetype end = field.indexOf(QLatin1Char('|'), start);
        if (end < 0)
            end = field.size();
        keywords.append(sharedText(QStringView(field).mid(start, end - start)));
        if (end == field.size())
            return keywords;
        start = end + 1;
    }
}

QString KTTemplateData::createServerUrlString(const QString &base, const QString &path)
{
    if (base.isEmpty())
        return {};
    QString head = base;
    // Drops every closing slash so that exactly one separates base and path: "s//" with "a b.png"
    // becomes "s/a%20b.png".
    while (head.endsWith(QLatin1Char('/')))
        head.chop(1);
    // A path of characters that need no escape is its own encoding.
    const bool plain = std::all_of(path.cbegin(), path.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'.' || u == u'_' || u == u'~' || u == u'/';
    });
    if (plain)
        return head + QLatin1Char('/') + path;
    // Slashes are left unescaped since they separate the folders. The encoded bytes are plain
    // ASCII, so reading them as Latin-1 loses nothing.
    return head + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

QUrl KTTemplateData::createServerUrl(const QString &base, const QString &path)
{
    const QString text = createServerUrlString(base, path);
    return text.isEmpty() ? QUrl() : QUrl(text);
}

void KTTemplateData::setIsFavorite(bool favorite)
{
    // Must come first: the handler reads the mark back from the item to decide between adding and
    // removing.
    m_isFavorite = favorite;
    KTTemplateDataFavoriteHandler::updateFavoriteFile(*this);
}

QString KTTemplateData::localThumbnailPath() const
{
    return join(QFileInfo(m_contensPath).path(), QFileInfo(m_thumbnailPath).fileName());
}

void KTTemplateData::copyThumbnailToLocal() const
{
    const QString target = localThumbnailPath();
    // An existing copy is kept as it is. A new version does not meet it, because the version is
    // part of the folder.
    if (QFileInfo::exists(target))
        return;
    // Without the local copy the cached thumbnail is shown; the failure is
    // only logged.
    if (!QDir().mkpath(QFileInfo(target).path()))
        KTAppLogError(QStringLiteral("Cannot make the folder of %1").arg(target));
    else if (!vp::FileIO::copyFile(m_thumbnailPath, target))
        KTAppLogError(QStringLiteral("Cannot copy the thumbnail %1 to %2").arg(m_thumbnailPath, target));
}

QString KTTemplateData::oldVersionPath(const QString &base, const QString &fileName) const
{
    bool ok = false;
    // A version that is not a whole number, or is below 2, has no earlier one to look for.
    const int version = m_version.toInt(&ok);
    if (!ok || version < 2)
        return {};
    // A hostile version number must not make this look at billions of files.
    for (int v = version - 1; v >= 1 && v >= version - kOldVersionsLookedAt; --v) {
        // Goes from the newest down and stops at the first file found: version 5 tries 4, 3, 2, 1,
        // and version 500 tries 499 to 400. The current file name is used throughout, so an older
        // version stored under another name is not found.
        const QString path = join(base, createCommonLocalAndThumbnailPath(m_uniqueId, fileName, QString::number(v)));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString KTTemplateData::oldThumbnailVersionLocalPath() const
{
    return oldVersionPath(m_localCommonPath, QFileInfo(m_thumbnailPath).fileName());
}

QString KTTemplateData::oldThumbnailVersionCachePath() const
{
    return oldVersionPath(m_cacheCommonPath, QFileInfo(m_thumbnailPath).fileName());
}

QString KTTemplateData::oldContentsVersionPath() const
{
    return oldVersionPath(m_localCommonPath, QFileInfo(m_contensPath).fileName());
}
