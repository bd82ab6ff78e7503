// The photo panel over a Pictures tree of its own: albums from the folders
// (hidden ones left out), photos listed with scaled thumbnails turned by
// their EXIF orientation, broken photos (empty, corrupt, cut short, CMYK)
// skipped, any case of extension, an album of videos only, and the panel
// driven as a user does: a double click hands the photo on, a modal run
// returns the selected photo or nothing, a drag carries the photo's path.
#include "KTPhotoPanel/KTPhotoPanelWindowController.h"
#include "KTPhotoPanel/PhotoLibrary.h"

#include "Platform/Foundation/PropertyList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return data;
}

// The JPEG with an EXIF block saying "turn 90° clockwise" (orientation 6).
QByteArray rotatedJpeg(int w, int h)
{
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray("\0\x01", 2) +
                            QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) + QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = payload.size() + 2;
    QByteArray app1 = QByteArray("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    QByteArray data = jpeg(w, h);
    return data.left(2) + app1 + data.mid(2);
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class PhotoPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray good = jpeg(400, 300);
        write(file("a-good.jpg"), good);
        write(file("b-upper.Jpg"), jpeg(64, 48));
        write(file("c-rotated.jpg"), rotatedJpeg(400, 200));
        write(file("d-corrupt.jpg"), QByteArray("\xFF\xD8 this is not a photo at all", 30));
        write(file("e-truncated.jpg"), good.left(good.size() / 2));
        write(file("f-empty.jpg"), {});
        // A frame header of four colour components: a CMYK photo.
        QByteArray cmyk = good;
        const int sof = cmyk.indexOf(QByteArray("\xFF\xC0", 2));
        ASSERT_GT(sof, 0);
        cmyk[sof + 9] = 4;
        write(file("g-cmyk.jpg"), cmyk);
        write(file("notes.txt"), "x");
        QImage png(30, 60, QImage::Format_ARGB32);
        png.fill(Qt::blue);
        QDir().mkpath(file("旅行"));
        ASSERT_TRUE(png.save(file("旅行/海.png")));
        write(file("動画/clip.mp4"), "not an image");
        write(file(".cache/hidden.jpg"), good);
        KTPhotoPanelWindowController::setSettleInterval(0);
        panel = KTPhotoPanelWindowController::sharedInstance();
        panel->setLibrary(std::make_unique<PicturesFolderLibrary>(pictures.path()));
        panel->setDelegate([this](const QString &p) { chosen << p; }, &owner);
    }
    void TearDown() override
    {
        if (panel->window())
            panel->window()->hide();
    }
    QString file(const char *name) const { return pictures.path() + QLatin1Char('/') + QString::fromUtf8(name); }
    void showAndWait()
    {
        panel->showWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isLoading(), 20000);
    }
    QTreeWidgetItem *album(const QString &name)
    {
        const auto items = panel->categoryOutlineView()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    QTemporaryDir pictures;
    QObject owner;
    QStringList chosen;
    KTPhotoPanelWindowController *panel = nullptr;
};

} // namespace

TEST_F(PhotoPanel, ThumbnailsAreScaledTurnedAndBrokenPhotosSkipped)
{
    struct Case {
        const char *name;
        QSize size;  // empty: skipped
    } const cases[] = {{"a-good.jpg", {128, 96}},   {"b-upper.Jpg", {64, 48}}, {"c-rotated.jpg", {64, 128}},
                       {"d-corrupt.jpg", {}},       {"e-truncated.jpg", {}},   {"f-empty.jpg", {}},
                       {"g-cmyk.jpg", {}},          {"旅行/海.png", {30, 60}}};
    for (const Case &c : cases) {
        const QImage image = PhotoLibraryImages::thumbnail(file(c.name), 128);
        if (c.size.isEmpty())
            EXPECT_TRUE(image.isNull()) << c.name;
        else
            EXPECT_EQ(image.size(), c.size) << c.name;
    }
    // Decoded on several threads, each in its place.
    QStringList paths;
    for (const Case &c : cases)
        paths << file(c.name);
    const std::vector<QImage> all = PhotoLibraryImages::thumbnails(paths, 128);
    ASSERT_EQ(all.size(), size_t(paths.size()));
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].isNull(), cases[i].size.isEmpty()) << cases[i].name;
    EXPECT_TRUE(PhotoLibraryImages::isPhotoFile(QStringLiteral("x.JPEG")));
    EXPECT_FALSE(PhotoLibraryImages::isPhotoFile(QStringLiteral("x.mp4")));
}

