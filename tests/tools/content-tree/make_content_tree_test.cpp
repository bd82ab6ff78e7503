// make_content_tree as a deployment runs it: its arguments, a release date of
// its own, and lists that the program's own readers accept and that match
// the files beside them: every catalogue row's files exist, the contents
// tree names every file with its SHA-256, and the dictionary list offers
// every dictionary of a later release with its archive's SHA-256.
#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Network/KTDownloadItem.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests run the program as a separate process through makeTree and judge it by its exit code,
// its output texts and the tree it wrote. Lists are read back through plist and then given to
// KTDownloadItem and KTCMDictionaryDownloader, while sha256Of computes each digest afresh from the
// file on disk, so a listed digest is never compared with itself. sources supplies the usual
// arguments; the old-address test spells out its own because it needs a different built folder.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// The exit code stays -1 and both texts stay empty when the program cannot start, crashes or runs
// past five minutes, so a check for 0 or 2 fails in those cases too. QProcess buffers both streams
// during the wait, so they can be read after the end.
ToolRun makeTree(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(VP_MAKE_CONTENT_TREE), arguments);
    ToolRun run;
    if (!tool.waitForFinished(300000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

// The output path comes last here and callers append --release after it, so the program must
// accept options behind its positional argument. The old-address test covers the other order, with
// the path at the end.
QStringList sources(const QString &output)
{
    return {QStringLiteral("--resources"), QStringLiteral(VP_SOURCE_DIR "/resources"), QStringLiteral("--built"),
            QStringLiteral(VP_BINARY_DIR "/resources"), output};
}

// Gives lower-case hex, the spelling the lists must use as well, since the digests are compared as
// text. An unreadable file gives an empty string.
QString sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// A list that cannot be read becomes an empty map, so the failure shows up in the checks of its
// values rather than here.
QVariantMap plist(const QString &path)
{
    const auto read = vp::PropertyList::readFile(path);
    return read ? read->toMap() : QVariantMap();
}

TEST(MakeContentTree, RefusesWrongArgumentsAndAnExistingOutput)
{
    QTemporaryDir dir;
    const ToolRun help = makeTree({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--release"))) << help.out.toStdString();
    // In order: no arguments at all, one option without the rest, an output folder that
    // QTemporaryDir has already created, and a date with month 13 and day 40.
    const struct {
        QStringList arguments;
        const char *said;
    } cases[] = {
        {{}, "使い方:"},
        {{QStringLiteral("--resources"), QStringLiteral("x")}, "使い方:"},
        {sources(dir.path()), "exists already"},
        {sources(dir.filePath(QStringLiteral("t"))) << QStringLiteral("--release") << QStringLiteral("2027-13-40"),
         "no valid release date"},
    };
    for (const auto &c : cases) {
        const ToolRun run = makeTree(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(c.arguments.join(u' '));
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
    }
    // Only the date was wrong in the last case, and even so the refused run must leave no output
    // folder behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("t"))));
}

TEST(MakeContentTree, ALaterReleaseGivesListsTheProgramReadsAndTheFilesMatch)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("tree"));
    const ToolRun run = makeTree(sources(output) << QStringLiteral("--release") << QStringLiteral("2027-03-01"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString release = output + QStringLiteral("/VARNO29");
    // QDateTime compares instants, so the lists must hold midnight in UTC. Midnight in Japan would
    // be 15:00 UTC on 28 February and would not match.
    const QDateTime date(QDate(2027, 3, 1), QTime(0, 0), Qt::UTC);

    EXPECT_EQ(plist(release + QStringLiteral("/_eosl.plist")).value(QStringLiteral("eosl")), QVariant(QString()));

    // The contents tree, as the program's download builds it: every name
    // safe, every file with a digest, and every file of contents/ but the
    // catalogues listed with its own digest.
    const QVariantMap ts = plist(release + QStringLiteral("/_server_ts.plist"));
    EXPECT_EQ(ts.value(QStringLiteral("release")).toMap().value(QStringLiteral("releaseDate")).toDateTime(), date);
    QTemporaryDir local;
    vp::Error error;
    // The list keeps the root's name and its children under separate keys, so they are put
    // together here into the one name/children node this call takes.
    const auto tree = KTDownloadItem::downloadItemWithServerPath(
        QStringLiteral("https://contents.example.jp/VARNO29/contents"), local.path(),
        {{QStringLiteral("name"), ts.value(QStringLiteral("name"))}, {QStringLiteral("children"), ts.value(QStringLiteral("newContents"))}},
        &error);
    ASSERT_TRUE(tree) << error.localizedDescription().toStdString();
    const QString contents = release + QStringLiteral("/contents/");
    QStringList listed;
    for (const KTDownloadItem &file : tree->fileItems()) {
        // The local folder stands for contents/ itself, so removing it from localPath leaves a
        // path that also fits the built tree and the server address. The root's own name must not
        // appear in it.
        const QString relative = QDir(local.path()).relativeFilePath(file.localPath);
        listed << relative;
        EXPECT_EQ(file.sha256, sha256Of(contents + relative)) << relative.toStdString();
        EXPECT_EQ(file.serverPath, QStringLiteral("https://contents.example.jp/VARNO29/contents/") + relative);
    }
    QStringList present;
    QDirIterator it(contents, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(contents).relativeFilePath(it.next());
        // Catalogues are left out at any depth, so a .csv file that did appear in the contents
        // tree would make the lists differ.
        if (!relative.endsWith(QLatin1String(".csv")))
            present << relative;
    }
    // The two lists are gathered in different orders and must be sorted before comparing.
    // Duplicates survive sorting, so a file listed twice fails just like a missing or an extra
    // one.
    listed.sort();
    present.sort();
    EXPECT_EQ(listed, present);

    // Every catalogue row names a thumbnail and a content that are there.
    for (const char *catalogue : {"template.csv", "image.csv"}) {
        QFile f(contents + QLatin1String(catalogue));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << catalogue;
        int rows = 0;
        for (const QByteArray &line : f.readAll().split('\n')) {
            // Trimming takes off the carriage return of a CRLF line. The split knows no quoting,
            // so the columns hold only while no field contains a comma.
            const QList<QByteArray> fields = line.trimmed().split(',');
            if (line.trimmed().isEmpty())
                continue;
            ++rows;
            ASSERT_GE(fields.size(), 8) << line.constData();
            // Columns count from zero: these are the sixth and seventh fields, both paths relative
            // to contents/.
            for (int column : {5, 6})
                EXPECT_TRUE(QFile::exists(contents + QString::fromUtf8(fields.at(column)))) << line.constData();
        }
        // Without this, an empty catalogue would pass, as the loop would have checked nothing.
        EXPECT_GT(rows, 20) << catalogue;
    }

    // The dictionaries: each archive's digest, and every one newer than a
    // program of the shipped release.
    const QVariantMap dic = plist(release + QStringLiteral("/_server_dic.plist"));
    EXPECT_EQ(dic.value(QStringLiteral("release")).toMap().value(QStringLiteral("releaseDate")).toDateTime(), date);
    const QVariantMap checksums = dic.value(QStringLiteral("checksums")).toMap();
    for (const char *key : {"zipdic", "modic", "city"}) {
        // The value is a path relative to the release folder with the date inside the file name,
        // as in dic/pmconv.dic.20270301.zip, from which the downloader must get 20270301.
        const QString archive = dic.value(QLatin1String(key)).toString();
        EXPECT_EQ(KTCMDictionaryDownloader::dateStringFromFilePath(archive), QStringLiteral("20270301")) << key;
        EXPECT_EQ(checksums.value(QLatin1String(key)).toString(), sha256Of(release + QLatin1Char('/') + archive)) << key;
    }
    // The checksums are taken out before the downloader sees the map, but the release entry stays
    // in and must not be returned as a dictionary key.
    QVariantMap files = dic;
    files.remove(QStringLiteral("checksums"));
    // 1 December 2026 lies before the release date of 1 March 2027, so all three are due. The
    // comparison includes the order, which here is the sorted order of the keys.
    EXPECT_EQ(KTCMDictionaryDownloader::fileKeysToBeUpdated(files, QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC)),
              (QStringList{QStringLiteral("city"), QStringLiteral("modic"), QStringLiteral("zipdic")}));
}

// A deployment's old-address dictionary in the built resources is served
// with the postal ones: its archive, digest and date in the dictionary list.
TEST(MakeContentTree, AnOldAddressDictionaryInTheResourcesIsServedWithThePostalOnes)
{
    QTemporaryDir dir;
    const QString built = dir.filePath(QStringLiteral("built"));
    // Dictionaries is a real folder, so the new dictionary lands in the temporary tree and not in
    // the build's resources. The other entries are links to the shipped ones; an entry named
    // Dictionaries among them would collide with this folder and stop the test at the link.
    ASSERT_TRUE(QDir().mkpath(built + QStringLiteral("/Dictionaries")));
    const QDir shipped(QStringLiteral(VP_BINARY_DIR "/resources"));
    for (const QString &entry : shipped.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        ASSERT_TRUE(QFile::link(shipped.filePath(entry), built + QLatin1Char('/') + entry)) << entry.toStdString();
    const QString dictionary = built + QStringLiteral("/Dictionaries/pmconv.dic");
    // execute returns a negative number when python3 cannot be started, which skips the test,
    // while a script that ends with a status such as 1 goes on to the assertion and fails.
    const int made = QProcess::execute(QStringLiteral("python3"),
                                       {QStringLiteral(VP_SOURCE_DIR "/tools/pmconv/make_pmconv_dic.py"),
                                        QStringLiteral(VP_SOURCE_DIR "/tests/Classes/ContactManager/Document/data/mergers.tsv"),
                                        dictionary});
    if (made < 0)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(made, 0);

    const QString output = dir.filePath(QStringLiteral("tree"));
    const ToolRun run = makeTree({QStringLiteral("--resources"), QStringLiteral(VP_SOURCE_DIR "/resources"),
                                  QStringLiteral("--built"), built, QStringLiteral("--release"),
                                  QStringLiteral("2027-03-01"), output});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString release = output + QStringLiteral("/VARNO29");
    const QVariantMap dic = plist(release + QStringLiteral("/_server_dic.plist"));
    // The exact name is checked: the dictionary's file name, then the release date without dashes,
    // then .zip, in the dic folder.
    const QString archive = dic.value(QStringLiteral("pmconv")).toString();
    EXPECT_EQ(archive, QStringLiteral("dic/pmconv.dic.20270301.zip"));
    EXPECT_EQ(dic.value(QStringLiteral("checksums")).toMap().value(QStringLiteral("pmconv")).toString(),
              sha256Of(release + QLatin1Char('/') + archive));
    // Looking for the one key is enough here, since the full result for the postal dictionaries is
    // compared in the test before.
    QVariantMap files = dic;
    files.remove(QStringLiteral("checksums"));
    EXPECT_TRUE(KTCMDictionaryDownloader::fileKeysToBeUpdated(files, QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC))
                    .contains(QStringLiteral("pmconv")));
}

} // namespace
