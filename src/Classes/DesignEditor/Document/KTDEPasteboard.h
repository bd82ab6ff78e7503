// The item pasteboard format "Varno Design Format": a keyed archive of the
// draw-document dictionary ("GraphicsList": the items' property lists in
// the order given, front-most first; "DrawDocumentVersion": "17";
// "PrintInfo": the document's print settings), with a TIFF picture of the
// items for other programs. Reading accepts the older non-keyed archive
// form too, decodes only allow-listed classes within limits, and checks every
// item list as outside data.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QVariantMap>
#include <optional>

class KTDEDocument;
class QMimeData;

namespace KTDEPasteboard {

inline constexpr const char *kTypeName = "Varno Design Format";
inline constexpr const char *kTIFFMimeType = "image/tiff";
// Largest payload read.
inline constexpr qsizetype kMaxPayloadBytes = qsizetype(256) * 1024 * 1024;
// Most items read from one payload, group members included; a payload
// with more gives none.
inline constexpr qsizetype kMaxItems = 10000;
// The items of a list with their group members and mask parts, each counted
// as a design file stores it. A paste that would take a design past
// kMaxItems is refused, so every saved design stays within what opens.
qsizetype storedItemCount(const QList<KTDEObjectRef> &items);

QVariantMap drawDocumentDictionaryForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items);
// The archived wrapper, or empty when archiving fails (the error is logged).
QByteArray drawDocumentDataForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items);
// The wrapper read from data, or none.
std::optional<QVariantMap> drawDocumentDictionaryFromData(const QByteArray &data);
// New items (in no document) for the entries of "GraphicsList"; entries no
// item class can be made from are left out.
QList<KTDEObjectRef> graphicsFromDrawDocumentDictionary(const QVariantMap &dictionary);
// drawDocumentDictionaryFromData and graphicsFromDrawDocumentDictionary.
QList<KTDEObjectRef> graphicsFromData(const QByteArray &data);

// Unions of the items' rectangles (the zero rectangle for none).
QRectF boundsForGraphics(const QList<KTDEObject *> &items);
QRectF drawingBoundsForGraphics(const QList<KTDEObject *> &items);
QRectF rulerBoundsForGraphics(const QList<KTDEObject *> &items);

// The items drawn back to front at their places relative to the union of
// their drawing bounds, as TIFF; empty when that union is empty.
QByteArray TIFFRepresentationForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items);

// A new QMimeData with both forms: the format under mimeType (the canvas's
// clipboard MIME type; default the type name itself) and "image/tiff".
QMimeData *mimeDataForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items,
                               const QString &mimeType = QString::fromLatin1(kTypeName));

} // namespace KTDEPasteboard
