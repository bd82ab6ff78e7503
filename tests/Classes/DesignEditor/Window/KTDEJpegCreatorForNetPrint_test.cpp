/*
 * Checks the JPEG images made for an online print order, using documents and address books from
 * the test support. Each case calls exportJpegForNetPrint for the design side (true) or the
 * address side (false), then reads back the path lists and files. One creator gathers the results
 * of several exports, and uniteOrder groups them into orderDic before outputDesignImagePaths is
 * asked.
 */
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTDEJpegCreatorForNetPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using namespace printtest;

namespace {
QSize imageSize(const QString &path)
{
    // The reader takes the size without decoding the pixels; a missing file gives an invalid
    // QSize, which fails the caller's comparison.
    QImageReader r(path);
    return r.size();
}

std::unique_ptr<KTDEDocument> landscapeCard()
{
    auto d = makePostcard();
    // In pixels at 300 dpi this is 1748 x 1181 (148 / 25.4 * 300 = 1748), the block copy size
    // expected below.
    d->setLayoutSize(QSizeF(148, 100));
    return d;
}
}

TEST(NetPrintImages, NamesAndPaperCodes)
{
    using C = KTDEJpegCreatorForNetPrint;
    // After IMG come 1 for the design or 2 for the address side, the zero-padded number, the paper
    // code and the last argument: 3, 11 and 1 end in 3111. Convenience prints carry no paper code,
    // so number 1 ends in 10.
    EXPECT_EQ(C::fileName(false, 3, C::NewYearsCard, 1), QStringLiteral("IMG2000000000000003111.jpg"));
    EXPECT_EQ(C::fileName(true, 12, C::PhotoNewYearsCard, 0), QStringLiteral("IMG1000000000000012050.jpg"));
    EXPECT_EQ(C::fileName(true, 1, C::ConveniencePrint, 0), QStringLiteral("IMG10000000000000010.jpg"));
    EXPECT_EQ(C::paperCode(C::NormalPostcard, false), QStringLiteral("10"));
    EXPECT_EQ(C::paperCode(3, true), QString());
}

TEST(NetPrintImages, AddressSidesAreTurnedUprightAndGroupedUnderTheDesign)
{
    auto design = landscapeCard();
    auto book = makeBook(3);
    KTDEBookContactListSource source(book, QStringLiteral("b"));
    const QList<ContactXMLItem *> three = source.arrangedContacts();
    KTDEJpegCreatorForNetPrint creator;
    int pagesDone = 0;
    creator.didEndOutputOneDesign = [&] { ++pagesDone; };
    vp::Error error;
    ASSERT_TRUE(creator.exportJpegForNetPrint(*design, three, true, KTDEJpegCreatorForNetPrint::NewYearsCard, &error));
    ASSERT_TRUE(creator.exportJpegForNetPrint(*design, three, false, KTDEJpegCreatorForNetPrint::NewYearsCard, &error));
    EXPECT_EQ(pagesDone, 1 + 3); // the design side is the same for everyone
    EXPECT_FALSE(creator.isOutputHasSenderDesign());
    ASSERT_TRUE(creator.designPathAry());
    ASSERT_EQ(creator.designPathAry()->size(), 1);
    ASSERT_EQ(creator.adressPathAry()->size(), 3);
    const auto &design0 = creator.designPathAry()->first();
    EXPECT_EQ(imageSize(design0.blockCopyPath), QSize(1748, 1181));
    EXPECT_EQ(imageSize(design0.thumnailPath), QSize(199, 135));
    EXPECT_EQ(imageSize(design0.previewPath), QSize(399, 270));
    const auto &address2 = creator.adressPathAry()->at(1);
    EXPECT_EQ(QFileInfo(address2.blockCopyPath).fileName(), QStringLiteral("IMG2000000000000002110.jpg"));
    // The landscape address side is turned by a quarter, so width and height swap against the
    // design's.
    EXPECT_EQ(imageSize(address2.blockCopyPath), QSize(1181, 1748));
    EXPECT_EQ(imageSize(address2.previewPath), QSize(270, 399));
    QImageReader reader(address2.blockCopyPath);
    EXPECT_NEAR(reader.read().dotsPerMeterX() * 0.0254, 300, 1);

    const QFileInfo folder(creator.jpgFolderPath());
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::ExeOther), 0);
    creator.uniteOrder();
    ASSERT_EQ(creator.orderDic().size(), 1);
    // One design side plus three address sides, filed under the empty key.
    EXPECT_EQ(creator.orderDic().value(QString()).size(), 4);
    const auto lists = creator.outputDesignImagePaths(true, true);
    ASSERT_EQ(lists.size(), 1);
    // Four sides with three images each: block copy, thumbnail and preview. With false as the
    // second argument, one image per side is left.
    EXPECT_EQ(lists.first().size(), 12);
    EXPECT_EQ(creator.outputDesignImagePaths(true, false).first().size(), 4);
    const QString path = creator.jpgFolderPath();
    EXPECT_TRUE(creator.deleteTempFolderForNetPrint());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(NetPrintImages, PaperTypesDecideWhichImagesAreMade)
{
    auto design = makePostcard(); // portrait
    auto book = makeBook(2);
    KTDEBookContactListSource source(book, QStringLiteral("b"));
    KTDEJpegCreatorForNetPrint photo;
    ASSERT_TRUE(photo.exportJpegForNetPrint(*design, source.arrangedContacts(), false,
                                            KTDEJpegCreatorForNetPrint::PhotoNewYearsCard));
    EXPECT_TRUE(photo.adressPathAry()->first().blockCopyPath.isEmpty());
    EXPECT_EQ(imageSize(photo.adressPathAry()->first().thumnailPath), QSize(135, 199)); // portrait: not turned
    KTDEJpegCreatorForNetPrint store;
    // The design side needs no contacts: an empty list still yields its one image.
    ASSERT_TRUE(store.exportJpegForNetPrint(*design, {}, true, KTDEJpegCreatorForNetPrint::ConveniencePrint));
    const auto &only = store.designPathAry()->first();
    EXPECT_FALSE(only.blockCopyPath.isEmpty());
    EXPECT_TRUE(only.thumnailPath.isEmpty() && only.previewPath.isEmpty());
    EXPECT_EQ(QDir(store.jpgFolderPath()).entryList(QDir::Files).size(), 1);
    KTDEJpegCreatorForNetPrint cancelled;
    // A cancel given before the export still counts: the call returns false and the address list
    // stays null.
    cancelled.cancel();
    EXPECT_FALSE(cancelled.exportJpegForNetPrint(*design, source.arrangedContacts(), false,
                                                 KTDEJpegCreatorForNetPrint::NormalPostcard));
    EXPECT_FALSE(cancelled.adressPathAry());
}
