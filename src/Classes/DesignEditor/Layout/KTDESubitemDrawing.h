// Drawing of the single-field item: the contact's photo for the photo field,
// fitted and centred in the box, and the field's text laid out in the box
// with the item's style, shrunk while it does not fit when the size rule
// says so.
#pragma once
#include <QImage>
#include <QString>

class ContactXMLItem;
class QPainter;
class QRectF;
struct KTDESubitemStyle;

// What the item drew last.
struct KTDESubitemDrawn {
    QString target;
    QImage picture;
    // The size the text was drawn at (after any shrinking).
    double fontSize = 0;
};

namespace KTDESubitemDrawing {

// The contact's photo for field 7013, decoded no larger than the box covers
// on the painter's device; else none.
QImage photoFor(qint64 subitemType, const QRectF &bounds, const ContactXMLItem *contact, const QPainter &painter);
// Draws the picture and the text in the box; answers the size the text was drawn at.
double drawText(QPainter &painter, const QRectF &bounds, const KTDESubitemStyle &style, const QString &text,
                const QImage &picture);

} // namespace KTDESubitemDrawing
