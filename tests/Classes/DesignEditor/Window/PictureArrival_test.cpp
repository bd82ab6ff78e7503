// Picture files, and picture bytes of another program, dropped on or pasted
// into a real design window: the drop or paste returns before the picture is
// decoded (on a worker thread), and the
// picture is placed once read, at the drop point or centred for a paste, as
// one named undo step; the shape it was dropped on takes it only while it is
// still in the design. A picture whose header names more pixels than the
// budget gives the Japanese alert and no item; a window closed meanwhile
// hears nothing.
#include "CraftedPng.h"
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Commands.h"

#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {

class PictureArrival : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        window->window()->resize(900, 700);
        window->window()->show();
        canvas = window->canvas();
        ASSERT_TRUE(canvas);
        design->undoManager()->removeAllActions();
    }
    QString picture(const QString &name, QSize size, QColor colour = Qt::darkCyan)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Drops the files at the point (sheet points) as the application routes a drag.
    void drop(const QStringList &paths, QPointF at)
    {
        QMimeData md;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        md.setUrls(urls);
        const QPointF local = canvas->mapFromCanvas(at);
        QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent e(local, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &e);
        EXPECT_TRUE(e.isAccepted());
    }
    QMessageBox *unreadableAlert() const
    {
        return window->window()->findChild<QMessageBox *>(QStringLiteral("KTDEUnreadablePictureAlert"));
    }
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 30000); }
    vp::UndoManager *um() const { return design->undoManager(); }

    KTDEDesignView *canvas = nullptr;
};

} // namespace

TEST_F(PictureArrival, DroppedFilesArriveAfterTheDropAtThePointAsOneStep)
{
    const QString a = picture(QStringLiteral("a.png"), QSize(100, 50));
    const QString b = picture(QStringLiteral("b.png"), QSize(60, 40), Qt::darkRed);
    drop({a, b}, QPointF(120, 150));
    // Nothing is decoded in the drop: the pictures come with the window's events.
    EXPECT_TRUE(pictures().isEmpty());
    ASSERT_TRUE(waitFor([&] { return pictures().size() == 2; }));
    // In the order dropped (the later one in front), the first centred on the point.
    EXPECT_EQ(pictures().last()->image()->size(), QSize(100, 50));
    EXPECT_EQ(pictures().first()->image()->size(), QSize(60, 40));
    EXPECT_NEAR(pictures().last()->bounds().center().x(), 120, 1e-6);
    EXPECT_NEAR(pictures().last()->bounds().center().y(), 150, 1e-6);
    EXPECT_EQ(canvas->designItemController()->selectedGraphics().size(), 1);
    EXPECT_EQ(um()->undoActionName(), undoName("Create Item"));
    um()->undo();
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_FALSE(unreadableAlert());
}

