/*
 * Draws designs off screen and checks the pictures by their pixels: full sheets at several
 * resolutions, sheets with the addressee hidden, and Quick Look thumbnails. The drawing tests
 * build a KTDEDocument in memory, render it and look for pixels that are not white, so a blank
 * sheet stands for items left out. The Quick Look painter is one setting shared by the whole
 * process, so the test that swaps it also sets it back. The last two tests cover files on disk:
 * where shared files go and under what name, and what a failed JPEG save leaves behind.
 */
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Document/KTDEQuickLook.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"
#include "Classes/Util/KTSharing.h"

#include <QFileInfo>
#include <QImageReader>

using namespace printtest;

namespace {
// Looks at every third pixel of every third row, about one in nine, so a mark one or two pixels
// wide can be missed. An image without pixels counts as white, because the loops never run. A
// transparent pixel does not, because qRgb gives full opacity.
bool allWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}
}

TEST(DesignImages, SizesAndResolutionsOfTheSheet)
{
    auto design = makePostcard();
    struct Case {
        double dpi;
        // The widths fit a sheet 282 points wide: 282 * 300 / 72 = 1175, 282 * 350 / 72 = 1370.8
        // taken up to 1371, and 282 * 144 / 72 = 564.
        QSize size;
    } cases[] = {{300, {1175, 1742}}, {350, {1371, 2033}}, {144, {564, 837}}};
    for (const Case &c : cases) {
        const QImage image = KTDEDesignViewImageCreator::sheetImage(*design, c.dpi, nullptr, false);
        EXPECT_EQ(image.size(), c.size) << c.dpi;
        // QImage keeps whole dots per metre, so 300 dpi is held as 11811 and reads back as
        // 299.9994.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 0.05);
    }
    const QByteArray jpeg = KTDEDesignViewImageCreator::createJpegImageData(*design, 0.8, 300);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QImage read;
    ASSERT_TRUE(read.loadFromData(jpeg, "jpg"));
    EXPECT_EQ(read.size(), QSize(1175, 1742));
    EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, 300, 1);
}

TEST(DesignImages, SecretModeLeavesOutWhatShowsTheAddressee)
{
    application();
    auto design = std::make_unique<KTDEDocument>();
    design->setLayoutSize(QSizeF(100, 148));
    auto code = std::make_shared<KTDEAutoPostalCode>();
    code->setBounds(QRectF(120, 20, 140, 30));
    design->insertGraphicAtIndex(code, 0);
    auto book = makeBook(2);
    ContactXMLItem *contact = KTDEBookContactListSource(book, QStringLiteral("b")).arrangedContacts().first();
    // Without a postal code the sheet could be blank in both modes and the comparison would show
    // nothing.
    ASSERT_FALSE(contact->printLocation().postCode().isEmpty());
    // The same contact and item must leave marks when secret mode is off; only then does the white
    // sheet on the next line show that the mode hid them.
    EXPECT_FALSE(allWhite(KTDEDesignViewImageCreator::sheetImage(*design, 72, contact, false)));
    EXPECT_TRUE(allWhite(KTDEDesignViewImageCreator::sheetImage(*design, 72, contact, true)));
    // A document that was given no layout size yields a null image.
    EXPECT_TRUE(KTDEDesignViewImageCreator::sheetImage(KTDEDocument(), 300, nullptr, false).isNull());
}

// A design with what Quick Look treats apart: a picture, a text, an
// addressee item and a group holding an automatic item beside a shape.
std::unique_ptr<KTDEDocument> makeQuickLookDesign()
{
    auto design = std::make_unique<KTDEDocument>();
    design->setLayoutSize(QSizeF(100, 148));
    auto text = std::make_shared<KTDETextArea>();
    text->setDocument(design.get());
    text->setBounds(QRectF(20, 30, 240, 40));
    text->setContents(QStringLiteral("謹賀新年 DESIGN"));
    // Each later item also goes in at index 0, so the finished order is group, postal code,
    // picture, text.
    design->insertGraphicAtIndex(text, 0);
    const KTDEColorRef red = KTDEMakeColor(vp::Color::fromRGB(1, 0, 0));
    auto picture = std::make_shared<KTDEImage>();
    QImage pixels(40, 30, QImage::Format_ARGB32);
    pixels.fill(QColor(20, 90, 200));
    picture->setImage(pixels);
    picture->setBounds(QRectF(30, 120, 80, 60));
    design->insertGraphicAtIndex(picture, 0);
    auto code = std::make_shared<KTDEAutoPostalCode>();
    code->setBounds(QRectF(120, 20, 140, 30));
    design->insertGraphicAtIndex(code, 0);
    auto inGroup = std::make_shared<KTDERectangle>();
    inGroup->setBounds(QRectF(150, 250, 60, 40));
    inGroup->style().setFillColor(red);
    auto group = std::make_shared<KTDEGroup>();
    group->setGroupItems({std::make_shared<KTDEAutoName>(), inGroup});
    design->insertGraphicAtIndex(group, 0);
    return design;
}

