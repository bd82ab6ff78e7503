// The postal-code items: the addressee's code (KTDEAutoPostalCode, layout
// type 4, large boxes) and the sender's (KTDEAutoSenderPostalCode, layout
// type 5, small boxes), one digit per printed box. Print type 0 shows the
// boxes in red on screen only, 1 prints the frame too, 2 prints the digits
// and the hyphen in eight cells without boxes.
#pragma once

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"

#include <QVariantMap>

class KTDEPostalCodeItemBase : public KTDEAutoLayoutItem {
public:
    qint64 postCodePrintType() const { return m_printType; }
    void setPostCodePrintType(qint64 type);
    double distance1() const { return m_distance[0]; }
    double distance2() const { return m_distance[1]; }
    double distance3() const { return m_distance[2]; }
    // The spacing values (millimetres) the item keeps and stores; values that
    // are not finite are ignored. The recipient item sets them again from
    // its width whenever its bounds change.
    void setDistance1(double mm) { setDistance(0, mm); }
    void setDistance2(double mm) { setDistance(1, mm); }
    void setDistance3(double mm) { setDistance(2, mm); }

    // The first and fifth box of the grid for the bounds; with draw set the
    // seven boxes are stroked in red.
    void drawZipFrame(QPainter &painter, QRectF *bigRect, QRectF *smallRect, bool draw) const;

protected:
    KTDEPostalCodeItemBase(qint64 layoutType, qint64 detailFontSize, double d1, double d2, double d3);
    void prepareDraw(QPainter &painter, KTDEDesignViewInterface *view, KTDEAutoLayout &engine) const override;
    void fillZip(KTDEAutoLayout &engine, AtLayChar &buffer, const QString &postCode, int part) const;
    void copyPostalBaseTo(KTDEPostalCodeItemBase &c) const;
    static bool validPrintType(qint64 t) { return t >= 0 && t <= 2; }
    void setDistance(int index, double mm);

    qint64 m_printType = 0;
    double m_distance[3];
};

class KTDEAutoPostalCode : public KTDEPostalCodeItemBase {
public:
    KTDEAutoPostalCode();
    QString className() const override { return QStringLiteral("KTDEAutoPostalCode"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void setBounds(const QRectF &r) override;
    void calledOperationAPI() const override;
    // Scales the reference spacings of a 48.6 mm row to the width (points).
    void computeDistance(const QRectF &rect);

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;

protected:
    void fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const override;
};

class KTDEAutoSenderPostalCode : public KTDEPostalCodeItemBase, public KTDESenderProtocol {
public:
    KTDEAutoSenderPostalCode();
    QString className() const override { return QStringLiteral("KTDEAutoSenderPostalCode"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void setDocument(KTDEDocument *document) override;
    void calledOperationAPI() const override;
    KTDEItemCapabilities capabilities() const override
    {
        KTDEItemCapabilities c = KTDEPostalCodeItemBase::capabilities();
        c.editable = true;
        return c;
    }
    // A double-click shows the sender chooser.
    void initAsTemplate() override { initSenderID(); }

    qint64 senderID() const override { return m_senderID; }
    void setSenderID(qint64 id) override { setTargetSenderID(id); }
    void setTargetSenderID(qint64 id);
    // The stored sender at an index of "KTSenders"; an index out of range
    // falls back to "KTDefaultSender", then to an empty record.
    static QVariantMap storedSender(qint64 index);
    // The postcode this item prints for a contact (its individual sender
    // when it has one, else the item's sender).
    QString senderPostCodeForContact(const ContactXMLItem *contact) const;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;

protected:
    void fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const override;
    // The sender's postcode: the same on every card unless an addressee has a sender of its own.
    QVariant contactLayoutInputs(const ContactXMLItem *contact) const override;

private:
    void initSenderID();

    qint64 m_senderID = 0;
    vp::ScopedObserver m_settingObserver;
};
