/*
 * Turns a folder tree into photo albums, lists the photos of one folder and decodes them into
 * thumbnails. An album's identifier is its absolute folder path, so a value from albums() goes
 * straight into photosInAlbum(), and the paths that returns go into thumbnail() or thumbnails().
 * No results are kept between calls, so a later call sees the folder as it then is. A photo that
 * can't be shown becomes a null image with a log line and doesn't stop the rest of a batch.
 */
#include "KTPhotoPanel/PhotoLibrary.h"

#include "KTLog/KTLog.h"
#include "Platform/Graphics/Image.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

constexpr int kMaxAlbumDepth = 6;

void addChildren(PhotoAlbum &album, int depth)
{
    // The root calls this with depth 0, so its direct sub-folders are level 1 and the call with
    // depth 6 returns at once: folders more than six levels below the root are left out.
    if (depth >= kMaxAlbumDepth)
        return;
    const QFileInfoList dirs = QDir(album.identifier).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &dir : dirs) {
        // A linked folder could point back to one of its own parents, which would repeat the same
        // albums until the depth limit.
        if (dir.fileName().startsWith(QLatin1Char('.')) || dir.isSymLink())
            continue;
        PhotoAlbum child{dir.absoluteFilePath(), dir.fileName(), {}};
        // The child's own sub-tree has to be filled before the move below, which leaves the local
        // object empty.
        addChildren(child, depth + 1);
        album.children.push_back(std::move(child));
    }
}

// Reads the frame header of a JPEG: its number of colour components (4 is
// CMYK or YCCK) and whether the end-of-image marker is there. Qt's reader
// would show CMYK as wrong colours and a cut file as a grey half.
struct JpegFacts {
    int components = 0;
    bool complete = false;
};

JpegFacts jpegFacts(const QByteArray &data)
{
    JpegFacts facts;
    facts.complete = data.size() >= 4 && data.endsWith(QByteArray("\xFF\xD9", 2));
    // Scanning starts after the two-byte start-of-image marker.
    int i = 2;
    // The furthest byte read in the loop is data[i + 9], so this bound keeps all the reads inside
    // the data. If no frame header turns up, components stays 0.
    while (i + 9 < data.size()) {
        if (uchar(data[i]) != 0xFF) {
            ++i;
            continue;
        }
        const uchar marker = uchar(data[i + 1]);
        // A marker may be preceded by extra 0xFF fill bytes; moving one byte on lets the last of
        // them pair with the real marker code.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const int length = (uchar(data[i + 2]) << 8) | uchar(data[i + 3]);
        // C0 to CF are the start-of-frame markers except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditions). After the marker come length (2 bytes), precision (1),
        // height (2) and width (2), which puts the component count at offset 9.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            facts.components = uchar(data[i + 9]);
            break;
        }
        // These markers stand alone. Without this case the two bytes after them would be taken as
        // a segment length and the scan would jump to a wrong place.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        // The stored length counts its own two bytes but not the marker's two: a segment at i = 2
        // with length 16 leads to i = 20.
        i += 2 + length;
    }
    return facts;
}

} // namespace

PicturesFolderLibrary::PicturesFolderLibrary(QString root) : m_root(std::move(root))
{
    if (m_root.isEmpty())
        m_root = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

std::vector<PhotoAlbum> PicturesFolderLibrary::albums() const
{
    if (!QFileInfo(m_root).isDir())
        return {};
    PhotoAlbum top{QFileInfo(m_root).absoluteFilePath(), QStringLiteral("ピクチャ"), {}};
    addChildren(top, 0);
    std::vector<PhotoAlbum> list;
    list.push_back(std::move(top));
    return list;
}

QStringList PicturesFolderLibrary::photosInAlbum(const QString &identifier) const
{
    QStringList photos;
    const QFileInfoList files = QDir(identifier).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files)
        if (!file.fileName().startsWith(QLatin1Char('.')) && PhotoLibraryImages::isPhotoFile(file.fileName()))
            photos << file.absoluteFilePath();
    return photos;
}

namespace PhotoLibraryImages {

const QStringList &acceptedExtensions()
{
    static const QStringList list{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                  QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("tif"),
                                  QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("heic")};
    return list;
}

bool isPhotoFile(const QString &path) { return acceptedExtensions().contains(QFileInfo(path).suffix().toLower()); }

QImage thumbnail(const QString &path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        KTLogError(QStringLiteral("Photo skipped, empty or unreadable: %1").arg(path));
        return {};
    }
    const QByteArray data = file.readAll();
    const vp::Result<vp::ImageInfo> info = vp::ImageIO::infoOfData(data);
    if (info && info.value().format == "jpeg") {
        const JpegFacts facts = jpegFacts(data);
        // A count of 0, when no frame header was found, passes this test as long as the end marker
        // is there; the decoder below then decides.
        if (facts.components == 4 || !facts.complete) {
            KTLogError(QStringLiteral("Photo skipped, %1: %2")
                           .arg(facts.components == 4 ? QStringLiteral("CMYK colours") : QStringLiteral("truncated"), path));
            return {};
        }
    }
    if (!info || !info.value().pixelSize.isValid() || info.value().pixelSize.isEmpty()) {
        KTLogError(QStringLiteral("Photo skipped, no readable size: %1").arg(path));
        return {};
    }
    // The program's one decoding of outside pictures: scaled while decoding,
    // refused past the pixel budget.
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(side, side);
    const vp::Result<QImage> image = vp::ImageIO::readData(data, options);
    if (!image || image.value().isNull()) {
        KTLogError(QStringLiteral("Photo skipped, %1: %2").arg(image ? QString() : image.error().localizedDescription(), path));
        return {};
    }
    return image.value();
}

std::vector<QImage> thumbnails(const QStringList &paths, int side)
{
    std::vector<QImage> images(size_t(paths.size()));
    // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that one
    // worker, and 8 cores become 4.
    const int workers = int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4));
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        // The atomic counter gives an index to one thread alone, and the vector has its full size
        // beforehand, so the threads write to different elements without a lock and the order of
        // the paths is kept.
        for (qsizetype i = next++; i < paths.size(); i = next++)
            images[size_t(i)] = thumbnail(paths.at(i), side);
    };
    std::vector<std::thread> threads;
    // Counting from 1 leaves a share for the calling thread, which runs work() itself: two photos
    // with four workers start one extra thread.
    for (int t = 1; t < workers && t < paths.size(); ++t)
        threads.emplace_back(work);
    work();
    // The lambda holds references to locals of this function, so the threads must have ended
    // before it returns.
    for (std::thread &t : threads)
        t.join();
    return images;
}

} // namespace PhotoLibraryImages
