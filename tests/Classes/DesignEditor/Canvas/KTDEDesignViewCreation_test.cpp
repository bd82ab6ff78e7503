// Item creation on the canvas: default sizes, shrinking to the sheet, the
// 3 mm cascade, pictures, and the undo names of creation.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"

#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <cmath>

namespace {

using CreationTest = CanvasFixture;

TEST(CanvasDefaultSizes, TableAndFallback)
{
    EXPECT_EQ(KTDEItemFactory::defaultSizeOfClass("KTDEAutoAddress"), QSizeF(17.3, 95));
    // A line has a length but no height, so its default is flat.
    EXPECT_EQ(KTDEItemFactory::defaultSizeOfClass("KTDELine"), QSizeF(63.3961, 0));
    EXPECT_NEAR(KTDEItemFactory::defaultSizeOfClass("KTDECircleBalloon").width(), 54.633, 0.001);
    EXPECT_NEAR(KTDEItemFactory::defaultSizeOfClass("KTDERoundedRectangleBalloon").width(), 63, 1e-9);
    // Kinds without a default of their own give an empty size rather than an error.
    for (const char *c : {"KTDEBezierPath", "KTDEGroup", "KTDEAutoSender", "KTDEComment"})
        EXPECT_EQ(KTDEItemFactory::defaultSizeOfClass(c), QSizeF(0, 0)) << c;
}

TEST(CanvasDefaultSizes, ShrinkToASmallLabel)
{
    // Each kind shrinks in its own way. A text area takes the whole 30 x 20 label, a picture
    // becomes a square on the shorter side, 20 x 20, and a line is limited to the diagonal of that
    // square, 20 * √2, about 28.28.
    const QSizeF label(30, 20);
    EXPECT_EQ(KTDEItemFactory::maxSizeOfClassInBoundsSize("KTDETextArea", label), QSizeF(30, 20));
    EXPECT_EQ(KTDEItemFactory::maxSizeOfClassInBoundsSize("KTDEImage", label), QSizeF(20, 20));
    const QSizeF line = KTDEItemFactory::maxSizeOfClassInBoundsSize("KTDELine", label);
    EXPECT_NEAR(line.width(), 20 * std::sqrt(2.0), 1e-9);
    EXPECT_EQ(line.height(), 0);
    // On a full postcard the limit would be 100 * √2, about 141.4, so the line keeps its default
    // length.
    EXPECT_NEAR(KTDEItemFactory::maxSizeOfClassInBoundsSize("KTDELine", QSizeF(100, 148)).width(), 63.3961, 1e-9);
}

TEST(CanvasDefaultSizes, PositionTolerance)
{
    // Values 0.05 mm apart count as equal and values 0.10 mm apart do not.
    EXPECT_TRUE(KTDEItemFactory::equalValuesInMM(41.35, 41.4));
    EXPECT_FALSE(KTDEItemFactory::equalValuesInMM(41.35, 41.45));
    // A zero side takes no part in the ratio, which avoids a division by zero: with no usable side
    // the result is 0, and with only a width it is 100 / 200 = 0.5.
    EXPECT_EQ(KTDEItemFactory::getResizeRatio(QRectF(0, 0, 100, 50), QSizeF(0, 0)), 0);
    EXPECT_EQ(KTDEItemFactory::getResizeRatio(QRectF(0, 0, 100, 50), QSizeF(200, 0)), 0.5);
}

TEST_F(CreationTest, ToolItemsCascadeByThreeMillimetres)
{
    // The first place is the centre of the sheet for a 45 mm square: (100 - 45) / 2 = 27.5 and
    // (148 - 45) / 2 = 51.5. Each further item shifts by 3 mm both ways.
    const QList<QPointF> expected = {{27.5, 51.5}, {30.5, 54.5}, {33.5, 57.5}};
    for (const QPointF &want : expected) {
        canvas->tools().addGraphicOfClass("KTDERectangle");
        // New items go in at the front of the list, so the first entry is the one just created.
        KTDEObject *g = doc->graphics().first().get();
        EXPECT_NEAR(g->valueInMM(KTDEMMField::XPosition), want.x(), 1e-6);
        EXPECT_NEAR(g->valueInMM(KTDEMMField::YPosition), want.y(), 1e-6);
        EXPECT_NEAR(g->valueInMM(KTDEMMField::Width), 45, 1e-6);
        // The new item replaces the earlier selection instead of joining it.
        EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{g}));
    }
}

