// The recipient address item: address lines 1-3 of the addressee at the
// contact's default print location, laid out by the engine (layout type 1)
// vertically or horizontally with the chosen numeral and hyphen notations.
#pragma once

#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"

class KTDEAutoAddress : public KTDEAutoLayoutItem {
public:
    // Numeral notations of the item (0 as written, 1 kanji with place words,
    // 2 kanji digit by digit, 3 upright groups).
    enum ConvertNumberType : qint64 {
        KTDEConvertNumberTypeNotConvert = 0,
        KTDEConvertNumberTypeConvertKanjiType1 = 1,
        KTDEConvertNumberTypeConvertKanjiType2 = 2,
        KTDEConvertNumberTypeConvertKumi = 3,
    };

    KTDEAutoAddress();
    QString className() const override { return QStringLiteral("KTDEAutoAddress"); }
    std::shared_ptr<KTDEObject> copy() const override;

    qint64 address1ConvertType() const { return m_convert[0]; }
    qint64 address2ConvertType() const { return m_convert[1]; }
    qint64 address3ConvertType() const { return m_convert[2]; }
    void setAddress1ConvertType(qint64 v) { setConvertType(0, v); }
    void setAddress2ConvertType(qint64 v) { setConvertType(1, v); }
    void setAddress3ConvertType(qint64 v) { setConvertType(2, v); }
    qint64 hyphenConvertType() const { return m_hyphenConvertType; }
    void setHyphenConvertType(qint64 v);
    bool isPlexNumberHyphen() const { return m_isPlexNumberHyphen; }
    void setPlexNumberHyphen(bool on);
    bool isPrefectureDisplay() const { return m_isPrefectureDisplay; }
    void setPrefectureDisplay(bool on);
    qint64 address23Size() const { return m_address23Size; }
    void setAddress23Size(qint64 v);
    double distance1() const { return m_distance1; }
    double distance2() const { return m_distance2; }

    void calledOperationAPI() const override;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

protected:
    void fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const override;

private:
    void setConvertType(int line, qint64 v);

    double m_distance1 = 0, m_distance2 = 0;
    qint64 m_convert[3] = {0, 0, 0};
    qint64 m_hyphenConvertType = 0;
    bool m_isPlexNumberHyphen = false;
    bool m_isPrefectureDisplay = false;
    qint64 m_address23Size = 0;
};
