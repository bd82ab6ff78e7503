// The picture item: size limit and fitting, natural size, adjustment undo
// with action names, transparent click-through, flips, drawing and the
// property-list form, damaged picture data, and archived pictures shared
// while they live.
#include "Classes/DesignEditor/Items/KTDEArchivedPictures.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Platform/Foundation/UndoManager.h"

#include "DesignTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QImage solid(int w, int h, QColor c)
{
    QImage i(w, h, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

} // namespace

class KTDEImageTest : public DesignFixture {};

TEST_F(KTDEImageTest, LargePhotosAreLimitedAndFittedIntoTheBox)
{
    KTDEImage img;
    img.setBounds(QRectF(10, 10, 100, 100));
    img.setImage(solid(4000, 3000, Qt::blue));
    // Both sides shrink by the same factor, 0.437: 4000 becomes 1748 and 3000 becomes 1311.
    EXPECT_EQ(img.image()->size(), QSize(1748, 1311));
    // The picture is fitted into the existing bounds with its ratio kept. The width limits it
    // here, so the height drops to 75 while the top-left corner stays at (10, 10).
    EXPECT_RECT_NEAR(img.bounds(), 10, 10, 100, 75, 1e-9);
    KTDEImage portrait;
    portrait.setBounds(QRectF(0, 0, 200, 100));
    portrait.setImage(solid(50, 100, Qt::blue));
    // Here the height is the limit: 100 high at a ratio of 1:2 gives a width of 50.
    EXPECT_RECT_NEAR(portrait.bounds(), 0, 0, 50, 100, 1e-9);
    EXPECT_TRUE(img.isFixedRatio());
    // A new base item draws its stroke, so a picture has to switch that off itself.
    EXPECT_FALSE(img.style().drawsStroke());
}

// Pictures from outside data (a stored design, a file) are decoded once, at
// most at the size kept, and one too large to decode is refused with its own
// error rather than allocated.
TEST_F(KTDEImageTest, OutsidePicturesAreDecodedAtTheKeptSizeOrRefused)
{
    QByteArray jpeg;
    {
        // The buffer lives in a scope of its own and is closed before the bytes are read back.
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(solid(4000, 3000, Qt::darkGreen).save(&b, "JPEG"));
    }
    const auto photo = KTDEImage::imageFromData(jpeg);
    ASSERT_TRUE(photo.has_value());
    // Decoding applies the same limit as setImage, so a large photo has the same size whichever
    // way it enters.
    EXPECT_EQ(photo->size(), QSize(1748, 1311));
    // A PNG header that claims 30000 x 30000 pixels.
    const QByteArray png = QByteArray::fromHex(
        "89504E470D0A1A0A0000000D49484452000075300000753008060000006627F8BA0000000C49444154789C6360A00C000000400001B7"
        "347CEF0000000049454E44AE426082");
    vp::Error error;
    EXPECT_FALSE(KTDEImage::imageFromData(png, &error).has_value());
    // The specific code tells a picture that is too large from one that is damaged, and the
    // message names the size the header claims.
    EXPECT_EQ(error.code(), vp::ImageIO::FileReadTooLargeError);
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("30000 × 30000")));
}

TEST_F(KTDEImageTest, NaturalSizeSwapsOnlyAtQuarterTurns)
{
    KTDEImage img;
    img.setImage(solid(40, 20, Qt::blue));
    img.setAngle(90);
    // At 90 degrees the sides swap so that 40 x 20 becomes 20 x 40. One degree less and the
    // picture's own order is kept.
    img.makeNaturalSize();
    EXPECT_EQ(img.bounds().size(), QSizeF(20, 40));
    img.setAngle(89);
    img.makeNaturalSize();
    EXPECT_EQ(img.bounds().size(), QSizeF(40, 20));
    KTDEImage none;
    none.makeNaturalSize();
    // Without a picture there is no natural size to take, and the bounds end at 10 x 10.
    EXPECT_EQ(none.bounds().size(), QSizeF(10, 10));
}

