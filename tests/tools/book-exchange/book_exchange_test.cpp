// book-exchange as a user runs it: a Shift_JIS CSV with CR LF into a new
// book, the book out again as tab text in UTF-8, and clear refusals; the
// greeting history of an XML file into a book and out again.
#include "OldBinaryFixture.h"
#include "TestSupport/SmallFileSystem.h"
#include "Platform/Foundation/TextEncoding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ToolRun {
    int exitCode;
    QString out, err;
};

// Under AddressSanitizer the shadow memory alone passes any address-space limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSpaceIsLimitable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSpaceIsLimitable = false;
#else
constexpr bool addressSpaceIsLimitable = true;
#endif
#else
constexpr bool addressSpaceIsLimitable = true;
#endif

// timeZone: the tool's TZ (empty: this process's); addressSpace: the tool's
// address-space limit in bytes (0: none); home: the tool's home folder
// (empty: this process's).
ToolRun run(const QStringList &args, const QString &timeZone = QString(), qint64 addressSpace = 0,
            const QString &home = QString())
{
    QProcess p;
    if (addressSpace > 0)
        p.setChildProcessModifier([addressSpace] {
            const rlimit limit{rlim_t(addressSpace), rlim_t(addressSpace)};
            setrlimit(RLIMIT_AS, &limit);
        });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!timeZone.isEmpty())
        env.insert(QStringLiteral("TZ"), timeZone);
    if (!home.isEmpty())
        env.insert(QStringLiteral("HOME"), home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VP_BOOK_EXCHANGE), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(BookExchangeTool, ImportsIntoABookAndExportsItAgain)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29")),
                  tsv = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vp::TextEncoding::encode(QStringLiteral("姓,名,自宅〒\r\n山田,太郎,100-0001\r\n佐藤,\"花\"\"子\",\r\n"),
                                         vp::Encoding::ShiftJIS));
    }
    const ToolRun in = run({QStringLiteral("import"), csv, book});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(in.out.trimmed(), QStringLiteral("2"));
    const ToolRun out = run({QStringLiteral("export"), book, tsv, QStringLiteral("--format"), QStringLiteral("tsv"),
                         QStringLiteral("--encoding"), QStringLiteral("UTF-8")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    QFile f(tsv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("\"姓\"\t\"名\"")));
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("\"佐藤\"\t\"花\"\"子\"")));

    // Refusals: help, a wrong format, a file without titles.
    EXPECT_EQ(run({QStringLiteral("--help")}).exitCode, 0);
    EXPECT_NE(run({QStringLiteral("export"), book, tsv, QStringLiteral("--format"), QStringLiteral("xls")}).exitCode, 0);
    QFile bad(dir.filePath(QStringLiteral("bad.csv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("a,b\r\n");
    bad.close();
    const ToolRun refused = run({QStringLiteral("import"), bad.fileName(), book});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(refused.err.isEmpty());
}

// The files under a folder and its subfolders, by their paths inside it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// A book the tool makes leaves no backup: there was no book of the user's to
// keep. Importing into that book again keeps the book as it was before the
// run, once, and no copy of what the tool wrote.
TEST(BookExchangeTool, ABookTheToolMakesLeavesNoBackupAndOneItChangesIsKeptAsItWas)
{
    QTemporaryDir dir, home;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名\r\n山田,太郎\r\n佐藤,花子\r\n");
    }
    const QStringList import{QStringLiteral("import"), csv, book, QStringLiteral("--encoding"), QStringLiteral("UTF-8")};
    const QString backups = home.filePath(QStringLiteral("Documents/Varno Backups"));
    const ToolRun made = run(import, {}, 0, home.path());
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(filesUnder(backups), QStringList());
    QFile first(book);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray before = first.readAll();
    first.close();

    const ToolRun added = run(import, {}, 0, home.path());
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QStringList kept = filesUnder(backups);
    ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
    QFile copy(QDir(backups).filePath(kept.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), before);
}

// Files that cannot be read are told in Japanese by their cause: a missing
// file is missing, a folder is a folder, and only a file one may not read is
// a matter of permission.
TEST(BookExchangeTool, AFileThatCannotBeReadIsToldByItsCauseInJapanese)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("Book.vrb29")), csv = dir.filePath(QStringLiteral("in.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名\r\n山田,太郎\r\n");
    }
    ASSERT_EQ(run({QStringLiteral("import"), csv, book, QStringLiteral("--encoding"), QStringLiteral("UTF-8")}).exitCode, 0);
    const QString folder = dir.filePath(QStringLiteral("Folder.vrb29")), locked = dir.filePath(QStringLiteral("Locked.vrb29"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::copy(book, locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const QString none = dir.filePath(QStringLiteral("none"));
    struct Case {
        const char *what;
        QStringList args;
        int exitCode;
        QString told;
    };
    const QList<Case> cases{
        {"export of a missing book", {QStringLiteral("export"), none + QStringLiteral(".vrb29"), out}, 1,
         QStringLiteral("「none.vrb29」が見つかりません。")},
        {"export of a folder", {QStringLiteral("export"), folder, out}, 1, QStringLiteral("「Folder.vrb29」はフォルダです。")},
        {"import of a missing CSV file", {QStringLiteral("import"), none + QStringLiteral(".csv"), book}, 1,
         QStringLiteral("見つかりません")},
        {"import of a missing vCard file", {QStringLiteral("import"), none + QStringLiteral(".vcf"), book}, 1,
         QStringLiteral("見つかりません")},
        {"import of a missing XML file", {QStringLiteral("import"), none + QStringLiteral(".xml"), book}, 1,
         QStringLiteral("見つかりません")},
        {"import into a folder", {QStringLiteral("import"), csv, folder}, 1, QStringLiteral("はフォルダです。")},
        {"a wrong option", {QStringLiteral("export"), book, out, QStringLiteral("--colour")}, 2,
         QStringLiteral("不明なオプション colour")},
        {"an option without its value", {QStringLiteral("export"), book, out, QStringLiteral("--format")}, 2,
         QStringLiteral("オプションの後に値がありません")},
        {"an unknown format", {QStringLiteral("export"), book, out, QStringLiteral("--format"), QStringLiteral("xls")}, 2,
         QStringLiteral("不明な形式 xls")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("permission"), Qt::CaseInsensitive)) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(none + QStringLiteral(".vrb29")));
    // The superuser reads any file: only another user meets the permission.
    if (::geteuid() != 0) {
        const ToolRun r = run({QStringLiteral("export"), locked, out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("「Locked.vrb29」を読む権限がありません。"))) << r.err.toStdString();
    }
}

// A CSV file with the titles people commonly give its columns imports as the
// window's import panel assigns them, and the tool names the column it does
// not read.
TEST(BookExchangeTool, CommonTitlesImportAsThePanelAssignsThem)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29")),
                  tsv = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("姓,名,せい,めい,郵便番号,住所1,住所2,電話番号,色\n"
                               "山田,太郎,やまだ,たろう,100-0001,東京都千代田区千代田,1-1,03-1234-5678,赤\n"
                               "佐藤,花子,さとう,はなこ,530-0001,大阪府大阪市北区梅田,2-2,06-1111-2222,青\n")
                    .toUtf8());
    }
    const ToolRun in = run({QStringLiteral("import"), csv, book});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(in.out.trimmed(), QStringLiteral("2"));
    EXPECT_TRUE(in.err.contains(QStringLiteral("9 列目「色」"))) << in.err.toStdString();
    EXPECT_FALSE(in.err.contains(QStringLiteral("せい"))) << in.err.toStdString();
    const ToolRun out = run({QStringLiteral("export"), book, tsv, QStringLiteral("--format"), QStringLiteral("tsv"),
                             QStringLiteral("--encoding"), QStringLiteral("UTF-8")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    QFile f(tsv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    const QStringList titles = lines.at(0).split(u'\t');
    QString yamada;
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("\"山田\"")))
            yamada = line;
    const QStringList values = yamada.split(u'\t');
    ASSERT_EQ(values.size(), titles.size());
    const auto valueOf = [&](const char16_t *title) {
        return values.value(titles.indexOf(u'"' + QString::fromUtf16(title) + u'"'));
    };
    EXPECT_EQ(valueOf(u"姓かな"), QStringLiteral("\"やまだ\""));
    EXPECT_EQ(valueOf(u"名かな"), QStringLiteral("\"たろう\""));
    EXPECT_EQ(valueOf(u"自宅〒"), QStringLiteral("\"100-0001\""));
    EXPECT_EQ(valueOf(u"自宅住所1"), QStringLiteral("\"東京都千代田区千代田\""));
    EXPECT_EQ(valueOf(u"自宅住所2"), QStringLiteral("\"1-1\""));
    EXPECT_TRUE(valueOf(u"自宅電話").contains(QStringLiteral("03-1234-5678"))) << valueOf(u"自宅電話").toStdString();
}

