// Rewrites an SVG picture through a streaming XML reader so that nothing it
// names outside itself is ever loaded: external images, external uses,
// style-sheet instructions and the document type declaration are dropped.
#include "SvgSanitizer.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace vp::svg {
namespace {

std::optional<QByteArray> inflateGzip(const QByteArray &data, qint64 maxBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) // 32: gzip or zlib header
        return std::nullopt;
    QByteArray out;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.size() > maxBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // truncated input
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

bool startsWithData(QStringView href)
{
    return href.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

bool isInsideDocument(QStringView href)
{
    return href.trimmed().startsWith(QLatin1Char('#'));
}

// Whether an element may stay: every href it carries (plain or xlink) must
// point inside the document, or at data the file holds for elements that
// draw a picture.
bool isSelfContained(const QXmlStreamReader &reader)
{
    const QStringView name = reader.name();
    if (name == QLatin1String("script"))
        return false;
    const bool picture = name == QLatin1String("image") || name == QLatin1String("feImage");
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.name() != QLatin1String("href"))
            continue;
        const QStringView href = attribute.value();
        if (isInsideDocument(href) || (picture && startsWithData(href)))
            continue;
        if (picture || name == QLatin1String("use") || name == QLatin1String("tref"))
            return false;
    }
    // An image with no href at all is harmless; one with an external href
    // has been refused above.
    return true;
}

} // namespace

bool isCompressed(const QByteArray &data)
{
    return data.size() >= 2 && uchar(data[0]) == 0x1f && uchar(data[1]) == 0x8b;
}

std::optional<QByteArray> sanitized(const QByteArray &data, qint64 maxBytes)
{
    QByteArray text = data;
    if (isCompressed(data)) {
        auto inflated = inflateGzip(data, maxBytes);
        if (!inflated)
            return std::nullopt;
        text = std::move(*inflated);
    } else if (data.size() > maxBytes) {
        return std::nullopt;
    }
    QXmlStreamReader reader(text);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::NoToken:
            break;
        case QXmlStreamReader::StartElement:
            if (!isSelfContained(reader)) {
                reader.skipCurrentElement();
                break;
            }
            writer.writeCurrentToken(reader);
            break;
        default:
            writer.writeCurrentToken(reader);
            break;
        }
        if (out.size() > maxBytes)
            return std::nullopt;
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}

} // namespace vp::svg
