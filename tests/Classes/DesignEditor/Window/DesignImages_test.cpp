#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"
#include "Classes/Util/KTSharing.h"

#include <QFileInfo>
#include <QImageReader>

using namespace printtest;

namespace {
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
        QSize size;
    } cases[] = {{300, {1175, 1742}}, {350, {1371, 2033}}, {144, {564, 837}}};
    for (const Case &c : cases) {
        const QImage image = KTDEDesignViewImageCreator::sheetImage(*design, c.dpi, nullptr, false);
        EXPECT_EQ(image.size(), c.size) << c.dpi;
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
    ASSERT_FALSE(contact->postCode().isEmpty());
    EXPECT_FALSE(allWhite(KTDEDesignViewImageCreator::sheetImage(*design, 72, contact, false)));
    EXPECT_TRUE(allWhite(KTDEDesignViewImageCreator::sheetImage(*design, 72, contact, true)));
    EXPECT_TRUE(KTDEDesignViewImageCreator::sheetImage(KTDEDocument(), 300, nullptr, false).isNull());
}

TEST(DesignImages, SharedFilesGoToAPrivateFolder)
{
    const QString path = KTSharing::saveJpeg(QByteArray("\xFF\xD8jpeg"), QStringLiteral("../年賀状"));
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo file(path);
    EXPECT_EQ(file.fileName(), QStringLiteral(".._年賀状.jpg").mid(2));
    EXPECT_EQ(file.absolutePath(), KTSharing::privateFolder());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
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
    for (int tag = 0; tag < 4; ++tag) {
        EXPECT_DOUBLE_EQ(prv_quality(tag), qualities[tag]);
        EXPECT_EQ(prv_resolution(tag), resolutions[tag]);
    }
    EXPECT_EQ(proposedFileName(QStringLiteral("Card.vrd29")), QStringLiteral("Card.jpg"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Card.jpg"));
    vp::Error error;
    ASSERT_TRUE(saveToFile(QByteArray("old"), path, &error));
    EXPECT_FALSE(saveToFile(QByteArray(), path, &error));
    EXPECT_FALSE(saveToFile(QByteArray("x"), dir.filePath(QStringLiteral("no/dir/a.jpg")), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}
