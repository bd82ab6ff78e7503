// The default in-place editor of text areas. It edits the item's own text
// storage: typing, deleting, line breaks, caret movement and selection, and
// marked text from the input method (preedit shown underlined at the caret
// until the input method commits it), and cut, copy and paste of text.
// Typing is undoable on the item's undo manager ("Typing").
//
// The editing logic works without a window, so that it can be driven
// directly; the canvas it is placed on gives it a display
// (KTDETextAreaEditorDisplay): on a widget canvas, a child widget that shows
// the text and forwards key and input-method events here.
#pragma once

#include "Classes/DesignEditor/Items/KTDETextAreaEditor.h"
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

    void setContainerSize(QSizeF lineSize) override { m_containerSize = lineSize; }
    QSizeF containerSize() const override { return m_containerSize; }
    void setHorizontallyResizable(bool on) override { m_hResizable = on; }
    bool isHorizontallyResizable() const override { return m_hResizable; }
    void setVerticallyResizable(bool on) override { m_vResizable = on; }
    bool isVerticallyResizable() const override { return m_vResizable; }
    void setMinSize(QSizeF size) override { m_minSize = size; }
    void setMaxSize(QSizeF size) override { m_maxSize = size; }
    QSizeF minSize() const { return m_minSize; }
    QSizeF maxSize() const { return m_maxSize; }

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
    // The text clipboard: the selection as plain and rich text; a paste puts
    // rich text in with its fonts and colours (not its paragraph styles or
    // kerning), plain text in the typing attributes; the caret ends after it.
    void copySelection();
    void cutSelection();
    void paste();
    bool canPaste() const;
    // Font-panel and colour-panel changes of the edited text: the selection,
    // or the whole line of the caret (with its line feed); the selection is
    // kept. Ignored while the panels are being updated (disableChangeColor).
    vp::TextRange commandRange() const;
    void changeFont(const std::function<vp::Font(const vp::Font &)> &convert);
    void changeAttributes(const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert);
    // The format menu's underline and outline: on the same range, each
    // switched off when the range's first character has it, else on (a
    // single underline; an outline of 3 % of the font size, hollow, in the
    // text colour). Neither names its undo step.
    void underline();
    void outline();
    static constexpr double kOutlineStrokeWidth = 3.0;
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
    void layoutDisplay();
    // Where the layout's container sits in the frame: vertical lines start at
    // the frame's right edge, however wide the container.
    QPointF containerOrigin() const;
    void replaceWithUndo(vp::TextRange range, const vp::AttributedString &text);
    void applyToCommandRange(const std::function<void(vp::TextAttributes &)> &change);
    void changed();
    void redisplay();

    KTDETextArea *m_textArea = nullptr;
    KTDETextStorageRef m_storage;
    KTfillColorChangeLayoutManager m_layout;
    vp::TextAttributes m_typing;
    int m_orientation = 0;
    bool m_changeColorEnabled = true;
    bool m_hResizable = false, m_vResizable = true;
    QSizeF m_containerSize{vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent};
    QSizeF m_minSize, m_maxSize;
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
};