TEST_F(KTDEImageTest, AdjustmentsUndoStepByStepWithTheirNames)
{
    auto img = add<KTDEImage>(QRectF(0, 0, 10, 10));
    // Each setting is closed as its own undo group. Otherwise several changes would merge into one
    // step and the undo checks would prove nothing.
    endUndoGroup();
    img->settings().setBrightness(20);
    endUndoGroup();
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("画像の明るさの変更"));
    img->settings().setContrast(10);
    endUndoGroup();
    // Turning the automatic adjustment on also resets brightness and contrast to 0. All three
    // changes belong to one undo step, so a single undo brings back 20 and 10.
    img->settings().setAutoAdjust(true);
    EXPECT_EQ(img->settings().brightness(), 0);
    EXPECT_EQ(img->settings().contrast(), 0);
    EXPECT_TRUE(img->settings().autoAdjust());
    undo();
    EXPECT_FALSE(img->settings().autoAdjust());
    EXPECT_EQ(img->settings().brightness(), 20);
    EXPECT_EQ(img->settings().contrast(), 10);
    // Empties the stack so that a false canUndo after one undo proves that the flag and the filter
    // were changed in one step.
    doc->undoManager()->removeAllActions();
    img->settings().changeAutoAdjustFilterID(true, QStringLiteral("sepia"));
    undo();
    EXPECT_FALSE(img->settings().autoAdjust());
    // An item that never had a filter holds a null string, and undo has to return to that.
    EXPECT_TRUE(img->settings().filterID().isNull());
    EXPECT_FALSE(doc->undoManager()->canUndo());
    img->settings().setFilterID(QStringLiteral("mono"));
    endUndoGroup();
    doc->undoManager()->removeAllActions();
    // Clearing a filter that was set is a change and records a step. Clearing it again below
    // changes nothing and must record none.
    img->settings().setFilterID(QString());
    endUndoGroup();
    EXPECT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->removeAllActions();
    img->settings().setFilterID(QString());
    endUndoGroup();
    EXPECT_FALSE(doc->undoManager()->canUndo());
    img->settings().setSaturation(30);
    img->settings().setImageAlpha(50);
    endUndoGroup();
    // Resets the settings to their neutral values, which is 0 for saturation but 100 for the
    // alpha. One undo restores both earlier values.
    img->settings().revertToOriginal();
    endUndoGroup();
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("画像を元に戻す"));
    EXPECT_EQ(img->settings().saturation(), 0);
    EXPECT_EQ(img->settings().imageAlpha(), 100);
    undo();
    EXPECT_EQ(img->settings().saturation(), 30);
    EXPECT_EQ(img->settings().imageAlpha(), 50);
}

TEST_F(KTDEImageTest, TransparentPartsAreClickThrough)
{
    QImage pic(100, 100, QImage::Format_ARGB32);
    pic.fill(Qt::transparent);
    // Leaves a red square of 20 x 20 in the middle. The bounds match the pixel size, so item
    // points and picture pixels coincide.
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            pic.setPixelColor(x, y, Qt::red);
    KTDEImage img;
    img.setBounds(QRectF(0, 0, 100, 100));
    img.setImage(pic);
    EXPECT_TRUE(img.hitTest(QPointF(50, 50), false));
    EXPECT_FALSE(img.hitTest(QPointF(5, 5), false));
    // The pixel at this corner is transparent, but with the knobs included in the test the corner
    // can still be grabbed.
    EXPECT_TRUE(img.hitTest(QPointF(0, 0), true)); // a knob
}

TEST_F(KTDEImageTest, FlipsMirrorTheDrawing)
{
    QImage pic(100, 100, QImage::Format_ARGB32);
    pic.fill(Qt::blue);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            pic.setPixelColor(x, y, Qt::red); // red on top
    KTDEImage img;
    img.setBounds(QRectF(0, 0, 100, 100));
    img.setImage(pic);
    QImage out = renderItem(img);
    EXPECT_EQ(out.pixelColor(50, 10), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(50, 90), QColor(Qt::blue));
    img.setFlippedHorizontally(true); // without the paired angle change: top-bottom mirror
    out = renderItem(img);
    EXPECT_EQ(out.pixelColor(50, 10), QColor(Qt::blue));
    // A half turn combined with a top-bottom mirror amounts to a left-right mirror. The halves are
    // uniform across, so red is back on top.
    img.setAngle(180);
    out = renderItem(img);
    EXPECT_EQ(out.pixelColor(50, 10), QColor(Qt::red));
    // A picture that is not movable is left out of off-screen output.
    img.setMovable(false);
    out = renderItem(img);
    EXPECT_TRUE(isWhite(out.pixel(50, 10)));
    // This state overrides the omission, so the immovable picture appears in these exports.
    img.state().setExportingToThumnailAndPreviewForNetPrint(true);
    out = renderItem(img);
    EXPECT_FALSE(isWhite(out.pixel(50, 10)));
    EXPECT_FALSE(img.capabilities().maskable);
}

