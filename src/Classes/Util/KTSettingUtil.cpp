// Application-wide helpers.
#include "Classes/Util/KTSettingUtil.h"

#include "Classes/Util/KTPathComponents.h"
#include "KTLog/KTLogLevel.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Net/HttpSession.h"
#include "Platform/Store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <atomic>

namespace {

std::atomic<bool> g_offline{false};
QMutex g_offlineLock;

QString &bundlePathOverride()
{
    static QString path;
    return path;
}

// The leading decimal integer of a text, as the platform's intValue reads it.
int leadingInteger(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    long long v = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9') && v < INT32_MAX)
        v = v * 10 + (text.at(i++).unicode() - '0');
    return int(negative ? -v : v);
}

QList<int> osVersionNumbers()
{
    QList<int> out;
    for (const QString &part : QSysInfo::productVersion().split(QLatin1Char('.'))) {
        bool ok = false;
        const int v = part.toInt(&ok);
        if (!ok)
            break;
        out.append(v);
    }
    return out;
}

} // namespace

QString KTSettingUtil::versionString()
{
    return vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
}

int KTSettingUtil::majorVersionOf(const QString &version)
{
    return leadingInteger(version.left(2));
}

int KTSettingUtil::majorVersion()
{
    return majorVersionOf(versionString());
}

int KTSettingUtil::osMajorVersion()
{
    const QList<int> v = osVersionNumbers();
    return v.isEmpty() ? 0 : v.at(0);
}

int KTSettingUtil::osMinorVersion()
{
    const QList<int> v = osVersionNumbers();
    return v.size() < 2 ? 0 : v.at(1);
}

QString KTSettingUtil::applicationBundlePath()
{
    if (!bundlePathOverride().isEmpty())
        return bundlePathOverride();
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(programDir + QStringLiteral("/.."));
}

void KTSettingUtil::setApplicationBundlePath(const QString &path)
{
    bundlePathOverride() = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

bool KTSettingUtil::isEditTestMode()
{
    const QString parent = QFileInfo(applicationBundlePath()).absolutePath();
    return QFileInfo::exists(QStringLiteral("%1/%2").arg(parent, QStringLiteral("__edit_mode__")));
}

QString KTSettingUtil::varnoVersionOfMetadata(const QVariantMap &metadata)
{
    const QVariant v = metadata.value(QStringLiteral("SavedVarnoVersion"));
    return v.isValid() ? v.toString() : QString();
}

QString KTSettingUtil::varnoVersionOfFileURL(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    const auto metadata = vp::PersistentStore::metadataForStoreAtPath(url.toLocalFile());
    return metadata.ok() ? varnoVersionOfMetadata(metadata.value()) : QString();
}

QString KTSettingUtil::strippedVarnoVersionOfFileURL(const QUrl &url)
{
    return strippedVarnoVersion(varnoVersionOfFileURL(url));
}

QString KTSettingUtil::strippedVarnoVersion(const QString &version)
{
    if (version.isNull())
        return QString();
    QString out = version;
    return out.remove(QLatin1Char('.'));
}

void KTSettingUtil::makeOfflineMode()
{
    QMutexLocker lock(&g_offlineLock);
    g_offline.store(true);
}

bool KTSettingUtil::isOfflineMode()
{
    return g_offline.load();
}

QStringList KTDETSUtil::fileTypesQuickLookAvailable()
{
    QStringList out;
    for (int v = 29; v >= 17; --v)
        out.append(QStringLiteral("vrd%1").arg(v));
    return out;
}

bool KTDETSUtil::isQuickLookAvailableAtPath(const QString &path)
{
    const QString ext = KTPath::extension(path);
    if (ext.isEmpty())
        return false;
    const QStringList types = fileTypesQuickLookAvailable();
    return std::any_of(types.cbegin(), types.cend(),
                       [&](const QString &t) { return t.compare(ext, Qt::CaseInsensitive) == 0; });
}

void KTDETSUtil::asyncCheckServerContents(const QString &baseURLString, std::function<void(const QVariant &)> handler)
{
    QString joined = baseURLString;
    if (!joined.endsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    joined += serverDirectoryListName();
    const QUrl url = QUrl::fromUserInput(joined);
    std::shared_ptr<vp::HttpSession> session = vp::HttpSession::create();
    // The completion keeps the session alive until the transfer has ended.
    session->dataTaskWithURL(url, [session, handler](const std::optional<QByteArray> &data,
                                                     const std::optional<vp::HttpResponse> &response,
                                                     const vp::Error &error) {
        session->invalidateAndCancel();
        if (!data || !response || !error.isNull() || response->statusCode != 200 || !handler)
            return;
        const auto list = vp::PropertyList::read(*data);
        handler(list.ok() ? list.value() : QVariant());
    });
}

KTRelativePathManager::KTRelativePathManager() : m_oldPath(QDir::currentPath()) {}

KTRelativePathManager::~KTRelativePathManager()
{
    restoreCurrentPath();
}

QString KTRelativePathManager::convertAndChangeCurrentDirectory(const QString &path)
{
    const QString standardPath = QDir::cleanPath(path);
    const QString bundle = QDir::cleanPath(KTSettingUtil::applicationBundlePath());
    // Inside the folder means the folder path and a separator: "/app2" is not in "/app".
    if (!standardPath.startsWith(bundle + QLatin1Char('/')))
        return QString();
    const QString relative = standardPath.mid(bundle.size() + 1);
    if (relative.isEmpty())
        return QString();
    if (QDir::setCurrent(bundle) && QDir::currentPath().compare(bundle, Qt::CaseInsensitive) == 0)
        return relative;
    KTAppLogError(QStringLiteral("ERROR: failed changeCurrentDirectoryPath!"));
    return QString();
}

void KTRelativePathManager::restoreCurrentPath()
{
    if (!m_oldPath.isEmpty())
        QDir::setCurrent(m_oldPath);
}

bool KTIsSecureURL(const QUrl &url)
{
    return url.hasQuery() && url.query(QUrl::FullyEncoded).startsWith(QLatin1String("applesecurityscope"));
}
