// What typing does in an in-place text editor: inserting and deleting
// characters, line breaks, caret movement and selection by keys and clicks,
// and the input method's marked text (shown at the caret, not yet in the
// text, until the input method commits it). The key and input-method events
// of the editor's display come here. The editor owns one
// (KTDETextAreaInPlaceEditor::typing()).
#pragma once

#include <QPointF>
#include <QString>
#include <QVariant>

class KTDETextAreaInPlaceEditor;
class QInputMethodEvent;
class QKeyEvent;

class KTDETextAreaEditorTyping {
public:
    explicit KTDETextAreaEditorTyping(KTDETextAreaInPlaceEditor &editor) : m_editor(editor) {}
    KTDETextAreaEditorTyping(const KTDETextAreaEditorTyping &) = delete;
    KTDETextAreaEditorTyping &operator=(const KTDETextAreaEditorTyping &) = delete;

    // Replaces the selection with the text in the typing attributes.
    void insertText(const QString &text);
    void deleteBackward();
    void deleteForward();
    void insertNewline() { insertText(QStringLiteral("\n")); }
    // Moves the caret by characters (negative: backwards); extend keeps the anchor.
    void moveCaret(int delta, bool extend);
    void selectAll();
    // Moves the caret to the start or end of its line (the lines of the text
    // are separated by line feeds).
    void moveToLineBoundary(bool toEnd, bool extend);
    // Moves the caret to the same column of the previous or next line.
    void moveLine(int delta, bool extend);
    // Moves the caret to the start of the previous word or the end of the next one.
    void moveWord(int direction, bool extend);
    // Selects the word at a point (page coordinates relative to the frame).
    void selectWordAtPoint(QPointF point);
    // Undoes or redoes the last change of the item's undo manager.
    void undo();
    void redo();
    // Whether the editor takes this key itself rather than letting a menu
    // shortcut have it (select all, copy, paste, undo, Home, word moves...).
    bool isEditingKey(const QKeyEvent *event) const;
    // Places the caret at the character nearest to a point (page coordinates
    // relative to the frame); extend selects from the anchor to there.
    void clickAtPoint(QPointF point, bool extend);

    // Marked text of the input method, with the input method's cursor in it.
    void setMarkedText(const QString &text, int cursor);
    void unmarkText();
    QString markedText() const { return m_marked; }
    bool hasMarkedText() const { return !m_marked.isEmpty(); }
    int markedCursor() const { return m_markedCursor; }
    // Drops the marked text without a redisplay (the text changes anyway).
    void clearMarkedText() { m_marked.clear(); }

    // Event entry points (the display forwards here; tests may call them).
    bool handleKeyPress(QKeyEvent *event);
    void handleInputMethodEvent(QInputMethodEvent *event);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;

private:
    // The selection, or the character before (after) the caret.
    void prv_deleteCharacter(bool forward);
    // Selects from the anchor to the caret.
    void prv_extendSelectionTo(qsizetype caret);
    // Places the caret, or selects from the anchor to it.
    void prv_moveCaretTo(qsizetype caret, bool extend);
    // Undoes (or redoes) a step of the item's undo manager.
    void prv_replay(bool redo);
    // Where the caret is: the end of the selection opposite its anchor.
    qsizetype prv_caret() const;

    KTDETextAreaInPlaceEditor &m_editor;
    QString m_marked;
    int m_markedCursor = 0;
};
