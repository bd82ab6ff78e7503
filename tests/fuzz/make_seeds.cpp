// Writes the seed corpus of every fuzz target from real files and from values
// written by the program's own writers: make_seeds OUTPUT_FOLDER SOURCE_FOLDER BUILD_FOLDER.
#include "AddressBookFixture.h"
#include "DesignFixture.h"
#include "OldBinaryFixture.h"
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/ContactManager/ContactList/KTCMContactPayload.h"
#include "Classes/DesignEditor/Items/KTDEComment.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Classes/Exchange/KTVCardParser.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectModel.h"
#include "Platform/Store/Store.h"
#include "ValueCodec.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include <minizip/zip.h>

namespace {

// Fills one folder per fuzz target below g_out, which main sets from its first argument before any
// sample is made. Each block of main gets its bytes from a writer, a literal or a file on disk and
// hands them to seed(), the one place that writes the corpus. Stores, design documents and the zip
// archive need a path to write to, so they go through a file in the temporary folder that is read
// back with fileBytes() and then removed. The blocks pass no results to each other, but the
// contact block shares one generated book among many formats.
QDir g_out;

// Writes bytes to the file name in the folder target below g_out, so target "plist" and name "a"
// give OUTPUT/plist/a. An existing file of that name is replaced, which means that two samples of
// one target need different names. A file that can't be opened is passed over without a message.
void seed(const char *target, const QString &name, const QByteArray &bytes)
{
    // QFile creates files but no folders, so the target's folder has to exist before the open
    // below.
    g_out.mkpath(QString::fromLatin1(target));
    // Both values go into a single arg() call, so a percent sign with a digit in a file name is
    // not taken for a placeholder.
    QFile f(g_out.filePath(QStringLiteral("%1/%2").arg(QLatin1String(target), name)));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Returns an empty array for a missing or unreadable file, just as for an empty one. Callers pass
// the result straight to seed(), so a missing source shows up in the corpus as a file of zero
// bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies the files below folder whose names match one of the patterns. Subfolders are searched
// too, but only the bare file name is kept: x/a.txt and y/a.txt both become a.txt, and the one
// visited later stays.
void seedFiles(const char *target, const QString &folder, const QStringList &patterns)
{
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        seed(target, QFileInfo(path).fileName(), fileBytes(path));
    }
}

// One dictionary with a string, an integer, a real number, a truth value, a date, bytes, an array
// and a nested dictionary, so a single sample takes a reader through each of these kinds. Property
// lists, keyed archives and the value codec all use it, and its "when" entry also serves alone as
// a date.
const QVariantMap &sampleValue()
{
    // Built on the first call and shared afterwards. The date is fixed and in UTC, so it depends
    // on neither the clock nor the time zone. The blob needs its explicit length of 3, because its
    // first byte is NUL and would otherwise end it at once.
    static const QVariantMap v{
        {"name", QStringLiteral("山田 太郎")},
        {"count", qint64(-42)},
        {"ratio", 0.5},
        {"flag", true},
        {"when", QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC)},
        {"blob", QByteArray("\x00\x01\x02", 3)},
        {"list", QVariantList{QStringLiteral("a"), qint64(1), QVariantMap{{"k", QStringLiteral("v")}}}},
    };
    return v;
}

} // namespace

