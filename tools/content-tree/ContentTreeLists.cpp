// The download lists of the content tree: the contents tree with every
// file's digest, the dictionaries as dated zip archives with theirs, and the
// release date the build ships.
#include "ContentTree.h"
#include "ContentTreeFiles.h"

#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>

namespace content_tree {

// The node list of a folder: folders with "children", files with "sha256",
// sorted by name; catalogue files stay out (the browsers fetch them).
QVariantList treeNodes(const QString &folder)
{
    QVariantList nodes;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            nodes << QVariantMap{{QStringLiteral("name"), entry.fileName()},
                                 {QStringLiteral("children"), treeNodes(entry.filePath())}};
        } else if (entry.suffix() != QLatin1String("csv")) {
            nodes << QVariantMap{{QStringLiteral("name"), entry.fileName()},
                                 {QStringLiteral("sha256"), sha256Of(entry.filePath())}};
        }
    }
    return nodes;
}

QVariantMap releaseRecord(const QDateTime &date, const char *text)
{
    return {{QStringLiteral("releaseDate"), date},
            {QStringLiteral("nortificationInformativeText"), QString::fromUtf8(text)}};
}

namespace {


// A zip archive holding one file at its top level, dated by the release so
// that the same release gives the same bytes.
bool writeZip(const QString &archive, const QString &name, const QByteArray &data, const QDate &date)
{
    QDir().mkpath(QFileInfo(archive).path());
    zipFile z = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return fail(QStringLiteral("cannot write %1").arg(archive));
    zip_fileinfo info{};
    info.tmz_date.tm_year = uInt(date.year());
    info.tmz_date.tm_mon = uInt(date.month() - 1);
    info.tmz_date.tm_mday = uInt(date.day());
    const QByteArray entry = name.toUtf8();
    bool ok = zipOpenNewFileInZip64(z, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                                    data.size() >= 0xffffffffLL ? 1 : 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(z, data.constData(), unsigned(data.size())) == ZIP_OK;
    ok = zipCloseFileInZip(z) == ZIP_OK && ok;
    ok = zipClose(z, nullptr) == ZIP_OK && ok;
    return ok || fail(QStringLiteral("cannot write %1").arg(archive));
}

struct Dictionary {
    const char *key;  // the list's entry key
    const char *file; // looked for in the built and source resources and their contents folders
};

const Dictionary kDictionaries[] = {
    {"zipdic", "postal-address.dic"},
    {"modic", "postal-office.dic"},
    {"city", "postal-designated-cities.plist"},
    {"pmconv", "Dictionaries/pmconv.dic"},
};

} // namespace

bool writeDictionaries(const QStringList &searchPath, const QString &release, const QDateTime &date)
{
    QVariantMap list{{QStringLiteral("release"), releaseRecord(date, "新しい住所辞書があります。")}};
    QVariantMap checksums;
    const QString stamp = date.toUTC().date().toString(QStringLiteral("yyyyMMdd"));
    for (const Dictionary &d : kDictionaries) {
        QString source;
        for (const QString &folder : searchPath)
            if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(d.file))) {
                source = folder + QLatin1Char('/') + QLatin1String(d.file);
                break;
            }
        // The old-address dictionary is made by a deployment from its own
        // table of mergers; a build without one lists the postal ones only.
        if (source.isEmpty() && QLatin1String(d.key) == QLatin1String("pmconv"))
            continue;
        if (source.isEmpty())
            return fail(QStringLiteral("no %1 in the resources").arg(QLatin1String(d.file)));
        bool ok = false;
        const QByteArray data = readBytes(source, &ok);
        if (!ok)
            return false;
        const QString name = QFileInfo(source).fileName();
        const QString serverPath = QStringLiteral("dic/%1.%2.zip").arg(name, stamp);
        if (!writeZip(release + QLatin1Char('/') + serverPath, name, data, date.toUTC().date()))
            return false;
        list.insert(QLatin1String(d.key), serverPath);
        checksums.insert(QLatin1String(d.key), sha256Of(release + QLatin1Char('/') + serverPath));
    }
    list.insert(QStringLiteral("checksums"), checksums);
    return writePlist(release + QStringLiteral("/_server_dic.plist"), list);
}

QDateTime shippedReleaseDate(const QString &resources)
{
    const auto list =
        vp::PropertyList::readFile(resources + QStringLiteral("/SharedSupport/VARNO29/localRelease.plist"));
    return list ? list->toMap().value(QStringLiteral("release_ts")).toDateTime() : QDateTime();
}

} // namespace content_tree
