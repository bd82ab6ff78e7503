// The single-field item: one chosen field of the addressee (by its field
// identifier) as plain text in the item's box, horizontal or vertical, at a
// fixed size with wrapping or shrunk to fit.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Layout/KTDESubitemText.h"

#include <QImage>
#include <functional>

class ContactXMLItem;
namespace vp {
struct TextAttributes;
}

class KTDESubitem : public KTDEObject {
public:
    KTDESubitem();
    QString className() const override { return QStringLiteral("KTDESubitem"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void calledOperationAPI() const override;

    qint64 subitemType() const { return m_subitemType; }
    void setItemType(qint64 identifier);
    void setItemTypeNotations(qint64 identifier, const KTDESubitemNotations &notations);
    KTDESubitemNotations notations() const { return m_notations; }
    KTDESubitemNotations notationsWithItemType(qint64 identifier) const;
    void setNotations(const KTDESubitemNotations &notations) { m_notations = notations; }

    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name);
    vp::Color fontColor() const { return m_fontColor; }
    void setFontColor(const vp::Color &color);
    // 0 fixed size with wrapping, 1 fixed size shrunk to fit, 2 from the box and the text length.
    qint64 fontSizeType() const { return m_fontSizeType; }
    void setFontSizeType(qint64 type);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    bool isVertical() const { return m_isVertical; }
    void setVertical(bool on);
    // Kept in the text attributes of the stored form: the extra advance after
    // each character and the extra space between lines (points), and the
    // paragraph alignment (0 left, 1 right, 2 centre, 3 justified, 4 natural,
    // drawn as left). Values outside the limits are held at the nearer one.
    static constexpr double kKernLimit = 100;
    static constexpr double kLineSpacingLimit = 500;
    double textKern() const { return m_kern; }
    void setTextKern(double kern);
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double spacing);
    qint64 textAlignment() const { return m_alignment; }
    void setTextAlignment(qint64 alignment);
    // Font (at 12 points), colour, kerning and paragraph style as the
    // platform's attribute dictionary, the form the design file keeps; the
    // setter takes what such a dictionary holds (undoable), a missing
    // kerning or paragraph style counting as none.
    QVariantMap fontAttribute() const;
    void setFontAttribute(const QVariantMap &attributes);
    bool isAddSubitemName() const { return m_isAddSubitemName; }
    void setIsAddSubitemName(bool on);
    QString subitemName() const { return m_subitemName; }
    void setSubitemName(const QString &name);
    void setAutoHonorific(bool on);
    void setOnlyCompany(bool on);
    void setDisableLastLine(bool on);
    void setOrganizationNameConvert(bool on);
    void setNumberConvertType(qint64 type);
    void setHyphenConvertType(qint64 type);

    // The text of the last composition, and the one for a contact.
    QString target() const { return m_target; }
    QString textForContact(const ContactXMLItem *contact) const;
    // The size the text was drawn at last (after any shrinking).
    double drawnFontSize() const { return m_drawnFontSize; }

    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    bool drawsStroke() const override { return false; }
    bool canDrawStroke() const override { return false; }
    QSizeF maxSize() const override;
    void setBounds(const QRectF &r) override;
    bool isExistUsingFont() const override;
    bool isUsedAvailableFontFamiliesFont() const override;
    void useSystemFontIfNeed() override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    void drawForContact(QPainter &painter, const ContactXMLItem *contact) const;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

private:
    vp::TextAttributes textAttributes() const;
    void applyTextAttributes(const vp::TextAttributes &a);
    double drawText(QPainter &painter, const QString &text, const QImage &picture) const;
    // The contact's photo for field 7013, else none.
    QImage photoFor(const ContactXMLItem *contact, const QPainter &painter) const;
    template <typename T>
    void setWithUndo(T KTDESubitem::*member, const T &value);
    template <typename T>
    void setNotation(T KTDESubitemNotations::*member, const T &value);

    qint64 m_subitemType = 1000;
    QString m_fontName;
    vp::Color m_fontColor = vp::Color::black();
    qint64 m_fontSizeType = 0;
    double m_fontSize = 12;
    KTDESubitemNotations m_notations;
    bool m_isAddSubitemName = false;
    QString m_subitemName = QStringLiteral("氏名");
    bool m_isVertical = false;
    double m_kern = 0;
    double m_lineSpacing = 0;
    qint64 m_alignment = 0;
    QString m_contents;
    QString m_target;
    QImage m_picture;
    double m_drawnFontSize = 0;
};
