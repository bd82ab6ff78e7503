// Exports written piece by piece: the file holds exactly the bytes of the
// whole text encoded at once, and a failed export leaves the old file.
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "TestSupport/SmallFileSystem.h"
#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTExchangeEncodings.h"
#include "Classes/Exchange/KTExportFile.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Store/ManagedObjectContext.h"

#include "AddressBookFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the whole-text writer made of the text: its bytes in the file, or,
// when a character does not fit the encoding, its refusal of the first one.
void expectAsWhole(const QString &path, const QString &whole, vp::Encoding encoding, KTExportFile &file, bool written)
{
    const qsizetype bad = KTExchangeEncodings::firstUnconvertible(whole, encoding);
    if (bad < 0) {
        ASSERT_TRUE(written) << file.message().toStdString();
        EXPECT_EQ(fileBytes(path), KTExchangeEncodings::encode(whole, encoding));
        return;
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(file.message().startsWith(u"「%1」は "_qs.arg(whole.mid(bad, whole.at(bad).isHighSurrogate() ? 2 : 1))))
        << file.message().toStdString();
    EXPECT_FALSE(QFile::exists(path)); // nor any half file
}

// The encodings the export panel offers, with and without a byte-order
// mark, and the one whose shift state carries from piece to piece.
const QList<vp::Encoding> kEncodings = {vp::Encoding::UTF8,          vp::Encoding::ShiftJIS,
                                        vp::Encoding::JapaneseEUC,   vp::Encoding::ISO2022JP,
                                        vp::Encoding::Unicode,       vp::Encoding::UTF16BigEndian,
                                        vp::Encoding::UTF32,         KTExchangeEncodings::MacJapanese,
                                        KTExchangeEncodings::ShiftJISX0213};

class ExportFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        context = std::make_unique<vp::ManagedObjectContext>(
            KTCMContactListMigrationManager::latestManagedObjectModel());
        AddressBookFixture::Options o;
        o.contacts = 800; // several flushes of the writer
        o.history = false;
        AddressBookFixture::fill(*context, o);
        for (vp::ManagedObject *m : context->fetch(ContactXMLItem::entityName()))
            contacts << static_cast<const ContactXMLItem *>(m);
        std::stable_sort(contacts.begin(), contacts.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
            return a->recordNumber() < b->recordNumber();
        });
    }
    // What the export wrote before it streamed: every card made first, then
    // one text of them all, encoded at once.
    QString wholeVCardText(KTVCardParser::Version version, const QString &lineEnd, vp::Encoding encoding) const
    {
        QList<KTVCard> cards;
        for (const ContactXMLItem *c : contacts) {
            KTVCard card = KTVCardConverter::cardFromContact(c);
            if (!card.lines.isEmpty())
                cards << card;
        }
        return KTVCardParser::write(cards, version, lineEnd, encoding);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<vp::ManagedObjectContext> context;
    QList<const ContactXMLItem *> contacts;
};

// The streamed files hold the bytes of the whole text encoded at once: vCards,
// CSV and XML each in a test of their own, so that they run side by side.
TEST_F(ExportFile, StreamedVCardsHoldTheBytesOfTheWholeText)
{
    // The long cards in one encoding of each way the writer encodes: byte by
    // byte, with a byte-order mark written once, and with a shift state.
    for (vp::Encoding encoding : {vp::Encoding::UTF8, vp::Encoding::ShiftJIS, vp::Encoding::Unicode,
                                  vp::Encoding::UTF32, vp::Encoding::ISO2022JP}) {
        SCOPED_TRACE(KTExchangeEncodings::localizedName(encoding).toStdString());
        for (const auto version : {KTVCardParser::Version::V21, KTVCardParser::Version::V30}) {
            const QString whole = wholeVCardText(version, u"\r\n"_qs, encoding);
            ASSERT_GT(whole.size(), 300 * 1024);
            const QString target = path(u"book%1-%2.vcf"_qs.arg(int(version)).arg(quint32(encoding)));
            KTExportFile file(target, encoding);
            const bool written = KTCMCSVCommands::writeVCard(context.get(), nullptr, version, u"\r\n"_qs, encoding,
                                                             file.writer()) &&
                                 file.commit();
            expectAsWhole(target, whole, encoding, file, written);
        }
    }
}

TEST_F(ExportFile, StreamedCSVHoldsTheBytesOfTheWholeText)
{
    for (vp::Encoding encoding : kEncodings) {
        SCOPED_TRACE(KTExchangeEncodings::localizedName(encoding).toStdString());
        KTCSV csv;
        csv.setManagedObjectContext(context.get());
        csv.setDelimiterStr(u","_qs);
        csv.setReturnCodeStr(u"\r\n"_qs);
        csv.setEnableItemNames(true);
        const QString csvTarget = path(u"book-%1.csv"_qs.arg(quint32(encoding)));
        KTExportFile csvFile(csvTarget, encoding);
        const bool written = csv.exportToCSV(KTCSVItemKeys::all(), csvFile.writer()) && csvFile.commit();
        expectAsWhole(csvTarget, csv.exportToCSV(KTCSVItemKeys::all()), encoding, csvFile, written);
    }
}

