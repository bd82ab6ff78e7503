#include "AddressBookFixture.h"
#include "TestSupport/SmallFileSystem.h"
#include "CraftedSvg.h"
#include "DesignFixture.h"
#include "PdfReadBack.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "ContactXMLItem.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "GroupInfItem.h"
#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/Store.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintPauses.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "design_render_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return a;
}

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// Runs a tool as a user would from a terminal without a display (in the
// folder given, else this one).
ToolRun run(const QString &program, const QStringList &args, const QString &workingDirectory = {})
{
    // The tool reads its settings (the senders among them) from a folder of
    // its own, never from what another test left in the user's settings.
    static QTemporaryDir settings;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNO_CONFIG_HOME"), settings.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

ToolRun render(const QStringList &args) { return run(QStringLiteral(VP_DESIGN_RENDER), args); }

class DesignRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        design = dir.filePath(QStringLiteral("card.vrd29"));
        book = dir.filePath(QStringLiteral("book.vpab"));
        KTDEDocument d;
        d.setLayoutSize(QSizeF(100, 148));
        auto text = std::make_shared<KTDETextArea>();
        text->setBounds(QRectF(20, 300, 200, 40));
        text->setContents(QStringLiteral("DESIGN"));
        d.insertGraphicAtIndex(text, 0);
        vp::Error error;
        ASSERT_TRUE(d.store().writeSafelyToURL(design, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
            << error.localizedDescription().toStdString();
        AddressBookFixture::Options o;
        o.contacts = 7;
        ASSERT_TRUE(AddressBookFixture::write(KTCMContactListMigrationManager::managedObjectModelForVersion(18), 18,
                                              book, o, &error))
            << error.localizedDescription().toStdString();
    }
    QTemporaryDir dir;
    QString design, book;
};

} // namespace

