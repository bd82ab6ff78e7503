// The comment placeholder: a box that shows the word "Comment" in its
// upper-left corner. Its direction flag and font fields are only carried
// between the design store's reader and writer.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

class KTDEComment : public KTDEObject {
public:
    KTDEComment();
    ~KTDEComment() override;

    QString className() const override { return QStringLiteral("KTDEComment"); }
    std::shared_ptr<KTDEObject> copy() const override;

    // Undoable replacement of the text; nothing for the item's own storage.
    void setContents(const vp::AttributedString &text);
    void setContents(const QString &plainText);
    const KTDETextStorageRef &contents() const { return m_contents; }

    void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    bool drawsTheSameForEveryAddressee() const override { return true; }

    QSizeF maxSize() const override;
    QSizeF requiredSize(double limit) const;
    void makeNaturalSize() override;
    void setBounds(const QRectF &r) override;

    // Stored direction; it does not change the drawing. No undo, no notice.
    void setVertical(bool vertical) { m_isVertical = vertical; }
    bool isVertical() const { return m_isVertical; }

    // Fields the design store reads and writes by name.
    QVariantMap fontAttribute() const { return m_fontAttribute; }
    void setFontAttribute(const QVariantMap &attributes) { m_fontAttribute = attributes; }
    qint64 fontSizeType() const { return m_fontSizeType; }
    void setFontSizeType(qint64 type) { m_fontSizeType = type; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;

private:
    void observeContents();
    KTDETextStorageRef m_contents;
    // A change of the text is a change of the comment.
    vp::ScopedObserver m_contentsObserver;
    QVariantMap m_fontAttribute;
    qint64 m_fontSizeType = 0;
    double m_fontSize = 0;
    bool m_isVertical = false;
};
