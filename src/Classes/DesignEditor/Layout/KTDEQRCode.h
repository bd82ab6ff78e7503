// The QR code item: a contact card of the sender (card format "MECARD:" or
// memory format "MEMORY:") or a bookmark ("MEBKM:"), encoded as Shift_JIS
// bytes into a QR Code symbol drawn in the item's box. With auto size the
// version follows the data and the module size the box (up to 1 mm); without
// it the box never shrinks below the symbol.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Layout/KTDEQRPayload.h"
#include "Classes/DesignEditor/Layout/KTDEQRSymbol.h"

#include <QImage>

#include <optional>

class KTDEQRCode : public KTDEObject {
public:
    KTDEQRCode();
    QString className() const override { return QStringLiteral("KTDEQRCode"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void calledOperationAPI() const override;

    // The fields encoded; a change is one undo step.
    const KTDEQRPayload &payload() const { return m_payload; }
    void setField(KTDEQRPayload::Field f, const QString &value);

    // Settings.
    qint64 carrier() const { return m_carrier; }
    void setCarrier(qint64 carrier);
    qint64 codeType() const { return m_codeType; }
    void setCodeType(qint64 codeType);
    qint64 viewIndex() const { return m_viewIndex; }
    void setViewIndex(qint64 index);
    void updateViewIndex();
    qint64 errorCorrectionRateIndex() const { return m_levelIndex; }
    void setErrorCorrectionRateIndex(qint64 index);
    // The encoder's level number: the index + 1 (M, Q, H).
    qint64 errorCorrectionRate() const { return m_levelIndex + 1; }
    void setErrorCorrectionRate(qint64 level);
    qint64 version() const { return m_version; }
    void setVersion(qint64 version);
    double sizeOfCell() const { return m_sizeOfCell; }
    void setSizeOfCell(double millimetres);
    bool isAutoSized() const { return m_isAutoSized; }
    void setIsAutoSized(bool on);
    void resetSetting();
    qint64 moduleNumber() const { return 4 * m_version + 25; }
    int preferedQRCodeVersion() const;

    // The payload text, and its Shift_JIS bytes (empty when it has none or a
    // character Shift_JIS lacks).
    QString encodedDataString() const;
    QByteArray data() const;

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }

    void fitItemRect();
    // An auto-sized code snaps down to the common smallest size.
    QSizeF minSize(bool snapping = false) const override;
    void setValueInMM(KTDEMMField field, double mm) override;
    void makeNaturalSize() override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

private:
    double symbolSide() const;

    KTDEQRPayload m_payload;
    qint64 m_carrier = 0, m_codeType = 0, m_viewIndex = 0, m_levelIndex = 0, m_version = 7;
    bool m_isAutoSized = true;
    double m_sizeOfCell = 0.5;
    QImage m_image;
    // The last symbol encoded, reused while the bytes and settings stay.
    std::optional<KTDEQRSymbol> m_symbol;
    // The bytes last made and what they were made of: every card of a print
    // draws the same fields.
    struct Encoded {
        KTDEQRPayload payload;
        qint64 carrier, codeType, viewIndex;
        QByteArray bytes;
    };
    mutable std::optional<Encoded> m_encoded;
};
