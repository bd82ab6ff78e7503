// Drops onto the canvas (picture files, colours, pictures into shapes and
// masks) and the mask commands.
#include "CanvasTestSupport.h"
#include "TestSupport/BackgroundWork.h"

#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include "Platform/Foundation/PropertyList.h"
#include <QUrl>
#include "Platform/UI/Pasteboard.h"
#include <sys/stat.h>

namespace {

// Feeds hand-made drag events to the fixture's canvas. Ownership differs between the helpers:
// accepts() leaves the MIME object with the caller, so one object can serve several probes, while
// drop() deletes it and needs one from the heap that nobody uses afterwards.
class DropTest : public CanvasFixture {
protected:
    // Writes a one-colour picture into the fixture's directory, in the format its suffix names.
    // The save is checked with EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    QString picture(const QString &name, QSize size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // Whether the canvas accepts the drag's entry at the point.
    bool accepts(const QMimeData *md, QPointF at)
    {
        QDragEnterEvent enter(px(at), Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &enter);
        QDragLeaveEvent leave;
        // The leave ends the probed drag, so one probe is over before the next begins. The answer
        // is still read from the enter event, which the leave does not change.
        QCoreApplication::sendEvent(canvas, &leave);
        return enter.isAccepted();
    }
    void drop(QMimeData *md, QPointF at)
    {
        const QPoint p = px(at);
        // The application routes moves and drops to the widget that
        // accepted the drag's entry.
        QDragEnterEvent enter(p, Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &enter);
        QDragMoveEvent move(p, Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        QDropEvent e(QPointF(p), Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &e);
        // The MIME data goes before the background work is waited for, so whatever is placed later
        // has to come from what the canvas took out of it while handling the drop.
        delete md;
        // Dropped files are decoded on a worker thread and placed afterwards.
        EXPECT_TRUE(test_support::finishBackgroundWork());
    }
    // Each path becomes a file URL, the form in which a file manager offers files. The caller owns
    // the result and either hands it to drop() or keeps it in a unique_ptr.
    QMimeData *files(const QStringList &paths)
    {
        auto *md = new QMimeData;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        md->setUrls(urls);
        return md;
    }
};

TEST_F(DropTest, PictureFileLandsWhereItIsDropped)
{
    // The 100 x 50 picture is expected with its centre, not its corner, on the drop point, and it
    // ends up as the selected item.
    drop(files({picture("a.png", QSize(100, 50))}), QPointF(200, 300));
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_NEAR(doc->graphics().first()->bounds().center().x(), 200, 1e-6);
    EXPECT_EQ(controller()->selectedGraphics().size(), 1);
}

// Opening a fifo that has no writer blocks the reader, and /dev/zero never comes to an end. The
// canvas therefore has to turn both down by the kind of file, before reading.
TEST_F(DropTest, FifosAndDevicesAreRefusedWithoutBlocking)
{
    // The .png suffix makes the pipe look like a picture by name, so a check of the suffix alone
    // would let it through.
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    drop(files({fifo, "/dev/zero"}), QPointF(100, 100));
    EXPECT_TRUE(doc->graphics().isEmpty());
    // Pasting such a file refuses it too.
    std::unique_ptr<QMimeData> md(files({fifo}));
    EXPECT_FALSE(canvas->clipboard().pasteFromMimeData(md.get()));
}

// A paste never takes a design past the items a design file may hold
// (group members counted), so every saved design opens again.
TEST_F(DropTest, PastesStopAtTheItemsADesignMayHold)
{
    QList<KTDEObjectRef> members;
    // The members, the group itself and the single rectangle add up to (kMaxItems - 3) + 1 + 1 =
    // kMaxItems - 1, which leaves room for exactly one more item.
    for (qsizetype i = 0; i < KTDEPasteboard::kMaxItems - 3; ++i) // with the group and one item: one short
        members << std::make_shared<KTDERectangle>();
    auto group = std::make_shared<KTDEGroup>();
    group->setGroupItems(members);
    doc->insertGraphicAtIndex(group, 0);
    auto one = std::make_shared<KTDERectangle>();
    one->setBounds(QRectF(10, 10, 20, 20));
    doc->insertGraphicAtIndex(one, 0);
    // Only the single rectangle is copied, so each paste would add one item. Copying the group as
    // well would overshoot the limit on the first paste.
    controller()->selectGraphics({one.get()});
    std::unique_ptr<QMimeData> copied(canvas->clipboard().mimeDataForSelection());
    ASSERT_TRUE(copied);
    EXPECT_TRUE(canvas->clipboard().pasteFromMimeData(copied.get()));
    // storedItemCount() includes the members inside the group, whereas graphics() lists top-level
    // items only. The count is now full, so the second paste is refused whole and three top-level
    // items remain: the group, the rectangle and its one copy.
    EXPECT_EQ(KTDEPasteboard::storedItemCount(doc->graphics()), KTDEPasteboard::kMaxItems);
    EXPECT_FALSE(canvas->clipboard().pasteFromMimeData(copied.get()));
    EXPECT_EQ(doc->graphics().size(), 3);
}

TEST_F(DropTest, ColourDroppedOnAnItemFillsIt)
{
    auto r = add<KTDERectangle>(QRectF(50, 50, 60, 60));
    auto *md = new QMimeData;
    md->setColorData(QColor(Qt::red));
    // Closes the undo step that adding the rectangle opened, so the action name read below belongs
    // to the drop alone.
    endUndoGroup();
    drop(md, QPointF(80, 80));
    ASSERT_TRUE(r->style().fillColor());
    EXPECT_EQ(r->style().fillColor()->toQColor(), QColor(Qt::red));
    // The style keeps the colour and the switch for drawing the fill apart, so both are checked: a
    // stored colour does not show while the switch is off.
    EXPECT_TRUE(r->style().drawsFill());
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Set Fill Color"));
}

TEST_F(DropTest, PictureDroppedOnAStarBecomesAMask)
{
    auto star = add<KTDEStar>(QRectF(50, 50, pt(30), pt(30)));
    // About 60 x 40 mm.
    drop(files({picture("photo.png", QSize(170, 113))}), star->bounds().center());
    ASSERT_EQ(doc->graphics().size(), 1);
    auto *group = dynamic_cast<KTDEMaskGroup *>(doc->graphics().first().get());
    ASSERT_TRUE(group);
    KTDEImage *pic = group->imageObject().get();
    // The picture is shrunk until its shorter side is 1.15 times the star's 30 mm: 30 * 1.15 =
    // 34.5 mm high and 34.5 * 170 / 113, about 51.9 mm, wide. Fitting the longer side instead
    // would give a height of about 22.9 mm and leave parts of the star uncovered.
    EXPECT_NEAR(pic->valueInMM(KTDEMMField::Height), 34.5, 1e-6);
    EXPECT_NEAR(pic->valueInMM(KTDEMMField::Width), 34.5 * 170 / 113.0, 1e-3);
    EXPECT_NEAR(pic->bounds().center().x(), star->bounds().center().x(), 1e-6);
    // The star object itself becomes the mask, not a copy of it, and the new group goes straight
    // into editing.
    EXPECT_EQ(group->maskObject().get(), star.get());
    EXPECT_EQ(canvas->editing().editingGraphic(), group);
    // Taking the mask off gives the picture back in the group's place.
    canvas->editing().endEditing();
    controller()->clearSelection();
    controller()->selectGraphic(group);
    // The picture takes the group's place in the document, so from here on only pic is used and
    // the group pointer is left alone.
    canvas->commands().performAction("removeMask:");
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(doc->graphics().first().get(), pic);
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{pic}));
}

