// The free text item: rich text laid out in the item's box, written
// horizontally or in Japanese vertical writing (lines top to bottom, following
// right to left), clipped to the box. The last drawing remembers whether
// characters had to be left out; a selected item then shows a cross handle
// that fits the box to the text. The item is edited in place through a text
// editor that works on the item's own text storage, and grows while the user
// types.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Items/KTDETextAreaAttributes.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditor.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

#include <functional>
#include <memory>

namespace vp {
class TextLayout;
}

class KTDETextArea : public KTDEObject, public KTDETextAreaEditorDelegate {
public:
    // Usage-report function number of the text tool.
    static constexpr const char *kDesignCharFunctionNo = "M6-0001";

    KTDETextArea();
    ~KTDETextArea() override;

    QString className() const override { return QStringLiteral("KTDETextArea"); }
    std::shared_ptr<KTDEObject> copy() const override;
    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;

    // ---- Text.
    // Undoable replacement of every character (the storage object stays).
    void setContents(const vp::AttributedString &text);
    void setContents(const QString &plainText);
    // With the item's own storage: only records the text for undo and
    // announces a change; with another storage: takes its text.
    void setContents(const KTDETextStorageRef &storage);
    const KTDETextStorageRef &contents() const { return m_contents; }
    // For scripting: a string or rich text passes unchanged, other values
    // become plain text.
    static QVariant coerceValueForContents(const QVariant &value);
    // A new helper over the item's own text.
    std::shared_ptr<KTDETextStorageHelper> helper() const;

    bool drawsStroke() const override { return false; }
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    void drawCrossHandleAtPoint(QPainter &painter, QPointF point, KTDEDesignViewInterface *view);
    // The knobs, the cross handle standing for the one of hidden text.
    void drawKnobsInView(QPainter &painter, KTDEDesignViewInterface *view);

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
    void setBoundsNoUndo(const QRectF &r);
    QRectF backupBounds() const { return m_backupBounds; }
    bool hasHiddenChars() const { return m_hasHiddenChars; }

    KTDEItemCapabilities capabilities() const override;
    bool canRotateByMouse(QPointF point) const override;

    void setValueInMM(KTDEMMField field, double mm) override;

    // ---- Font checks.
    bool isExistUsingFont() const override;
    bool isUsedAvailableFontFamiliesFont() const override;
    void useSystemFontIfNeed() override;

    // ---- Property-list form: "Text" and "TextIsVertical" (keyed archives).
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;

    // The class layout the item draws with: vertical for a vertical item.
    vp::TextLayout *container() const;
    // The in-place editor while editing, else nullptr.
    KTDETextAreaEditor *textView() const { return m_editor; }

    void calledOperationAPI() const override;
    static void sendUsageReport();

    // ---- In-place editing.
    void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view) override;
    void endEditingInView(KTDEDesignViewInterface *view) override;
    void endEditing() override;
    bool textViewShouldChangeTextInRange(vp::TextRange range, const QString &text) override;
    void textDidChange() override;
    void textViewDidChangeSelection() override;
    vp::TextAttributes textViewShouldChangeTypingAttributes(const vp::TextAttributes &oldAttributes,
                                                            const vp::TextAttributes &newAttributes) override;

    // Editor factory (the canvas may install its own); the default makes a
    // KTDETextAreaInPlaceEditor bound to the item.
    using EditViewFactory = std::function<std::unique_ptr<KTDETextAreaEditor>(KTDETextArea *)>;
    static void setEditViewFactory(EditViewFactory factory);
    static std::unique_ptr<KTDETextAreaEditor> newTextAreaEditView(KTDETextArea *textArea);
    // The shared editor and whether an item uses it.
    static KTDETextAreaEditor *sharedEditor();
    static bool isSharedEditorInUse();

    // ---- Text attributes as the inspectors read and set them.
    KTDETextAreaAttributes &attributes() { return m_attributes; }
    const KTDETextAreaAttributes &attributes() const { return m_attributes; }

    // ---- Cross handle and corner-fixed resizing.
    bool prv_isEventInCrossHandle(const KTDEEvent &event, KTDEDesignViewInterface *view) const;
    QPointF prv_crossHandlePositionInGraphicBounds(const QRectF &bounds) const;
    QRectF prv_corssHandleRectAtPoint(QPointF point, KTDEDesignViewInterface *view) const;
    static QPointF prv_rotatedOriginWithBounds(const QRectF &bounds, double angle, QPointF where);
    static QPointF prv_knobLocationForBounds(const QRectF &bounds, qint64 knob);
    static QRectF prv_calcEdgeFixedBoundsWithOldBounds(const QRectF &oldBounds, const QRectF &proposedBounds,
                                                       double angle, qint64 knob);
    void prv_drawString(QPainter &painter, const vp::AttributedString &text, const QRectF &rect);

private:
    // Its all-characters changes register their undo steps on the item.
    friend class KTDETextAreaAttributes;

    void prv_replaceContents(const vp::AttributedString &text);
    void releaseEditor();

    KTDETextStorageRef m_contents;
    bool m_isVertical = false;
    QRectF m_backupBounds;
    double m_angleBeforeEditting = 0;
    KTDETextAreaEditor *m_editor = nullptr;
    std::unique_ptr<KTDETextAreaEditor> m_ownEditor;
    bool m_usesSharedEditor = false;
    bool m_hasHiddenChars = false;
    KTDETextAreaAttributes m_attributes{*this};
};