// A CSV with the address in parts, UTF-8 with a byte-order mark as
// spreadsheets write it, imports the whole address: every part is read, the
// parts up to the number joined into the first address line and the building
// in the second, and a card printed from the book shows all of it.
TEST(BookExchangeTool, AnAddressInPartsImportsWholeAndPrintsOnTheCard)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29")),
                  tsv = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF");
        f.write(QStringLiteral("姓,名,せい,めい,郵便番号,都道府県,市区町村,番地,建物名\r\n"
                               "伊達,正宗,だて,まさむね,980-0811,宮城県,仙台市青葉区一番町,3-3-1,青葉ハイツ201\r\n")
                    .toUtf8());
    }
    const ToolRun in = run({QStringLiteral("import"), csv, book});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(in.out.trimmed(), QStringLiteral("1"));
    EXPECT_FALSE(in.err.contains(QStringLiteral("読み込まない列"))) << in.err.toStdString();
    const ToolRun out = run({QStringLiteral("export"), book, tsv, QStringLiteral("--format"), QStringLiteral("tsv"),
                             QStringLiteral("--encoding"), QStringLiteral("UTF-8")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    QFile f(tsv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    const QStringList titles = lines.at(0).split(u'\t'), values = lines.at(1).split(u'\t');
    const auto valueOf = [&](const char16_t *title) {
        return values.value(titles.indexOf(u'"' + QString::fromUtf16(title) + u'"'));
    };
    EXPECT_EQ(valueOf(u"姓"), QStringLiteral("\"伊達\""));
    EXPECT_EQ(valueOf(u"自宅〒"), QStringLiteral("\"980-0811\""));
    EXPECT_EQ(valueOf(u"自宅住所1"), QStringLiteral("\"宮城県仙台市青葉区一番町3-3-1\""));
    EXPECT_EQ(valueOf(u"自宅住所2"), QStringLiteral("\"青葉ハイツ201\""));

#if defined(VP_DESIGN_RENDER) && defined(VP_MAKE_DESIGN)
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The tools as a user runs them, with settings of their own; the text of
    // the card as pdftotext reads it, without the breaks between characters.
    const auto tool = [&dir](const QString &program, const QStringList &args, QString *out = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VARNO_CONFIG_HOME"), dir.filePath(QStringLiteral("settings")));
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(120000);
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode() == 0 && p.exitStatus() == QProcess::NormalExit;
    };
    const QString card = dir.filePath(QStringLiteral("card.vrd29")), pdf = dir.filePath(QStringLiteral("card.pdf"));
    ASSERT_TRUE(tool(QStringLiteral(VP_MAKE_DESIGN), {card, QStringLiteral("--layout"), QStringLiteral("address-side")}));
    ASSERT_TRUE(tool(QStringLiteral(VP_DESIGN_RENDER), {card, book, pdf}));
    QString printed;
    ASSERT_TRUE(tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &printed));
    printed.remove(QRegularExpression(QStringLiteral("\\s")));
    // The card writes the address vertically, in full-width forms: all of it,
    // in order, after the postal code and before the name.
    EXPECT_TRUE(printed.contains(QStringLiteral("９８００８１１宮城県仙台市青葉区一番町３ー３ー１青葉ハイツ２０１伊達")))
        << printed.toStdString();
#endif
}

// A birthday is a day without a time: a book made in Japan, or east of it
// (Sydney, Kiritimati), exports the days typed under any time zone, as CSV,
// vCard and XML.
TEST(BookExchangeTool, BirthdaysExportAsTheSameDayUnderEveryTimeZone)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("姓,名,誕生日,連名,連名誕生日\n山田,太郎,2013/04/28,花子,2000.01.01\n").toUtf8());
    }
    const struct {
        const char *format, *extension;
        QStringList days;
    } formats[] = {{"csv", "csv", {QStringLiteral("2013/04/28"), QStringLiteral("2000.01.01")}},
                   {"vcard30", "vcf", {QStringLiteral("BDAY:2013-04-28")}},
                   {"xml", "xml", {QStringLiteral("2013-04-28"), QStringLiteral("2000-01-01")}}};
    for (const char *madeIn : {"Asia/Tokyo", "Australia/Sydney", "Pacific/Kiritimati"}) {
        const QString book = dir.filePath(QStringLiteral("Book-%1.vrb29").arg(QString::fromLatin1(madeIn).replace(u'/', u'-')));
        const ToolRun in = run({QStringLiteral("import"), csv, book}, QString::fromLatin1(madeIn));
        ASSERT_EQ(in.exitCode, 0) << madeIn << ": " << in.err.toStdString();
        for (const char *zone : {"Asia/Tokyo", "UTC", "America/Los_Angeles", "Australia/Sydney", "Pacific/Kiritimati"}) {
            for (const auto &f : formats) {
                const QString out = dir.filePath(QStringLiteral("%1-%2.").arg(QString::fromLatin1(madeIn), QString::fromLatin1(zone))
                                                     .replace(u'/', u'-') + QString::fromLatin1(f.extension));
                const ToolRun r = run({QStringLiteral("export"), book, out, QStringLiteral("--format"),
                                       QString::fromLatin1(f.format), QStringLiteral("--encoding"),
                                       QStringLiteral("UTF-8")},
                                      QString::fromLatin1(zone));
                ASSERT_EQ(r.exitCode, 0) << zone << " " << f.format << ": " << r.err.toStdString();
                QFile file(out);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(file.readAll());
                for (const QString &day : f.days)
                    EXPECT_TRUE(text.contains(day))
                        << "made in " << madeIn << ", exported in " << zone << " " << f.format << ": " << day.toStdString();
            }
        }
    }
}

