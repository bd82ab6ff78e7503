// The program's own full exports read back: a generated book of a few
// thousand contacts written as CSV, vCard 2.1 and 3.0 and the XML address
// format, each file imported into an empty book, gives the same contacts
// field by field, and the imported book written again gives the same file.
#include "AddressBookFixture.h"

#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTExportFile.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

enum class Format { CSV, VCard21, VCard30, XML };

// A book with its root, settings and greeting categories, and n contacts.
std::unique_ptr<vp::ManagedObjectContext> book(int n)
{
    auto context =
        std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    AddressBookFixture::Options o;
    o.contacts = n;
    AddressBookFixture::fill(*context, o);
    return context;
}

// The whole book in the format, as the export command writes it.
bool exportBook(vp::ManagedObjectContext *context, Format format, const QString &path, QString *message)
{
    KTExportFile file(path, vp::Encoding::UTF8);
    bool written = false;
    switch (format) {
    case Format::VCard21:
    case Format::VCard30:
        written = KTCMCSVCommands::writeVCard(
            context, nullptr, format == Format::VCard21 ? KTVCardParser::Version::V21 : KTVCardParser::Version::V30,
            u"\r\n"_qs, vp::Encoding::UTF8, file.writer());
        break;
    case Format::XML:
        written = KTCMCSVCommands::writeContactXML(context, nullptr, vp::Encoding::UTF8, u"\n"_qs, file.writer());
        break;
    case Format::CSV: {
        KTCSV csv;
        csv.setManagedObjectContext(context);
        csv.setDelimiterStr(u","_qs);
        csv.setReturnCodeStr(u"\r\n"_qs);
        csv.setEnableItemNames(true);
        written = csv.exportToCSV(KTCSVItemKeys::all(), file.writer());
        break;
    }
    }
    written = written && file.commit();
    *message = file.message();
    return written;
}

KTCSVImportResult importBook(vp::ManagedObjectContext *context, Format format, const QString &path)
{
    if (format == Format::CSV) {
        QStringList titles;
        for (const QString &key : KTCSVItemKeys::all())
            titles << KTCSVItemKeys::title(key);
        KTCSV csv;
        csv.setManagedObjectContext(context);
        csv.setDelimiterStr(u","_qs);
        csv.setEnableItemNames(true);
        return csv.importFromCSVFile(path, vp::Encoding::UTF8, KTCSV::assignmentFromTitles(titles));
    }
    if (format == Format::XML) {
        KTContactXML xml;
        xml.setManagedObjectContext(context);
        return xml.importFromContactXMLFile(path);
    }
    return KTVCardImport::importFile(context, path, vp::Encoding::UTF8);
}

QList<ContactXMLItem *> contactsOf(vp::ManagedObjectContext &context)
{
    QList<ContactXMLItem *> out;
    for (vp::ManagedObject *o : context.fetch(ContactXMLItem::entityName()))
        out << static_cast<ContactXMLItem *>(o);
    std::stable_sort(out.begin(), out.end(),
                     [](ContactXMLItem *a, ContactXMLItem *b) { return a->recordNumber() < b->recordNumber(); });
    return out;
}

// The file's lines, less what a reader makes anew by design: a card's UID,
// and a phone's label and device type where its label names a location
// ("自宅", "会社"): the number comes back with the kind its digits give.
QStringList comparableLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression uid(u"^UID:"_qs);
    static const QRegularExpression tel(u"^(TEL)[;:].*:"_qs);
    static const QRegularExpression phone(u"^<PhoneItem [^>]*>"_qs);
    QStringList out;
    for (QString line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (uid.match(line).hasMatch())
            continue;
        line.replace(tel, u"TEL:"_qs).replace(phone, u"<PhoneItem>"_qs);
        out << line;
    }
    return out;
}

TEST(ExchangeRoundTrip, FullExportsOfALargeBookComeBackFieldByField)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto source = book(3000);
    const QList<ContactXMLItem *> original = contactsOf(*source);
    ASSERT_EQ(original.size(), 3000);
    // Fields every one of the formats carries.
    const QStringList keys = {u"lastName"_qs,         u"firstName"_qs,        u"lastNamePronunciation"_qs,
                              u"firstNamePronunciation"_qs, u"organizationName"_qs, u"homePostCode"_qs,
                              u"homeAddressLine1"_qs, u"homeAddressLine2"_qs, u"officePostCode"_qs,
                              u"officeAddressLine1"_qs};
    const std::pair<Format, const char *> formats[] = {
        {Format::CSV, "CSV"}, {Format::VCard21, "vCard 2.1"}, {Format::VCard30, "vCard 3.0"}, {Format::XML, "XML"}};
    for (const auto &[format, name] : formats) {
        SCOPED_TRACE(name);
        const QString first = dir.filePath(u"first-%1"_qs.arg(int(format)));
        QString message;
        ASSERT_TRUE(exportBook(source.get(), format, first, &message)) << message.toStdString();

        auto target = book(0);
        const KTCSVImportResult result = importBook(target.get(), format, first);
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        ASSERT_EQ(result.contacts.size(), original.size());
        const QList<ContactXMLItem *> back = contactsOf(*target);
        ASSERT_EQ(back.size(), original.size());
        int differing = 0;
        for (qsizetype i = 0; i < back.size() && differing < 10; ++i)
            for (const QString &key : keys) {
                const QString a = original[i]->valueForKey(key).toString(), b = back[i]->valueForKey(key).toString();
                if (a != b) {
                    ++differing;
                    ADD_FAILURE() << key.toStdString() << " of contact " << i << ": " << a.toStdString() << " / "
                                  << b.toStdString();
                }
            }
        // Every field the format carries, the greeting history in the XML
        // format among them: the imported book writes the same file.
        const QString again = dir.filePath(u"again-%1"_qs.arg(int(format)));
        ASSERT_TRUE(exportBook(target.get(), format, again, &message)) << message.toStdString();
        const QStringList written = comparableLines(first), rewritten = comparableLines(again);
        ASSERT_EQ(rewritten.size(), written.size());
        int lines = 0;
        for (qsizetype i = 0; i < written.size() && lines < 10; ++i)
            if (written[i] != rewritten[i]) {
                ++lines;
                ADD_FAILURE() << "line " << i + 1 << ": " << written[i].toStdString() << " / "
                              << rewritten[i].toStdString();
            }
    }
}

} // namespace