// Leaves with status 2, before anything is written, unless exactly three arguments follow the
// program name. After that a source that is missing or can't be read doesn't stop the run; the
// blocks that follow still write their samples.
int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_seeds OUTPUT SOURCE BUILD\n");
        return 2;
    }
    // The platform plugin is chosen while QGuiApplication is constructed, so this has to come
    // first; it lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Must come before the first seed(): a default QDir is the current folder, and the samples
    // would land there.
    g_out = QDir(QString::fromLocal8Bit(argv[1]));
    const QString source = QString::fromLocal8Bit(argv[2]), build = QString::fromLocal8Bit(argv[3]);
    using vp::PropertyList;

    // Property lists: every one in the resources and the test data, in both forms.
    QDirIterator plists(source + "/resources", {"*.plist"}, QDir::Files, QDirIterator::Subdirectories);
    // The file's own bytes are seeded even when they don't parse. Only a list that reads well gets
    // the second sample, so a.plist gives a.plist and a.plist.binary.
    while (plists.hasNext()) {
        const QString path = plists.next();
        const QByteArray bytes = fileBytes(path);
        seed("plist", QFileInfo(path).fileName(), bytes);
        if (auto v = PropertyList::read(bytes); v.ok())
            seed("plist", QFileInfo(path).fileName() + ".binary", *PropertyList::write(*v, PropertyList::Format::Binary));
    }
    seedFiles("plist", source + "/tests/Platform/Foundation/data", {"sample.*"});
    seed("plist", "sample-value.binary", *PropertyList::write(sampleValue(), PropertyList::Format::Binary));

    // Keyed archives: the test data's and one of each value kind.
    seedFiles("keyedarchive", source + "/tests/Platform/Foundation/data", {"archive-*"});
    seed("keyedarchive", "sample-value", *vp::KeyedArchiver::archivedData(sampleValue()));
    // A date as the root object, with no dictionary around it.
    seed("keyedarchive", "date", *vp::KeyedArchiver::archivedData(sampleValue().value("when")));
    // Rule sets: the default smart groups and a search-field rule set.
    for (int i = 0; i < 9; ++i)
        seed("rulesets", QStringLiteral("smart-%1").arg(i), KTCMPredicUtil::defaultSmartGroupPredicate(i)->archivedData());
    // The template is read from the source folder; when no predicate comes out of it, this sample
    // is left out.
    if (auto field = KTCMPredicUtil::predicateWithTemplate(source + "/resources/KTCMSearchOptionPredicateTemplate.plist",
                                                           QStringLiteral("やまだ"), 0, true, false))
        seed("rulesets", QStringLiteral("search-field"), field->archivedData());
    // Message conditions: one of each kind, nested.
    seed("condition", "every-kind",
         "<and><or><appVersion minVersion=\"1.0\"/><osVersion maxVersion=\"99\"/></or>"
         "<not><memory minValue=\"1\" maxValue=\"2\"/></not><model regValue=\"^[A-Z]\"/>"
         "<plist path=\"~/x.plist\" key=\"a[0].b\" value=\"YES\"/>"
         "<variableValue key=\"edition\" value=\"standard\"/></and>");
    // A service-message file with one message whose target has a condition.
    seed("servicemessages", "pvqdata.xml",
         "<?xml version=\"1.0\"?><pvqData><message id=\"m1\" source=\"https://messages.example/m1.html\""
         " startDate=\"2026/12/01 00:00:00\" endDate=\"2027/01/31 00:00:00\" repeatCount=\"3\""
         " repeatSpan=\"1:0:0:0\" width=\"600\" height=\"400\"><target><and><memory minValue=\"1\"/>"
         "<variableValue key=\"edition\" value=\"standard\"/></and></target></message></pvqData>");
    // The older form has no writer: its reader starts from the keyed seeds'
    // values and the signature of the stream.
    seed("legacyarchive", "header", QByteArray("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01\x40\x84\x84\x84\x08" "NSString\x01\x84\x84\x08" "NSObject\x00\x85\x84\x01\x2b\x03" "abc\x86", 47));

    // Store values.
    seed("valuecodec", "sample-value", vp::codec::encode(sampleValue()));
    seed("valuecodec", "date", vp::codec::encode(sampleValue().value("when")));

    // Both stores: a small book of the fuzz model.
    auto model = vp::ObjectModel::fromFile(source + "/tests/Platform/Store/data/VPTestBook/2.json");
    // Without the model neither store sample is written. The entity and attribute names used below
    // have to exist in it.
    if (model.ok()) {
        for (auto type : {vp::StoreType::SQLite, vp::StoreType::Binary}) {
            // The number of the store type keeps the two temporary files apart.
            const QString path = QDir::temp().filePath(QStringLiteral("vp-seed-%1").arg(int(type)));
            // A file left by an earlier run would otherwise be opened as an existing store, and
            // its people would be added to the three inserted here.
            QFile::remove(path);
            {
                // The inner block destroys the context before the file is read below, so the
                // sample is taken after the context has finished with its store.
                vp::ManagedObjectContext ctx(*model);
                if (ctx.addStore(type, path)) {
                    for (int i = 0; i < 3; ++i) {
                        auto *o = ctx.insertNewObject("Person");
                        o->setValueForKey(QStringLiteral("名前%1").arg(i), "name");
                        o->setValueForKey(sampleValue().value("when"), "birthday");
                    }
                    // The inserted people exist only in the context until this call; without it
                    // the sample would hold a store with no people.
                    ctx.save();
                }
            }
            // Both samples are called "book", which is no clash because each store type has its
            // own target folder.
            seed(type == vp::StoreType::SQLite ? "store_sqlite" : "store_binary", "book", fileBytes(path));
            QFile::remove(path);
        }
    }

    // Predicates, as the smart groups and the filters write them.
    const char *const predicates[] = {
        "name == \"山田\"", "age > 3 AND (name BEGINSWITH[cd] \"や\" OR email ENDSWITH \".jp\")",
        "ANY phones.number CONTAINS \"03\"", "NOT name IN {\"a\", \"b\"}", "birthday < CAST(100.5, \"NSDate\")",
        "SUBQUERY(phones, $p, $p.number LIKE \"0?0*\").@count > 0", "FUNCTION(name, \"uppercaseString\") == \"A\"",
        "#AND == 1", "name MATCHES \"^[あ-お]\"", "score BETWEEN {1, 5}", "TRUEPREDICATE", "name ==[c] nil"};
    // The names are positions in the array, 0 to 11 for these twelve predicates. Adding one in the
    // middle renames those after it, while adding at the end leaves the existing names alone.
    int n = 0;
    for (const char *p : predicates)
        seed("predicate", QString::number(n++), QByteArray(p));

    // Text: the resources' text files and one Japanese text in each encoding.
    seedFiles("textencoding", source + "/resources", {"*.txt", "*.tsv"});
    // Mixes kanji, the postal mark, half-width katakana and a circled digit, because the encodings
    // differ over them: half-width katakana take one byte each in Shift_JIS but two in EUC-JP.
    const QString text = QStringLiteral("郵便番号 〒100-0001 東京都千代田区 ﾃｽﾄ ①");
    for (auto e : {vp::Encoding::ShiftJIS, vp::Encoding::JapaneseEUC, vp::Encoding::ISO2022JP, vp::Encoding::UTF8,
                   vp::Encoding::Unicode, vp::Encoding::UTF32})
        seed("textencoding", QStringLiteral("sample-%1").arg(quint64(e)), vp::TextEncoding::encode(text, e, nullptr, true));

    // String tables.
    seedFiles("stringtable", source + "/resources", {"*.strings"});

    // Design items, as the items write themselves.
    const std::shared_ptr<KTDEObject> items[] = {std::make_shared<KTDERectangle>(), std::make_shared<KTDELine>(),
                                                 std::make_shared<KTDETextArea>(), std::make_shared<KTDEComment>(),
                                                 std::make_shared<KTDEGroup>()};
    // Counts from 0 again, since these samples go to another folder. The items are as their
    // constructors leave them, so the lists hold default values.
    n = 0;
    for (const auto &item : items)
        seed("designitems", QString::number(n++),
             *PropertyList::write(item->propertyListRepresentation(), PropertyList::Format::Binary));

    // Design documents, their clipboard payloads and label layouts: fixtures
    // saved by the program, and the hostile inputs kept with the tests.
    for (auto kind : {DesignFixtures::Kind::Postcard, DesignFixtures::Kind::Labels}) {
        KTDEDocument doc;
        // The kind has to be set before fill() is called with these options, as it decides which
        // fixture is made.
        DesignFixtures::Options o;
        o.kind = kind;
        DesignFixtures::fill(doc, o);
        // The file name also becomes the sample's name, with the number of the kind telling the
        // postcard from the labels.
        const QString path = QDir::temp().filePath(QStringLiteral("vp-seed-design-%1.vrd29").arg(int(kind)));
        QFile::remove(path);
        vp::Error error;
        // Only a document that was saved is seeded; its bytes go unchanged to both targets that
        // open design files.
        if (doc.store().writeSafelyToURL(path, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
            for (const char *target : {"designdocument", "thumbnailer"})
                seed(target, QFileInfo(path).fileName(), fileBytes(path));
        QFile::remove(path);
        // The payload writer takes plain pointers, while the document hands out references. The
        // list owns nothing, so doc has to stay alive until the payload is written.
        QList<KTDEObject *> items;
        for (const KTDEObjectRef &g : doc.graphics())
            items << g.get();
        // Made from the document in memory and not from the saved file, so it is written even if
        // the save above failed.
        seed("designpaste", QStringLiteral("fixture-%1").arg(int(kind)), KTDEPasteboard::drawDocumentDataForGraphics(doc, items));
    }
    const QString designData = source + "/tests/Classes/DesignEditor/Document/data";
    seedFiles("designdocument", designData, {"*.vrd29"});
    // The same files as for designdocument, because both targets take whole design files; a new
    // test file with this suffix reaches both without a change here.
    seedFiles("thumbnailer", designData, {"*.vrd29"});
    seedFiles("designpaste", designData, {"*.bin"});
    seedFiles("labellayout", designData, {"*.xml"});
    // An A4 sheet whose numbers fit together: two columns of 86.4 after a left margin of 18.6 end
    // at 191.4 and leave 18.6 of the 210 on the right. Six rows of 42.3 after a top margin of 21.5
    // end at 275.3 of 297. Two by six gives the twelve labels in the paper name. Keep the sums
    // within the sheet when changing a value.
    seed("labellayout", "sheet.xml",
         "<Root><DesignXML><DesignInf><LayoutInf><LayoutSizeW>210</LayoutSizeW><LayoutSizeH>297</LayoutSizeH>"
         "<PrintOrientation>0</PrintOrientation></LayoutInf><LabelLayout><LayoutInf><LayoutSizeW>86.4</LayoutSizeW>"
         "<LayoutSizeH>42.3</LayoutSizeH><TopMargin>21.5</TopMargin><LeftMargin>18.6</LeftMargin>"
         "<VerticalDistance>0</VerticalDistance><HolizontalDistance>0</HolizontalDistance><ColumnCount>2</ColumnCount>"
         "<RowCount>6</RowCount><PaperName>A4 12面</PaperName></LayoutInf></LabelLayout></DesignInf></DesignXML></Root>");

    // Download lists: a small tree as the server writes it, and the shared one of the tests.
    {
        // The digest has the length of a SHA-256 in hexadecimal, 64 digits for 32 bytes.
        const QVariantMap file{{"name", QStringLiteral("a.vrd29")}, {"sha256", QString(64, QLatin1Char('0'))}};
        // The same file is listed twice, so the folder also covers two children that would have
        // one and the same path.
        const QVariantMap folder{{"name", QStringLiteral("新年")}, {"children", QVariantList{file, file}}};
        // The root holds the folder and then the file again, so the tree has files at two depths:
        // two entries inside the folder and one beside it.
        seed("downloadlist", "tree", *PropertyList::write(QVariantMap{{"name", QStringLiteral("root")},
                                                                       {"children", QVariantList{folder, file}}},
                                                          PropertyList::Format::Binary));
        seedFiles("downloadlist", source + "/tests/Classes/Common/data", {"tree-*.plist"});
    }

    // Zip archives: one of two files in a folder, as a content download holds them.
    {
        const QString path = QDir::temp().filePath(QStringLiteral("vp-seed.zip"));
        QFile::remove(path);
        // Kept in a variable because zipOpen64 gets a pointer into it; encodeName turns the path
        // into the form the file system uses.
        const QByteArray name = QFile::encodeName(path);
        if (zipFile z = zipOpen64(name.constData(), APPEND_STATUS_CREATE)) {
            for (const char *entry : {"designs/a.vrd29", "designs/b.txt"}) {
                // Zeroed for each entry, so the archive carries no time of day and its bytes stay
                // the same from run to run.
                zip_fileinfo info {};
                zipOpenNewFileInZip64(z, entry, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
                const QByteArray body = QByteArray("content of ") + entry;
                zipWriteInFileInZip(z, body.constData(), unsigned(body.size()));
                // Minizip has one entry open at a time, so this one is finished before the loop
                // starts the next.
                zipCloseFileInZip(z);
            }
            // Writes the central directory, without which the file is no complete archive; it
            // therefore has to come before the file is read below.
            zipClose(z, nullptr);
        }
        seed("zipextract", "two-files.zip", fileBytes(path));
        QFile::remove(path);
    }

    // Pictures: raster formats as the program writes them, and SVG drawings
    // that name files, URLs and entities outside themselves.
    {
        QImage picture(24, 16, QImage::Format_ARGB32);
        // The colour is partly transparent, so formats with an alpha channel get one that is in
        // use, while JPEG has none to store.
        picture.fill(QColor(200, 40, 40, 180));
        for (const char *format : {"PNG", "JPEG", "TIFF", "BMP", "GIF"}) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // save() returns false for a format Qt has no writer for, and that sample is then left
            // out; Qt itself reads GIF but doesn't write it. The list may therefore name formats
            // that not every installation can produce.
            if (picture.save(&buffer, format))
                seed("pictures", QStringLiteral("picture.%1").arg(QString::fromLatin1(format).toLower()), bytes);
        }
        // The blue rectangle needs nothing from outside, so the drawing has something to show even
        // if every reference in it is refused.
        seed("pictures", "links.svg",
             "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n"
             "<?xml-stylesheet href=\"style.css\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" "
             "height=\"20\"><rect width=\"20\" height=\"20\" fill=\"blue\"/><image width=\"9\" height=\"9\" "
             "xlink:href=\"/usr/share/pixmaps/debian-logo.png\"/><use xlink:href=\"other.svg#a\"/>"
             "<image href=\"data:image/png;base64,iVBORw0KGgo=\"/><text>&e;</text></svg>");
    }

    // vCards and contact payloads: contacts of a generated book, as the
    // program writes them, and vCards of other programs' forms.
    {
        // The book owns the contacts and the root fetched below, so it has to live to the end of
        // this block, where the last payloads are encoded.
        vp::ManagedObjectContext book(KTCMContactListMigrationManager::latestManagedObjectModel());
        AddressBookFixture::Options options;
        // Six, so that the payloads of the first three contacts further down differ from those of
        // all of them.
        options.contacts = 6;
        AddressBookFixture::fill(book, options);
        QList<ContactXMLItem *> contacts;
        // The same contacts in the same order as the list above. Both are needed because the vCard
        // converter takes pointers to const, the payload encoder takes plain ones, and a QList of
        // one doesn't convert to the other.
        QList<const ContactXMLItem *> constContacts;
        for (vp::ManagedObject *m : book.fetch(QStringLiteral("ContactXMLItem"))) {
            contacts << static_cast<ContactXMLItem *>(m);
            constContacts << static_cast<const ContactXMLItem *>(m);
        }
        // The payload encoder is given the book's root object, or null if the book has none.
        const QList<vp::ManagedObject *> roots = book.fetch(QStringLiteral("ContactXML"));
        const auto *root = roots.isEmpty() ? nullptr : static_cast<const ContactXML *>(roots.first());
        // One card per file here and all cards in one file below, so readers meet both a single
        // card and a sequence.
        for (qsizetype i = 0; i < contacts.size(); ++i)
            seed("vcard", QStringLiteral("contact-%1.vcf").arg(i),
                 KTVCardConverter::textFromContacts({constContacts[i]}).toUtf8());
        seed("vcard", "book.vcf", KTVCardConverter::textFromContacts(constContacts).toUtf8());
        // Each pass makes a fresh exporter and writes its text twice, as UTF-8 and as Shift_JIS.
        // The comma pass gives book-comma.csv and book-comma-sjis.csv, and the tab pass gives the
        // same pair with "tab".
        for (const char *delimiter : {",", "\t"}) {
            KTCSV csv;
            csv.setManagedObjectContext(&book);
            csv.setDelimiterStr(QString::fromLatin1(delimiter));
            csv.setReturnCodeStr(QStringLiteral("\r\n"));
            csv.setEnableItemNames(true);
            const QString text = csv.exportToCSV(KTCSVItemKeys::all());
            seed("csvimport", QStringLiteral("book-%1.csv").arg(delimiter[0] == ',' ? "comma" : "tab"), text.toUtf8());
            seed("csvimport", QStringLiteral("book-%1-sjis.csv").arg(delimiter[0] == ',' ? "comma" : "tab"),
                 vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS, nullptr, true));
        }
        seed("vcard", "book21.vcf",
             KTVCardConverter::textFromContacts(constContacts, KTVCardParser::Version::V21, QStringLiteral("\r\n"),
                                                vp::Encoding::UTF8)
                 .toUtf8());
        {
            KTContactXML xml;
            xml.setManagedObjectContext(&book);
            seed("contactxml", "book.xml", xml.exportToContactXML().toUtf8());
            // A NUL inside an element: refused, naming its line.
            seed("contactxml", "nul.xml",
                 QByteArray("<?xml version=\"1.0\"?>\n<ContactXML>\n<ContactXMLItem>\0</ContactXMLItem>\n</ContactXML>\n", 84));
            // The export returns text and the bytes are made by the encode() call below, so the
            // encoding has to be named in both places. It is set only now so that book.xml above
            // is exported without it.
            xml.setEncode(vp::Encoding::ShiftJIS);
            seed("contactxml", "book-sjis.xml",
                 vp::TextEncoding::encode(xml.exportToContactXML(), vp::Encoding::ShiftJIS, nullptr, true));
        }
        // The greeting-history items of this program and of earlier editions.
        seed("contactxml", "history.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML version=\"1.1\">\n<ContactXMLItem>\n"
             "<PersonName><PersonNameItem><LastName>北村</LastName></PersonNameItem></PersonName>\n<Extension>\n"
             "<ExtensionItem extensionType=\"Extended\" name=\"vrxBaseYear\">2024</ExtensionItem>\n"
             "<ExtensionItem extensionType=\"Extended\" name=\"X-NYCardHistory\">0000000000600004" "2009</ExtensionItem>\n"
             "<ExtensionItem extensionType=\"Extended\" name=\"X-NYCardComment\">2010\\m\\m\\m\\m\\m\\m\\m"
             "\\m\\m\\m\\m\\m\\m\\m\\mメモ\\c返事\\m</ExtensionItem>\n"
             "<ExtensionItem extensionType=\"Extended\" name=\"vrxSummerCard\">    出受喪喪</ExtensionItem>\n"
             "<ExtensionItem extensionType=\"Extended\" name=\"vrxMemo\">来年\n\n今年\n届いた</ExtensionItem>\n"
             "<ExtensionItem extensionType=\"Extended\" name=\"vrxHist5\">出  喪受  受メモ返事</ExtensionItem>\n"
             "</Extension>\n</ContactXMLItem>\n</ContactXML>\n");
        // Old binary books: one file per record layout, with a set.
        for (char version : {'6', '7', '8', 'A', 'C'}) {
            // The same two records go into every version, so the five files differ by layout and
            // not by content.
            OldBinaryFixture::File old;
            old.version = version;
            old.historyYear = 2020;
            OldBinaryFixture::Record r;
            r.fullName = QStringLiteral("山田　太郎");
            r.lastName = QStringLiteral("山田"), r.firstName = QStringLiteral("太郎");
            // The joint person stands here as one text and below as a structured entry, with the
            // same name and title in both.
            r.jointText = QStringLiteral("花子¥様#1");
            r.joints = {{QStringLiteral("花子"), QStringLiteral("様"), 1, 1990, 1, 2}};
            r.home.postCode = QStringLiteral("100-0001"), r.home.line1 = QStringLiteral("東京都千代田区");
            r.home.phone = QStringLiteral("03-1111-2222");
            r.home.comm = {{1, QStringLiteral("03-1111-2222")}, {7, QStringLiteral("a@example.jp")}};
            r.groupName = QStringLiteral("友人");
            r.greetingMemo[9] = QStringLiteral("喪中");
            r.picture = QByteArray("picture");
            old.records = {r, r};
            // Set members are record numbers counted from 1, so {1, 2} names both records.
            old.sets = {{QStringLiteral("年賀"), {1, 2}}};
            seed("oldbinary", QStringLiteral("book-%1").arg(QLatin1Char(version)), OldBinaryFixture::write(old));
        }
        // Crafted books: every record number at one record, a record that
        // starts inside the one before, and more sets than a book has groups.
        {
            OldBinaryFixture::File old;
            old.version = 'C';
            OldBinaryFixture::Record r;
            r.lastName = QStringLiteral("山田"), r.groupName = QStringLiteral("友人");
            old.records = {r, r, r};
            // Taken while no offset table is set, so these are the places where the records really
            // lie; the tables below are built from them.
            const QList<quint32> own = OldBinaryFixture::recordOffsets(old);
            // All three entries hold the offset of the first record, so the second and third
            // records are in the file but no entry leads to them.
            old.offsetTable = QList<quint32>(3, own.first());
            seed("oldbinary", QStringLiteral("shared-offsets"), OldBinaryFixture::write(old));
            // The second entry points 20 bytes into the first record, while the first and third
            // are right.
            old.offsetTable = QList<quint32>{own[0], own[0] + 20, own[2]};
            seed("oldbinary", QStringLiteral("overlapping-records"), OldBinaryFixture::write(old));
            // Drops the crafted table again, so that the next file differs from a regular one only
            // by its number of sets.
            old.offsetTable.reset();
            // Each of the 10050 sets has its own name and one member; g % 3 + 1 runs through 1, 2,
            // 3 and so stays within the three records.
            for (int g = 0; g < 10050; ++g)
                old.sets << OldBinaryFixture::Set{QStringLiteral("組%1").arg(g), {quint32(g % 3 + 1)}};
            seed("oldbinary", QStringLiteral("many-sets"), OldBinaryFixture::write(old));
        }
        // Two cards in different versions, with forms that readers have to undo. A folded line
        // loses its break and one leading blank or tab, so X-LONG reads abcdefghi. In the second
        // card the "=" at the line end is a soft break, and the name goes on in the next line.
        seed("vcard", "other.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nFN:山田 太郎\r\nitem1.TEL;type=home,fax:03-1234\r\n"
             "NOTE:一行目\\n二行目\\, 続き\\; 終わり\r\nADR;TYPE=WORK:;;丸の内1-1;東京都千代田区;;100-0005;日本\r\n"
             "X-LONG:abc\r\n def\r\n\tghi\r\nPHOTO;ENCODING=b:QUJD\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=B1=B1=E7=94=B0;=\r\n"
             "=E8=8A=B1=E5=AD=90\r\nEMAIL;INTERNET:hanako@example.jp\r\nEND:VCARD\r\n");
        // One value just longer than a reader keeps, over many lines.
        const QByteArray longField = "姓,名,備考1\r\n山田,太郎,\"" +
                                     QByteArray("あいうえお\r\n").repeated(KTCSVSplitter::MaxValueLength / 7 + 1) + "\"\r\n";
        // Each repeated line is 7 characters, five kana and the line break, so dividing the limit
        // by 7 and adding one always goes past it: a limit of 700 gives 101 lines and 707
        // characters. The quotes keep all the breaks inside one value.
        seed("csvsplitter", "long-field.csv", longField);
        seed("csvimport", "long-field.csv", longField);
        // The number of x's is MaxValueLength itself. Each run of 70 is followed by CR, LF and a
        // blank, which are folding and come on top: 140 x's take 146 bytes in the file.
        seed("vcard", "long-note.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nNOTE:" +
                 QByteArray("x").repeated(KTVCardParser::MaxValueLength).replace(QByteArray("x").repeated(70),
                                                                               QByteArray("x").repeated(70) + "\r\n ") +
                 "\r\nEND:VCARD\r\n");
        // Three characters per repeat, two kanji and a line feed, and one repeat more than the
        // limit divided by 3; a limit of 300 would give 303 characters in one element.
        seed("contactxml", "long-text.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML version=\"1.1\">\n<ContactXMLItem><PersonName>"
             "<PersonNameItem><LastName>" +
                 QByteArray("山田\n").repeated(KTContactXML::MaxTextLength / 3 + 1) +
                 "</LastName></PersonNameItem></PersonName></ContactXMLItem>\n</ContactXML>\n");
        // The flag ends the sample's name as 0 or 1. Where encode() returns no payload, that
        // sample is left out.
        for (bool cut : {false, true}) {
            if (auto payload = KTCMContactPayload::encode(contacts.mid(0, 3), cut, root, QStringLiteral("seed")))
                seed("contactpayload", QStringLiteral("three-%1").arg(cut), *payload);
            if (auto payload = KTCMContactPayload::encode(contacts, cut, root, QStringLiteral("seed")))
                seed("contactpayload", QStringLiteral("all-%1").arg(cut), *payload);
        }
    }

    // Plugin files: a real library of the build, cut after its loaded
    // segments and inside its section table, and its first page alone.
    {
        // The plugin must already be built, or all three samples below come out empty.
        const QByteArray library = fileBytes(build + "/lib/VarnoPellik/plugins/libVarnoCollagePlugin.so");
        seed("elfimage", "plugin.so", library);
        // In a 64-bit library that ends with its section table, an entry takes 64 bytes, so
        // cutting 100 removes the last entry and 36 bytes of the one before.
        seed("elfimage", "plugin-cut-table.so", library.left(library.size() - 100));
        // The ELF header at the start stays intact but describes a file longer than these 4096
        // bytes.
        seed("elfimage", "plugin-first-page.so", library.left(4096));
    }

    // The dictionaries the build makes.
    seed("namedictionary", "seimei.dic", fileBytes(build + "/resources/seimei.dic"));
    // Like the name dictionary above, this is read from the build folder, so the build has to make
    // its resources before this program runs.
    seed("postaldictionary", "postal-office.dic", fileBytes(build + "/resources/postal-office.dic"));
    return 0;
}