// A book whose table carries a REPLACE conflict clause of its own (a save
// replaced the other contacts) is refused as damaged and left as it was.
// A book another program holds locked is refused at once, in Japanese, saying
// it is in use, and no export file is made.
TEST(BookExchangeTool, ABookInUseByAnotherProgramIsToldAsSuch)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29")),
                  out = dir.filePath(QStringLiteral("out.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名\r\n山田,太郎\r\n");
    }
    ASSERT_EQ(run({QStringLiteral("import"), csv, book, QStringLiteral("--encoding"), QStringLiteral("UTF-8")}).exitCode, 0);
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(book).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    const ToolRun refused = run({QStringLiteral("export"), book, out});
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("ファイル“Book.vrb29”は、ほかのプログラムが使用中です。")))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// An export onto a full disk says so, and one through a link another user put
// in a sticky folder everyone may write is refused, the file it names left
// as it was. Needs root (a small file system; a link of another owner).
TEST(BookExchangeTool, AnExportOntoAFullDiskOrThroughAnotherUsersLinkIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray rows("姓,名\r\n");
        for (int i = 0; i < 2000; ++i)
            rows += "山田,太郎" + QByteArray::number(i) + "\r\n";
        f.write(rows);
    }
    ASSERT_EQ(run({QStringLiteral("import"), csv, book, QStringLiteral("--encoding"), QStringLiteral("UTF-8")}).exitCode, 0);

    const QString open = dir.filePath(QStringLiteral("open")), own = dir.filePath(QStringLiteral("own.txt"));
    const QString link = open + QStringLiteral("/out.csv");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("own bytes");
    }
    ASSERT_TRUE(QFile::link(own, link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 54321, 54321), 0);
    const ToolRun planted = run({QStringLiteral("export"), book, link});
    EXPECT_EQ(planted.exitCode, 1);
    EXPECT_TRUE(planted.err.contains(QStringLiteral("他のユーザーが置いたリンク"))) << planted.err.toStdString();
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("own bytes"));

    const SmallFileSystem disk(dir.filePath(QStringLiteral("small")), "size=16k");
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const ToolRun full = run({QStringLiteral("export"), book, disk.path() + QStringLiteral("/out.csv")});
    const QStringList left = disk.entries();
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains(QStringLiteral("ディスクに空きがありません。"))) << full.err.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST(BookExchangeTool, ABookWithTableClausesOfItsOwnIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VP_SOURCE_DIR "/tests/Classes/ContactManager/Document/data/replace-conflict.vrb29"),
                            book));
    ASSERT_TRUE(QFile::setPermissions(book, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("姓,名\n新井,一郎\n").toUtf8());
    }
    QFile original(book);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    const ToolRun refused = run({QStringLiteral("import"), csv, book});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(refused.err.isEmpty());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

