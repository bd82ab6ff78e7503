/*
 * Fetches the server's list of dictionary files, picks those dated after the installed release and
 * installs them as the user's copies. A run handles one key at a time: it downloads the archive
 * against its listed digest, unpacks it, notes the staged file and goes on to the next key.
 * Installing starts only when every chosen key has been staged, so an error before that leaves the
 * installed files untouched. After the renames the release date is recorded, which is what later
 * checks compare with, and a notification is posted. The callbacks hold the run by shared pointer,
 * and that alone keeps it alive between steps.
 */
#include "KTCMDictionaryDownloader.h"

#include "KTZipExtractor/KTZipExtractor.h"

#include "Classes/Util/KTContentsPathManager.h"
#include "KTCommon/KTThreadManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

namespace {

using Completion = std::function<void(const QStringList &, const vp::Error &)>;

// Domain and code 4 together mark an error whose text is ready to show; unpacked() relies on this
// pair to pass such errors on unchanged. The detail goes on a line of its own.
vp::Error downloadError(const QString &key, const QString &detail = {})
{
    QString text = vp::localizedString(key);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4, text);
}

// A file that cannot be read gives an empty map, the same as one without entries.
QVariantMap readMap(const QString &path)
{
    auto r = vp::PropertyList::readFile(path);
    return r ? r->toMap() : QVariantMap();
}

// The content item of a list key: the downloaded files replace the user's
// copies of these items, which the readers prefer over the shipped ones.
QString contentItemForKey(const QString &key)
{
    // Also decides which keys of the server's list count at all: an unknown key gives an empty
    // item, hence an empty local path, and is passed over. So only these four names are used to
    // build paths in the staging folder.
    static const QHash<QString, QString> items{{QStringLiteral("pmconv"), QStringLiteral("dicPMcomv")},
                                               {QStringLiteral("modic"), QStringLiteral("zipcodeDicCityMODicName")},
                                               {QStringLiteral("zipdic"), QStringLiteral("zipcodeDicCityZipDicName")},
                                               {QStringLiteral("city"), QStringLiteral("zipcodeDicCityPlistName")}};
    return items.value(key);
}

// One download run: its staging folder lives beside the installed files,
// so the final moves are renames on one file system.
struct Run : std::enable_shared_from_this<Run> {
    // The whole list as fetched, with its "release" and "checksums" entries, which step() and
    // finish() read; keys holds just the files to download.
    QVariantMap list;
    QStringList keys;
    // Index of the key being worked on. Between steps it equals the number of staged files.
    int next = 0;
    Completion completion;
    std::shared_ptr<vp::HttpSession> session;
    // QTemporaryDir deletes its folder when destroyed, so archives and unpacked files go away with
    // the run, whether it succeeded or not.
    std::unique_ptr<QTemporaryDir> staging;
    QStringList staged; // staged file per key, in key order

    // Ends the run and calls the completion once. A null error means that all keys are staged.
    void finish(const vp::Error &error)
    {
        QStringList installed;
        if (error.isNull()) {
            for (int i = 0; i < keys.size(); ++i) {
                const QString target = KTCMDictionaryDownloader::localFilePathWithKey(keys[i]);
                // Synced and renamed over the old file in one step.
                if (!vp::FileIO::renameOver(staged[i], target)) {
                    // Keys renamed before this one stay installed and are reported along with the
                    // error. The release date is not recorded, so the next check still compares
                    // with the old one.
                    completion(installed, downloadError(QStringLiteral("KTIBDownloadErrorMessageTextMoveFailed"),
                                                        target));
                    return;
                }
                installed << keys[i];
            }
            // The release list is read where it is found and written to the
            // user's copy, keeping the other release date.
            QVariantMap release = readMap(KTContentsPathManager::sharedContentsPathManager()->pathForKey(
                QStringLiteral("defLocalRelease"), KTContentsPathManager::UserElseResourceLocation));
            // installedReleaseDate() reads this value back, and the dates in the server's file
            // names are compared with it.
            release.insert(QStringLiteral("release_dic"),
                           list.value(QStringLiteral("release")).toMap().value(QStringLiteral("releaseDate")));
            const QString releasePath = KTCMDictionaryDownloader::localReleasePath();
            // Without the record the next check offers the same dictionaries
            // again; the installed ones stay.
            if (!QDir().mkpath(QFileInfo(releasePath).absolutePath())
                || !vp::PropertyList::writeFile(releasePath, release))
                qWarning().noquote() << "The dictionaries' release date could not be written to" << releasePath;
            // Posted after the last rename and the release record, so an observer that reloads now
            // reads the complete new set.
            vp::NotificationCenter::defaultCenter().postNotification(
                vp::Paths::userDictionariesDidChangeNotification());
        }
        completion(installed, error);
    }