TEST_F(DropTest, SmallPictureKeepsItsSizeInABigStar)
{
    auto star = add<KTDEStar>(QRectF(50, 50, pt(30), pt(30)));
    // 57 pixels become 57 canvas units, about 20 mm, which is below the 34.5 mm a large picture is
    // shrunk to. That size is only an upper limit, so a small picture is not enlarged.
    drop(files({picture("small.png", QSize(57, 57))}), star->bounds().center());
    auto *group = dynamic_cast<KTDEMaskGroup *>(doc->graphics().first().get());
    ASSERT_TRUE(group);
    EXPECT_NEAR(group->imageObject()->bounds().width(), 57, 1e-6);
}

TEST_F(DropTest, MaskingAPictureWithAnEllipse)
{
    auto pic = add<KTDEImage>(QRectF(20, 20, pt(100), pt(50)));
    controller()->selectGraphic(pic.get());
    // The mask is chosen by class name and applied to the selected picture. It becomes a circle of
    // 0.85 times the picture's shorter side, 50 * 0.85 = 42.5 mm, centred on the picture.
    canvas->masks().addMaskGraphicOfClass("KTDECircle");
    ASSERT_EQ(doc->graphics().size(), 1);
    auto *group = dynamic_cast<KTDEMaskGroup *>(doc->graphics().first().get());
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->maskObject());
    EXPECT_NEAR(group->maskObject()->valueInMM(KTDEMMField::Width), 42.5, 1e-6);
    EXPECT_NEAR(group->maskObject()->valueInMM(KTDEMMField::Height), 42.5, 1e-6);
    EXPECT_NEAR(group->maskObject()->bounds().center().x(), pic->bounds().center().x(), 1e-6);
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{group}));
}

