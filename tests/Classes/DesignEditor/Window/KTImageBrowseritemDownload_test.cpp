// Fetching a clip-art item by catalogue id: on disk once checked, downloaded from
// a loopback server, an older version when the download fails, and the
// alert (offline or download error) when there is none.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTImageBrowseritemDownload.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "LoopbackHttpServer.h"
#include "Platform/UI/Pasteboard.h"

#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

// Answers every question from plain fields and ignores the item id, so a test picks its case by
// filling them in. An empty path means that there is no such file.
struct Catalog : KTImageBrowserCatalog {
    QString onDisk, local, older;
    QUrl url;
    QString contentPathForItem(const QString &) override { return onDisk; }
    QString localContentPathForItem(const QString &) override { return local; }
    QUrl downloadURLForItem(const QString &) override { return url; }
    QString newestOlderLocalVersionForItem(const QString &) override { return older; }
};

// Plugs a catalogue, an alert recorder and a reachability switch into the downloader's static
// hooks, with a loopback server behind the download address.
class ClipArtFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        catalog = std::make_shared<Catalog>();
        // The folders items/42 are not created here, so a download must make them before it can
        // store the picture.
        catalog->local = dir.filePath(QStringLiteral("items/42/art.png"));
        catalog->url = QUrl(QString::fromLatin1(server.baseURL() + "/items/42.png"));
        KTImageBrowseritemDownload::setCatalog(catalog);
        // Only the text is kept. The message box is destroyed unshown when the presenter returns,
        // so no test blocks on a dialog.
        KTImageBrowseritemDownload::setAlertPresenter([this](std::unique_ptr<QMessageBox> alert, QWidget *) {
            alerts.append(alert->text());
        });
        // Reads the member at the time of the call, so a test can go offline after SetUp.
        KTImageBrowseritemDownload::setReachability([this] { return online; });
    }
    // The catalogue sits in static state and would otherwise be carried over into the next test.
    void TearDown() override { KTImageBrowseritemDownload::setCatalog(nullptr); }
    // Fetches and runs events until the call-back or an alert came.
    QStringList fetch(QWidget *sender = nullptr)
    {
        QStringList paths;
        KTImageBrowseritemDownload::downloadImageProc(QStringLiteral("42"), sender,
                                                      [&](const QString &p) { paths.append(p); });
        // An alert left from an earlier fetch would end this wait at once, so a test must clear
        // alerts before it fetches again. An empty result with one alert means that the fetch
        // failed.
        testing_http::waitUntil([&] { return !paths.isEmpty() || !alerts.isEmpty(); });
        return paths;
    }
    QTemporaryDir dir;
    testing_http::LoopbackHttpServer server;
    std::shared_ptr<Catalog> catalog;
    QStringList alerts;
    bool online = true;
};

} // namespace

// A small picture as a server sends it.
QByteArray pngBytes()
{
    QImage art(12, 8, QImage::Format_RGB32);
    art.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The image writer needs a device that is already open for writing.
    buffer.open(QIODevice::WriteOnly);
    art.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Opening for writing truncates the file, so shorter damaged bytes fully replace a longer good
    // picture. True only if every byte was accepted; the file is closed on return.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The file on disk is decoded on a worker thread, never in the call: the
// call-back comes afterwards, and a damaged file is downloaded again.
TEST_F(ClipArtFetch, AnItemOnDiskIsHandedOverOnceCheckedAndADamagedOneIsFetchedAgain)
{
    const QByteArray png = pngBytes();
    // The handler keeps its own copy of the bytes, since the server outlives the test body's
    // locals.
    server.handler = [png](const QByteArray &) { return testing_http::Reply{200, png, "image/png"}; };
    catalog->onDisk = dir.filePath(QStringLiteral("here.png"));
    ASSERT_TRUE(writeFile(catalog->onDisk, png));
    QStringList paths;
    // Called directly and not through fetch(), because fetch() runs events and the next line must
    // look before any have run.
    KTImageBrowseritemDownload::downloadImageProc(QStringLiteral("42"), nullptr, [&](const QString &p) { paths.append(p); });
    EXPECT_TRUE(paths.isEmpty());
    testing_http::waitUntil([&] { return !paths.isEmpty(); });
    EXPECT_EQ(paths, QStringList{catalog->onDisk});
    EXPECT_TRUE(server.targets.isEmpty()); // no download

    // Two kinds of damage: a PNG cut off after 40 bytes, and text that is no picture at all
    // despite the file's name.
    for (const QByteArray &damaged : {png.left(40), QByteArray("<html>gone</html>")}) {
        ASSERT_TRUE(writeFile(catalog->onDisk, damaged));
        // Removes the previous round's download, so the file handed over must come from this
        // round. The request list is cleared for the same reason.
        QFile::remove(catalog->local);
        server.targets.clear();
        // The path handed over is the local download path, not that of the damaged file.
        EXPECT_EQ(fetch(), QStringList{catalog->local});
        EXPECT_EQ(server.targets.size(), 1);
        EXPECT_TRUE(alerts.isEmpty());
    }
}

TEST_F(ClipArtFetch, ADownloadLandsAtTheLocalPathBehindASheet)
{
    const QByteArray png = pngBytes();
    server.handler = [png](const QByteArray &) { return testing_http::Reply{200, png, "image/png"}; };
    QMainWindow window;
    window.show();
    EXPECT_EQ(fetch(&window), QStringList{catalog->local});
    QFile f(catalog->local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), png);
    EXPECT_TRUE(alerts.isEmpty());
    // An object released with deleteLater() exists until its deferred delete event is delivered.
    // Delivering these events now lets the search below tell a closed sheet from one still waiting
    // to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.findChild<QWidget *>(QStringLiteral("KTTempImageDownloadWindow"))); // the sheet went
}