TEST_F(ExportFile, StreamedXMLHoldsTheBytesOfTheWholeText)
{
    for (vp::Encoding encoding : {vp::Encoding::UTF8, vp::Encoding::ShiftJIS}) {
        for (const QString &lineEnd : {u"\n"_qs, u"\r\n"_qs, u"\r"_qs}) {
            const QString target = path(u"book%1-%2.xml"_qs.arg(lineEnd.size() + lineEnd.at(0).unicode()).arg(quint32(encoding)));
            KTExportFile file(target, encoding);
            const bool written =
                KTCMCSVCommands::writeContactXML(context.get(), nullptr, encoding, lineEnd, file.writer()) &&
                file.commit();
            const QString whole = KTCMCSVCommands::contactXMLText(context.get(), nullptr, encoding)
                                      .replace(u"\n"_qs, lineEnd);
            expectAsWhole(target, whole, encoding, file, written);
        }
    }
}

TEST_F(ExportFile, AnEmptyExportIsAnEmptyFileWithItsMark)
{
    for (vp::Encoding encoding : kEncodings) {
        KTExportFile file(path(u"empty.txt"_qs), encoding);
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(fileBytes(path(u"empty.txt"_qs)), KTExchangeEncodings::encode(QString(u""_qs), encoding));
    }
}