    void step()
    {
        if (next >= keys.size()) {
            finish({});
            return;
        }
        const QString key = keys[next];
        const QString serverPath = list.value(key).toString();
        const QString expected =
            list.value(QStringLiteral("checksums")).toMap().value(key).toString().trimmed().toLower();
        // A key without a listed checksum gives an empty text, so it is refused here before any
        // request is sent.
        if (expected.size() != 64) {
            finish(downloadError(QStringLiteral("KTCMUpdateDicDownloadErrorMessageTextChecksum"), serverPath));
            return;
        }
        const QUrl url = KTCMDictionaryDownloader::serverBaseURL().resolved(QUrl(serverPath));
        // The listed path may be relative or a full address, and resolved() accepts both.
        // Comparing scheme and host with the base refuses an entry that points to another server
        // or falls back from https to http.
        if (!url.isValid() || url.scheme() != KTCMDictionaryDownloader::serverBaseURL().scheme() ||
            url.host() != KTCMDictionaryDownloader::serverBaseURL().host()) {
            finish(downloadError(QStringLiteral("KTIBDownloadErrorMessageTextDownloadFailed"), serverPath));
            return;
        }
        // The archive is streamed into the staging folder and hashed as it
        // comes; the session renames it into place only when the body came
        // whole with the listed digest, so memory stays bounded.
        const QString archive = staging->filePath(key + QStringLiteral(".zip"));
        // Once downloadNewDictionaries has returned, this captured pointer is what keeps the run
        // alive until the answer comes. It requires that the run was made by make_shared.
        auto self = shared_from_this();
        vp::HttpRequest request;
        request.url = url;
        session->downloadTaskWithRequest(
            request, archive, expected.toLatin1(), nullptr,
            [self, key, archive](const std::optional<vp::HttpResponse> &response, const QByteArray &,
                                 const vp::Error &error) {
                // 0 stands for no response at all; it fails the test for 200 in received().
                const int status = response ? response->statusCode : 0;
                // The answer is passed to the main thread, so received() and a finish() called
                // from it run there.
                KTThreadManager::performOnMainThreadLater(
                    [self, key, archive, status, error] { self->received(key, archive, status, error); });
            });
    }

    void received(const QString &key, const QString &archive, int status, const vp::Error &error)
    {
        // This error and the next get a text of their own; the general test further down would
        // pass them on as the session worded them.
        if (error.is(QString::fromLatin1(vp::URLErrorDomain), vp::URLErrorCannotDecodeContentData)) {
            finish(downloadError(QStringLiteral("KTCMUpdateDicDownloadErrorMessageTextChecksum"), key));
            return;
        }
        if (error.is(QString::fromLatin1(vp::URLErrorDomain), vp::URLErrorCannotCreateFile)) {
            finish(downloadError(QStringLiteral("KTIBDownloadErrorMessageTextMoveFailed"), archive));
            return;
        }
        // All three must hold: no error, status 200 and a file in place. An answer of 404 without
        // an error becomes the detail "HTTP 404".
        if (!error.isNull() || status != 200 || !QFileInfo(archive).isFile()) {
            finish(!error.isNull() ? error
                                   : downloadError(QStringLiteral("KTIBDownloadErrorMessageTextDownloadFailed"),
                                                   QStringLiteral("HTTP %1").arg(status)));
            return;
        }
        // Unpacking runs on a worker: a large archive never holds up the window.
        const QString unpack = staging->filePath(key);
        KTZipExtractor::extractInBackground(archive, unpack, [] { return vp::Error(); },
                                            [self = shared_from_this(), key, unpack](const QStringList &files,
                                                                                     const vp::Error &error) {
                                                self->unpacked(key, unpack, files, error);
                                            });
    }