TEST_F(ClipArtFetch, ABodyThatIsNoPictureIsNotKept)
{
    const QByteArray png = pngBytes();
    // Both bodies arrive with status 200 and an image type, so only decoding can reject them. The
    // second is a real PNG cut in half, which shows that a valid beginning is not enough.
    for (const QByteArray &body : {QByteArray("PNGDATA"), png.left(png.size() / 2)}) {
        server.handler = [body](const QByteArray &) { return testing_http::Reply{200, body, "image/png"}; };
        alerts.clear();
        EXPECT_TRUE(fetch().isEmpty());
        EXPECT_FALSE(QFile::exists(catalog->local));
        EXPECT_EQ(alerts.size(), 1); // the download-error alert
    }
}

TEST_F(ClipArtFetch, AFailedDownloadFallsBackToTheOlderVersionOrAlerts)
{
    server.handler = [](const QByteArray &) { return testing_http::Reply{404, "no", "text/plain"}; };
    catalog->older = dir.filePath(QStringLiteral("old.png"));
    ASSERT_TRUE(writeFile(catalog->older, pngBytes()));
    EXPECT_EQ(fetch(), QStringList{catalog->older});
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(QFile::exists(catalog->local)); // an error page is not kept as the picture

    // A damaged older version is not handed over either.
    ASSERT_TRUE(writeFile(catalog->older, pngBytes().left(40)));
    // The older version is checked like any other file: with 40 bytes left of it the fetch ends in
    // an alert, the same as with no older version.
    EXPECT_TRUE(fetch().isEmpty());
    EXPECT_EQ(alerts.size(), 1);
    alerts.clear();

    catalog->older.clear();
    EXPECT_TRUE(fetch().isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    const QString downloadError = alerts.first();
    // Only the reachability changes and the server still answers 404, so the different text must
    // come from the offline case.
    online = false;
    alerts.clear();
    EXPECT_TRUE(fetch().isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_NE(alerts.first(), downloadError); // the offline alert
}

TEST_F(ClipArtFetch, AClipArtItemDroppedOnTheDesignWindowIsPlacedFromTheCatalogue)
{
    // With the item already on disk the drop needs no download, and the server gets no handler.
    catalog->onDisk = dir.filePath(QStringLiteral("crane.png"));
    QImage art(40, 30, QImage::Format_RGB32);
    art.fill(Qt::red);
    ASSERT_TRUE(art.save(catalog->onDisk));
    std::unique_ptr<KTDEDocument> design = printtest::makePostcard();
    const qsizetype before = design->graphics().size();
    auto window = std::make_unique<KTDEDesignWindowController>(design.get());
    window->window()->show();
    KTDEDesignView *canvas = window->canvas();
    QMimeData md;
    // The drag carries only the id and a name, not the picture. The id leads to the file through
    // the catalogue.
    vp::Pasteboard::setPropertyList(&md, QString::fromLatin1(KTDEDesignViewClipboard::ClipArtPasteboardType),
                                    QVariantMap{{QStringLiteral("UniqueId"), QStringLiteral("42")},
                                                {QStringLiteral("DisplayName"), QStringLiteral("鶴")}});
    const QPointF at(120, 150);
    // Drag events carry widget coordinates, so the canvas point is converted first and converted
    // back for the comparison.
    const QPointF local = canvas->mapFromCanvas(at);
    QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(local, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &drop);
    const QPointF dropped = canvas->mapToCanvas(local);
    // The drop returns before the picture is there, because the file is checked on a worker
    // thread. The test waits for the number of graphics to grow and then requires exactly one
    // more.
    testing_http::waitUntil([&] { return design->graphics().size() > before; });
    ASSERT_EQ(design->graphics().size(), before + 1);
    KTDEObject *placed = nullptr;
    for (const KTDEObjectRef &g : design->graphics())
        if (dynamic_cast<KTDEImage *>(g.get()))
            placed = g.get();
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->bounds().center().x(), dropped.x(), 1e-6);
    // Destroys the window while the document it was built on still exists.
    window.reset();
}