TEST_F(PictureArrival, APromisedFileIsAwaitedUnderTheWaitingSheet)
{
    canvas->clipboard().setPromisedFilePollMs(0);
    // The window away from the screen's corner, where the sheet must not go.
    window->window()->move(window->window()->pos() + QPoint(200, 150));
    QCoreApplication::processEvents();
    // Another program promises a file it has not written yet.
    const QString path = dir.filePath(QStringLiteral("promised.png"));
    QMimeData md;
    md.setData(QString::fromLatin1(KTDEDesignViewClipboard::PromisedFilePasteboardType), QUrl::fromLocalFile(path).toEncoded());
    const QPointF local = canvas->mapFromCanvas(QPointF(120, 150));
    QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent e(local, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &e);
    // The picture well's sheet is on the window while the file is written.
    QWidget *sheet = window->window()->findChild<QWidget *>(QStringLiteral("KTPhotoDragDrop"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Over its window, not at a corner of the screen.
    const QRect over = window->window()->geometry();
    EXPECT_TRUE(over.contains(sheet->frameGeometry().center()))
        << sheet->frameGeometry().x() << "," << sheet->frameGeometry().y() << " over " << over.x() << "," << over.y();
    EXPECT_TRUE(pictures().isEmpty());
    picture(QStringLiteral("promised.png"), QSize(80, 40));
    ASSERT_TRUE(waitFor([&] { return pictures().size() == 1; }));
    EXPECT_NEAR(pictures().first()->bounds().center().x(), 120, 1e-6);
    ASSERT_TRUE(waitFor([&] {
        QWidget *s = window->window()->findChild<QWidget *>(QStringLiteral("KTPhotoDragDrop"));
        return !s || !s->isVisible();
    }));
}

TEST_F(PictureArrival, APictureDroppedOnAShapeGoesIntoItOnlyWhileTheShapeIsThere)
{
    auto shape = add<KTDERectangle>(QRectF(60, 80, 120, 90));
    const QPointF inside = shape->bounds().center();
    drop({picture(QStringLiteral("in.png"), QSize(40, 30))}, inside);
    ASSERT_TRUE(waitFor([&] {
        for (const KTDEObjectRef &g : design->graphics())
            if (dynamic_cast<KTDEMaskGroup *>(g.get()))
                return true;
        return false;
    }));
    EXPECT_TRUE(pictures().isEmpty()); // inside the mask group, not beside it

    // The shape leaves the design before the picture is read: a new picture
    // lands at the point instead.
    design->undoManager()->removeAllActions();
    auto other = add<KTDERectangle>(QRectF(200, 250, 100, 80));
    drop({picture(QStringLiteral("late.png"), QSize(40, 30))}, other->bounds().center());
    const QPointF at = other->bounds().center();
    design->removeGraphic(other.get());
    other.reset();
    ASSERT_TRUE(waitFor([&] { return pictures().size() == 1; }));
    EXPECT_NEAR(pictures().first()->bounds().center().x(), at.x(), 1e-6);
}

TEST_F(PictureArrival, AnImageFileOnTheClipboardIsPastedWithEditPaste)
{
    auto *md = new QMimeData;
    md->setUrls({QUrl::fromLocalFile(picture(QStringLiteral("pasted.png"), QSize(80, 60)))});
    QGuiApplication::clipboard()->setMimeData(md);
    window->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    canvas->setFocus();
    EXPECT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("paste:")));
    EXPECT_TRUE(pictures().isEmpty());
    ASSERT_TRUE(waitFor([&] { return pictures().size() == 1; }));
    EXPECT_EQ(pictures().first()->image()->size(), QSize(80, 60));
    EXPECT_NEAR(pictures().first()->bounds().center().x(), canvas->layoutRect().center().x(), 20);
    EXPECT_EQ(um()->undoActionName(), undoName("Paste"));
    QGuiApplication::clipboard()->clear();
}

// A PNG whose header claims 60000 x 60000 pixels, dropped and pasted: refused
// from its header with the alert, whatever the extension says.
TEST_F(PictureArrival, APictureOverThePixelBudgetIsRefusedWithTheAlert)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "PNG"));
    const QByteArray claims = test_support::pngClaimingSize(png, 60000, 60000);
    for (const QString &name : {QStringLiteral("huge.png"), QStringLiteral("huge.jpg")}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(claims);
        f.close();
        drop({f.fileName()}, QPointF(120, 150));
        ASSERT_TRUE(waitFor([&] { return unreadableAlert() != nullptr; })) << name.toStdString();
        QMessageBox *alert = unreadableAlert();
        EXPECT_EQ(alert->text(), vp::localizedString(QStringLiteral("KTDEUnreadablePicture")));
        EXPECT_TRUE(alert->text().contains(QStringLiteral("画像を読み込めません")));
        alert->setObjectName(QString());
        alert->close();
    }
    auto *md = new QMimeData;
    md->setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("huge.png")))});
    EXPECT_TRUE(canvas->clipboard().pasteFromMimeData(md));
    delete md;
    ASSERT_TRUE(waitFor([&] { return unreadableAlert() != nullptr; }));
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_EQ(um()->undoActionName(), QString());
}

TEST_F(PictureArrival, AWindowClosedBeforeThePictureIsReadHearsNothing)
{
    drop({picture(QStringLiteral("a.png"), QSize(2000, 1500))}, QPointF(120, 150));
    window.reset();
    design.reset();
    // The decode ends and its hand-back finds no canvas.
    ASSERT_TRUE(vp::workerPool().waitForDone(30000));
    QCoreApplication::processEvents();
    SUCCEED();
}

