// The customer barcode item: the Japan Post customer barcode of the
// addressee (postal code and house number), drawn in black bars along the
// item's width, or turned along its height for vertical designs.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <functional>

class ContactXMLItem;
class LUDic;

class KTDEAutoCustomerBarcode : public KTDEObject {
public:
    KTDEAutoCustomerBarcode();
    QString className() const override { return QStringLiteral("KTDEAutoCustomerBarcode"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void calledOperationAPI() const override;

    bool isVertical() const { return m_isVertical; }
    void setVertical(bool on);
    qint64 barCodeWidth() const { return m_barCodeWidth; }
    void setBarCodeWidth(qint64 width);
    double barSize() const { return m_barSize; }
    double barWeight() const { return m_barWeight; }

    // The postal dictionary the item looks up (its own instance unless one is installed).
    static void setZipDicProvider(std::function<LUDic *()> provider);
    static LUDic *zipDic();
    // The barcode string of a contact (empty when it gives none).
    static QString barcodeStringForContact(const ContactXMLItem *contact);
    QString barcodeString() const { return m_barcodeString; }

    QSizeF maxSize() const override;
    void setBounds(const QRectF &r) override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    // Draws the barcode of a contact without touching the item's state.
    void drawForContact(QPainter &painter, const ContactXMLItem *contact) const;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    // Draws a barcode string centred in a rectangle, along it or turned.
    static void drawBarcodeInRect(QPainter &painter, const QRectF &bounds, bool vertical, const QString &barcode,
                                  double barSize, double barWeight);

private:
    // The canvas's mark on an item too short to print a barcode: a dashed
    // red frame and a message saying why nothing prints.
    static void drawTooShortMark(QPainter &painter, const QRectF &bounds, bool vertical);

    bool m_isVertical = false;
    qint64 m_barCodeWidth = 4;
    QString m_barcodeString;
    double m_barSize = 10, m_barWeight = 0.6;
};
