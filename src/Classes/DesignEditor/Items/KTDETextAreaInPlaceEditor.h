// The default in-place editor of text areas. It edits the item's own text
// storage, with the selection and the typing attributes; typing (keys, the
// input method's marked text, caret movement), drawing, and the edit and
// format commands (cut, copy, paste, font and attribute changes) are parts
// of their own. Typing is undoable on the item's undo manager ("Typing").
//
// The editing logic works without a window, so that it can be driven
// directly; the canvas it is placed on gives it a display
// (KTDETextAreaEditorDisplay): on a widget canvas, a child widget that shows
// the text and forwards key and input-method events here.
#pragma once

#include "Classes/DesignEditor/Items/KTDETextAreaEditor.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditorCommands.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditorDisplay.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditorDrawing.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditorTyping.h"

#include <memory>

namespace vp {
class UndoManager;
}

class KTDETextAreaInPlaceEditor : public KTDETextAreaEditor {
public:
    KTDETextAreaInPlaceEditor();
    ~KTDETextAreaInPlaceEditor() override;

    void setTextArea(KTDETextArea *textArea) override;
    KTDETextArea *textArea() const override { return m_textArea; }
    void setLayoutOrientation(int orientation) override;
    int layoutOrientation() const override { return m_orientation; }
    void disableChangeColor() override { m_changeColorEnabled = false; }
    void enableChangeColor() override { m_changeColorEnabled = true; }
    bool isChangeColorEnabled() const override { return m_changeColorEnabled; }

    vp::TextAttributes typingAttributes() const override { return m_typingAttributes; }
    void setTypingAttributes(const vp::TextAttributes &attributes) override;
    void didChangeText() override;

    void setTextStorage(const KTDETextStorageRef &storage) override;
    KTDETextStorageRef textStorage() const override { return m_storage; }
    void detachTextContainer() override;

    KTDETextAreaEditorGeometry &geometry() override { return m_geometry; }
    const KTDETextAreaEditorGeometry &geometry() const override { return m_geometry; }

    void setFrame(const QRectF &frame) override;
    QRectF frame() const override { return m_frame; }
    void setDelegate(KTDETextAreaEditorDelegate *delegate) override { m_delegate = delegate; }
    KTDETextAreaEditorDelegate *delegate() const override { return m_delegate; }

    void addToView(KTDEDesignViewInterface *view) override;
    void removeFromSuperview() override;
    KTDEDesignViewInterface *superview() const override { return m_view; }
    void makeFirstResponder() override;

    void replaceCharactersInRange(vp::TextRange range, const QString &text) override;
    void setSelectedRange(vp::TextRange range) override;
    vp::TextRange selectedRange() const override { return m_selection; }

    // What typing does, and the key and input-method events.
    KTDETextAreaEditorTyping &typing() { return m_typing; }
    const KTDETextAreaEditorTyping &typing() const { return m_typing; }
    // The edit and format menu commands of the edited text.
    KTDETextAreaEditorCommands &commands() { return m_commands; }
    // The text, selection and caret as shown.
    KTDETextAreaEditorDrawing &drawing() { return m_drawing; }
    // Where the editor shows, when its canvas gave it a display.
    KTDETextAreaEditorDisplay *display() const { return m_display.get(); }
    // Redraws the display.
    void redisplay();

private:
    // The commands and typing edit the storage, the selection and the typing
    // attributes.
    friend class KTDETextAreaEditorCommands;
    friend class KTDETextAreaEditorTyping;

    // Replaces a range with undo, leaves the caret after it and tells the
    // delegate. Typing continues the step of the typing before it while the
    // caret stays at the end of that typing and nothing else came between:
    // one run of typing is one step, as in the card's fields.
    void replaceWithUndo(vp::TextRange range, const vp::AttributedString &text, bool typing = false);
    // The text a run of typing replaced, and the range its typing holds now.
    struct TypingRun {
        vp::TextRange range;
        vp::AttributedString replaced;
    };
    bool continuesTypingRun(vp::UndoManager *um, vp::TextRange range, const vp::AttributedString &text) const;
    void changed();

    KTDETextArea *m_textArea = nullptr;
    KTDETextStorageRef m_storage;
    vp::TextAttributes m_typingAttributes;
    int m_orientation = 0;
    bool m_changeColorEnabled = true;
    KTDETextAreaEditorGeometry m_geometry;
    QRectF m_frame{0, 0, 100, 100};
    KTDETextAreaEditorDelegate *m_delegate = nullptr;
    KTDEDesignViewInterface *m_view = nullptr;
    vp::TextRange m_selection;
    qsizetype m_anchor = 0;
    std::unique_ptr<KTDETextAreaEditorDisplay> m_display;
    KTDETextAreaEditorCommands m_commands{*this};
    KTDETextAreaEditorTyping m_typing{*this};
    KTDETextAreaEditorDrawing m_drawing{*this};
    std::shared_ptr<TypingRun> m_run;
    quint64 m_runSerial = 0;
};