// A character the encoding cannot hold, late in a long export, or a folder
// that takes no file: the message says so, and the old file is untouched
// with nothing left beside it.
TEST_F(ExportFile, AFailedExportKeepsTheOldFile)
{
    const QString target = path(u"book.csv"_qs);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents\n");
    old.close();
    {
        KTExportFile file(target, vp::Encoding::ShiftJIS);
        for (int i = 0; i < 40000; ++i)
            ASSERT_TRUE(file.write(u"山田,太郎\r\n"_qs));
        EXPECT_FALSE(file.write(u"😀\r\n"_qs) && file.commit());
        EXPECT_EQ(file.message(), u"「😀」は %1 で書き出せない文字です。別のテキストエンコーディングを選んでください。"_qs.arg(
                                      KTExchangeEncodings::localizedName(vp::Encoding::ShiftJIS)));
        EXPECT_FALSE(file.write(u"more"_qs)); // a failed file takes nothing more
    }
    {
        // Abandoned before its end: no file is put in place.
        KTExportFile file(target, vp::Encoding::UTF8);
        for (int i = 0; i < 40000; ++i)
            ASSERT_TRUE(file.write(u"山田,太郎\r\n"_qs));
    }
    EXPECT_EQ(fileBytes(target), QByteArray("old contents\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"book.csv"_qs});

    KTExportFile nowhere(path(u"missing/book.csv"_qs), vp::Encoding::UTF8);
    EXPECT_FALSE(nowhere.write(u"a\r\n"_qs) && nowhere.commit());
    EXPECT_TRUE(nowhere.message().startsWith(u"「book.csv」に書き出せません: "_qs)) << nowhere.message().toStdString();
    QString message;
    EXPECT_FALSE(KTCMCSVFiles::writeText(path(u"missing/book.csv"_qs), u"a"_qs, vp::Encoding::UTF8, &message));
    EXPECT_EQ(message, nowhere.message());
}

// A full disk is told as such, and a link another user put in a sticky folder
// everyone may write is not followed: the file it names keeps its bytes.
// Both need root (a small file system; a link of another owner).
TEST_F(ExportFile, AFullDiskAndAnotherUsersLinkAreToldAndNothingIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const QString small = path(u"small"_qs);
    {
        const SmallFileSystem disk(small);
        if (!disk.isMounted())
            GTEST_SKIP() << "cannot mount a small file system here";
        {
            KTExportFile file(small + u"/book.csv"_qs, vp::Encoding::UTF8);
            bool written = true;
            for (int i = 0; i < 40000 && written; ++i)
                written = file.write(u"山田,太郎\r\n"_qs);
            EXPECT_FALSE(written && file.commit());
            EXPECT_EQ(file.message(), u"「book.csv」に書き出せません: ディスクに空きがありません。"_qs);
        }
        EXPECT_TRUE(disk.entries().isEmpty());
    }

    const QString open = path(u"open"_qs), own = path(u"own.txt"_qs), link = path(u"open/book.csv"_qs);
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    ASSERT_TRUE(vp::FileIO::writeAtomically(own, "own bytes"));
    ASSERT_TRUE(QFile::link(own, link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 54321, 54321), 0);
    KTExportFile planted(link, vp::Encoding::UTF8);
    EXPECT_FALSE(planted.write(u"a\r\n"_qs) && planted.commit());
    EXPECT_EQ(planted.message(),
              u"“book.csv”は他のユーザーが置いたリンクです。安全のため、このリンクの先には書き出しません。"_qs);
    EXPECT_EQ(fileBytes(own), QByteArray("own bytes"));
}

// The program's own full CSV export, read back into an empty book, gives
// every contact again with every field as it was written.
TEST_F(ExportFile, TheFullCSVExportImportsBackFieldByField)
{
    KTCSV out;
    out.setManagedObjectContext(context.get());
    out.setDelimiterStr(u","_qs);
    out.setReturnCodeStr(u"\r\n"_qs);
    out.setEnableItemNames(true);
    const QString target = path(u"full.csv"_qs);
    KTExportFile file(target, vp::Encoding::UTF8);
    ASSERT_TRUE(out.exportToCSV(KTCSVItemKeys::all(), file.writer()) && file.commit());

    vp::ManagedObjectContext back(KTCMContactListMigrationManager::latestManagedObjectModel());
    KTCSV in;
    in.setManagedObjectContext(&back);
    in.setDelimiterStr(u","_qs);
    in.setEnableItemNames(true);
    in.setPieceBytes(4096); // many pieces, records across their ends
    QStringList titles;
    for (const QString &key : KTCSVItemKeys::all())
        titles << KTCSVItemKeys::title(key);
    const KTCSVImportResult result = in.importFromCSVFile(target, vp::Encoding::UTF8, KTCSV::assignmentFromTitles(titles));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_EQ(result.contacts.size(), contacts.size());

    KTCSV again;
    again.setManagedObjectContext(&back);
    again.setDelimiterStr(u"\t"_qs);
    again.setReturnCodeStr(u"\n"_qs);
    out.setDelimiterStr(u"\t"_qs);
    out.setReturnCodeStr(u"\n"_qs);
    out.setEnableItemNames(false);
    const QStringList before = out.exportToCSV(KTCSVItemKeys::all()).split(u'\n');
    const QStringList after = again.exportToCSV(KTCSVItemKeys::all()).split(u'\n');
    ASSERT_EQ(before.size(), after.size());
    const QStringList keys = KTCSVItemKeys::all();
    for (qsizetype r = 0; r < before.size(); ++r) {
        const QStringList a = before[r].split(u'\t'), b = after[r].split(u'\t');
        ASSERT_EQ(a.size(), b.size()) << "record " << r;
        for (qsizetype f = 0; f < a.size(); ++f)
            EXPECT_EQ(a[f], b[f]) << "record " << r << " " << keys.value(f).toStdString();
    }
}

// Files read piece by piece (UTF-16 too) have no size cap; only a file held
// whole (an encoding that cannot be cut at line ends) is refused past the read cap,
// with the program's message, and a line that never ends, naming it.
TEST_F(ExportFile, OnlyFilesHeldWholeAreCapped)
{
    struct CapGuard {
        qint64 saved = vp::FileIO::maximumReadSize();
        ~CapGuard() { vp::FileIO::setMaximumReadSize(saved); }
    } guard;
    vp::FileIO::setMaximumReadSize(64 * 1024);
    QString text = u"姓,名\r\n"_qs;
    for (int i = 0; i < 20000; ++i)
        text += u"山田%1,太郎\r\n"_qs.arg(i);
    const struct {
        const char *name;
        vp::Encoding encoding;
        QString text;
        QString refusal; // empty: read
    } cases[] = {
        {"lines.csv", vp::Encoding::UTF8, text, {}},
        {"utf16.csv", vp::Encoding::Unicode, text, {}},
        {"whole.csv", vp::Encoding::ISO2022JP, text, u"「whole.csv」は大きすぎて読み込めません。"_qs},
        {"endless.csv", vp::Encoding::UTF8, QString(100000, u'x'), u"「endless.csv」の 1 行目が長すぎて読み込めません。"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        QString message;
        ASSERT_TRUE(KTCMCSVFiles::writeText(file, c.text, c.encoding, &message)) << message.toStdString();
        vp::ManagedObjectContext book(KTCMContactListMigrationManager::latestManagedObjectModel());
        KTCSV in;
        in.setManagedObjectContext(&book);
        in.setDelimiterStr(u","_qs);
        in.setEnableItemNames(true);
        in.setPieceBytes(4096);
        const KTCSVImportResult result =
            in.importFromCSVFile(file, c.encoding, KTCSV::assignmentFromTitles({u"姓"_qs, u"名"_qs}));
        EXPECT_EQ(result.error, c.refusal);
        EXPECT_EQ(result.contacts.size(), c.refusal.isEmpty() ? 20000 : 0);
    }
}

} // namespace
