#include "KTTemplateData.h"

#include "KTTemplateDataFavoriteHandler.h"
#include "KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/FileNames.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Every component of a server-relative path is one safe name, so joining it
// to the application's folder stays inside that folder.
bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (!vp::isSafeFileName(part))
            return false;
    return true;
}

QString lastComponent(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

// The joined path still lies inside base once both are made canonical.
bool staysInside(const QString &base, const QString &path)
{
    const QString b = QDir::cleanPath(QDir(base).absolutePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p.startsWith(b + QLatin1Char('/'));
}

QString join(const QString &a, const QString &b)
{
    return a + QLatin1Char('/') + b;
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
    if (!vp::isSafeFileName(id) || id.size() < 4)
        return refuse(QStringLiteral("identifier \"%1\" is not a safe name of four characters or more").arg(id));
    for (int i = 1; i <= 3; ++i)
        if (!vp::isSafeFileName(id.mid(id.size() - i, 1)))
            return refuse(QStringLiteral("identifier \"%1\" ends in unsafe characters").arg(id));
    if (!vp::isSafeFileName(id.left(id.size() - 3)))
        return refuse(QStringLiteral("identifier \"%1\" is not safe").arg(id));
    if (!vp::isSafeFileName(row.version))
        return refuse(QStringLiteral("version \"%1\" of %2 is not a safe name").arg(row.version, id));
    if (!isSafeRelativePath(row.thumbnailPath))
        return refuse(QStringLiteral("thumbnail path \"%1\" of %2 is not safe").arg(row.thumbnailPath, id));
    if (!isSafeRelativePath(row.contensPath))
        return refuse(QStringLiteral("contents path \"%1\" of %2 is not safe").arg(row.contensPath, id));
    if (!row.directoryPath.isEmpty() && !QDir::isRelativePath(row.directoryPath))
        return refuse(QStringLiteral("destination is not relative"));

    std::shared_ptr<KTTemplateData> d(new KTTemplateData);
    d->m_uniqueId = id;
    d->m_version = row.version;
    d->m_displayName = row.displayName;
    d->m_category = row.category;
    d->m_subCategory = row.subCategory;

    const QString support = applicationSupportDirectory();
    const QString temporary = temporaryDirectory();
    d->m_cacheCommonPath = join(join(temporary, row.directoryPath), QStringLiteral("data"));
    d->m_localCommonPath = join(join(support, row.directoryPath), QStringLiteral("data"));
    d->m_thumbnailPath = join(d->m_cacheCommonPath,
                              createCommonLocalAndThumbnailPath(id, lastComponent(row.thumbnailPath), row.version));
    d->m_contensPath = join(d->m_localCommonPath,
                            createCommonLocalAndThumbnailPath(id, lastComponent(row.contensPath), row.version));
    if (!staysInside(d->m_cacheCommonPath, d->m_thumbnailPath) || !staysInside(d->m_localCommonPath, d->m_contensPath))
        return refuse(QStringLiteral("paths of %1 leave their folder").arg(id));
    d->m_thumbnailUrl = createServerUrl(row.serverPath, row.thumbnailPath);
    d->m_contentsUrl = createServerUrl(row.serverPath, row.contensPath);
    if (!row.applicationPath.isEmpty()) {
        d->m_applicationThumbnailPath = join(row.applicationPath, row.thumbnailPath);
        d->m_applicationContentsPath = join(row.applicationPath, row.contensPath);
    }
    d->m_keywords = createKeywordArray(row.keyword);
    d->m_isFavorite = row.isFavorite;
    return d;
}

QString KTTemplateData::createCommonLocalAndThumbnailPath(const QString &uniqueId, const QString &fileName,
                                                          const QString &version)
{
    const int n = uniqueId.size();
    if (n < 3)
        return {};
    return QStringList{uniqueId.mid(n - 1, 1), uniqueId.mid(n - 2, 1), uniqueId.mid(n - 3, 1), uniqueId.left(n - 3),
                       version, fileName}
        .join(QLatin1Char('/'));
}

QStringList KTTemplateData::createKeywordArray(const QString &field)
{
    return field.split(QLatin1Char('|'));
}

QUrl KTTemplateData::createServerUrl(const QString &base, const QString &path)
{
    if (base.isEmpty())
        return {};
    QString head = base;
    while (head.endsWith(QLatin1Char('/')))
        head.chop(1);
    return QUrl(head + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
}

void KTTemplateData::setIsFavorite(bool favorite)
{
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
    if (QFileInfo::exists(target))
        return;
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(m_thumbnailPath, target);
}

QString KTTemplateData::oldVersionPath(const QString &base, const QString &fileName) const
{
    bool ok = false;
    const int version = m_version.toInt(&ok);
    if (!ok || version < 2)
        return {};
    // A hostile version number must not make this look at billions of files.
    for (int v = version - 1; v >= 1 && v >= version - kOldVersionsLookedAt; --v) {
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