TEST_F(KTDEImageTest, PropertyListRoundTripAndDamagedData)
{
    KTDEImage img;
    img.setBounds(QRectF(0, 0, 60, 30));
    img.setImage(solid(60, 30, Qt::green));
    img.setAngle(30);
    img.setFlippedVertically(true);
    img.settings().setContrast(5);
    img.settings().setFilterID(QStringLiteral("sepia"));
    const QVariantMap p = img.propertyListRepresentation();
    // The flag is stored as the text YES, not as a boolean, so a reader has to compare strings.
    EXPECT_EQ(p.value("FlippedVertically").toString(), QStringLiteral("YES"));
    auto back = std::static_pointer_cast<KTDEImage>(KTDEObjectPlist::itemFromPropertyList(p));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->image());
    EXPECT_EQ(back->image()->size(), QSize(60, 30));
    EXPECT_EQ(back->bounds(), img.bounds());
    EXPECT_DOUBLE_EQ(back->angle(), 30);
    EXPECT_TRUE(back->flippedVertically());
    EXPECT_EQ(back->settings().contrast(), 5);
    EXPECT_EQ(back->settings().filterID(), QStringLiteral("sepia"));
    QVariantMap bad = p;
    // Damaged picture data costs only the picture. The item still loads, so callers must expect
    // image() to be null.
    bad["Image"] = QByteArray("garbage");
    auto none = std::static_pointer_cast<KTDEImage>(KTDEObjectPlist::itemFromPropertyList(bad));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->image());
    EXPECT_FALSE(img.setImageFile(dir.filePath("missing.png")));
    const QString file = dir.filePath("pic.png");
    ASSERT_TRUE(solid(8, 4, Qt::red).save(file));
    KTDEImage fromFile;
    fromFile.setBounds(QRectF(0, 0, 80, 80));
    EXPECT_TRUE(fromFile.setImageFile(file));
    // Small pictures are enlarged as well: 8 x 4 grows tenfold to fill the width of 80.
    EXPECT_RECT_NEAR(fromFile.bounds(), 0, 0, 80, 40, 1e-9);
}

