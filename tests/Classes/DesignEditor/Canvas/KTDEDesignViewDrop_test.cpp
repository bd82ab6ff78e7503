// Drops onto the canvas (picture files, colours, pictures into shapes and
// masks) and the mask commands.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>

namespace {

class DropTest : public CanvasFixture {
protected:
    QString picture(const QString &name, QSize size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path));
        return path;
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
        delete md;
    }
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
    drop(files({picture("a.png", QSize(100, 50))}), QPointF(200, 300));
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_NEAR(doc->graphics().first()->bounds().center().x(), 200, 1e-6);
    EXPECT_EQ(controller()->selectedGraphics().size(), 1);
}

TEST_F(DropTest, FifosAndDevicesAreRefusedWithoutBlocking)
{
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    drop(files({fifo, "/dev/zero"}), QPointF(100, 100));
    EXPECT_TRUE(doc->graphics().isEmpty());
    // Pasting such a file refuses it too.
    std::unique_ptr<QMimeData> md(files({fifo}));
    EXPECT_FALSE(canvas->pasteFromMimeData(md.get()));
}

TEST_F(DropTest, ColourDroppedOnAnItemFillsIt)
{
    auto r = add<KTDERectangle>(QRectF(50, 50, 60, 60));
    auto *md = new QMimeData;
    md->setColorData(QColor(Qt::red));
    endUndoGroup();
    drop(md, QPointF(80, 80));
    ASSERT_TRUE(r->fillColor());
    EXPECT_EQ(r->fillColor()->toQColor(), QColor(Qt::red));
    EXPECT_TRUE(r->drawsFill());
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
    EXPECT_NEAR(pic->heightInMM(), 34.5, 1e-6);
    EXPECT_NEAR(pic->widthInMM(), 34.5 * 170 / 113.0, 1e-3);
    EXPECT_NEAR(pic->bounds().center().x(), star->bounds().center().x(), 1e-6);
    EXPECT_EQ(group->maskObject().get(), star.get());
    EXPECT_EQ(canvas->editingGraphic(), group);
    // Taking the mask off gives the picture back in the group's place.
    canvas->endEditing();
    controller()->clearSelection();
    controller()->selectGraphic(group);
    canvas->performAction("removeMask:");
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(doc->graphics().first().get(), pic);
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{pic}));
}

TEST_F(DropTest, SmallPictureKeepsItsSizeInABigStar)
{
    auto star = add<KTDEStar>(QRectF(50, 50, pt(30), pt(30)));
    drop(files({picture("small.png", QSize(57, 57))}), star->bounds().center());
    auto *group = dynamic_cast<KTDEMaskGroup *>(doc->graphics().first().get());
    ASSERT_TRUE(group);
    EXPECT_NEAR(group->imageObject()->bounds().width(), 57, 1e-6);
}

TEST_F(DropTest, MaskingAPictureWithAnEllipse)
{
    auto pic = add<KTDEImage>(QRectF(20, 20, pt(100), pt(50)));
    controller()->selectGraphic(pic.get());
    canvas->addMaskGraphicOfClass("KTDECircle");
    ASSERT_EQ(doc->graphics().size(), 1);
    auto *group = dynamic_cast<KTDEMaskGroup *>(doc->graphics().first().get());
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->maskObject());
    EXPECT_NEAR(group->maskObject()->widthInMM(), 42.5, 1e-6);
    EXPECT_NEAR(group->maskObject()->heightInMM(), 42.5, 1e-6);
    EXPECT_NEAR(group->maskObject()->bounds().center().x(), pic->bounds().center().x(), 1e-6);
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{group}));
}

TEST(CanvasMasks, ReplacedPictureKeepsTheOldArea)
{
    KTDEImage p;
    p.setBounds(QRectF(0, 0, pt(40), pt(30)));
    KTDEDesignView::resizeImageForReplaceMask(p, QRectF(0, 0, pt(60), pt(45)));
    EXPECT_NEAR(p.widthInMM(), 60, 1e-6);
    EXPECT_NEAR(p.heightInMM(), 45, 1e-6);
}

} // namespace
