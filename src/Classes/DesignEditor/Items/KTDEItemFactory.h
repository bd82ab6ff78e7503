// The creation rules of design items: the item of a tool's kind with its
// default size (shrunk to fit the sheet), its default place (centred, or the
// address items' places on a postcard), the 3 mm cascade past items already
// at a spot, and picture items with their pixels. Sizes and origins are in
// millimetres unless said. No widgets: the canvas inserts, selects and names
// the undo step.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class KTDEDocument;
class KTDEImage;

class KTDEItemFactory {
public:
    // The rules for new items of this document (its layout size and items).
    explicit KTDEItemFactory(KTDEDocument &document) : m_document(document) {}

    // A new item of the class belonging to the document, not inserted;
    // nullptr for a class the design does not know.
    KTDEObjectRef createItemOfClass(const QString &className) const;
    // A picture item with these bounds (sheet points) and pixels, not inserted.
    std::shared_ptr<KTDEImage> pictureItem(const QRectF &bounds, const QImage &image) const;

    // Default bounds of a new item of the item's kind on this sheet.
    QRectF newBoundsForGraphic(const KTDEObject &item) const;
    // The origin moved by the cascade past every item already there.
    QPointF newOriginForGraphicWithOrigin(QPointF originMM) const;
    // The offset (sheet points) that cascades a pasted or placed item.
    QPointF moveVectorForGraphic(const KTDEObject &item) const;

    static QSizeF defaultSizeOfClass(const QString &className);
    static bool shrinksProportionallyOfClass(const QString &className);
    static QRectF shrinkRectInBounds(const QRectF &r, const QRectF &bounds, bool proportional,
                                     const QString &className);
    static QSizeF maxSizeOfClassInBoundsSize(const QString &className, QSizeF bounds);
    static QPointF defaultOriginWithLayoutSizeInMM(QSizeF layout, QSizeF item);
    static bool equalValuesInMM(double a, double b);
    // The factor that fits an image's size into a sheet rectangle.
    static double getResizeRatio(const QRectF &sheet, QSizeF imageSize);

private:
    KTDEDocument &m_document;
};
