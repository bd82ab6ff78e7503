/*
 * Takes a picture from pasted or dropped data in two stages. fromMimeData() only copies out bytes
 * or an in-memory image, preferring encoded bytes, so at most one of the two members is filled.
 * decode() then follows whichever is set: an image is checked against the byte limit and scaled,
 * while bytes go to the KTDEImage reader. Failures come back as nullopt with a Japanese message in
 * the error.
 */
#include "Classes/DesignEditor/Utils/KTDEDroppedPicture.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Platform/Graphics/Image.h"

#include <QMimeData>

namespace {

// Qt's name for a picture held in memory; asking a foreign drag for it
// decodes the bytes on the spot, so it is asked only of this program's own
// data, which has no encoded form.
const QString InMemoryImageType = QStringLiteral("application/x-qt-image");

QString encodedType(const QMimeData *data)
{
    // The formats are tried in the order the data lists them, so the source's first image type
    // wins.
    for (const QString &format : data->formats())
        if (format.startsWith(QLatin1String("image/")))
            return format;
    return QString();
}

vp::Error unreadable(const QString &why)
{
    return vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError, why);
}

} // namespace

bool KTDEDroppedPicture::isOffered(const QMimeData *data)
{
    // hasImage() looks for Qt's in-memory type; the second test catches data that offers only
    // encoded bytes, such as image/png.
    return data && (data->hasImage() || !encodedType(data).isEmpty());
}

KTDEDroppedPicture KTDEDroppedPicture::fromMimeData(const QMimeData *data)
{
    KTDEDroppedPicture picture;
    if (!data)
        return picture;
    const QString type = encodedType(data);
    if (!type.isEmpty())
        picture.m_encoded = data->data(type);
    else if (data->hasFormat(InMemoryImageType))
        picture.m_image = qvariant_cast<QImage>(data->imageData());
    return picture;
}

std::optional<QImage> KTDEDroppedPicture::decode(vp::Error *error) const
{
    if (!m_image.isNull()) {
        // Four bytes are counted per pixel. The cast comes first so that the product is 64-bit:
        // 50000 × 50000 × 4 is 10,000,000,000, which would overflow an int.
        if (qint64(m_image.width()) * m_image.height() * 4 > KTDEImage::kMaxDecodedBytes) {
            vp::setError(error, unreadable(QStringLiteral("画像が大きすぎるため読み込めません（%1 × %2 ピクセル）。")
                                               .arg(m_image.width())
                                               .arg(m_image.height())));
            return std::nullopt;
        }
        return KTDEImage::limitedImage(m_image);
    }
    vp::Error reason;
    if (std::optional<QImage> image = KTDEImage::imageFromData(m_encoded, &reason))
        return image;
    // The reader names bytes "data"; the user is told about the picture.
    if (reason.code() == vp::ImageIO::FileReadTooLargeError) {
        // The error carries no dimensions, so they are read separately; if that fails too, the
        // message leaves the size out.
        const vp::Result<vp::ImageInfo> info = vp::ImageIO::infoOfData(m_encoded);
        const QSize size = info.ok() ? info.value().pixelSize : QSize();
        vp::setError(error, vp::Error(reason.domain(), reason.code(),
                                      size.isValid() ? QStringLiteral("画像が大きすぎるため読み込めません（%1 × %2 ピクセル）。")
                                                           .arg(size.width())
                                                           .arg(size.height())
                                                     : QStringLiteral("画像が大きすぎるため読み込めません。")));
    } else {
        vp::setError(error, unreadable(QStringLiteral("画像が壊れているか、読み込めない形式です。")));
    }
    return std::nullopt;
}
