// The item pasteboard format.
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"

#include "Classes/DesignEditor/Document/KTDEPrintInfo.h"
#include "Classes/DesignEditor/Document/KTDEStoreArchive.h"
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/KTDEDocument.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <cmath>

namespace KTDEPasteboard {

namespace {

// Largest picture side drawn (points).
constexpr double kMaxPictureSide = 20000;

// The member pointer lets one loop serve the three kinds of rectangle. A rectangle with no width
// or no height is skipped, so a perfectly flat item adds nothing to the union, and a list of only
// such items gives the zero rectangle. The first usable rectangle is taken as it is, which keeps
// the origin out of the result.
QRectF unionOf(const QList<KTDEObject *> &items, QRectF (KTDEObject::*rect)() const)
{
    QRectF r;
    for (KTDEObject *g : items) {
        const QRectF b = (g->*rect)();
        if (b.isEmpty())
            continue;
        r = r.isEmpty() ? b : r.united(b);
    }
    return r;
}

// Both lists already hold the property-list classes, so joining them repeats names;
// removeDuplicates leaves each name once in the allow-list handed to unarchive.
QStringList wrapperClasses()
{
    QStringList c = KTDEStoreArchive::textClasses();
    c += KTDEStoreArchive::printInfoClasses();
    c.removeDuplicates();
    return c;
}

} // namespace

QVariantMap drawDocumentDictionaryForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items)
{
    QVariantList list;
    for (KTDEObject *g : items)
        list << g->propertyListRepresentation();
    QVariantMap d;
    d.insert(QStringLiteral("GraphicsList"), list);
    d.insert(QStringLiteral("DrawDocumentVersion"), QStringLiteral("17"));
    // KTDEStoreArchive::archive registers only the text and colour coders itself, so the print
    // settings coder has to be registered before the call below.
    KTDEPrintInfo::registerArchiveCoder();
    // The print settings become an archive of their own, stored as bytes inside the outer
    // dictionary. If that fails the key is left out and the items are still carried.
    auto printInfo = KTDEStoreArchive::archive(QVariant::fromValue(document.printSettings().printInfo()));
    if (printInfo.ok())
        d.insert(QStringLiteral("PrintInfo"), printInfo.value());
    return d;
}

QByteArray drawDocumentDataForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items)
{
    auto r = KTDEStoreArchive::archive(drawDocumentDictionaryForGraphics(document, items));
    return r.ok() ? r.value() : QByteArray();
}

std::optional<QVariantMap> drawDocumentDictionaryFromData(const QByteArray &data)
{
    if (data.isEmpty() || data.size() > kMaxPayloadBytes)
        return std::nullopt;
    // Registered on reading as well, since a paste may come before anything has been copied in
    // this process.
    KTDEPrintInfo::registerArchiveCoder();
    auto r = KTDEStoreArchive::unarchive(data, wrapperClasses());
    if (!r.ok() || r.value().typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return r.value().toMap();
}

QList<KTDEObjectRef> graphicsFromDrawDocumentDictionary(const QVariantMap &dictionary)
{
    QList<KTDEObjectRef> out;
    const QVariantList list = dictionary.value(QStringLiteral("GraphicsList")).toList();
    // All items of the payload, group members included, share one budget.
    qsizetype budget = kMaxItems;
    // The whole list is checked before a single item is built, so a payload over the budget yields
    // an empty list and not its first items.
    for (const QVariant &v : list)
        if (v.typeId() == QMetaType::QVariantMap && !KTDEObjectPlist::fitsItemBudget(v.toMap(), budget))
            return out;
    for (const QVariant &v : list) {
        if (v.typeId() != QMetaType::QVariantMap)
            continue;
        if (KTDEObjectRef g = KTDEObjectPlist::itemFromPropertyList(v.toMap()))
            out << g;
    }
    return out;
}

// Counts each item once and goes down into groups by recursion. A group of two plain items counts
// 3; a mask group with both parts also counts 3. Mask parts add one each and are not descended
// into.
qsizetype storedItemCount(const QList<KTDEObjectRef> &items)
{
    qsizetype n = 0;
    for (const KTDEObjectRef &item : items) {
        ++n;
        if (auto *group = dynamic_cast<const KTDEGroup *>(item.get()))
            n += storedItemCount(group->groupItems());
        else if (auto *mask = dynamic_cast<const KTDEMaskGroup *>(item.get()))
            n += (mask->imageObject() ? 1 : 0) + (mask->maskObject() ? 1 : 0);
    }
    return n;
}

QList<KTDEObjectRef> graphicsFromData(const QByteArray &data)
{
    auto d = drawDocumentDictionaryFromData(data);
    // An unreadable payload and one without usable items both come back as an empty list, so
    // callers cannot tell them apart by the result.
    return d ? graphicsFromDrawDocumentDictionary(*d) : QList<KTDEObjectRef>();
}

QRectF boundsForGraphics(const QList<KTDEObject *> &items) { return unionOf(items, &KTDEObject::bounds); }
QRectF drawingBoundsForGraphics(const QList<KTDEObject *> &items) { return unionOf(items, &KTDEObject::drawingBounds); }
QRectF rulerBoundsForGraphics(const QList<KTDEObject *> &items) { return unionOf(items, &KTDEObject::rulerBounds); }

QByteArray TIFFRepresentationForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items)
{
    const QRectF r = drawingBoundsForGraphics(items);
    if (r.isEmpty() || r.width() > kMaxPictureSide || r.height() > kMaxPictureSide)
        return {};
    // One point becomes one pixel, and fractions round up so the far edge is not cut: a union
    // 124.2 points wide gives 125 pixels.
    QImage image(QSize(int(std::ceil(r.width())), int(std::ceil(r.height()))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the union's top left corner to pixel (0, 0), so the loop below can go on using
    // document coordinates, the clip rectangle included.
    painter.translate(-r.topLeft());
    // The view is null when the document has no window controller; the items are then drawn
    // without one.
    KTDEDesignViewInterface *view =
        document.windowControllers().isEmpty() ? nullptr : document.windowControllers().last()->designView();
    // Runs from the last item to the first because the list is front-most first; the item at index
    // 0 must be painted last to end on top.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        painter.save();
        // The clip holds for this item alone: save and restore around it keep the clip and other
        // painter changes from reaching the next item.
        painter.setClipRect(items[i]->drawingBounds());
        items[i]->drawInView(painter, view, false);
        painter.restore();
    }
    painter.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1);
    return writer.write(image) ? out : QByteArray();
}

QMimeData *mimeDataForGraphics(const KTDEDocument &document, const QList<KTDEObject *> &items, const QString &mimeType)
{
    // Created without a parent, so the caller takes ownership. Each form is added only if it could
    // be made; when both fail the object is returned with no data, not as null.
    auto *mime = new QMimeData;
    const QByteArray data = drawDocumentDataForGraphics(document, items);
    if (!data.isEmpty())
        mime->setData(mimeType, data);
    const QByteArray tiff = TIFFRepresentationForGraphics(document, items);
    if (!tiff.isEmpty())
        mime->setData(QString::fromLatin1(kTIFFMimeType), tiff);
    return mime;
}

} // namespace KTDEPasteboard
