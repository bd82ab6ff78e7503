// Pasteboard types on QMimeData: the platform's type names map to MIME
// types (the common ones to the standard MIME types, the program's own to
// "application/x-varnopellik-<name>"), file drags are text/uri-list, and
// property-list values travel as binary property lists.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class QMimeData;

namespace vp::Pasteboard {

// The platform's common types, as the system names them.
inline constexpr const char *StringType = "NSStringPboardType";
inline constexpr const char *FilenamesType = "NSFilenamesPboardType";
inline constexpr const char *URLType = "NSURLPboardType";
inline constexpr const char *TIFFType = "NSTIFFPboardType";
inline constexpr const char *PNGType = "public.png";
inline constexpr const char *PDFType = "NSPDFPboardType";
inline constexpr const char *RTFType = "NSRTFPboardType";
inline constexpr const char *VCardType = "public.vcard";

// The MIME type a pasteboard type travels as; a type that already is a MIME
// type ("text/plain") stands as it is.
QString mimeTypeForType(const QString &type);

void setData(QMimeData *mime, const QString &type, const QByteArray &data);
QByteArray data(const QMimeData *mime, const QString &type);
bool hasType(const QMimeData *mime, const QString &type);
// The first of the types the data holds, or empty.
QString availableType(const QMimeData *mime, const QStringList &types);

// Property-list values (binary form); false when the value is no property-list value.
bool setPropertyList(QMimeData *mime, const QString &type, const QVariant &value);
// An invalid QVariant when the type is missing or its data is no property list.
QVariant propertyList(const QMimeData *mime, const QString &type);

// Files as text/uri-list (and the file-names type the platform names).
void setFilePaths(QMimeData *mime, const QStringList &paths);
// The local files of the data (text/uri-list); non-file URLs are skipped.
QStringList filePaths(const QMimeData *mime);

void setString(QMimeData *mime, const QString &text);
QString string(const QMimeData *mime);

} // namespace vp::Pasteboard
