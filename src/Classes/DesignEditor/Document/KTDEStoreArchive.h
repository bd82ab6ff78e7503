// Archived values of the design store and the item pasteboard: keyed
// archives read with an allow-list of classes (falling back to the older
// non-keyed form of earlier releases), and the hexadecimal text form in which
// a text area's archive is stored ("<0A1B2C3D 4E>").
#pragma once
#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace KTDEStoreArchive {

// Class lists for the allow-lists (each includes the property-list classes).
QStringList textClasses();     // rich text, fonts, colours, paragraph styles
QStringList colorClasses();    // colours
QStringList shapeClasses();    // an item's property-list form
QStringList printInfoClasses();

// A keyed archive of value. A failure is logged as "Error Occurs During
// Archiving code=%ld description=%@ " and returned.
vp::Result<QByteArray> archive(const QVariant &value);
// The root object of a keyed archive, or of an archive of the older form when
// the data is not a keyed archive; only the allowed classes are decoded,
// within the unarchivers' depth and count limits. A failure is logged as
// "Error Occurs During Initializing Unarchiver code=%ld description=%@ ".
vp::Result<QVariant> unarchive(const QByteArray &data, const QStringList &allowedClasses);

// "<", two upper-case hex digits per byte with a blank after every fourth
// byte, ">".
QString hexText(const QByteArray &data);
// The bytes of such a text (blanks and line breaks ignored); none when the
// text is not one, or longer than maxBytes bytes.
std::optional<QByteArray> dataFromHexText(const QString &text, qsizetype maxBytes = 64 * 1024 * 1024);

} // namespace KTDEStoreArchive