TEST_F(PhotoPanel, AlbumsComeFromTheFoldersAndListTheirGoodPhotos)
{
    showAndWait();
    QTreeWidget *tree = panel->categoryOutlineView();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0);
    EXPECT_EQ(children, (QStringList{QStringLiteral("動画"), QStringLiteral("旅行")}));
    EXPECT_EQ(panel->displayedPhotos(),
              (QStringList{file("a-good.jpg"), file("b-upper.Jpg"), file("c-rotated.jpg")}));
    EXPECT_TRUE(panel->selectButton()->isEnabled());

    tree->setCurrentItem(album(QStringLiteral("旅行")));
    EXPECT_TRUE(panel->loadingImageLabel()->isVisibleTo(panel->window()));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isLoading(), 20000);
    EXPECT_EQ(panel->displayedPhotos(), QStringList{file("旅行/海.png")});

    // An album of videos only: the no-photo label, and Select waits.
    tree->setCurrentItem(album(QStringLiteral("動画")));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isLoading(), 20000);
    EXPECT_TRUE(panel->noImageLabel()->isVisibleTo(panel->window()));
    EXPECT_FALSE(panel->photoCollectionView()->isVisibleTo(panel->window()));
    EXPECT_FALSE(panel->selectButton()->isEnabled());
}

TEST_F(PhotoPanel, AnAnswerForAnAlbumLeftMeanwhileIsDropped)
{
    showAndWait();
    QTreeWidget *tree = panel->categoryOutlineView();
    tree->setCurrentItem(album(QStringLiteral("旅行")));
    tree->setCurrentItem(album(QStringLiteral("動画")));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isLoading(), 20000);
    EXPECT_TRUE(panel->noImageLabel()->isVisibleTo(panel->window()));
}

TEST_F(PhotoPanel, DoubleClickReturnAndDragHandThePhotoOn)
{
    showAndWait();
    QListView *grid = panel->photoCollectionView();
    const QModelIndex second = grid->model()->index(1, 0);
    const QRect r = grid->visualRect(second);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(chosen, QStringList{file("b-upper.Jpg")});
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last(), file("a-good.jpg"));

    // The drag: one property list, an array of the one path, under the panel's type.
    std::unique_ptr<QMimeData> data(grid->model()->mimeData({second}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList{QString::fromLatin1(KTPhotoPanelPasteboardType)});
    const auto list = vp::PropertyList::read(data->data(QString::fromLatin1(KTPhotoPanelPasteboardType)));
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list.value().toList(), QVariantList{file("b-upper.Jpg")});
    // A photo that went away can no longer be dragged.
    QFile::remove(file("b-upper.Jpg"));
    EXPECT_FALSE(std::unique_ptr<QMimeData>(grid->model()->mimeData({second})));
}

// A modal run returns at once with the panel up; the chosen photo (or
// nothing) comes once Select or Cancel closes it.
TEST_F(PhotoPanel, AModalRunAnswersTheSelectedPhotoOrNothingOnceClosed)
{
    showAndWait();
    panel->window()->hide();
    for (bool select : {true, false}) {
        std::optional<QString> result;
        panel->beginModal([&result](const QString &path) { result = path; });
        EXPECT_FALSE(result.has_value()) << "the run has not ended yet";
        EXPECT_TRUE(panel->window()->isVisible());
        EXPECT_EQ(panel->window()->windowModality(), Qt::ApplicationModal);
        QListView *grid = panel->photoCollectionView();
        grid->setCurrentIndex(grid->model()->index(2, 0));
        // A double click during a modal run does nothing.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
        EXPECT_FALSE(result.has_value());
        QTest::mouseClick(panel->window()->findChild<QPushButton *>(
                              select ? QStringLiteral("selectButton") : QStringLiteral("cancelButton")),
                          Qt::LeftButton);
        ASSERT_TRUE(result.has_value()) << select;
        EXPECT_EQ(*result, select ? file("c-rotated.jpg") : QString()) << select;
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_FALSE(panel->window()->isVisible());
    }
}

