// The free text item: rich text laid out in the item's box, written
// horizontally or in Japanese vertical writing (lines top to bottom, following
// right to left), clipped to the box. The last drawing remembers whether
// characters had to be left out; a selected item then shows a cross handle
// that fits the box to the text (crossHandle()). The item is edited in place
// through a text editor that works on the item's own text storage, and grows
// while the user types (editing()).
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Classes/DesignEditor/Items/KTDETextAreaAttributes.h"
#include "Classes/DesignEditor/Items/KTDETextAreaCrossHandle.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditing.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

#include <memory>

class KTDETextArea : public KTDEObject {
public:
    KTDETextArea();
    ~KTDETextArea() override;

    QString className() const override { return QStringLiteral("KTDETextArea"); }
    std::shared_ptr<KTDEObject> copy() const override;

    // ---- Text.
    // Undoable replacement of every character (the storage object stays).
    void setContents(const vp::AttributedString &text);
    void setContents(const QString &plainText);
    // With the item's own storage: only records the text for undo and
    // announces a change; with another storage: takes its text.
    void setContents(const KTDETextStorageRef &storage);
    const KTDETextStorageRef &contents() const { return m_contents; }
    // A new helper over the item's own text.
    std::shared_ptr<KTDETextStorageHelper> helper() const;

    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    bool drawsTheSameForEveryAddressee() const override { return true; }

    // ---- Direction (undoable; the bounds do not change).
    bool isVertical() const { return m_isVertical; }
    void setVertical(bool vertical);
    // Width and height exchanged about the centre.
    void flipBounds();

    // ---- Sizes.
    QSizeF maxSize() const override;
    QSizeF requiredSize(double limit) const;
    void makeNaturalSize() override;
    QRectF naturalBounds() const;
    void setBounds(const QRectF &r) override;
    QRectF backupBounds() const { return m_backupBounds; }

    KTDEItemCapabilities capabilities() const override;
    bool canRotateByMouse(QPointF point) const override;

    void setValueInMM(KTDEMMField field, double mm) override;

    // ---- Font checks.
    bool passesFontCheck(KTDEFontCheck check) const override;
    void useSystemFontIfNeed() override;

    // ---- Property-list form: "Text" and "TextIsVertical" (keyed archives).
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;

    void calledOperationAPI() const override;

    // ---- In-place editing (the item's editing part).
    KTDETextAreaEditing &editing() { return static_cast<KTDETextAreaEditing &>(KTDEObject::editing()); }
    const KTDETextAreaEditing &editing() const
    {
        return static_cast<const KTDETextAreaEditing &>(KTDEObject::editing());
    }
    // The in-place editor while editing, else nullptr.
    KTDETextAreaEditor *textView() const { return editing().editor(); }

    // ---- Text attributes as the inspectors read and set them.
    KTDETextAreaAttributes &attributes() { return m_attributes; }
    const KTDETextAreaAttributes &attributes() const { return m_attributes; }

    // ---- The cross handle of hidden text.
    KTDETextAreaCrossHandle &crossHandle() { return m_crossHandle; }
    const KTDETextAreaCrossHandle &crossHandle() const { return m_crossHandle; }

private:
    // Its all-characters changes register their undo steps on the item.
    friend class KTDETextAreaAttributes;

    void prv_replaceContents(const vp::AttributedString &text);
    // Draws the text clipped to the rectangle and notes whether characters
    // were left out.
    void prv_drawString(QPainter &painter, const vp::AttributedString &text, const QRectF &rect);

    KTDETextStorageRef m_contents;
    // A change of the text redraws the item.
    vp::ScopedObserver m_contentsObserver;
    bool m_isVertical = false;
    QRectF m_backupBounds;
    KTDETextAreaAttributes m_attributes{*this};
    KTDETextAreaCrossHandle m_crossHandle{*this};
};
