// Pasteboard type names mapped to MIME types, and the values written to and
// read from QMimeData under them: raw data, property lists, file paths and
// text.

#include "Platform/UI/Pasteboard.h"

#include "Platform/Foundation/PropertyList.h"

#include <QMimeData>
#include <QUrl>

namespace vp::Pasteboard {

namespace {

// One row of the lookup table. Several types share a MIME type, so the mapping cannot be turned
// round: data set as StringType is also found as "public.utf8-plain-text".
struct Known {
    const char *type;
    const char *mime;
};

// The platform types with a standard MIME form of their own.
constexpr Known knownTypes[] = {
    {StringType, "text/plain"},
    {"public.utf8-plain-text", "text/plain"},
    {FilenamesType, "text/uri-list"},
    {URLType, "text/uri-list"},
    {"public.file-url", "text/uri-list"},
    {TIFFType, "image/tiff"},
    {"public.tiff", "image/tiff"},
    {PNGType, "image/png"},
    {PDFType, "application/pdf"},
    {"com.adobe.pdf", "application/pdf"},
    {RTFType, "text/rtf"},
    {"public.rtf", "text/rtf"},
    {VCardType, "text/vcard"},
    {"public.html", "text/html"},
};

} // namespace

// Tries the table first, then takes a type that already looks like a MIME type, and encodes the
// rest. Writers and readers both go through here, so a changed mapping no longer finds data
// written under the old one.
QString mimeTypeForType(const QString &type)
{
    for (const Known &k : knownTypes)
        if (type == QLatin1String(k.type))
            return QString::fromLatin1(k.mime);
    // "text/plain", "image/png": already a MIME type.
    const int slash = type.indexOf(QLatin1Char('/'));
    // The slash must have text on both sides: "a/b" passes, while "/b" and "a/" are encoded below.
    if (slash > 0 && slash < type.size() - 1 && !type.contains(QLatin1Char(' ')))
        return type;
    // The program's own types: letters, digits, dots and dashes
    // kept, anything else as its code point, so distinct names stay distinct.
    QString name;
    // The underscore is itself encoded, and each code has at least four hex digits, so an escape
    // cannot be mistaken for plain text: "My Type_1" becomes "My_0020Type_005f1".
    for (const QChar c : type) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-'))
            name += c;
        else
            name += QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QStringLiteral("application/x-varnopellik-") + name;
}

void setData(QMimeData *mime, const QString &type, const QByteArray &data)
{
    if (mime)
        mime->setData(mimeTypeForType(type), data);
}

// Empty both for a missing type and for one stored with no bytes; hasType() tells them apart.
QByteArray data(const QMimeData *mime, const QString &type)
{
    return mime ? mime->data(mimeTypeForType(type)) : QByteArray();
}

bool hasType(const QMimeData *mime, const QString &type)
{
    return mime && mime->hasFormat(mimeTypeForType(type));
}

// The order of types is the caller's preference, whatever order the data lists its formats in.
QString availableType(const QMimeData *mime, const QStringList &types)
{
    for (const QString &t : types)
        if (hasType(mime, t))
            return t;
    return {};
}

bool setPropertyList(QMimeData *mime, const QString &type, const QVariant &value)
{
    if (!mime)
        return false;
    // Serialized before mime is touched, so a value that cannot be written leaves the earlier data
    // in place.
    const Result<QByteArray> bytes = PropertyList::write(value, PropertyList::Format::Binary);
    if (!bytes)
        return false;
    setData(mime, type, bytes.value());
    return true;
}

QVariant propertyList(const QMimeData *mime, const QString &type)
{
    if (!hasType(mime, type))
        return {};
    const Result<QVariant> value = PropertyList::read(data(mime, type));
    return value ? value.value() : QVariant();
}

void setFilePaths(QMimeData *mime, const QStringList &paths)
{
    if (!mime)
        return;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    // Replaces the URL list as a whole, so the paths are gathered first and set in one call.
    mime->setUrls(urls);
}

// The result can be empty although the data has URLs, when none of them is a local file.
QStringList filePaths(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    const QList<QUrl> urls = mime->urls();
    for (const QUrl &u : urls)
        if (u.isLocalFile())
            paths << u.toLocalFile();
    return paths;
}

// Stored as text/plain, the MIME type StringType maps to, so data() with StringType finds this
// text too.
void setString(QMimeData *mime, const QString &text)
{
    if (mime)
        mime->setText(text);
}

QString string(const QMimeData *mime)
{
    return mime && mime->hasText() ? mime->text() : QString();
}

} // namespace vp::Pasteboard