// Photos added to the shown folder show without reopening the panel; the
// panel's buttons choose another folder as the library, or one photo file.
TEST_F(PhotoPanel, NewPhotosShowAndAnotherFolderOrFileCanBeChosen)
{
    showAndWait();
    write(file("h-new.jpg"), jpeg(80, 60));
    QTRY_VERIFY_WITH_TIMEOUT(panel->displayedPhotos().contains(file("h-new.jpg")), 20000);

    QTemporaryDir other;
    const QString elsewhere = other.filePath(QStringLiteral("x.jpg"));
    write(elsewhere, jpeg(50, 50));
    KTPhotoPanelWindowController::setFileChooser(
        [&](bool folder) { return folder ? other.path() : file("旅行/海.png"); });
    auto *chooseFolder = panel->window()->findChild<QPushButton *>(QStringLiteral("chooseFolderButton"));
    auto *chooseFile = panel->window()->findChild<QPushButton *>(QStringLiteral("chooseFileButton"));
    ASSERT_TRUE(chooseFolder && chooseFile);
    EXPECT_TRUE(chooseFolder->isVisibleTo(panel->window()));
    QTest::mouseClick(chooseFolder, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->displayedPhotos() == QStringList{elsewhere}, 20000);
    QTest::mouseClick(chooseFile, Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{file("旅行/海.png")});
    // A file that is not a photo is not handed on.
    KTPhotoPanelWindowController::setFileChooser([&](bool) { return file("notes.txt"); });
    QTest::mouseClick(chooseFile, Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 1);
    KTPhotoPanelWindowController::setFileChooser({});
}

// A photo still being written when its folder changed shows once it is
// whole; a folder made while the panel is open becomes an album (and is
// watched in turn), the album shown staying selected; a photo added while
// the panel was closed shows when it opens again.
TEST_F(PhotoPanel, PhotosWrittenSlowlyAndNewFoldersShow)
{
    showAndWait();
    const QByteArray photo = jpeg(120, 90);
    {
        QFile f(file("i-copying.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(photo.left(photo.size() / 3));
        f.flush();
        QSignalSpy listed(panel, &KTPhotoPanelWindowController::photosDisplayed);
        ASSERT_TRUE(listed.wait(20000));
        EXPECT_FALSE(panel->displayedPhotos().contains(file("i-copying.jpg")));
        f.write(photo.mid(photo.size() / 3));
    }
    QTRY_VERIFY_WITH_TIMEOUT(panel->displayedPhotos().contains(file("i-copying.jpg")), 20000);

    QDir().mkpath(file("新しいアルバム"));
    QTRY_VERIFY_WITH_TIMEOUT(album(QStringLiteral("新しいアルバム")) != nullptr, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isLoading(), 20000);
    EXPECT_EQ(panel->categoryOutlineView()->currentItem()->text(0), QStringLiteral("ピクチャ"));
    QTest::mouseClick(panel->categoryOutlineView()->viewport(), Qt::LeftButton, {},
                      panel->categoryOutlineView()->visualItemRect(album(QStringLiteral("新しいアルバム"))).center());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isLoading(), 20000);
    write(file("新しいアルバム/j.jpg"), jpeg(60, 40));
    QTRY_VERIFY_WITH_TIMEOUT(panel->displayedPhotos() == QStringList{file("新しいアルバム/j.jpg")}, 20000);

    panel->window()->hide();
    write(file("新しいアルバム/k.jpg"), jpeg(60, 40));
    showAndWait();
    QTRY_VERIFY_WITH_TIMEOUT(panel->displayedPhotos().contains(file("新しいアルバム/k.jpg")), 20000);
    EXPECT_EQ(panel->categoryOutlineView()->currentItem()->text(0), QStringLiteral("新しいアルバム"));
}

TEST_F(PhotoPanel, APinchOnTheGridZoomsItAsTheSliderDoes)
{
    showAndWait();
    QListView *grid = panel->photoCollectionView();
    QSlider *slider = panel->resizeSlider();
    slider->setValue(100);
    const QPointF at(10, 10);
    for (const auto &[type, value] : {std::pair{Qt::BeginNativeGesture, 0.0}, {Qt::ZoomNativeGesture, 0.2},
                                      {Qt::EndNativeGesture, 0.0}}) {
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at, at, value, QPointF());
        QCoreApplication::sendEvent(grid->viewport(), &e);
    }
    EXPECT_EQ(slider->value(), 120);
    EXPECT_EQ(grid->iconSize(), QSize(120, 120));
}
