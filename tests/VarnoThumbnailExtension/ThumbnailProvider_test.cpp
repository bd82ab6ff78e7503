// The design thumbnailer: the drawing size for each limit, the stored
// picture read from a saved design, and the program run through its
// freedesktop entry as a file manager substitutes it.
#include "ThumbnailProvider.h"

#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "CraftedSvg.h"
#include "DesignFixture.h"
#include "Platform/Foundation/LegacyArchiver.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Store/Store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "thumbnailer_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

// A saved design (its store writes the stored pictures), made once.
QString savedDesign(DesignFixtures::Layout layout)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + (layout == DesignFixtures::Layout::AddressSide ? QStringLiteral("/address.vrd29")
                                                                                      : QStringLiteral("/card.vrd29"));
    if (!QFile::exists(path)) {
        app();
        qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8()); // no sender of the user's own
        vp::initializeFonts();
        KTDEDocument document;
        DesignFixtures::Options options;
        options.layout = layout;
        DesignFixtures::fill(document, options);
        vp::Error error;
        EXPECT_TRUE(document.store().writeSafelyToURL(path, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
            << error.localizedDescription().toStdString();
    }
    return path;
}

// The arguments of the installed entry's Exec line (after the program, which
// the file manager finds on PATH) with the file manager's fields filled in.
QStringList execLine(const QString &size, const QString &input, const QString &output)
{
    QSettings entry(QStringLiteral(VP_SOURCE_DIR "/resources/linux/jp.co.tessaro.VarnoPellik.thumbnailer"),
                    QSettings::IniFormat);
    QStringList words = entry.value(QStringLiteral("Thumbnailer Entry/Exec")).toString().split(QLatin1Char(' '));
    EXPECT_EQ(words.value(0), QStringLiteral("varno-thumbnailer"));
    words.removeFirst();
    for (QString &w : words) {
        if (w == QLatin1String("%s"))
            w = size;
        else if (w == QLatin1String("%i"))
            w = input;
        else if (w == QLatin1String("%o"))
            w = output;
    }
    return words;
}