TEST(DesignImages, QuickLookImagesDrawThroughThePrintRendererAsTheItemsDrawThemselves)
{
    application();
    auto design = makeQuickLookDesign();
    // A design window installs the print renderer's drawing for every save.
    auto window = std::make_unique<KTDEDesignWindowController>(design.get());
    // Must run while the painter installed by the window is still in place, as the next line
    // replaces it.
    const QImage printed = KTDEQuickLook::renderImage(*design, KTDEQuickLook::kThumbnailDPI);
    KTDEQuickLook::setItemPainter(&KTDEQuickLook::drawItems);
    const QImage own = KTDEQuickLook::renderImage(*design, KTDEQuickLook::kThumbnailDPI);
    // Put back before the first ASSERT, which would leave the test early and let the other painter
    // stay for later tests.
    KTDEQuickLook::setItemPainter(&KTDEDesignViewImageCreator::drawQuickLookItems);
    ASSERT_FALSE(own.isNull());
    // Two blank images would also agree in every pixel.
    ASSERT_FALSE(allWhite(own));
    EXPECT_EQ(printed.size(), own.size());
    EXPECT_EQ(printed.dotsPerMeterX(), own.dotsPerMeterX());
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            differing += printed.pixel(x, y) != own.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The addressee's items stay out, and so does the group's automatic member.
    KTDEDocument addresseeOnly;
    addresseeOnly.setLayoutSize(QSizeF(100, 148));
    auto name = std::make_shared<KTDEAutoName>();
    name->setBounds(QRectF(40, 40, 100, 200));
    auto group = std::make_shared<KTDEGroup>();
    // The group has only the automatic name in it, so no ordinary shape can put marks on the
    // sheet.
    group->setGroupItems({name});
    addresseeOnly.insertGraphicAtIndex(group, 0);
    auto code = std::make_shared<KTDEAutoPostalCode>();
    code->setBounds(QRectF(120, 20, 140, 30));
    addresseeOnly.insertGraphicAtIndex(code, 0);
    EXPECT_TRUE(allWhite(KTDEQuickLook::renderImage(addresseeOnly, KTDEQuickLook::kThumbnailDPI)));
}

TEST(DesignImages, SharedFilesGoToAPrivateFolder)
{
    const QString path = KTSharing::saveJpeg(QByteArray("\xFF\xD8jpeg"), QStringLiteral("../年賀状"));
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo file(path);
    // The slash becomes an underscore and the two leading dots go: "../年賀状" is saved as
    // "_年賀状.jpg", which cannot climb out of the folder.
    EXPECT_EQ(file.fileName(), QStringLiteral(".._年賀状.jpg").mid(2));
    EXPECT_EQ(file.absolutePath(), KTSharing::privateFolder());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No permission bit for group or others may be set, so the folder is open to its owner alone.
    EXPECT_EQ(QFileInfo(KTSharing::privateFolder()).permissions() & others, 0);
    const QString card = KTSharing::saveVCard(QStringLiteral("BEGIN:VCARD\r\nEND:VCARD\r\n"), QStringLiteral("a"));
    EXPECT_TRUE(card.endsWith(QStringLiteral("/a.vcf")));
    vp::Error error;
    EXPECT_FALSE(KTSharing::shareFile(QStringLiteral("no such service"), card, &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_TRUE(KTSharing::designSharingServiceNames().contains(QStringLiteral("open-with")));
}

#include "Classes/DesignEditor/Window/KTDEExportJpegWindowController.h"

#include <QTemporaryDir>

TEST(JpegExport, TagsNamesAndAtomicWrites)
{
    using namespace KTDEExportJpegWindowController;
    const double qualities[] = {0.87, 0.8, 0.7, 0.87};
    const int resolutions[] = {350, 300, 72, 300};
    // Quality and resolution are looked up separately by the same tag: tag 3 pairs the quality of
    // tag 0, 0.87, with the resolution of tag 1, 300.
    for (int tag = 0; tag < 4; ++tag) {
        EXPECT_DOUBLE_EQ(prv_quality(tag), qualities[tag]);
        EXPECT_EQ(prv_resolution(tag), resolutions[tag]);
    }
    EXPECT_EQ(proposedFileName(QStringLiteral("Card.vrd29")), QStringLiteral("Card.jpg"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Card.jpg"));
    vp::Error error;
    ASSERT_TRUE(saveToFile(QByteArray("old"), path, &error));
    // Empty data is refused before it can replace the good file at the same path.
    EXPECT_FALSE(saveToFile(QByteArray(), path, &error));
    // Missing folders are not created; the save fails and fills in the error.
    EXPECT_FALSE(saveToFile(QByteArray("x"), dir.filePath(QStringLiteral("no/dir/a.jpg")), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first save's bytes must survive the refused one.
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}