// Needs no canvas, since the resize is a static function that changes the image it is given. Going
// from 40 x 30 mm to 60 x 45 mm scales both sides by 1.5, so the proportions agree and the old
// area is filled exactly.
TEST(CanvasMasks, ReplacedPictureKeepsTheOldArea)
{
    KTDEImage p;
    p.setBounds(QRectF(0, 0, pt(40), pt(30)));
    KTDEDesignViewMasks::resizeImageForReplaceMask(p, QRectF(0, 0, pt(60), pt(45)));
    EXPECT_NEAR(p.valueInMM(KTDEMMField::Width), 60, 1e-6);
    EXPECT_NEAR(p.valueInMM(KTDEMMField::Height), 45, 1e-6);
}

} // namespace

namespace {

// Carries the pixels themselves, with no file or URL behind them, as a drag out of another program
// may do. The caller owns the result.
QMimeData *imageData(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    auto *md = new QMimeData;
    md->setImageData(img);
    return md;
}

TEST_F(DropTest, ImageDataLandsAtTheDropPointOrGoesIntoTheShapeUnderIt)
{
    drop(imageData(QSize(60, 40)), QPointF(200, 300));
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_NEAR(doc->graphics().first()->bounds().center().x(), 200, 1e-6);
    EXPECT_NEAR(doc->graphics().first()->bounds().center().y(), 300, 1e-6);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Create Item"));

    // The star lies well away from the first picture, so the second drop finds only the star under
    // its point.
    auto star = add<KTDEStar>(QRectF(20, 20, pt(30), pt(30)));
    drop(imageData(QSize(57, 57)), star->bounds().center());
    // add() appends behind the existing items, so the star was at index 1. The mask group replaces
    // it there, which also keeps the item count at two.
    auto *group = dynamic_cast<KTDEMaskGroup *>(doc->graphics().at(1).get());
    ASSERT_TRUE(group) << "the picture did not go into the star";
    EXPECT_EQ(group->maskObject().get(), star.get());
    EXPECT_EQ(doc->graphics().size(), 2);
}

TEST_F(DropTest, DragsAreRefusedWhereTheyCannotLand)
{
    auto r = add<KTDERectangle>(QRectF(50, 50, 60, 60));
    std::unique_ptr<QMimeData> colour(new QMimeData);
    colour->setColorData(QColor(Qt::red));
    // A colour over empty canvas is refused; over an item it is taken.
    EXPECT_FALSE(accepts(colour.get(), QPointF(250, 350)));
    EXPECT_TRUE(accepts(colour.get(), QPointF(80, 80)));
    std::unique_ptr<QMimeData> picture(imageData(QSize(20, 20)));
    EXPECT_TRUE(accepts(picture.get(), QPointF(250, 350)));
    std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText(QStringLiteral("文字"));
    EXPECT_FALSE(accepts(text.get(), QPointF(250, 350)));
    // Nothing lands while the hand pen draws.
    bool handPen = true;
    // The canvas asks the provider whenever it needs to know, and the lambda reads the local
    // variable by reference. Changing handPen below is therefore enough to switch the mode.
    canvas->commands().setHandPenModeProvider([&] { return handPen; });
    EXPECT_FALSE(accepts(picture.get(), QPointF(250, 350)));
    EXPECT_FALSE(accepts(colour.get(), QPointF(80, 80)));
    drop(imageData(QSize(20, 20)), QPointF(250, 350));
    // The one item is the rectangle from the start, so the whole drop sequence added nothing.
    EXPECT_EQ(doc->graphics().size(), 1);
    handPen = false;
    EXPECT_TRUE(accepts(picture.get(), QPointF(250, 350)));
}

TEST_F(DropTest, PhotoPanelPhotoIsPlacedFromItsFile)
{
    const QString path = picture("photo.png", QSize(80, 60));
    auto *md = new QMimeData;
    // The photo panel's payload is a property list holding an array of file paths. The result is
    // checked before its value is taken.
    const vp::Result<QByteArray> plist = vp::PropertyList::write(QVariantList{path});
    ASSERT_TRUE(plist.ok());
    md->setData(QString::fromLatin1(KTDEDesignViewClipboard::PhotoPanelPasteboardType), plist.value());
    drop(md, QPointF(150, 200));
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_NEAR(doc->graphics().first()->bounds().center().x(), 150, 1e-6);
    // A photo-panel drag with an empty list places nothing.
    auto *empty = new QMimeData;
    empty->setData(QString::fromLatin1(KTDEDesignViewClipboard::PhotoPanelPasteboardType),
                   vp::PropertyList::write(QVariantList{}).value());
    drop(empty, QPointF(150, 200));
    // The count stays at the one photo placed by the first drop.
    EXPECT_EQ(doc->graphics().size(), 1);
}

TEST_F(DropTest, PromisedFileIsPlacedOnceItIsComplete)
{
    // With no pause between looks at the file, the test does not have to sit out the polling
    // interval.
    canvas->clipboard().setPromisedFilePollMs(0);
    // The file is already complete when it is promised, so this covers the path from the URL to
    // the placed picture and not the waiting for a growing file.
    const QString path = picture("later.png", QSize(50, 50));
    auto *md = new QMimeData;
    md->setData(QString::fromLatin1(KTDEDesignViewClipboard::PromisedFilePasteboardType),
                QUrl::fromLocalFile(path).toEncoded());
    drop(md, QPointF(120, 160));
    // The file is looked at on a background thread; the picture arrives on
    // the main thread. A busy machine may take a while: wait for the
    // picture, not for a fixed time.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !doc->graphics().isEmpty(); }, 30000));
    // The wait ends as soon as any picture has arrived, so the count is checked separately.
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_NEAR(doc->graphics().first()->bounds().center().x(), 120, 1e-6);
    EXPECT_TRUE(QFileInfo::exists(path)) << "the source's file must stay";
}

TEST_F(DropTest, ClipArtIsReportedFetchedAndPlacedWhereItWasDropped)
{
    struct Report {
        QString function, option;
    };
    QList<Report> reports;
    // The sender is static and captures local variables by reference, as the clip-art fetcher
    // below does. Both are cleared at the end of the test so that neither is called once those
    // variables are gone.
    KTDEUsageReport::setSender([&](const QString &id, const QString &, const QString &option, const QString &) {
        reports.append({id, option});
    });
    // The fetch answers later, as a download would.
    QStringList asked;
    std::function<void(const QString &)> pending;
    // Keeps the callback instead of calling it, which lets the test choose when the file arrives.
    // There is a single slot, so every new fetch replaces the callback of the one before.
    KTDEDesignViewClipboard::setClipArtFetcher(
        [&](const QString &id, QWidget *, std::function<void(const QString &)> done) {
            asked << id;
            pending = std::move(done);
        });
    auto clipArt = [](const QVariantMap &item) {
        auto *md = new QMimeData;
        vp::Pasteboard::setPropertyList(md, QString::fromLatin1(KTDEDesignViewClipboard::ClipArtPasteboardType), item);
        return md;
    };
    // The two entries serve different ends: UniqueId is what the fetcher is asked for, DisplayName
    // is what the usage report carries as its option.
    const QVariantMap pine{{QStringLiteral("UniqueId"), QStringLiteral("ny-017")},
                           {QStringLiteral("DisplayName"), QStringLiteral("松竹梅")}};
    std::unique_ptr<QMimeData> offered(clipArt(pine));
    EXPECT_TRUE(accepts(offered.get(), QPointF(150, 200)));

    drop(clipArt(pine), QPointF(150, 200));
    // Exactly one report, although the same item was also offered through accepts() before:
    // hovering neither reports nor fetches, only the drop does. The report is made before the file
    // is there.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].function, QStringLiteral("I6-0002"));
    EXPECT_EQ(reports[0].option, QStringLiteral("松竹梅"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("ny-017")});
    EXPECT_TRUE(doc->graphics().isEmpty()) << "nothing lands before the file is there";
    pending(picture("pine.png", QSize(60, 40)));
    // The wait inside drop() ended before there was a file, so the decoding started by the
    // callback needs a wait of its own. The drop point has to survive until then, as the check for
    // x = 150 shows.
    ASSERT_TRUE(test_support::finishBackgroundWork());
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_NEAR(doc->graphics().first()->bounds().center().x(), 150, 1e-6);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Create Item"));

    // Onto a shape: into it, as a mask.
    auto star = add<KTDEStar>(QRectF(300, 300, pt(30), pt(30)));
    drop(clipArt(pine), star->bounds().center());
    pending(picture("pine2.png", QSize(60, 40)));
    ASSERT_TRUE(test_support::finishBackgroundWork());
    EXPECT_TRUE(std::any_of(doc->graphics().begin(), doc->graphics().end(), [](const KTDEObjectRef &g) {
        return dynamic_cast<KTDEMaskGroup *>(g.get()) != nullptr;
    }));

    // No id: nothing fetched, nothing reported; a fetch that gives no file places nothing.
    const qsizetype count = doc->graphics().size();
    drop(clipArt({{QStringLiteral("DisplayName"), QStringLiteral("名無し")}}), QPointF(100, 100));
    // Both totals come from the two earlier drops of the pine item, so the item without an id
    // added to neither.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(reports.size(), 2);
    drop(clipArt(pine), QPointF(100, 100));
    // An empty path is how the fetcher says that it has no file.
    pending(QString());
    EXPECT_EQ(doc->graphics().size(), count);
    KTDEDesignViewClipboard::setClipArtFetcher({});
    KTDEUsageReport::setSender({});
}

} // namespace
