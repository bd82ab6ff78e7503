// The single-field item: one chosen field of the addressee (by its field
// identifier) as plain text in the item's box, horizontal or vertical, at a
// fixed size with wrapping or shrunk to fit.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Layout/KTDESubitemDrawing.h"
#include "Classes/DesignEditor/Layout/KTDESubitemStyle.h"
#include "Classes/DesignEditor/Layout/KTDESubitemText.h"

#include <QImage>
#include <functional>

class ContactXMLItem;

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

    // The text style (KTDESubitemStyle); each setter is undoable.
    const KTDESubitemStyle &style() const { return m_style; }
    QString fontName() const { return m_style.fontName; }
    void setFontName(const QString &name);
    vp::Color fontColor() const { return m_style.fontColor; }
    void setFontColor(const vp::Color &color);
    qint64 fontSizeType() const { return m_style.fontSizeType; }
    void setFontSizeType(qint64 type);
    double fontSize() const { return m_style.fontSize; }
    void setFontSize(double size);
    bool isVertical() const { return m_style.isVertical; }
    void setVertical(bool on);
    // Kept in the text attributes of the stored form, held within the
    // style's limits.
    double textKern() const { return m_style.kern; }
    void setTextKern(double kern);
    double lineSpacing() const { return m_style.lineSpacing; }
    void setLineSpacing(double spacing);
    qint64 textAlignment() const { return m_style.alignment; }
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
    // One notation option, undoable (&KTDESubitemNotations::isAutoHonorific, ...).
    template <typename T>
    void setNotation(T KTDESubitemNotations::*member, const T &value);

    // The text of the last composition, and the one for a contact.
    QString target() const { return m_drawn.target; }
    QString textForContact(const ContactXMLItem *contact) const;
    // The size the text was drawn at last (after any shrinking).
    double drawnFontSize() const { return m_drawn.fontSize; }

    QSizeF maxSize() const override;
    void setBounds(const QRectF &r) override;
    bool passesFontCheck(KTDEFontCheck check) const override;
    void useSystemFontIfNeed() override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    void drawForContact(QPainter &painter, const ContactXMLItem *contact) const;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

private:
    template <typename T>
    void setWithUndo(T KTDESubitem::*member, const T &value);
    // One value of the style or the notations, undoable.
    template <typename S, typename T>
    void setPartValue(S KTDESubitem::*part, T S::*member, const T &value);

    qint64 m_subitemType = 1000;
    KTDESubitemStyle m_style;
    KTDESubitemNotations m_notations;
    bool m_isAddSubitemName = false;
    QString m_subitemName = QStringLiteral("氏名");
    QString m_contents;
    KTDESubitemDrawn m_drawn;
};
