// A contact's picture album: stored list and picture files.
#include "KTCMImageRegister.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Util/KTImageUtil.h"
#include "KTCMTextUtil.h"
#include "KTCommon/KTConvertUtil.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Graphics/Image.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

const QString kPathKey = QStringLiteral("path");
const QString kDisplayNameKey = QStringLiteral("displayName");

// The folder with a trailing separator, for prefix tests.
QString folderPrefix(const QString &folder)
{
    // The trailing separator keeps "/a/book1" from matching "/a/book10/x". The root folder already
    // ends with one and must not get a second.
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

const QRegularExpression &pictureNamePattern()
{
    // At most 18 digits are accepted, which always fit in a qint64, so the conversion of a
    // matching name cannot overflow.
    static const QRegularExpression re(QStringLiteral("^Picture(\\d{1,18})\\.jpeg$"));
    return re;
}

// "Picture0012.jpeg" gives 12. Any other form of name gives 0, which never raises the highest
// number in nextPictureNumber.
qint64 pictureNumberOf(const QString &fileName)
{
    const QRegularExpressionMatch m = pictureNamePattern().match(fileName);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

} // namespace

QString KTCMImageRegister::albumFolderPath(const QString &commonFolder, const QString &bookID,
                                           const QString &contactID)
{
    // The book's folder checks its own id; the contact's id is checked the same way.
    const QString bookFolder = KTCMAddressBook::commonFolderPath(commonFolder, bookID);
    // An empty book folder is passed on as the result, so that no contact folder is built on an
    // empty base.
    if (bookFolder.isEmpty())
        return {};
    return KTCMAddressBook::commonFolderPath(bookFolder, contactID);
}

KTCMImageRegister::LoadStatus KTCMImageRegister::load(const QByteArray &data, QList<Entry> *out)
{
    // Cleared before anything can fail: after Empty or Unreadable the caller holds no entries from
    // an earlier load.
    out->clear();
    if (data.isEmpty())
        return LoadStatus::Empty;
    const auto root = vp::KeyedUnarchiver::unarchivedObject(data, vp::KeyedUnarchiver::propertyListClasses());
    if (!root) {
        KTLogError(QStringLiteral("Cannot Unarchive Image Register Data: code=%1 description=%2 ")
                       .arg(root.error().code())
                       .arg(root.error().localizedDescription()));
        return LoadStatus::Unreadable;
    }
    // toList on a value of another type could give an empty list, and damaged data would then pass
    // for an album without pictures.
    if (root->typeId() != QMetaType::QVariantList) {
        KTLogError(QStringLiteral("Cannot Unarchive Image Register Data: code=%1 description=%2 ")
                       .arg(4864)
                       .arg(QStringLiteral("the root object is not a list")));
        return LoadStatus::Unreadable;
    }
    // An element that is not a map becomes an entry with two empty strings, so the number and
    // order of the entries stay those of the stored list.
    for (const QVariant &v : root->toList()) {
        const QVariantMap map = v.toMap();
        // Entries without a path cannot show anything; they are kept as they are.
        out->append({map.value(kPathKey).toString(), map.value(kDisplayNameKey).toString()});
    }
    return LoadStatus::Loaded;
}

// Writes the same two keys that load reads, in list order. An empty result means failure, and load
// would report it as Empty, so a caller has to check for it before replacing stored data.
QByteArray KTCMImageRegister::archive(const QList<Entry> &entries)
{
    QVariantList list;
    for (const Entry &e : entries)
        list << QVariantMap{{kPathKey, e.path}, {kDisplayNameKey, e.displayName}};
    const auto data = vp::KeyedArchiver::archivedData(list);
    if (!data) {
        KTLogError(QStringLiteral("Error Occurs During Archiving code=%1 description=%2 ")
                       .arg(data.error().code())
                       .arg(data.error().localizedDescription()));
        return {};
    }
    return *data;
}

QString KTCMImageRegister::resolvedPath(const QString &commonFolder, const QString &storedPath)
{
    if (commonFolder.isEmpty() || storedPath.isEmpty())
        return {};
    const QString prefix = folderPrefix(commonFolder);
    // The path is cleaned before the prefix test, because ".." could otherwise lead out of the
    // folder behind a matching start. In "/c/book", "x/p.jpeg" gives "/c/book/x/p.jpeg", while
    // "../other/p.jpeg" becomes "/c/other/p.jpeg" and is refused with an empty string.
    const QString candidate = QDir::isAbsolutePath(storedPath) ? QDir::cleanPath(storedPath)
                                                               : QDir::cleanPath(prefix + storedPath);
    return candidate.startsWith(prefix) && candidate.size() > prefix.size() ? candidate : QString();
}

QString KTCMImageRegister::storedPath(const QString &commonFolder, const QString &absolutePath)
{
    if (commonFolder.isEmpty())
        return {};
    const QString prefix = folderPrefix(commonFolder);
    // The reverse of resolvedPath: "/c/book/x/p.jpeg" is stored as "x/p.jpeg". A relative path is
    // not completed here, so it fails the prefix test and gives an empty string.
    const QString clean = QDir::cleanPath(absolutePath);
    return clean.startsWith(prefix) && clean.size() > prefix.size() ? clean.mid(prefix.size()) : QString();
}

QString KTCMImageRegister::pictureFileName(qint64 number)
{
    // Four digits are the least, not the most: 7 gives "Picture0007.jpeg" and 12345 gives
    // "Picture12345.jpeg".
    return QStringLiteral("Picture%1.jpeg").arg(number, 4, 10, QLatin1Char('0'));
}

qint64 KTCMImageRegister::nextPictureNumber(const QString &folder, const QList<Entry> &entries)
{
    qint64 highest = 0;
    // Hidden and system files are listed too, since they also occupy their names. A folder that
    // does not exist yet gives no names.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        highest = std::max(highest, pictureNumberOf(name));
    // Listed pictures count even when their files are gone, so a new picture does not take the
    // name of an entry still in the album. Files 1 and 3 with an entry for 5 give 6; gaps are not
    // filled.
    for (const Entry &e : entries)
        highest = std::max(highest, pictureNumberOf(QFileInfo(e.path).fileName()));
    return highest + 1;
}

QImage KTCMImageRegister::albumImage(const QImage &image)
{
    return KTConvertUtil::resizeImageHoldingAspectRatioIfOverMaxSizeWithImageMaxImageSize(image, MaxPixels);
}

bool KTCMImageRegister::saveImage(const QString &sourcePath, const QString &targetPath, vp::Error *error)
{
    // Decoded at the album's size, within the drawing layer's memory limit.
    vp::Error readError;
    const QImage image = KTImageUtil::makeNewImageFromFile(sourcePath, QSize(MaxPixels, MaxPixels), &readError);
    // The reader's own error goes to the caller when there is one; the general one only fills in
    // when the image is null without a reason.
    if (image.isNull())
        return vp::setError(error, readError.isNull() ? vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), 259,
                                                                  QStringLiteral("画像を読み込めません。"))
                                                      : readError);
    vp::Error writeError;
    // albumImage applies the MaxPixels limit once more, so it holds for the written file whatever
    // size the reader returned.
    if (!KTImageUtil::writeAsJpegToError(albumImage(image), targetPath, &writeError)) {
        KTLogError(QStringLiteral("Cannot Write Image: code=%1 description=%2 ")
                       .arg(writeError.code())
                       .arg(writeError.localizedDescription()));
        return vp::setError(error, writeError);
    }
    return true;
}

QImage KTCMImageRegister::thumbnail(const QString &path, int side)
{
    // An empty path, a side of zero or less and a failed read all give a null image, so callers
    // have one case to test.
    if (path.isEmpty() || side <= 0)
        return {};
    // Decoded at the reduced size (JPEG straight from the file), refused
    // past the pixel budget, smoothed the rest of the way.
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(side, side);
    const vp::Result<QImage> image = vp::ImageIO::read(path, options);
    return image ? image.value() : QImage();
}

QString KTCMImageRegister::validatedDisplayName(const QString &newName, const QString &oldName)
{
    // An emptied name keeps the old one, which is returned as it is, without a length check.
    if (newName.isEmpty())
        return oldName;
    // Counting and cutting both use KTCMTextUtil instead of QString's size, so that they agree on
    // what one character is.
    return KTCMTextUtil::numOfChars(newName) > MaxDisplayNameLength
               ? KTCMTextUtil::substringWithNumOfChars(newName, MaxDisplayNameLength)
               : newName;
}