TEST(BookExchangeTool, VCardsOfBothVersionsGoOutAndComeBack)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("姓,名,自宅住所1\n山田,太郎,東京都\n佐藤,花子,大阪府\n").toUtf8());
    }
    ASSERT_EQ(run({QStringLiteral("import"), csv, book}).exitCode, 0);
    struct Case {
        const char *format, *encoding;
        vp::Encoding read;
    } cases[] = {{"vcard21", "Shift_JIS", vp::Encoding::ShiftJIS}, {"vcard30", "Shift_JIS", vp::Encoding::UTF8}};
    for (const Case &c : cases) {
        const QString vcf = dir.filePath(QString::fromLatin1(c.format) + QStringLiteral(".vcf"));
        const ToolRun out = run({QStringLiteral("export"), book, vcf, QStringLiteral("--format"),
                                 QString::fromLatin1(c.format), QStringLiteral("--encoding"),
                                 QString::fromLatin1(c.encoding)});
        ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
        QFile f(vcf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // vCard 3.0 is UTF-8 whatever was asked.
        const QString text = vp::TextEncoding::decode(f.readAll(), c.read);
        EXPECT_EQ(text.count(QStringLiteral("BEGIN:VCARD")), 2) << c.format;
        EXPECT_TRUE(text.contains(QStringLiteral("山田"))) << c.format;
        const QString again = dir.filePath(QString::fromLatin1(c.format) + QStringLiteral(".vrb29"));
        const ToolRun in = run({QStringLiteral("import"), vcf, again});
        ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
        EXPECT_EQ(in.out.trimmed(), QStringLiteral("2")) << c.format;
    }
    const QString broken = dir.filePath(QStringLiteral("broken.vcf"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("BEGIN:VCARD\r\nN:a\r\n");
    b.close();
    const ToolRun refused = run({QStringLiteral("import"), broken, dir.filePath(QStringLiteral("x.vrb29"))});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("END:VCARD"))) << refused.err.toStdString();
}