// The address items added from the tools to a postcard land at their own
// places (the postcodes over the printed boxes), not stacked at the centre;
// a second one of a kind cascades past the first.
TEST_F(CreationTest, AddressItemsOfAPostcardLandAtTheirPlaces)
{
    struct Place {
        const char *kind;
        QRectF mm;
    };
    // Position and size in millimetres from the sheet's top left corner, in the order x, y, width,
    // height.
    const Place places[] = {
        {"KTDEAutoPostalCode", {43.7, 11.4, 48.7, 8.9}},     {"KTDEAutoAddress", {73.7, 25, 17.3, 95}},
        {"KTDEAutoCustomerBarcode", {66.3, 28, 7, 88.2}},   {"KTDEAutoName", {33.95, 28, 32.1, 91.1}},
        {"KTDESender", {6, 70.3, 24.7, 61}},                {"KTDEAutoSenderPostalCode", {6, 133.3, 29.3, 6.7}},
    };
    QList<QRectF> placed;
    for (const Place &p : places) {
        canvas->tools().addGraphicOfClass(p.kind);
        ASSERT_FALSE(doc->graphics().isEmpty()) << p.kind;
        KTDEObject *g = doc->graphics().first().get();
        // Stops here if another kind was created, since the measurements below would then be
        // compared with the wrong row.
        ASSERT_EQ(g->className(), QString::fromLatin1(p.kind));
        const QRectF got(g->valueInMM(KTDEMMField::XPosition), g->valueInMM(KTDEMMField::YPosition), g->valueInMM(KTDEMMField::Width), g->valueInMM(KTDEMMField::Height));
        EXPECT_NEAR(got.x(), p.mm.x(), 1e-6) << p.kind;
        EXPECT_NEAR(got.y(), p.mm.y(), 1e-6) << p.kind;
        EXPECT_NEAR(got.width(), p.mm.width(), 1e-6) << p.kind;
        EXPECT_NEAR(got.height(), p.mm.height(), 1e-6) << p.kind;
        EXPECT_TRUE(QRectF(0, 0, 100, 148).contains(got)) << p.kind;
        // Trimmed by 0.01 mm on each side, so that rounding in the unit conversion can't turn a
        // shared edge into an overlap. `placed` holds just the earlier items, because the current
        // one is appended afterwards.
        for (const QRectF &other : placed)
            EXPECT_FALSE(got.adjusted(0.01, 0.01, -0.01, -0.01).intersects(other)) << p.kind;
        placed << got;
    }
    // The recipient's postcode boxes sit 12 mm below the top, 8 mm from the right.
    EXPECT_NEAR(placed.first().right(), 92.4, 1e-6);
    // The address place is taken by now, so the second one moves 3 mm right and down: 73.7 becomes
    // 76.7 and 25 becomes 28.
    canvas->tools().addGraphicOfClass("KTDEAutoAddress");
    EXPECT_NEAR(doc->graphics().first()->valueInMM(KTDEMMField::XPosition), 76.7, 1e-6);
    EXPECT_NEAR(doc->graphics().first()->valueInMM(KTDEMMField::YPosition), 28, 1e-6);
}

TEST_F(CreationTest, AddressItemsOfOtherSheetsAreCentred)
{
    // The same postcard turned sideways is enough to lose the special places. It has to be set
    // before the item is added, because the place is chosen at creation. The postcode then lands
    // in the middle, at 49.65 and 45.55.
    doc->setLayoutSize(QSizeF(148, 100));
    canvas->tools().addGraphicOfClass("KTDEAutoPostalCode");
    KTDEObject *g = doc->graphics().first().get();
    EXPECT_NEAR(g->valueInMM(KTDEMMField::XPosition), (148 - 48.7) / 2, 1e-6);
    EXPECT_NEAR(g->valueInMM(KTDEMMField::YPosition), (100 - 8.9) / 2, 1e-6);
}

TEST_F(CreationTest, CreationIsUndoneAndRedoneByName)
{
    // Closes whatever the setup left open, so the next group holds the creation alone.
    endUndoGroup();
    canvas->tools().addGraphicOfClass("KTDERectangle");
    // Creation also selects the new item, yet the closed group must carry the creation's name and
    // not that of the selection change.
    endUndoGroup();
    const QString createItem = KTDEDesignItemController::undoString("Create Item");
    EXPECT_EQ(undoManager()->undoActionName(), createItem);
    undo();
    EXPECT_TRUE(doc->graphics().isEmpty());
    // The name has to follow the step to the redo side and, after redo(), back to the undo side.
    EXPECT_EQ(undoManager()->redoActionName(), createItem);
    redo();
    EXPECT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(undoManager()->undoActionName(), createItem);
}

TEST_F(CreationTest, EmptyTextAreaIsRemovedWhenEditingEnds)
{
    canvas->tools().addGraphicOfClass("KTDETextArea");
    ASSERT_EQ(doc->graphics().size(), 1);
    // The tool opens the new text area for typing straight away, so no double click is needed.
    EXPECT_EQ(canvas->editing().editingGraphic(), doc->graphics().first().get());
    // Nothing was typed, and an empty text area would be left on the sheet as an item nobody can
    // see.
    canvas->editing().endEditing();
    EXPECT_TRUE(doc->graphics().isEmpty());
}