namespace {

// Picture data as another program offers it: the encoded bytes under their
// type, and Qt's in-memory picture type, which decodes them on the spot
// (on the thread that asks) when it is asked for.
class ForeignPicture : public QMimeData {
public:
    explicit ForeignPicture(QByteArray png) : m_png(std::move(png)) {}
    QStringList formats() const override
    {
        return {QStringLiteral("image/png"), QStringLiteral("application/x-qt-image")};
    }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }
    // Whether anyone had the picture decoded through Qt's in-memory type.
    bool decodedOnTheSpot() const { return m_decoded; }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type == QLatin1String("image/png"))
            return m_png;
        if (type == QLatin1String("application/x-qt-image")) {
            m_decoded = true;
            return QImage::fromData(m_png);
        }
        return {};
    }

private:
    QByteArray m_png;
    mutable bool m_decoded = false;
};

} // namespace

// Picture bytes pasted with Edit > Paste or dropped from another program:
// the paste or drop returns before any decoding, the bytes are decoded on a
// worker thread within the pixel budget, and the picture lands as one named
// step; a header naming more pixels than the budget gives the Japanese alert
// and no item.
TEST_F(PictureArrival, PictureBytesFromAnotherProgramAreDecodedAfterThePasteOrDrop)
{
    const QByteArray normal = test_support::encodedPicture(QSize(80, 60), Qt::darkMagenta);
    const QByteArray huge =
        test_support::pngClaimingSize(test_support::encodedPicture(QSize(8, 8), Qt::darkMagenta), 60000, 60000);
    const QPointF dropPoint(140, 170);
    struct Case {
        const char *what;
        bool paste;
        bool oversized;
    } cases[] = {{"dropped", false, false}, {"pasted", true, false}, {"dropped, too large", false, true},
                 {"pasted, too large", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        um()->removeAllActions();
        auto *md = new ForeignPicture(c.oversized ? huge : normal);
        QPointer<ForeignPicture> data(md);
        std::unique_ptr<ForeignPicture> dropped;
        if (c.paste) {
            QGuiApplication::clipboard()->setMimeData(md);
            // Edit > Paste reaches the canvas of the active window.
            window->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
            canvas->setFocus();
            ASSERT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("paste:")));
        } else {
            dropped.reset(md);
            const QPointF local = canvas->mapFromCanvas(dropPoint);
            QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas, &enter);
            ASSERT_TRUE(enter.isAccepted());
            QDropEvent e(local, Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas, &e);
            EXPECT_TRUE(e.isAccepted());
        }
        // Nothing was decoded by the paste or the drop itself.
        EXPECT_TRUE(pictures().isEmpty());
        if (c.oversized) {
            ASSERT_TRUE(waitFor([&] { return unreadableAlert() != nullptr; }));
            QMessageBox *alert = unreadableAlert();
            EXPECT_EQ(alert->text(), vp::localizedString(QStringLiteral("KTDEUnreadablePicture")));
            EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("大きすぎる")))
                << alert->informativeText().toStdString();
            EXPECT_FALSE(alert->informativeText().contains(QStringLiteral("data")));
            alert->setObjectName(QString());
            alert->close();
            EXPECT_TRUE(pictures().isEmpty());
            EXPECT_EQ(um()->undoActionName(), QString());
        } else {
            ASSERT_TRUE(waitFor([&] { return pictures().size() == 1; }));
            EXPECT_EQ(pictures().first()->image()->size(), QSize(80, 60));
            const QPointF centre = c.paste ? canvas->layoutRect().center() : dropPoint;
            EXPECT_NEAR(pictures().first()->bounds().center().x(), centre.x(), c.paste ? 20 : 1e-6);
            EXPECT_EQ(um()->undoActionName(), undoName(c.paste ? "Paste" : "Create Item"));
            um()->undo();
            EXPECT_TRUE(pictures().isEmpty());
            EXPECT_FALSE(um()->canUndo()) << "one step";
        }
        ASSERT_TRUE(data);
        EXPECT_FALSE(data->decodedOnTheSpot()) << "decoded on the window's thread";
        if (c.paste)
            QGuiApplication::clipboard()->clear();
    }
}
