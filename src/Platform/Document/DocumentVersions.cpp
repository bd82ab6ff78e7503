// The store of a document's earlier versions: copies kept before a save
// replaces the file, listed newest first and checked against their digests.
#include "DocumentVersions.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace vp {

namespace {

// "<saved, ms since 1970, 16 digits>-<SHA-256 of the bytes>[.<extension>]"
const QRegularExpression &versionName()
{
    static const QRegularExpression name(QStringLiteral("^(\\d{16})-([0-9a-f]{64})(\\.[A-Za-z0-9]{1,16})?$"));
    return name;
}

std::optional<QByteArray> digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return hash.result().toHex();
}

struct Entry {
    QString path;
    QDateTime saved;
    QByteArray digest;
};

// The names of the folder that look like versions, newest first, unchecked.
QList<Entry> entriesOf(const QString &folder)
{
    QList<Entry> out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name | QDir::Reversed)) {
        const QRegularExpressionMatch m = versionName().match(name);
        if (!m.hasMatch())
            continue;
        out.append({dir.filePath(name), QDateTime::fromMSecsSinceEpoch(m.captured(1).toLongLong(), Qt::UTC),
                    m.captured(2).toLatin1()});
    }
    return out;
}

} // namespace

DocumentVersions::DocumentVersions(const QString &documentPath) : m_documentPath(documentPath)
{
    // A file reached through another name or a linked folder has one set of
    // versions: the key is its real path when it exists.
    const QFileInfo info(documentPath);
    const QString real = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex();
    m_folder = QDir(rootFolder()).filePath(QString::fromLatin1(key));
}

QString DocumentVersions::rootFolder()
{
    return Paths::applicationSupportDirectory() + QStringLiteral("/TESSARO/VARNO_common/Versions");
}

QString DocumentVersions::keepCurrentFile(QString *problem) const
{
    return prv_keep(m_documentPath, nullptr, problem);
}

QString DocumentVersions::keep(const QString &source, const QDateTime &saved, QString *problem) const
{
    return prv_keep(source, &saved, problem);
}

QString DocumentVersions::prv_keep(const QString &source, const QDateTime *saved, QString *problem) const
{
    const auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return QString();
    };
    if (m_documentPath.isEmpty() || !QFileInfo(source).isFile())
        return {};
    // Versions hold the user's own documents: folders of the user alone,
    // and never a folder that a link put in their place.
    if (!makePrivateFolder(m_folder) || !isPrivateFolder(rootFolder()) || !isPrivateFolder(m_folder))
        return fail(QStringLiteral("the versions folder %1 is not a private folder").arg(m_folder));
    const QString pending = FileIO::temporaryPathBeside(QDir(m_folder).filePath(QStringLiteral("pending")), problem);
    if (pending.isEmpty())
        return {};
    FileIO::PlainFile copied;
    if (!FileIO::copyOwnPlainFile(source, pending, &copied, problem))
        return {};
    const std::optional<QByteArray> digest = digestOf(pending);
    if (!digest) {
        QFile::remove(pending);
        return fail(QStringLiteral("the copy of %1 cannot be read back").arg(source));
    }
    // The same bytes as the newest version: nothing new to keep.
    const QList<Entry> kept = entriesOf(m_folder);
    if (!kept.isEmpty() && kept.first().digest == *digest) {
        QFile::remove(pending);
        return {};
    }
    const QDateTime when = saved ? saved->toUTC()
                                 : QDateTime::fromMSecsSinceEpoch(copied.modifiedNs / 1000000, Qt::UTC);
    const QString suffix = QFileInfo(m_documentPath).suffix();
    QString name = QString::number(qMax<qint64>(0, when.toMSecsSinceEpoch())).rightJustified(16, QLatin1Char('0')) +
                   QLatin1Char('-') + QString::fromLatin1(*digest);
    if (!suffix.isEmpty() && versionName().match(name + QLatin1Char('.') + suffix).hasMatch())
        name += QLatin1Char('.') + suffix;
    const QString target = QDir(m_folder).filePath(name);
    if (!FileIO::renameOver(pending, target, problem, FileIO::RenameExisting::Keep)) {
        QFile::remove(pending);
        // The same content of the same time is kept already: not a failure.
        if (QFileInfo::exists(target) && problem)
            problem->clear();
        return {};
    }
    prv_dropOldest();
    return target;
}

void DocumentVersions::prv_dropOldest() const
{
    const QList<Entry> kept = entriesOf(m_folder);
    for (qsizetype i = MaximumCount; i < kept.size(); ++i)
        QFile::remove(kept[i].path);
    // What a copy cut short by a kill left behind.
    for (const QString &leftover : FileIO::leftoversBeside(QDir(m_folder).filePath(QStringLiteral("pending"))))
        QFile::remove(leftover);
}

QList<DocumentVersion> DocumentVersions::versions() const
{
    if (!isPrivateFolder(m_folder))
        return {};
    QList<DocumentVersion> out;
    for (const Entry &e : entriesOf(m_folder)) {
        if (!FileIO::ownPlainFile(e.path))
            continue;
        if (digestOf(e.path) != e.digest)
            continue; // damaged since it was kept
        out.append({e.path, e.saved});
    }
    return out;
}

bool DocumentVersions::offers(const QString &versionPath) const
{
    const QString wanted = QFileInfo(versionPath).absoluteFilePath();
    for (const DocumentVersion &v : versions())
        if (QFileInfo(v.path).absoluteFilePath() == wanted)
            return true;
    return false;
}

void DocumentVersions::remove(const QString &versionPath) const
{
    const QFileInfo info(versionPath);
    if (info.absolutePath() == QFileInfo(m_folder).absoluteFilePath() && versionName().match(info.fileName()).hasMatch())
        QFile::remove(info.absoluteFilePath());
}

QString DocumentVersions::title(const QDateTime &saved)
{
    return saved.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

} // namespace vp