TEST(BookExchangeTool, ImportsOldBinaryBooksIntoANewBookAndAddsThemToIt)
{
    QTemporaryDir dir;
    OldBinaryFixture::File old;
    old.version = 'A';
    old.historyYear = 2020;
    OldBinaryFixture::Record a, b;
    a.fullName = QStringLiteral("山田　太郎"), b.fullName = QStringLiteral("佐藤　花子");
    old.records = {a, b};
    const QString file = dir.filePath(QStringLiteral("旧住所録")), book = dir.filePath(QStringLiteral("Book.vrb29")),
                  csv = dir.filePath(QStringLiteral("out.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OldBinaryFixture::write(old));
    }
    // Known by its signature, or named by --format old; the second import adds.
    const ToolRun first = run({QStringLiteral("import"), file, book});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), QStringLiteral("2"));
    const ToolRun second = run({QStringLiteral("import"), file, book, QStringLiteral("--format"), QStringLiteral("old")});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    const ToolRun out = run({QStringLiteral("export"), book, csv, QStringLiteral("--format"), QStringLiteral("csv"),
                             QStringLiteral("--encoding"), QStringLiteral("UTF-8")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text.count(QStringLiteral("\"山田\",\"太郎\"")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("\"佐藤\",\"花子\"")), 2);

    // A protected version and a file that is no such book are refused.
    old.version = 'D';
    {
        QFile p(file);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write(OldBinaryFixture::write(old));
    }
    const ToolRun refused = run({QStringLiteral("import"), file, dir.filePath(QStringLiteral("x.vrb29"))});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("パスワード"))) << refused.err.toStdString();
    const ToolRun notOld = run({QStringLiteral("import"), csv, dir.filePath(QStringLiteral("y.vrb29")),
                                QStringLiteral("--format"), QStringLiteral("old")});
    EXPECT_NE(notOld.exitCode, 0);
    EXPECT_TRUE(notOld.err.contains(QStringLiteral("バージョン"))) << notOld.err.toStdString();
}

