// Typing in an in-place text editor: characters in and out by UTF-16
// character (a surrogate pair is one), caret and selection movement, marked
// text, and the key and input-method events.
#include "Classes/DesignEditor/Items/KTDETextAreaEditorTyping.h"

#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {

// The number of UTF-16 units of the character before / at an index.
int unitsBefore(const QString &s, qsizetype i)
{
    if (i >= 2 && s.at(i - 1).isLowSurrogate() && s.at(i - 2).isHighSurrogate())
        return 2;
    return i >= 1 ? 1 : 0;
}

int unitsAt(const QString &s, qsizetype i)
{
    if (i + 1 < s.size() && s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate())
        return 2;
    return i < s.size() ? 1 : 0;
}

} // namespace

void KTDETextAreaEditorTyping::insertText(const QString &text)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    if (text.isEmpty() && e.m_selection.length == 0)
        return;
    m_marked.clear();
    e.replaceWithUndo(e.m_selection, vp::AttributedString(text, e.m_typingAttributes));
}

void KTDETextAreaEditorTyping::deleteBackward() { prv_deleteCharacter(false); }

void KTDETextAreaEditorTyping::deleteForward() { prv_deleteCharacter(true); }

void KTDETextAreaEditorTyping::prv_deleteCharacter(bool forward)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    if (!e.m_storage)
        return;
    if (e.m_selection.length > 0) {
        e.replaceWithUndo(e.m_selection, vp::AttributedString());
        return;
    }
    const QString &s = e.m_storage->string();
    const qsizetype at = e.m_selection.location;
    const int u = forward ? unitsAt(s, at) : unitsBefore(s, at);
    if (u > 0)
        e.replaceWithUndo({forward ? at : at - u, u}, vp::AttributedString());
}

void KTDETextAreaEditorTyping::prv_extendSelectionTo(qsizetype caret)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    const qsizetype a = e.m_anchor;
    e.m_selection = {std::min(a, caret), std::abs(caret - a)};
    if (e.m_delegate)
        e.m_delegate->textViewDidChangeSelection();
    e.redisplay();
}

void KTDETextAreaEditorTyping::moveCaret(int delta, bool extend)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    if (!e.m_storage)
        return;
    const QString &s = e.m_storage->string();
    const vp::TextRange sel = e.m_selection;
    qsizetype caret = extend ? (sel.location == e.m_anchor ? sel.end() : sel.location)
                             : (delta < 0 ? sel.location : sel.end());
    if (!extend && sel.length > 0) {
        // A plain arrow key collapses the selection first.
    } else {
        for (int i = 0; i < std::abs(delta); ++i)
            caret += delta < 0 ? -unitsBefore(s, caret) : unitsAt(s, caret);
    }
    caret = std::clamp<qsizetype>(caret, 0, s.size());
    if (extend)
        prv_extendSelectionTo(caret);
    else
        e.setSelectedRange({caret, 0});
}

void KTDETextAreaEditorTyping::selectAll()
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    if (!e.m_storage)
        return;
    e.m_selection = e.m_storage->wholeRange();
    e.m_anchor = 0;
    if (e.m_delegate)
        e.m_delegate->textViewDidChangeSelection();
    e.redisplay();
}

void KTDETextAreaEditorTyping::clickAtPoint(QPointF point, bool extend)
{
    // A click commits nothing the input method still holds.
    if (m_editor.m_storage)
        m_marked.clear();
    const qsizetype i = m_editor.drawing().characterIndexAtPoint(point);
    if (extend)
        prv_extendSelectionTo(i);
    else
        m_editor.setSelectedRange({i, 0});
}

void KTDETextAreaEditorTyping::setMarkedText(const QString &text, int cursor)
{
    m_marked = text;
    m_markedCursor = std::clamp(cursor, 0, int(text.size()));
    m_editor.redisplay();
}

void KTDETextAreaEditorTyping::unmarkText()
{
    m_marked.clear();
    m_markedCursor = 0;
    m_editor.redisplay();
}

bool KTDETextAreaEditorTyping::handleKeyPress(QKeyEvent *e)
{
    // Keys go to the input method first while text is marked.
    if (hasMarkedText())
        return false;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool vertical = m_editor.m_orientation == 1;
    switch (e->key()) {
    case Qt::Key_Backspace: deleteBackward(); return true;
    case Qt::Key_Delete: deleteForward(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: insertNewline(); return true;
    case Qt::Key_Left:
        if (!vertical)
            moveCaret(-1, shift);
        return true;
    case Qt::Key_Right:
        if (!vertical)
            moveCaret(1, shift);
        return true;
    case Qt::Key_Up:
        if (vertical)
            moveCaret(-1, shift);
        return true;
    case Qt::Key_Down:
        if (vertical)
            moveCaret(1, shift);
        return true;
    default: break;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (e->matches(QKeySequence::Copy)) {
        m_editor.commands().copySelection();
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        m_editor.commands().cutSelection();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        m_editor.commands().paste();
        return true;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c.category() == QChar::Other_Control)
            return false;
    insertText(t);
    return true;
}

void KTDETextAreaEditorTyping::handleInputMethodEvent(QInputMethodEvent *e)
{
    KTDETextAreaInPlaceEditor &ed = m_editor;
    if (!ed.m_storage)
        return;
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        vp::TextRange r = ed.m_selection;
        if (e->replacementLength() > 0) {
            const qsizetype n = ed.m_storage->length();
            const qsizetype from = std::clamp<qsizetype>(r.location + e->replacementStart(), 0, n);
            const qsizetype to = std::clamp<qsizetype>(from + e->replacementLength(), from, n);
            r = {std::min(from, r.location), std::max(to, r.end()) - std::min(from, r.location)};
        }
        m_marked.clear();
        ed.replaceWithUndo(r, vp::AttributedString(e->commitString(), ed.m_typingAttributes));
    }
    int cursor = int(e->preeditString().size());
    for (const QInputMethodEvent::Attribute &a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            cursor = a.start;
    setMarkedText(e->preeditString(), cursor);
}

QVariant KTDETextAreaEditorTyping::inputMethodQuery(Qt::InputMethodQuery q) const
{
    const KTDETextAreaInPlaceEditor &e = m_editor;
    switch (q) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return m_editor.drawing().caretRect();
    case Qt::ImFont: return e.m_typingAttributes.font ? e.m_typingAttributes.font->toQFont() : QFont();
    case Qt::ImCursorPosition: return int(e.m_selection.end());
    case Qt::ImAnchorPosition: return int(e.m_anchor);
    case Qt::ImSurroundingText: return e.m_storage ? e.m_storage->string() : QString();
    case Qt::ImCurrentSelection:
        return e.m_storage ? e.m_storage->string().mid(e.m_selection.location, e.m_selection.length) : QString();
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QVariant();
    }
}