TEST_F(CreationTest, LargeImageIsScaledAndCentred)
{
    // Twice as wide as high on an upright sheet, so the width is the limit: it shrinks to the
    // sheet's width, and the height follows at half of that, which keeps the proportions.
    QImage img(2000, 1000, QImage::Format_RGB32);
    img.fill(Qt::red);
    KTDEObjectRef item = canvas->clipboard().setNewImageItemFromImage(img);
    ASSERT_TRUE(item);
    const QRectF sheet = canvas->layoutRect();
    EXPECT_NEAR(item->bounds().width(), sheet.width(), 1e-6);
    EXPECT_NEAR(item->bounds().height(), sheet.width() / 2, 1e-6);
    EXPECT_NEAR(item->bounds().center().x(), sheet.center().x(), 1e-6);
    EXPECT_NEAR(item->bounds().center().y(), sheet.center().y(), 1e-6);
}

TEST_F(CreationTest, PictureFilesAreCentredOnTheDropPoint)
{
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QString path = dir.filePath("small.png");
    ASSERT_TRUE(small.save(path));
    // True means only that the file was accepted; the item doesn't exist yet at this point.
    ASSERT_TRUE(canvas->clipboard().makeNewImageFromContentsOfFile(path, QPointF(200, 300)));
    // Decoded on a worker thread, placed afterwards.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->graphics().isEmpty(); }, 30000));
    KTDEObject *g = doc->graphics().first().get();
    EXPECT_NEAR(g->bounds().center().x(), 200, 1e-6);
    EXPECT_NEAR(g->bounds().center().y(), 300, 1e-6);
    // A file that doesn't exist is turned down at once by the return value, with no waiting.
    EXPECT_FALSE(canvas->clipboard().makeNewImageFromContentsOfFile(dir.filePath("missing.png"), QPointF(1, 1)));
}

TEST_F(CreationTest, APictureTooLargeToDecodeIsRefusedWithAMessage)
{
    // A PNG header that claims 60000 x 60000 pixels.
    QFile huge(dir.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(QByteArray::fromHex("89504E470D0A1A0A0000000D494844520000EA600000EA60080600000080D275420000000C49444154789C6360A00C000000400001B7"
        "347CEF0000000049454E44AE426082"));
    // Closing writes out the buffered bytes before the canvas opens the file by its path.
    huge.close();
    // Taken (it is a regular file), refused once its header is read.
    EXPECT_TRUE(canvas->clipboard().makeNewImageFromContentsOfFile(huge.fileName(), QPointF(200, 300)));
    QMessageBox *alert = nullptr;
    // Waiting keeps the event loop running, which the worker's answer needs to arrive. The alert
    // is looked up by object name among the window's children, and the assertion guards the uses
    // of the pointer below.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        alert = canvas->window()->findChild<QMessageBox *>(QStringLiteral("KTDEUnreadablePictureAlert"));
        return alert != nullptr;
    }, 30000));
    EXPECT_TRUE(doc->graphics().isEmpty());
    // The message has to tell the user the claimed size, not just that the picture failed.
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("60000 × 60000")));
    alert->close();
}

TEST_F(CreationTest, RollerStampsAreSelectedOrRemovedTogether)
{
    int endRequests = 0;
    QObject::connect(canvas, &KTDEDesignView::stampModeEndRequested, [&] { ++endRequests; });
    QImage stamp(40, 20, QImage::Format_ARGB32);
    stamp.fill(Qt::magenta);
    for (int i = 0; i < 3; ++i)
        canvas->stamps().setNewImageItemFromStampImage(stamp, QPointF(10 * i, 10), 2);
    ASSERT_EQ(doc->graphics().size(), 3);
    // The last argument divides the pixel size: 40 x 20 at 2 gives 20 x 10. The first entry is the
    // newest stamp, i = 2, so its x is 20. The point given is the stamp's top left corner, counted
    // from the corner of the canvas bounds.
    EXPECT_EQ(doc->graphics().first()->bounds().size(), QSizeF(20, 10));
    EXPECT_EQ(doc->graphics().first()->bounds().topLeft(), QPointF(20, 10) + canvas->canvasBounds().topLeft());
    // Stamps are collected while rolling but not selected, and adding them must not ask for the
    // end of their own mode.
    EXPECT_TRUE(controller()->selectedGraphics().isEmpty());
    EXPECT_EQ(endRequests, 0);
    // Acts on the whole collected run, so all three are selected at once; the removal below takes
    // the same three.
    canvas->stamps().selectCreatedStamp();
    EXPECT_EQ(controller()->selectedGraphics().size(), 3);
    canvas->stamps().removeCreatedStamp();
    EXPECT_TRUE(doc->graphics().isEmpty());
    // Empties the collected list so that a later run starts afresh.
    canvas->stamps().resetKorokoroStamp();
    EXPECT_TRUE(canvas->stamps().creatingStampArray().isEmpty());
    // Any new item ends stamp mode.
    canvas->tools().addGraphicOfClass("KTDERectangle");
    EXPECT_EQ(endRequests, 1);
}

} // namespace
