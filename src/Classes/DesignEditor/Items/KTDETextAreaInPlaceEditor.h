// The default in-place editor of text areas. It edits the item's own text
// storage: typing, deleting, line breaks, caret movement and selection, and
// marked text from the input method (preedit shown underlined at the caret
// until the input method commits it); its edit and format commands (cut,
// copy, paste, font and attribute changes) are a part of their own.
// Typing is undoable on the item's undo manager ("Typing").
//
// The editing logic works without a window, so that it can be driven
// directly; the canvas it is placed on gives it a display
// (KTDETextAreaEditorDisplay): on a widget canvas, a child widget that shows
// the text and forwards key and input-method events here.
#pragma once

#include "Classes/DesignEditor/Items/KTDETextAreaEditor.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditorCommands.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditorDisplay.h"
#include "Classes/DesignEditor/Items/KTfillColorChangeLayoutManager.h"

#include <QVariant>
#include <functional>
#include <memory>

class QInputMethodEvent;
class QKeyEvent;
class QPainter;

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

    vp::TextAttributes typingAttributes() const override { return m_typing; }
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

    // ---- Typing (what the key and input-method events do).
    // Replaces the selection with the text in the typing attributes.
    void insertText(const QString &text);
    void deleteBackward();
    void deleteForward();
    void insertNewline() { insertText(QStringLiteral("\n")); }
    // Moves the caret by characters (negative: backwards); extend keeps the anchor.
    void moveCaret(int delta, bool extend);
    void selectAll();
    // The edit and format menu commands of the edited text.
    KTDETextAreaEditorCommands &commands() { return m_commands; }
    // Marked text of the input method: shown at the caret, not yet in the text.
    void setMarkedText(const QString &text, int cursor);
    void unmarkText();
    QString markedText() const { return m_marked; }
    bool hasMarkedText() const { return !m_marked.isEmpty(); }

    // The caret index nearest to a point (page coordinates relative to the
    // frame), and placing the caret there.
    qsizetype characterIndexAtPoint(QPointF point);
    void clickAtPoint(QPointF point, bool extend);

    // Event entry points (the display forwards here; tests may call them).
    bool handleKeyPress(QKeyEvent *event);
    void handleInputMethodEvent(QInputMethodEvent *event);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;

    // Whether the editor's window is the active one (the selection colour).
    void setActive(bool on);
    bool isActive() const { return m_active; }
    // The selection colour of an active editor.
    static vp::Color selectedTextBackgroundColor();

    // Draws the text, the selection, the marked text and the caret with the
    // frame's upper-left corner at (0, 0) of the painter.
    void draw(QPainter &painter);
    // The caret (page coordinates relative to the frame).
    QRectF caretRect();
    // Where the editor shows, when its canvas gave it a display.
    KTDETextAreaEditorDisplay *display() const { return m_display.get(); }

private:
    // The commands edit the storage, the selection and the typing attributes.
    friend class KTDETextAreaEditorCommands;

    void layoutDisplay();
    // Where the layout's container sits in the frame: vertical lines start at
    // the frame's right edge, however wide the container.
    QPointF containerOrigin() const;
    void replaceWithUndo(vp::TextRange range, const vp::AttributedString &text);
    void changed();
    void redisplay();

    KTDETextArea *m_textArea = nullptr;
    KTDETextStorageRef m_storage;
    KTfillColorChangeLayoutManager m_layout;
    vp::TextAttributes m_typing;
    int m_orientation = 0;
    bool m_changeColorEnabled = true;
    KTDETextAreaEditorGeometry m_geometry;
    QRectF m_frame{0, 0, 100, 100};
    KTDETextAreaEditorDelegate *m_delegate = nullptr;
    KTDEDesignViewInterface *m_view = nullptr;
    vp::TextRange m_selection;
    qsizetype m_anchor = 0;
    QString m_marked;
    int m_markedCursor = 0;
    bool m_active = true;
    bool m_hasContainer = true;
    std::unique_ptr<KTDETextAreaEditorDisplay> m_display;
    KTDETextAreaEditorCommands m_commands{*this};
};
