// The clipboard payload of copied design items.
#include "Classes/DesignEditor/Canvas/KTDEPasteboardCoder.h"

#include "Classes/DesignEditor/KTDEDocument.h"

QByteArray KTDEPasteboardCoder::encode(const KTDEDocument &, const QList<KTDEObject *> &items)
{
    QVariantList list;
    // The list keeps the order of the items, so the caller decides the stacking order.
    for (KTDEObject *g : items)
        list << g->propertyListRepresentation();
    QVariantMap dict;
    dict.insert(QStringLiteral("GraphicsList"), list);
    dict.insert(QStringLiteral("DrawDocumentVersion"), QStringLiteral("17"));
    return KTDEObjectPlist::archive(dict);
}

QList<KTDEObjectRef> KTDEPasteboardCoder::decode(const QByteArray &data)
{
    QList<KTDEObjectRef> out;
    // Checked before unarchiving, so an oversized payload is never parsed.
    if (data.isEmpty() || data.size() > kMaxPayloadBytes)
        return out;
    const QVariantMap dict = KTDEObjectPlist::unarchive(data).toMap();
    const QVariantList list = dict.value(QStringLiteral("GraphicsList")).toList();
    // Too many entries reject the whole payload; the list is not cut short.
    if (list.size() > KTDEObjectPlist::kMaxChildren)
        return out;
    for (const QVariant &v : list) {
        // An entry that gives no item is skipped and the rest are kept. A value that is not a map
        // arrives as an empty one.
        if (KTDEObjectRef g = KTDEObject::graphicWithPropertyListRepresentation(v.toMap()))
            out << g;
    }
    return out;
}
