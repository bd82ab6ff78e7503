// The QR code item: a contact card of the sender (card format "MECARD:" or
// memory format "MEMORY:") or a bookmark ("MEBKM:"), encoded as Shift_JIS
// bytes into a QR Code symbol drawn in the item's box. With auto size the
// version follows the data and the module size the box (up to 1 mm); without
// it the box never shrinks below the symbol.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Layout/KTDEQRSymbol.h"

#include <QImage>

#include <optional>

class KTDEQRCode : public KTDEObject {
public:
    KTDEQRCode();
    QString className() const override { return QStringLiteral("KTDEQRCode"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void calledOperationAPI() const override;

    // Payload fields.
    QString senderName() const { return m_fields[SenderName]; }
    QString senderNamePronunciation() const { return m_fields[SenderNamePronunciation]; }
    QString phone1() const { return m_fields[Phone1]; }
    QString phone2() const { return m_fields[Phone2]; }
    QString phone3() const { return m_fields[Phone3]; }
    QString eMail1() const { return m_fields[EMail1]; }
    QString eMail2() const { return m_fields[EMail2]; }
    QString eMail3() const { return m_fields[EMail3]; }
    QString addressMemo() const { return m_fields[AddressMemo]; }
    QString bookMarksubject() const { return m_fields[BookMarksubject]; }
    QString url() const { return m_fields[Url]; }
    void setSenderName(const QString &v) { setField(SenderName, v); }
    void setSenderNamePronunciation(const QString &v) { setField(SenderNamePronunciation, v); }
    void setPhone1(const QString &v) { setField(Phone1, v); }
    void setPhone2(const QString &v) { setField(Phone2, v); }
    void setPhone3(const QString &v) { setField(Phone3, v); }
    void setPhoneAV(const QString &v) { setField(PhoneAV, v); }
    void setEMail1(const QString &v) { setField(EMail1, v); }
    void setEMail2(const QString &v) { setField(EMail2, v); }
    void setEMail3(const QString &v) { setField(EMail3, v); }
    void setAddressMemo(const QString &v) { setField(AddressMemo, v); }
    void setBookMarksubject(const QString &v) { setField(BookMarksubject, v); }
    void setUrl(const QString &v) { setField(Url, v); }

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
    QSizeF minSize() const override;
    QSizeF snapMinSize() const override;
    void setWidthInMM(double mm) override;
    void setHeightInMM(double mm) override;
    bool drawsStroke() const override { return false; }
    bool canDrawStroke() const override { return false; }
    void resetRotationUnit() override { setRotationUnit(90); }
    void makeNaturalSize() override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

private:
    enum Field {
        SenderName,
        SenderNamePronunciation,
        Phone1,
        Phone2,
        Phone3,
        PhoneAV,
        EMail1,
        EMail2,
        EMail3,
        AddressMemo,
        BookMarksubject,
        Url,
        TextMemo,
        FieldCount
    };
    void setField(Field f, const QString &value);
    double symbolSide() const;

    QString m_fields[FieldCount];
    QString m_mailTo, m_mailSubject, m_mailBody;
    qint64 m_carrier = 0, m_codeType = 0, m_viewIndex = 0, m_levelIndex = 0, m_version = 7;
    bool m_isAutoSized = true;
    double m_sizeOfCell = 0.5;
    QImage m_image;
    // The last symbol encoded, reused while the bytes and settings stay.
    std::optional<KTDEQRSymbol> m_symbol;
};