int runThumbnailer(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VP_BINARY_DIR "/bin/varno-thumbnailer"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(ThumbnailSize, TheTighterLimitIsTakenExactlyAndTheOtherRounded)
{
    struct Case {
        QSizeF image, maximum;
        QSize expected;
    } const cases[] = {
        {{300, 200}, {100, 100}, {100, 67}},
        {{200, 300}, {100, 100}, {67, 100}},
        {{150, 100}, {60, 60}, {60, 40}},
        {{500, 500}, {128, 128}, {128, 128}},
        {{3, 2}, {1000, 1000}, {1000, 667}},  // scaled up
        {{100, 300}, {300, 100}, {33, 100}},
        {{0, 10}, {128, 128}, {}},             // nothing to draw
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThumbnailProvider::contextSizeWithImageSize(c.image, c.maximum), c.expected)
            << c.image.width() << "x" << c.image.height() << " in " << c.maximum.width();
}

TEST(Thumbnailer, ASavedDesignGivesItsStoredPictureAtTheAskedSize)
{
    const std::optional<QImage> image =
        ThumbnailProvider::provideThumbnailForFile(savedDesign(DesignFixtures::Layout::EveryItem), QSizeF(256, 256));
    ASSERT_TRUE(image);
    EXPECT_EQ(std::max(image->width(), image->height()), 256);
    EXPECT_LT(image->width(), image->height()) << "a vertical postcard";
    int drawn = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            drawn += qGray(image->pixel(x, y)) < 200;
    EXPECT_GT(drawn, 100) << "the design's items are in the picture";
}

TEST(Thumbnailer, FilesWithoutAStoredPictureGiveNone)
{
    QTemporaryDir dir;
    QFile text(dir.path() + QStringLiteral("/note.vrd29"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a design store");
    text.close();
    QFile(dir.path() + QStringLiteral("/empty.vrd29")).open(QIODevice::WriteOnly);
    for (const QString &name : {QStringLiteral("note.vrd29"), QStringLiteral("empty.vrd29"), QStringLiteral("gone.vrd29")})
        EXPECT_FALSE(ThumbnailProvider::provideThumbnailForFile(dir.path() + QLatin1Char('/') + name, QSizeF(128, 128)))
            << name.toStdString();
}

TEST(Thumbnailer, RunsAsTheFileManagerCallsItAndShowsNoAddressee)
{
    QTemporaryDir out;
    const QString png = out.path() + QStringLiteral("/t.png");
    ASSERT_EQ(runThumbnailer(execLine(QStringLiteral("128"), savedDesign(DesignFixtures::Layout::AddressSide), png)), 0);
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(std::max(image.width(), image.height()), 128);
    // The address side's automatic items are drawn by the card for a chosen
    // addressee only: the stored picture is the empty card.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_GE(qGray(image.pixel(x, y)), 250) << x << "," << y;

    // A file URI is taken as well; a broken file and bad usage give no output.
    const QString uri = QStringLiteral("file://") + savedDesign(DesignFixtures::Layout::EveryItem);
    EXPECT_EQ(runThumbnailer({QStringLiteral("-s"), QStringLiteral("64"), uri, png}), 0);
    EXPECT_EQ(std::max(QImage(png).width(), QImage(png).height()), 64);
    const QString none = out.path() + QStringLiteral("/none.png");
    EXPECT_EQ(runThumbnailer(execLine(QStringLiteral("128"), out.path() + QStringLiteral("/gone.vrd29"), none)), 1);
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(runThumbnailer({QStringLiteral("-s"), QStringLiteral("x"), uri, none}), 2);
    EXPECT_EQ(runThumbnailer({uri}), 2);
}

// A FIFO named like a design (a file manager asks for any such name) gives no
// thumbnail at once instead of blocking the thumbnailer on the open.
TEST(Thumbnailer, SpecialFilesGiveNoneWithoutBeingRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + QStringLiteral("/f.vrd29");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ThumbnailProvider::storedImageAtPath(QStringLiteral("/dev/zero")));
    const QString png = dir.path() + QStringLiteral("/t.png");
    EXPECT_EQ(runThumbnailer(execLine(QStringLiteral("128"), fifo, png)), 1);
    EXPECT_FALSE(QFile::exists(png));
}

// A design whose stored picture is an SVG drawing naming a PNG on this
// machine (by path, by file URL, or beside the design, where the program
// runs): the thumbnail shows the drawing's own shapes, none of the PNG.
TEST(Thumbnailer, AStoredSvgPictureNamingALocalFileIsDrawnWithoutIt)
{
    QTemporaryDir out;
    const QString secret = out.path() + QStringLiteral("/secret.png");
    ASSERT_TRUE(test_support::writeRedPng(secret, 128));
    const QString design = out.path() + QStringLiteral("/crafted.vrd29");
    ASSERT_TRUE(QFile::copy(savedDesign(DesignFixtures::Layout::EveryItem), design));
    QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
    for (const QString &href : {secret, QUrl::fromLocalFile(secret).toString(), QStringLiteral("secret.png")}) {
        auto metadata = vp::PersistentStore::metadataForStoreAtPath(design);
        ASSERT_TRUE(metadata.ok());
        QVariantMap crafted = metadata.value();
        crafted.insert(QString::fromLatin1(KTDEDesignModel::kThumbnailKey),
                       vp::LegacyArchiver::archivedData(test_support::svgNamingFile(href, 128)).value());
        vp::Error error;
        ASSERT_TRUE(vp::PersistentStore::setMetadataForStoreAtPath(design, crafted, &error))
            << error.localizedDescription().toStdString();
        const QString png = out.path() + QStringLiteral("/t.png");
        QFile::remove(png);
        QProcess p;
        p.setWorkingDirectory(out.path());
        p.start(QStringLiteral(VP_BINARY_DIR "/bin/varno-thumbnailer"), execLine(QStringLiteral("128"), design, png));
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << href.toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull()) << href.toStdString();
        EXPECT_EQ(test_support::redPixels(image), 0) << href.toStdString();
        EXPECT_GT(test_support::greenPixels(image), 1000) << href.toStdString();
    }
}

// The file manager starts the program once per file it shows: it maps the
// few parts it needs from its own file, none of the program's shared
// libraries and no widgets, whose loading and relocation would cost each
// thumbnail more than drawing it.
TEST(Thumbnailer, LoadsNeitherTheProgramsLibrariesNorWidgets)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(VP_BINARY_DIR "/bin/varno-thumbnailer")});
    ASSERT_TRUE(ldd.waitForFinished(60000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Gui"))) << qPrintable(libraries);
    for (const char *absent : {"libVarnoPellik", "libQt6Widgets", "libQt6Network"})
        EXPECT_FALSE(libraries.contains(QLatin1String(absent))) << absent << " in\n" << qPrintable(libraries);
}
