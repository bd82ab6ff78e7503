// Exports written piece by piece: the file holds exactly the bytes of the
// whole text encoded at once, and a failed export leaves the old file.
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTExchangeEncodings.h"
#include "Classes/Exchange/KTExportFile.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"

#include "AddressBookFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
// mark, and the one encoded whole because it keeps a shift state.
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

TEST_F(ExportFile, StreamedExportsHoldTheBytesOfTheWholeText)
{
    for (vp::Encoding encoding : kEncodings) {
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

} // namespace