// Page n shows the n-th contact of the list: the address side's name block
// (horizontal, so that each page's text reads back in order) names it.
TEST_F(DesignRenderTest, OnePagePerAddresseeInListOrder)
{
    const QString card = dir.filePath(QStringLiteral("address.vrd29"));
    {
        KTDEDocument d;
        DesignFixtures::Options options;
        options.layout = DesignFixtures::Layout::AddressSide;
        options.vertical = false;
        DesignFixtures::fill(d, options);
        vp::Error error;
        ASSERT_TRUE(d.store().writeSafelyToURL(card, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error));
    }
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const ToolRun r = render({card, book, pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto pages = pdfreadback::readPages(pdf);
    vp::Error error;
    auto source = KTDEBookContactListSource::open(book, &error);
    ASSERT_TRUE(source) << error.localizedDescription().toStdString();
    const QList<ContactXMLItem *> contacts = source->arrangedContacts();
    ASSERT_EQ(contacts.size(), 7);
    ASSERT_EQ(pages.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const QString text = pdfreadback::pageText(pages[i]);
        EXPECT_TRUE(text.contains(contacts[i]->names().compNameNonSpace()))
            << "page " << i + 1 << ": " << text.toStdString() << " has not " << contacts[i]->names().compNameNonSpace().toStdString();
        for (int j = 0; j < 7; ++j)
            if (j != i && !contacts[i]->names().compNameNonSpace().contains(contacts[j]->names().compNameNonSpace())) {
                EXPECT_FALSE(text.contains(contacts[j]->names().compNameNonSpace())) << "page " << i + 1 << " shows contact " << j + 1;
            }
    }

    const ToolRun limited = render({card, book, pdf, QStringLiteral("--limit"), QStringLiteral("3")});
    ASSERT_EQ(limited.exitCode, 0) << limited.err.toStdString();
    EXPECT_EQ(pdfreadback::readPages(pdf).size(), 3);
}

TEST_F(DesignRenderTest, AGroupPrintsItsMembersOnly)
{
    const QString pdf = dir.filePath(QStringLiteral("group.pdf"));
    const ToolRun r = render({design, book, pdf, QStringLiteral("--group"), QStringLiteral("家族")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const qsizetype pages = pdfreadback::readPages(pdf).size();
    EXPECT_GT(pages, 0);
    EXPECT_LT(pages, 7);
    const ToolRun missing = render({design, book, pdf, QStringLiteral("--group"), QStringLiteral("無い")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("無い")));

    // A smart group's members come from the address-book window's search:
    // refused, rather than one page printed without an addressee.
    QFile::remove(pdf);
    const ToolRun smart = render({design, book, pdf, QStringLiteral("--group"), QStringLiteral("自宅宛")});
    EXPECT_EQ(smart.exitCode, 1) << smart.out.toStdString();
    EXPECT_TRUE(smart.err.contains(QStringLiteral("スマートグループ"))) << smart.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The fixture tool runs without a display, explains itself, and lays out an
// address side whose items do not overlap.
TEST_F(DesignRenderTest, MakeDesignRunsHeadlessAndLaysOutAnAddressSide)
{
    const ToolRun help = run(QStringLiteral(VP_MAKE_DESIGN), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("address-side")));
    EXPECT_EQ(render({QStringLiteral("--help")}).exitCode, 0);

    const QString card = dir.filePath(QStringLiteral("made.vrd29"));
    const ToolRun made = run(QStringLiteral(VP_MAKE_DESIGN), {card, QStringLiteral("--layout"), QStringLiteral("address-side")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    KTDEDocument d;
    vp::Error error;
    ASSERT_TRUE(d.store().readFromURL(card, QStringLiteral("KTDEDocument"), &error)) << error.localizedDescription().toStdString();
    QStringList kinds;
    const QList<KTDEObjectRef> items = d.graphics();
    for (const KTDEObjectRef &g : items)
        kinds.append(g->className());
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("KTDEAutoAddress"), QStringLiteral("KTDEAutoCustomerBarcode"),
                                  QStringLiteral("KTDEAutoName"), QStringLiteral("KTDEAutoPostalCode"),
                                  QStringLiteral("KTDEAutoSenderPostalCode"), QStringLiteral("KTDESender")}));
    // As a new name item: every joint name with an honorific of its own.
    for (const KTDEObjectRef &g : items) {
        if (g->className() == QLatin1String("KTDEAutoName")) {
            EXPECT_FALSE(g->valueForKey(QStringLiteral("isNameHonorific")).toBool());
        }
    }
    const QRectF page(0, 0, 100 * 72 / 25.4, 148 * 72 / 25.4);
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(page.contains(items[i]->bounds())) << items[i]->className().toStdString();
        for (qsizetype j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(items[i]->bounds().intersects(items[j]->bounds()))
                << items[i]->className().toStdString() << " overlaps " << items[j]->className().toStdString();
    }
}

// Settings without a sender print a design's sender items empty: the run
// says so and still prints; a design without sender items prints silently.
TEST_F(DesignRenderTest, CardsWithoutASenderInTheSettingsAreNamedOnTheStandardError)
{
    const QString card = dir.filePath(QStringLiteral("made.vrd29"));
    const ToolRun made = run(QStringLiteral(VP_MAKE_DESIGN), {card, QStringLiteral("--layout"), QStringLiteral("address-side")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const ToolRun withSender = render({card, book, pdf, QStringLiteral("--limit"), QStringLiteral("1")});
    EXPECT_EQ(withSender.exitCode, 0) << withSender.err.toStdString();
    EXPECT_TRUE(withSender.err.contains(QStringLiteral("差出人なしで印刷します"))) << withSender.err.toStdString();
    EXPECT_EQ(pdfreadback::readPages(pdf).size(), 1);
    const ToolRun plain = render({design, book, pdf, QStringLiteral("--limit"), QStringLiteral("1")});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_FALSE(plain.err.contains(QStringLiteral("差出人"))) << plain.err.toStdString();
}

TEST_F(DesignRenderTest, BadFilesAndArgumentsGiveAClearMessage)
{
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    QFile broken(dir.filePath(QStringLiteral("broken.vrd29")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a design");
    broken.close();
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{dir.filePath(QStringLiteral("none.vrd29")), book, pdf}, 1},
        {{broken.fileName(), book, pdf}, 1},
        {{design, dir.filePath(QStringLiteral("none.vpab")), pdf}, 1},
        {{design, broken.fileName(), pdf}, 1},
        {{design, book, dir.filePath(QStringLiteral("no/such/dir/x.pdf"))}, 1},
        {{design, book}, 2},
        {{design, book, pdf, QStringLiteral("--limit"), QStringLiteral("many")}, 2},
        {{design, book, pdf, QStringLiteral("--colour")}, 2},
    };
    for (const Case &c : cases) {
        const ToolRun r = render(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

// A full disk is told as such and leaves no file; a link another user put in
// a sticky folder everyone may write (as the temporary folder) is not
// followed, and the file it names is left as it was. Both need root (a small
// file system of its own; a link of another owner).
TEST_F(DesignRenderTest, AFullDiskAndAnotherUsersLinkAreRefusedWithAClearMessage)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const SmallFileSystem disk(dir.filePath(QStringLiteral("small")));
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    disk.fill();
    const QString &small = disk.path();
    const ToolRun full = render({design, book, small + QStringLiteral("/out.pdf")});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains(QStringLiteral("ディスクに空きがありません。"))) << full.err.toStdString();

    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    const QString own = dir.filePath(QStringLiteral("own.txt")), link = open + QStringLiteral("/out.pdf");
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own bytes");
    }
    ASSERT_TRUE(QFile::link(own, link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 54321, 54321), 0);
    const ToolRun planted = render({design, book, link});
    EXPECT_EQ(planted.exitCode, 1);
    EXPECT_TRUE(planted.err.contains(QStringLiteral("他のユーザーが置いたリンク"))) << planted.err.toStdString();
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's own bytes"));
    // The user's own link there is followed.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 0, 0), 0);
    const ToolRun followed = render({design, book, link});
    EXPECT_EQ(followed.exitCode, 0) << followed.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(pdfreadback::readPages(own).size(), 7);
}

namespace {

// Replaces the stored bytes of every picture of a saved design (as a design
// made elsewhere may hold), through the store the design is kept in.
bool replaceStoredPictures(const QString &design, const QByteArray &bytes)
{
    auto model = KTDEDesignModel::latestModel();
    const std::optional<vp::StoreType> type = vp::PersistentStore::detectType(design);
    if (!model.ok() || !type)
        return false;
    vp::ManagedObjectContext context(model.value());
    if (!context.addStore(*type, design))
        return false;
    const QList<vp::ManagedObject *> pictures = context.fetch(QStringLiteral("PictureItem"));
    for (vp::ManagedObject *row : pictures)
        row->setValueForKey(bytes, QStringLiteral("pictureData"));
    return !pictures.isEmpty() && context.save();
}

// The first page of the PDF as pixels (poppler-utils), or a null image.
QImage firstPageImage(const QString &pdf, const QString &prefix)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                         QStringLiteral("-singlefile"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

// An SVG picture in a design that names a PNG on this machine (by path, by
// file URL, or beside the design, where the tool runs) prints the drawing's
// own shapes: the PDF holds none of the PNG's pixels.
TEST_F(DesignRenderTest, AnSvgPictureNamingALocalFilePrintsWithoutIt)
{
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(test_support::writeRedPng(secret, 200));
    for (const QString &href : {secret, QUrl::fromLocalFile(secret).toString(), QStringLiteral("secret.png")}) {
        const QString card = dir.filePath(QStringLiteral("svg.vrd29"));
        {
            KTDEDocument d;
            d.setLayoutSize(QSizeF(100, 148));
            auto picture = std::make_shared<KTDEImage>();
            picture->setDocument(&d);
            QImage placeholder(200, 200, QImage::Format_RGB32);
            placeholder.fill(Qt::blue);
            picture->setImage(placeholder);
            picture->setBounds(QRectF(40, 60, 200, 200));
            d.insertGraphicAtIndex(picture, 0);
            vp::Error error;
            ASSERT_TRUE(d.store().writeSafelyToURL(card, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
                << error.localizedDescription().toStdString();
        }
        ASSERT_TRUE(replaceStoredPictures(card, test_support::svgNamingFile(href, 200)));
        const QString pdf = dir.filePath(QStringLiteral("svg.pdf"));
        QFile::remove(pdf);
        // Run from the folder the PNG is in, where a relative name would find it.
        const ToolRun r = run(QStringLiteral(VP_DESIGN_RENDER), {card, book, pdf, QStringLiteral("--limit"), QStringLiteral("1")},
                              dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage page = firstPageImage(pdf, dir.filePath(QStringLiteral("page")));
        ASSERT_FALSE(page.isNull()) << href.toStdString();
        EXPECT_EQ(test_support::redPixels(page), 0) << href.toStdString();
        EXPECT_GT(test_support::greenPixels(page), 1000) << "the drawing's own rectangle, " << href.toStdString();
    }
}

namespace {

// Cards whose items read different rows of a book: the addressee's postal
// code, address and name with its joint names (read with the contacts), or
// single fields of the items a book keeps in its file until a card first
// needs them (phones, messaging, e-mail, URLs of the print location and of
// home) beside a joint name.
enum class Card { NamesAndAddresses, ContactItems };

// The single-field identifiers of the contact-items card.
const QList<qint64> &contactItemFields()
{
    static const QList<qint64> fields{6000, 6001, 6010, 6020, 6025, 6030, 2001};
    return fields;
}

bool writeCard(const QString &path, Card card)
{
    KTDEDocument d;
    d.setLayoutSize(QSizeF(100, 148));
    QList<KTDEObjectRef> items;
    if (card == Card::NamesAndAddresses) {
        auto postal = std::make_shared<KTDEAutoPostalCode>();
        postal->setBounds(QRectF(120, 20, 140, 24));
        items << postal;
        auto address = std::make_shared<KTDEAutoAddress>();
        address->setVertical(false);
        address->setBounds(QRectF(20, 70, 240, 70));
        items << address;
        auto name = std::make_shared<KTDEAutoName>();
        name->setVertical(false);
        name->setBounds(QRectF(20, 160, 240, 100));
        name->setValueForKey(true, QStringLiteral("isNameHonorific"));
        items << name;
    } else {
        for (qsizetype i = 0; i < contactItemFields().size(); ++i) {
            auto field = std::make_shared<KTDESubitem>();
            field->setItemType(contactItemFields()[i]);
            field->setBounds(QRectF(20, 20 + 50 * double(i), 240, 24));
            items << field;
        }
    }
    for (qsizetype i = 0; i < items.size(); ++i)
        d.insertGraphicAtIndex(items[i], i);
    vp::Error error;
    return d.store().writeSafelyToURL(path, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error);
}

QStringList pageTexts(const QString &pdf)
{
    QStringList texts;
    for (const pdfreadback::Page &page : pdfreadback::readPages(pdf))
        texts << pdfreadback::pageText(page);
    return texts;
}

// The book read whole, every row at once, as the reference a run that
// reads rows when first needed must print alike.
struct WholeBook {
    std::shared_ptr<vp::ManagedObjectContext> context;
    std::unique_ptr<KTDEBookContactListSource> source;
    QList<ContactXMLItem *> contacts;
};

WholeBook readWhole(const QString &path, vp::Error *error)
{
    WholeBook b;
    b.context = std::make_shared<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    if (!b.context->addStore(vp::StoreType::SQLite, path, {}, error))
        return {};
    b.source = std::make_unique<KTDEBookContactListSource>(b.context, QStringLiteral("whole"));
    b.contacts = b.source->arrangedContacts();
    return b;
}

// The page texts of the card printed in this process from the book read whole.
QStringList printedFromWholeRead(const QString &card, const WholeBook &book, const QString &pdf)
{
    KTDEDocument d;
    vp::Error error;
    if (!d.store().readFromURL(card, QStringLiteral("KTDEDocument"), &error))
        return {};
    vp::PrintPauses::Override noPauses(vp::PrintPauses::none());
    if (!KTDEPrintSetup::printToPdf(d, book.contacts, pdf, &error))
        return {};
    return pageTexts(pdf);
}

bool rawSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) > 0;
    sqlite3_close(db);
    return ok;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A book of the current version keeps most of its items in the file until a
// card first reads them; what the tool prints is what the same card prints
// from the book read whole, the items that wait included.
TEST_F(DesignRenderTest, ACurrentBookPrintsWhatAWholeReadPrints)
{
    vp::Error error;
    const WholeBook whole = readWhole(book, &error);
    ASSERT_TRUE(whole.context) << error.localizedDescription().toStdString();
    ASSERT_EQ(whole.contacts.size(), 7);
    for (const Card card : {Card::NamesAndAddresses, Card::ContactItems}) {
        SCOPED_TRACE(card == Card::NamesAndAddresses ? "names and addresses" : "contact items");
        const QString design = dir.filePath(QStringLiteral("card.vrd29"));
        QFile::remove(design);
        ASSERT_TRUE(writeCard(design, card));
        const QString pdf = dir.filePath(QStringLiteral("tool.pdf"));
        const ToolRun r = render({design, book, pdf});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList printed = pageTexts(pdf);
        const QStringList expected = printedFromWholeRead(design, whole, dir.filePath(QStringLiteral("whole.pdf")));
        ASSERT_EQ(expected.size(), 7);
        EXPECT_EQ(printed, expected);
        if (card != Card::ContactItems)
            continue;
        // The waiting items are on the pages, each on its addressee's.
        KTDEDocument d;
        ASSERT_TRUE(d.store().readFromURL(design, QStringLiteral("KTDEDocument"), &error));
        QHash<qint64, int> shown;
        for (const KTDEObjectRef &g : d.graphics()) {
            const auto *field = dynamic_cast<const KTDESubitem *>(g.get());
            ASSERT_TRUE(field);
            for (qsizetype i = 0; i < whole.contacts.size() && i < printed.size(); ++i) {
                const QString text = field->textForContact(whole.contacts[i]).remove(QLatin1Char(' '));
                if (text.isEmpty())
                    continue;
                ++shown[field->subitemType()];
                EXPECT_TRUE(printed[i].contains(text))
                    << "field " << field->subitemType() << " of contact " << i + 1 << ": " << text.toStdString();
            }
        }
        // Else the fixture's book gave the card nothing of that kind to print.
        for (const qint64 field : contactItemFields())
            EXPECT_GT(shown.value(field), 0) << "field " << field;
    }
}

// A damaged row fails the run that reads it, at the open for the rows read
// with the contacts or when a card first reads one of those that wait in the
// file, with the store's error and the output left as it was; a card that
// never reads the damaged row prints as from the whole book.
TEST_F(DesignRenderTest, ADamagedRowFailsTheRunThatReadsIt)
{
    const QString names = dir.filePath(QStringLiteral("names.vrd29"));
    const QString items = dir.filePath(QStringLiteral("items.vrd29"));
    ASSERT_TRUE(writeCard(names, Card::NamesAndAddresses));
    ASSERT_TRUE(writeCard(items, Card::ContactItems));
    const QString reference = dir.filePath(QStringLiteral("reference.pdf"));
    ASSERT_EQ(render({names, book, reference}).exitCode, 0);

    // A row under the key of a contact: a whole read refuses the file.
    const char *const damagedPhone = "UPDATE PhoneItem SET _pk = (SELECT MIN(_pk) FROM ContactXMLItem) "
                                     "WHERE _pk = (SELECT MIN(_pk) FROM PhoneItem)";
    const char *const damagedJointName = "UPDATE JointNameItem SET _pk = (SELECT MIN(_pk) FROM ContactXMLItem) "
                                         "WHERE _pk = (SELECT MIN(_pk) FROM JointNameItem)";
    const struct {
        const char *damage;
        QString design;
        int exitCode;
    } cases[] = {{damagedPhone, items, 1}, {damagedPhone, names, 0}, {damagedJointName, names, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.damage) + " / " + c.design.toStdString());
        const QString damaged = dir.filePath(QStringLiteral("damaged.vpab"));
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(book, damaged));
        ASSERT_TRUE(rawSql(damaged, c.damage));
        vp::Error wholeError;
        ASSERT_FALSE(readWhole(damaged, &wholeError).context);

        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier run's output");
        earlier.close();
        const ToolRun r = render({c.design, damaged, pdf});
        ASSERT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(pageTexts(pdf), pageTexts(reference));
            continue;
        }
        EXPECT_TRUE(r.err.contains(damaged)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(wholeError.localizedDescription())) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("written"))) << r.out.toStdString();
        EXPECT_EQ(contents(pdf), QByteArray("an earlier run's output"));
        const QStringList beside = QDir(dir.path()).entryList({QStringLiteral("out.pdf*")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(beside, QStringList{QStringLiteral("out.pdf")});
    }
}