    void unpacked(const QString &key, const QString &unpack, const QStringList &files, const vp::Error &error)
    {
        // The archive has to contain a file named exactly like the installed one; its other files
        // are ignored.
        const QString wanted = QFileInfo(KTCMDictionaryDownloader::localFilePathWithKey(key)).fileName();
        if (!error.isNull() && error.domain() == QLatin1String(vp::KTErrorDomain) && error.code() == 4) {
            finish(error); // the checksum or the archive's file, already worded
            return;
        }
        if (!error.isNull() || !files.contains(wanted)) {
            finish(downloadError(QStringLiteral("KTCMUpdateDicDownloadErrorMessageTextUnzipFailed"),
                                 error.isNull() ? wanted : vp::presentableDescription(error)));
            return;
        }
        // Added before the index moves on, so that staged[i] belongs to keys[i], the pairing
        // finish() installs by.
        staged << QDir(unpack).filePath(wanted);
        ++next;
        step();
    }
};

} // namespace

// The user default is read first, then the bundle's entry. The result is an empty, invalid URL if
// the text has no host, if the scheme is neither https nor http, or if it is http without the user
// default that allows it; callers test isValid().
QUrl KTCMDictionaryDownloader::serverBaseURL()
{
    const vp::UserDefaults &d = vp::UserDefaults::standard();
    QString text = d.stringForKey(QString::fromLatin1(BaseURLKey));
    if (text.isEmpty())
        text = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QString::fromLatin1(BaseURLKey)).toString();
    QUrl url(text);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    if (url.scheme() == QLatin1String("http") && !d.boolForKey(QString::fromLatin1(AllowsHTTPKey)))
        return {};
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return {};
    // Resolving a relative name replaces whatever follows the last slash: against a path "/dic"
    // the name "a.zip" gives "/a.zip", against "/dic/" it gives "/dic/a.zip".
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

// The folder of the pmconv file is taken for the whole set; the staging folder is made inside it.
QString KTCMDictionaryDownloader::installFolder()
{
    return QFileInfo(localFilePathWithKey(QStringLiteral("pmconv"))).absolutePath();
}

QString KTCMDictionaryDownloader::localReleasePath()
{
    return KTContentsPathManager::sharedContentsPathManager()->pathForKey(QStringLiteral("defLocalRelease"),
                                                                          KTContentsPathManager::UserLocation);
}

// Reads the user's record if there is one, else the shipped one. Without an entry the date is
// invalid, which needsUpdateFileAtServerPath takes as older than any file.
QDateTime KTCMDictionaryDownloader::installedReleaseDate()
{
    const QString installed = KTContentsPathManager::sharedContentsPathManager()->pathForKey(
        QStringLiteral("defLocalRelease"), KTContentsPathManager::UserElseResourceLocation);
    return readMap(installed).value(QStringLiteral("release_dic")).toDateTime();
}

QString KTCMDictionaryDownloader::dateStringFromFilePath(const QString &serverPath)
{
    const QStringList parts = QFileInfo(serverPath).fileName().split(QLatin1Char('.'));
    // The date is the third of exactly four parts between dots: "a.b.20300105.zip" gives
    // "20300105". Any other number of parts gives an empty text, and such a file is never offered.
    return parts.size() == 4 ? parts[2] : QString();
}

// Empty for a key that is not in the item table; callers use this as the test for a known key.
QString KTCMDictionaryDownloader::localFilePathWithKey(const QString &key)
{
    const QString item = contentItemForKey(key);
    return item.isEmpty() ? QString()
                          : KTContentsPathManager::sharedContentsPathManager()->pathForKey(
                                item, KTContentsPathManager::UserLocation);
}

QString KTCMDictionaryDownloader::dictionaryFilePathWithKey(const QString &key)
{
    const QString user = localFilePathWithKey(key);
    if (user.isEmpty() || QFileInfo(user).isFile())
        return user;
    // A copy an earlier release installed, under the same file name, is
    // newer than the shipped one.
    const QString earlier = QDir(vp::Paths::userDictionariesDirectory()).filePath(QFileInfo(user).fileName());
    if (QFileInfo(earlier).isFile())
        return earlier;
    const QString shipped = KTContentsPathManager::sharedContentsPathManager()->pathForKey(
        contentItemForKey(key), KTContentsPathManager::ResourceLocation);
    // With no file in any of the three places the user's path is returned all the same, so a
    // result that is not empty does not prove that the file exists.
    return QFileInfo(shipped).isFile() ? shipped : user;
}