// A picture is encoded once while it lives: writing it again gives the same
// bytes, and reading them back (a print copy) gives the same picture. A
// changed picture is written anew; bytes whose picture is gone decode.
TEST_F(KTDEImageTest, ArchivedPicturesAreSharedWhileTheyLive)
{
    KTDEImage img;
    img.setBounds(QRectF(0, 0, 40, 20));
    img.setImage(solid(40, 20, Qt::blue));
    const QByteArray blue = img.propertyListRepresentation().value("Image").toByteArray();
    ASSERT_FALSE(blue.isEmpty());
    // Compares the addresses of the bytes, not their content, so an equal but newly encoded array
    // would fail.
    EXPECT_EQ(img.propertyListRepresentation().value("Image").toByteArray().constData(), blue.constData());
    auto copy = std::static_pointer_cast<KTDEImage>(KTDEObjectPlist::itemFromPropertyList(img.propertyListRepresentation()));
    ASSERT_TRUE(copy);
    // Both items hold the same picture object, so a copy made through the property list costs no
    // second decoding.
    EXPECT_EQ(copy->image(), img.image());

    // The original lets go of the blue picture here. From now on the copy alone keeps it alive.
    img.setImage(solid(40, 20, Qt::red));
    const QByteArray red = img.propertyListRepresentation().value("Image").toByteArray();
    EXPECT_NE(red, blue);
    EXPECT_EQ(KTDEArchivedPictures::pictureForData(blue), copy->image()) << "the copy still holds the blue one";
    copy.reset();
    // The lookup does not own what it finds. Once the last item drops the picture, its bytes no
    // longer lead to one.
    EXPECT_FALSE(KTDEArchivedPictures::pictureForData(blue));
    QVariantMap p = img.propertyListRepresentation();
    // The blue bytes are still valid data, so loading them now decodes a new picture instead of
    // finding a shared one.
    p["Image"] = blue;
    auto back = std::static_pointer_cast<KTDEImage>(KTDEObjectPlist::itemFromPropertyList(p));
    ASSERT_TRUE(back && back->image());
    EXPECT_NE(back->image(), img.image());
    EXPECT_EQ(back->image()->pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(KTDEImageTest, ArchivedPicturesEncodeOnceAndKeepNoFailure)
{
    auto picture = std::make_shared<const QImage>(solid(4, 4, Qt::green));
    // Counts the encoder's runs, which is how the test tells a kept result from a new one.
    int encoded = 0;
    const auto encode = [&](const QImage &) {
        ++encoded;
        return QByteArray("bytes");
    };
    const auto fail = [&](const QImage &) {
        ++encoded;
        return QByteArray();
    };
    auto other = std::make_shared<const QImage>(solid(4, 4, Qt::green));
    EXPECT_TRUE(KTDEArchivedPictures::archivedData(other, fail).isEmpty());
    // Empty bytes mean failure. They must not be remembered, or a later attempt on the same
    // picture could not succeed; hence two calls and two runs.
    EXPECT_TRUE(KTDEArchivedPictures::archivedData(other, fail).isEmpty());
    EXPECT_EQ(encoded, 2) << "a failed encoding is not kept";
    encoded = 0;
    EXPECT_EQ(KTDEArchivedPictures::archivedData(picture, encode), QByteArray("bytes"));
    // The second request is answered from the kept bytes, so the counter stays at 1.
    EXPECT_EQ(KTDEArchivedPictures::archivedData(picture, encode), QByteArray("bytes"));
    EXPECT_EQ(encoded, 1);
    EXPECT_EQ(KTDEArchivedPictures::pictureForData(QByteArray("bytes")), picture);
    // The bytes must match in full; a shorter beginning of them finds nothing.
    EXPECT_FALSE(KTDEArchivedPictures::pictureForData(QByteArray("byte")));
    // A null picture is allowed and gives empty data.
    EXPECT_FALSE(KTDEArchivedPictures::archivedData(nullptr, encode).size());
    picture.reset();
    EXPECT_FALSE(KTDEArchivedPictures::pictureForData(QByteArray("bytes")));
}

// A stored picture that is an SVG drawing naming a local file (by path or
// relative to the folder it is opened from) shows what the drawing holds,
// never the file's pixels: the design cannot carry a picture it never had.
TEST_F(KTDEImageTest, AStoredSvgPictureNeverShowsALocalFileItNames)
{
    // This local folder hides the fixture's dir within this test.
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(solid(64, 64, Qt::red).save(secret, "PNG"));
    const QString here = QDir::currentPath();
    // The relative name could be resolved only from this folder, so without the change the second
    // case would prove nothing.
    QDir::setCurrent(dir.path());
    for (const QString &href : {secret, QStringLiteral("secret.png")}) {
        // The green rectangle lies below an image element of the same size. If the file were
        // loaded, its red would cover the whole drawing.
        const QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" height=\"64\">"
                                              "<rect width=\"64\" height=\"64\" fill=\"#00ff00\"/>"
                                              "<image width=\"64\" height=\"64\" xlink:href=\"%1\"/></svg>")
                                   .arg(href)
                                   .toUtf8();
        const auto picture = KTDEImage::imageFromData(svg);
        ASSERT_TRUE(picture.has_value()) << href.toStdString();
        KTDEImage item;
        item.setBounds(QRectF(0, 0, 64, 64));
        item.setImage(*picture);
        QImage drawn(64, 64, QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        item.drawItem(painter, nullptr, false);
        painter.end();
        int red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                red += qRed(drawn.pixel(x, y)) > 200 && qGreen(drawn.pixel(x, y)) < 60;
        EXPECT_EQ(red, 0) << href.toStdString();
        EXPECT_GT(qGreen(drawn.pixel(32, 32)), 200) << href.toStdString();
    }
    QDir::setCurrent(here);
}
