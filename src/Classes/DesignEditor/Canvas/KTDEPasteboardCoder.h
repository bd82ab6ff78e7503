// The "Varno Design Format" clipboard payload of copied design items: the
// keyed-archived document dictionary with "GraphicsList" (the items'
// property lists, front-most first) and "DrawDocumentVersion" ("17").
// Decoding validates every item list as outside data and answers the items
// it could build, none for damaged data.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QByteArray>
#include <QList>

class KTDEDocument;

class KTDEPasteboardCoder {
public:
    // Largest payload read from the clipboard.
    static constexpr qsizetype kMaxPayloadBytes = qsizetype(256) * 1024 * 1024;
    static QByteArray encode(const KTDEDocument &document, const QList<KTDEObject *> &items);
    static QList<KTDEObjectRef> decode(const QByteArray &data);
};