bool KTCMDictionaryDownloader::needsUpdateFileAtServerPath(const QString &serverPath, const QDateTime &installed)
{
    const QString date = dateStringFromFilePath(serverPath);
    if (date.size() != 8)
        return false;
    if (!installed.isValid())
        return true;
    // Comparing as text works because both sides have eight characters with the year first. The
    // comparison is strict: installed "20300105" takes a file of "20300106" but not one of the
    // same day.
    return installed.toString(QStringLiteral("yyyyMMdd")) < date;
}

QStringList KTCMDictionaryDownloader::fileKeysToBeUpdated(const QVariantMap &list, const QDateTime &installed)
{
    QStringList keys;
    // A QVariantMap runs in key order, so the files are downloaded and installed alphabetically,
    // city before modic.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (!localFilePathWithKey(it.key()).isEmpty() && needsUpdateFileAtServerPath(it.value().toString(), installed))
            keys << it.key();
    return keys;
}

void KTCMDictionaryDownloader::fetchList(std::function<void(const QVariantMap &, const vp::Error &)> completion)
{
    const QUrl base = serverBaseURL();
    // Here the completion is called before the function returns; in the other cases it comes
    // later, on the main thread.
    if (!base.isValid()) {
        completion({}, downloadError(QStringLiteral("KTIBDownloadErrorMessageTextServer")));
        return;
    }
    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = 20;
    // The list is held in memory, so its size is capped at 1 MiB.
    config.maximumBodySize = 1024 * 1024;
    auto session = vp::HttpSession::create(config);
    // The callback holds the session, which would otherwise lose its last owner here when the
    // function returns.
    session->dataTaskWithURL(base.resolved(QUrl(QString::fromLatin1(ListName))),
                             [session, completion](const std::optional<QByteArray> &data,
                                                   const std::optional<vp::HttpResponse> &response, const vp::Error &error) {
                                 session->finishTasksAndInvalidate();
                                 QVariantMap list;
                                 // The first error wins: each later check runs only while none has
                                 // been found. Missing data is read as empty bytes, and only a
                                 // dictionary at the top level is accepted as the list.
                                 vp::Error e = error;
                                 if (e.isNull() && (!response || response->statusCode != 200))
                                     e = downloadError(QStringLiteral("KTIBDownloadErrorMessageTextServer"));
                                 if (e.isNull()) {
                                     auto parsed = vp::PropertyList::read(data.value_or(QByteArray()));
                                     if (parsed && parsed->typeId() == QMetaType::QVariantMap)
                                         list = parsed->toMap();
                                     else
                                         e = downloadError(QStringLiteral("KTIBDownloadErrorMessageTextServer"));
                                 }
                                 KTThreadManager::performOnMainThreadLater([completion, list, e] { completion(list, e); });
                             });
}

// Expects the list as fetchList delivered it, with checksums and release. The completion may be
// called before this returns, for instance when nothing is newer, which is reported as an error
// with its own text.
void KTCMDictionaryDownloader::downloadNewDictionaries(const QVariantMap &list, Completion completion)
{
    QVariantMap files = list;
    files.remove(QStringLiteral("release"));
    files.remove(QStringLiteral("checksums"));
    const QStringList keys = fileKeysToBeUpdated(files, installedReleaseDate());
    if (keys.isEmpty()) {
        completion({}, downloadError(QStringLiteral("AWS Dictionary No Download")));
        return;
    }
    if (!serverBaseURL().isValid()) {
        completion({}, downloadError(QStringLiteral("KTIBDownloadErrorMessageTextServer")));
        return;
    }
    // QTemporaryDir does not create missing parent folders, so the install folder has to exist
    // first.
    QDir().mkpath(installFolder());
    auto run = std::make_shared<Run>();
    run->list = list;
    run->keys = keys;
    run->completion = std::move(completion);
    run->staging = std::make_unique<QTemporaryDir>(installFolder() + QStringLiteral("/.staging-XXXXXX"));
    if (!run->staging->isValid()) {
        run->completion({}, downloadError(QStringLiteral("KTIBDownloadErrorMessageTextMoveFailed")));
        return;
    }
    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = 20;
    // Bodies go to disk, not to memory; the cap only bounds the disk a
    // misbehaving server can fill.
    config.maximumBodySize = MaximumArchiveSize;
    config.timeoutIntervalForResource = 1800;
    run->session = vp::HttpSession::create(config);
    // The local pointer ends with this function; from here the callbacks started by step() own the
    // run.
    run->step();
}