// Crafted old books are refused by the import as by the window: one whose
// index points many record numbers at one record, and one whose sets would
// give the book more groups than it may hold. A new book is not made and an
// existing one is left byte for byte as it was.
TEST(BookExchangeTool, CraftedOldBooksAreRefusedAndTheBookIsLeftAlone)
{
    QTemporaryDir dir;
    OldBinaryFixture::Record r;
    r.fullName = QStringLiteral("山田　太郎");
    OldBinaryFixture::File shared;
    shared.version = 'C';
    shared.records = {r};
    shared.offsetTable = QList<quint32>(30000, OldBinaryFixture::recordOffsets(shared).first());
    for (quint32 v = 1; v <= 30000; ++v)
        shared.order << v;
    OldBinaryFixture::File manySets;
    manySets.version = 'C';
    manySets.records = {r, r};
    for (int g = 0; g < 20000; ++g)
        manySets.sets << OldBinaryFixture::Set{QStringLiteral("組%1").arg(g), {quint32(g % 2 + 1)}};

    // An existing book to add to.
    OldBinaryFixture::File plain;
    plain.version = 'C';
    plain.records = {r};
    const QString plainFile = dir.filePath(QStringLiteral("普通の住所録"));
    const QString book = dir.filePath(QStringLiteral("Book.vrb29"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OldBinaryFixture::write(plain));
    }
    ASSERT_EQ(run({QStringLiteral("import"), plainFile, book}).exitCode, 0);
    auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(book);
    ASSERT_FALSE(before.isEmpty());

    const struct {
        const char *name;
        OldBinaryFixture::File file;
        QString message;
    } cases[] = {
        {"同じ記録", shared, QStringLiteral("索引が壊れています")},
        {"組の多い住所録", manySets, QStringLiteral("グループが多すぎる")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(OldBinaryFixture::write(c.file));
        }
        const QString fresh = dir.filePath(QStringLiteral("新しい.vrb29"));
        const ToolRun intoNew = run({QStringLiteral("import"), file, fresh});
        EXPECT_NE(intoNew.exitCode, 0);
        EXPECT_TRUE(intoNew.err.contains(c.message)) << intoNew.err.toStdString();
        EXPECT_FALSE(QFile::exists(fresh));
        const ToolRun intoExisting = run({QStringLiteral("import"), file, book, QStringLiteral("--format"), QStringLiteral("old")});
        EXPECT_NE(intoExisting.exitCode, 0);
        EXPECT_TRUE(intoExisting.err.contains(c.message)) << intoExisting.err.toStdString();
        EXPECT_EQ(bytesOf(book), before);
    }
}

TEST(BookExchangeTool, GreetingHistoryOfAnXMLFileGoesIntoTheBookAndOutAgain)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("in.xml")), book = dir.filePath(QStringLiteral("Book.vrb29")),
                  out = dir.filePath(QStringLiteral("out.xml"));
    {
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A New Year card of 2020 sent with a mourning notice received, one
        // sent for 2025, and a summer memo of 2024.
        f.write(QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML version=\"1.1\">\n<ContactXMLItem>\n"
                    "<PersonName><PersonNameItem><LastName>北村</LastName></PersonNameItem></PersonName>\n<Extension>\n"
                    "<ExtensionItem extensionType=\"Extended\" name=\"vrxBaseYear\">2024</ExtensionItem>\n"
                    "<ExtensionItem extensionType=\"Extended\" name=\"X-NYCardHistory\">00000000006000042009</ExtensionItem>\n"
                    "<ExtensionItem extensionType=\"Extended\" name=\"X-Comment1\">2010%1\\mお歳暮\\c御礼\\m</ExtensionItem>\n"
                    "</Extension>\n</ContactXMLItem>\n</ContactXML>\n")
                    .arg(QStringLiteral("\\m").repeated(14))
                    .toUtf8());
    }
    const ToolRun in = run({QStringLiteral("import"), xml, book, QStringLiteral("--format"), QStringLiteral("xml")});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    const ToolRun exported = run({QStringLiteral("export"), book, out, QStringLiteral("--format"), QStringLiteral("xml")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Written in Shift_JIS unless another encoding is asked for.
    const QString text = vp::TextEncoding::decode(
        bytes, bytes.contains("encoding=\"Shift_JIS\"") ? vp::Encoding::ShiftJIS : vp::Encoding::UTF8);
    // The book may have moved on to the current year: read the digits
    // against the year the status text names.
    const QRegularExpressionMatch status =
        QRegularExpression(QStringLiteral("name=\"X-NYCardHistory\" xml:lang=\"ja-JP\">([0-9A-F]{16})(\\d{4})<")).match(text);
    ASSERT_TRUE(status.hasMatch()) << text.toStdString();
    const int before = status.captured(2).toInt();
    for (int i = 0; i < 16; ++i) {
        const int year = before + i + 1;
        const QChar expected = year == 2020 ? u'6' : year == 2025 ? u'4' : u'0';
        EXPECT_EQ(status.captured(1).at(i), expected) << year;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("お歳暮\\c御礼"))) << text.toStdString();
}

