// What a text area asks of the editor that edits it where it stands, and what
// the editor tells its delegate (the text area's editing part). The editors
// come from KTDETextAreaEditing::newTextAreaEditView, which makes a
// KTDETextAreaInPlaceEditor.
//
// Sizes and frames are in sheet points; container sizes are in line
// coordinates (along the lines, across them).
#pragma once

#include "Classes/DesignEditor/Items/KTDETextAreaEditorGeometry.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

#include <QRectF>
#include <QSizeF>

class KTDETextArea;
class KTDEDesignViewInterface;

class KTDETextAreaEditorDelegate {
public:
    virtual ~KTDETextAreaEditorDelegate() = default;
    virtual bool textViewShouldChangeTextInRange(vp::TextRange, const QString &) { return true; }
    virtual void textDidChange() {}
    virtual void textViewDidChangeSelection() {}
    virtual vp::TextAttributes textViewShouldChangeTypingAttributes(const vp::TextAttributes &,
                                                                    const vp::TextAttributes &newAttributes)
    {
        return newAttributes;
    }
};

class KTDETextAreaEditor {
public:
    virtual ~KTDETextAreaEditor() = default;

    // Binds the editor to an item (not owned) and takes its text attributes.
    virtual void setTextArea(KTDETextArea *textArea) = 0;
    virtual KTDETextArea *textArea() const = 0;
    // 0 horizontal, 1 vertical. Also gives the item its direction, flips the
    // item's box when the direction changed, fits the frame to the item and
    // sets the vertical glyph form of the typing attributes.
    virtual void setLayoutOrientation(int orientation) = 0;
    virtual int layoutOrientation() const = 0;
    // While disabled, colour-panel changes are not applied to the text.
    virtual void disableChangeColor() = 0;
    virtual void enableChangeColor() = 0;
    virtual bool isChangeColorEnabled() const = 0;

    // What will be typed next.
    virtual vp::TextAttributes typingAttributes() const = 0;
    virtual void setTypingAttributes(const vp::TextAttributes &attributes) = 0;
    // The text changed outside the editor: redisplay and tell the delegate.
    virtual void didChangeText() = 0;

    // The text the editor edits (the item's own storage); nullptr detaches.
    virtual void setTextStorage(const KTDETextStorageRef &storage) = 0;
    virtual KTDETextStorageRef textStorage() const = 0;
    // Drops the editor's text container (an editor that is not reused).
    virtual void detachTextContainer() = 0;

    // Layout container and growth.
    virtual KTDETextAreaEditorGeometry &geometry() = 0;
    virtual const KTDETextAreaEditorGeometry &geometry() const = 0;

    virtual void setFrame(const QRectF &frame) = 0;
    virtual QRectF frame() const = 0;
    virtual void setDelegate(KTDETextAreaEditorDelegate *delegate) = 0;
    virtual KTDETextAreaEditorDelegate *delegate() const = 0;

    // Placing the editor on a canvas.
    virtual void addToView(KTDEDesignViewInterface *view) = 0;
    virtual void removeFromSuperview() = 0;
    virtual KTDEDesignViewInterface *superview() const = 0;
    virtual void makeFirstResponder() = 0;

    // Editing.
    virtual void replaceCharactersInRange(vp::TextRange range, const QString &text) = 0;
    virtual void setSelectedRange(vp::TextRange range) = 0;
    virtual vp::TextRange selectedRange() const = 0;
};