// One value longer than any field keeps, in each format the tool reads, and
// a line without a line end longer than any record: each file is refused
// with a message naming its line, at once, and no book is made.
TEST(BookExchangeTool, AValueOrLineLongerThanAnyFieldIsRefusedAndNoBookIsMade)
{
    QTemporaryDir dir;
    const QByteArray folded = QByteArray("x").repeated(70 * 1000).replace(QByteArray("x").repeated(70),
                                                                         QByteArray("x").repeated(70) + "\r\n ");
    const struct {
        const char *name;
        QByteArray bytes;
        const char *line;
    } cases[] = {
        {"field.csv", "姓,名,備考1\r\n山田,太郎,\"" + QByteArray("あいうえお\r\n").repeated(3000) + "\"\r\n", "2 行目"},
        {"line.csv", "姓,名\r\n山田," + QByteArray("a").repeated(7 * 1024 * 1024), "2 行目"},
        {"note.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nNOTE:" + folded + "\r\nEND:VCARD\r\n", "4 行目"},
        {"text.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML version=\"1.1\">\n<ContactXMLItem><PersonName>"
         "<PersonNameItem><LastName>" + QByteArray("山田\n").repeated(20000) +
             "</LastName></PersonNameItem></PersonName></ContactXMLItem>\n</ContactXML>\n",
         "3 行目"},
    };
    for (const auto &c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name)), book = dir.filePath(QStringLiteral("Book.vrb29"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const ToolRun in = run({QStringLiteral("import"), file, book});
        EXPECT_EQ(in.exitCode, 1) << c.name << ": " << in.err.toStdString();
        EXPECT_TRUE(in.err.contains(QString::fromUtf8(c.line)) && in.err.contains(QStringLiteral("長すぎ")))
            << c.name << ": " << in.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(book)) << c.name;
    }
}

// A line of a gigabyte that never ends (a sparse file: nothing is written
// but its start) is refused with its line named by a tool whose address
// space is a third of the file: the reader holds no more than a line may take.
TEST(BookExchangeTool, AGigabyteLineIsRefusedInBoundedMemory)
{
    if (!addressSpaceIsLimitable)
        GTEST_SKIP() << "the address space cannot be limited under AddressSanitizer";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("endless.csv")), book = dir.filePath(QStringLiteral("Book.vrb29"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名\r\n山田,\"");
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    const ToolRun in = run({QStringLiteral("import"), file, book}, QString(), qint64(384) << 20);
    EXPECT_EQ(in.exitCode, 1) << in.err.toStdString();
    EXPECT_TRUE(in.err.contains(QStringLiteral("「endless.csv」の 2 行目が長すぎて読み込めません。"))) << in.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(book));
}

} // namespace

TEST(BookExchangeTool, KeysOfTheBookNamingNoRecordAreSaidAndTheRestIsExported)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv")), book = dir.filePath(QStringLiteral("Book.vrb29")),
                  out = dir.filePath(QStringLiteral("out.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("姓,名\n山田,太郎\n川口,花子\n").toUtf8());
    }
    ASSERT_EQ(run({QStringLiteral("import"), csv, book, QStringLiteral("--encoding"), QStringLiteral("UTF-8")}).exitCode, 0);
    const ToolRun sound = run({QStringLiteral("export"), book, out});
    EXPECT_EQ(sound.exitCode, 0);
    EXPECT_FALSE(sound.err.contains(QStringLiteral("skipped"))) << sound.err.toStdString();
    // A contact's phones that are not in the file.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(book).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE ContactXMLItem SET homePhoneItems = 999999 WHERE _pk = (SELECT MIN(_pk) FROM ContactXMLItem)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const ToolRun read = run({QStringLiteral("export"), book, out, QStringLiteral("--encoding"), QStringLiteral("UTF-8")});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains(QStringLiteral("book-exchange: 見つからない連絡先やグループを指す参照が 1 件あり、読み飛ばしました")))
        << read.err.toStdString();
    QFile exported(out);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(exported.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("山田")) && text.contains(QStringLiteral("花子"))) << text.toStdString();
}
