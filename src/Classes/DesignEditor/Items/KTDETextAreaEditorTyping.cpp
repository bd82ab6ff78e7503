// Typing in an in-place text editor: characters in and out by UTF-16
// character (a surrogate pair is one), caret and selection movement, marked
// text, and the key and input-method events.
#include "Classes/DesignEditor/Items/KTDETextAreaEditorTyping.h"

#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {

// The number of UTF-16 units of the character before / at an index.
int unitsBefore(const QString &s, qsizetype i)
{
    // A pair counts as two units when its halves stand in the right order, so a lone surrogate is
    // stepped over by itself. For a text of "a" and one pair (size 3), index 3 gives 2, index 1
    // gives 1 and index 0 gives 0.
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

// Kinds of characters whose runs make a word: Japanese text has no blanks
// between words, so a change of script (kanji, hiragana, katakana, Latin
// letters and digits) ends one.
enum class CharKind { Space, Han, Hiragana, Katakana, Letter, Other };

CharKind kindOf(QChar c)
{
    if (c.isSpace())
        return CharKind::Space;
    // Both halves of a surrogate pair get the same kind, so a word boundary never falls inside the
    // pair.
    if (c.isSurrogate() || c == QChar(0x3005)) // supplementary kanji, 々
        return CharKind::Han;
    // Unicode gives this mark the Common script, so without this test it would end up as Letter
    // below and split a katakana word such as コーヒー.
    if (c == QChar(0x30FC)) // ー
        return CharKind::Katakana;
    switch (c.script()) {
    case QChar::Script_Han: return CharKind::Han;
    case QChar::Script_Hiragana: return CharKind::Hiragana;
    case QChar::Script_Katakana: return CharKind::Katakana;
    default: break;
    }
    // Latin letters and digits get here because their scripts are not in the switch; with the
    // underscore they form one run, so "foo_1" is a single word, while punctuation makes runs of
    // its own.
    return c.isLetterOrNumber() || c == QLatin1Char('_') ? CharKind::Letter : CharKind::Other;
}

// Skips blanks, then the run of one kind after them. In "ab  cd." index 2 moves to 4 over the
// blanks and ends at 6, before the full stop. A line feed counts as a blank, so the search crosses
// lines.
qsizetype nextWordEnd(const QString &s, qsizetype i)
{
    while (i < s.size() && kindOf(s.at(i)) == CharKind::Space)
        ++i;
    if (i >= s.size())
        return s.size();
    const CharKind k = kindOf(s.at(i));
    while (i < s.size() && kindOf(s.at(i)) == k)
        ++i;
    return i;
}

// The mirror of nextWordEnd: in "ab  cd" index 4 goes back over the blanks to 2 and then to 0.
qsizetype previousWordStart(const QString &s, qsizetype i)
{
    while (i > 0 && kindOf(s.at(i - 1)) == CharKind::Space)
        --i;
    if (i <= 0)
        return 0;
    const CharKind k = kindOf(s.at(i - 1));
    while (i > 0 && kindOf(s.at(i - 1)) == k)
        --i;
    return i;
}

qsizetype lineStart(const QString &s, qsizetype i)
{
    // Looks from i - 1 so that a caret standing on a line feed still belongs to the line this
    // ends: in "ab\ncd" index 2 gives 0, and index 3 gives 3. The test for 0 is needed because
    // lastIndexOf() takes a start of -1 as the last character.
    return i <= 0 ? 0 : s.lastIndexOf(QLatin1Char('\n'), i - 1) + 1;
}

qsizetype lineEnd(const QString &s, qsizetype i)
{
    // Gives the index of the line feed itself, or the text's size on the last line; an index
    // already on a line feed is returned unchanged.
    const qsizetype n = s.indexOf(QLatin1Char('\n'), i);
    return n < 0 ? s.size() : n;
}

} // namespace

void KTDETextAreaEditorTyping::insertText(const QString &text)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    // An empty text with a selection still goes on, as it deletes the selected characters; without
    // one there is nothing to change and no replacement is made.
    if (text.isEmpty() && e.m_selection.length == 0)
        return;
    m_marked.clear();
    e.replaceWithUndo(e.m_selection, vp::AttributedString(text, e.m_typingAttributes), true);
}

void KTDETextAreaEditorTyping::deleteBackward() { prv_deleteCharacter(false); }

void KTDETextAreaEditorTyping::deleteForward() { prv_deleteCharacter(true); }

// A selection is deleted whole, whichever the direction. Otherwise a single character goes, both
// halves of a surrogate pair together: deleting backward at 3 with a pair before the caret removes
// {1, 2}. At the start (backward) or end (forward) of the text the unit count is 0 and nothing is
// replaced.
void KTDETextAreaEditorTyping::prv_deleteCharacter(bool forward)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    if (!e.m_storage)
        return;
    if (e.m_selection.length > 0) {
        e.replaceWithUndo(e.m_selection, vp::AttributedString(), true);
        return;
    }
    const QString &s = e.m_storage->string();
    const qsizetype at = e.m_selection.location;
    const int u = forward ? unitsAt(s, at) : unitsBefore(s, at);
    if (u > 0)
        e.replaceWithUndo({forward ? at : at - u, u}, vp::AttributedString(), true);
}

// Sets the selection directly and leaves m_anchor alone, so later extensions still turn around the
// same point: anchor 5 with the caret at 2 gives {2, 3}, and moving on to 7 gives {5, 2}. The
// delegate and the display are told here, since setSelectedRange() is not used.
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
    // When extending, the end opposite the anchor moves. Otherwise the caret starts from the
    // selection's edge on the side of the movement: {2, 3} collapses to 2 going backward and to 5
    // going forward, and the branch below adds no further step.
    qsizetype caret = extend ? (sel.location == e.m_anchor ? sel.end() : sel.location)
                             : (delta < 0 ? sel.location : sel.end());
    if (!extend && sel.length > 0) {
        // A plain arrow key collapses the selection first.
    } else {
        // The step is measured again from each new position, so a surrogate pair is crossed as one
        // character; at either end of the text the step is 0 and the caret stays.
        for (int i = 0; i < std::abs(delta); ++i)
            caret += delta < 0 ? -unitsBefore(s, caret) : unitsAt(s, caret);
    }
    caret = std::clamp<qsizetype>(caret, 0, s.size());
    if (extend)
        prv_extendSelectionTo(caret);
    else
        e.setSelectedRange({caret, 0});
}

// The selection stores no direction, so the caret is derived from the anchor: {2, 3} has its caret
// at 5 with the anchor at 2, and at 2 with the anchor at 5.
qsizetype KTDETextAreaEditorTyping::prv_caret() const
{
    const vp::TextRange sel = m_editor.m_selection;
    return sel.location == m_editor.m_anchor ? sel.end() : sel.location;
}

// The shared last step of the line, word and document moves: it clamps the position to the text,
// or to 0 when there is no storage, before placing or extending.
void KTDETextAreaEditorTyping::prv_moveCaretTo(qsizetype caret, bool extend)
{
    const qsizetype n = m_editor.m_storage ? m_editor.m_storage->length() : 0;
    caret = std::clamp<qsizetype>(caret, 0, n);
    if (extend)
        prv_extendSelectionTo(caret);
    else
        m_editor.setSelectedRange({caret, 0});
}

void KTDETextAreaEditorTyping::moveToLineBoundary(bool toEnd, bool extend)
{
    if (!m_editor.m_storage)
        return;
    const QString &s = m_editor.m_storage->string();
    const qsizetype caret = prv_caret();
    prv_moveCaretTo(toEnd ? lineEnd(s, caret) : lineStart(s, caret), extend);
}

// Moves one line per call; just the sign of delta counts. Lines are those between line feeds, not
// the wrapped lines on screen, and the column is counted in UTF-16 units anew from the caret at
// each call.
void KTDETextAreaEditorTyping::moveLine(int delta, bool extend)
{
    if (!m_editor.m_storage || delta == 0)
        return;
    const QString &s = m_editor.m_storage->string();
    const qsizetype caret = prv_caret();
    const qsizetype start = lineStart(s, caret);
    const qsizetype column = caret - start;
    qsizetype target;
    if (delta < 0) {
        // From the first line the caret goes to the start of the text.
        if (start == 0) {
            target = 0;
        } else {
            // start - 1 is the line feed ending the previous line, which is also the furthest the
            // caret may go there. In "ab\ncdef" from index 7 the column is 4, and min(0 + 4, 2)
            // puts the caret at 2.
            const qsizetype previous = lineStart(s, start - 1);
            target = std::min(previous + column, start - 1);
        }
    } else {
        const qsizetype end = lineEnd(s, caret);
        if (end >= s.size()) {
            target = s.size();
        } else {
            const qsizetype next = end + 1;
            // A shorter next line stops the caret at its end: in "abcd\nef" index 3 has column 3,
            // the next line starts at 5, and min(8, 7) gives 7.
            target = std::min(next + column, lineEnd(s, next));
        }
    }
    // Never between the halves of a surrogate pair.
    if (target > 0 && target < s.size() && s.at(target).isLowSurrogate())
        --target;
    prv_moveCaretTo(target, extend);
}

void KTDETextAreaEditorTyping::moveWord(int direction, bool extend)
{
    if (!m_editor.m_storage)
        return;
    const QString &s = m_editor.m_storage->string();
    const qsizetype caret = prv_caret();
    prv_moveCaretTo(direction < 0 ? previousWordStart(s, caret) : nextWordEnd(s, caret), extend);
}

void KTDETextAreaEditorTyping::selectWordAtPoint(QPointF point)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    if (!e.m_storage)
        return;
    // Has to come before the hit test: with marked text in the layout, the index found would not
    // fit the stored string.
    m_marked.clear();
    const QString &s = e.m_storage->string();
    if (s.isEmpty())
        return;
    qsizetype i = std::clamp<qsizetype>(e.drawing().characterIndexAtPoint(point), 0, s.size());
    // At the end of a line the word before the caret is meant.
    if (i > 0 && (i == s.size() || s.at(i) == QLatin1Char('\n')))
        --i;
    const CharKind k = kindOf(s.at(i));
    qsizetype from = i, to = i + 1;
    // A line feed is of the Space kind, so it is tested apart to keep a run of blanks within its
    // line. If the character found is itself a line feed, as on an empty line, just that one is
    // selected. In "ab cd" index 5 steps back to 4 and the run widens to {3, 2}.
    if (s.at(i) != QLatin1Char('\n')) {
        while (from > 0 && kindOf(s.at(from - 1)) == k && s.at(from - 1) != QLatin1Char('\n'))
            --from;
        while (to < s.size() && kindOf(s.at(to)) == k && s.at(to) != QLatin1Char('\n'))
            ++to;
    }
    e.setSelectedRange({from, to - from});
}

void KTDETextAreaEditorTyping::undo() { prv_replay(false); }

void KTDETextAreaEditorTyping::redo() { prv_replay(true); }

void KTDETextAreaEditorTyping::prv_replay(bool redo)
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    vp::UndoManager *um = e.m_textArea ? e.m_textArea->link().undoManager() : nullptr;
    // There is no undo manager without a text area. A refused step returns before the marked text
    // is cleared, so it leaves the input method's text alone.
    if (!um || !(redo ? um->canRedo() : um->canUndo()))
        return;
    m_marked.clear();
    if (redo)
        um->redo();
    else
        um->undo();
    // The caret stays inside the text the step gave back.
    e.changed();
}

bool KTDETextAreaEditorTyping::isEditingKey(const QKeyEvent *e) const
{
    // While text is marked every key is the input method's.
    if (hasMarkedText())
        return true;
    // Undo and redo stay in the text while they undo its typing; an earlier
    // change (the item's creation) is the menu's, which ends the editing.
    const KTDETextAreaInPlaceEditor &ed = m_editor;
    vp::UndoManager *um = ed.m_textArea ? ed.m_textArea->link().undoManager() : nullptr;
    const QString typing = vp::localizedString(QStringLiteral("Typing"), QStringLiteral("UndoStrings"));
    // Undo and redo are decided here for good: when the next step's name is not the localised
    // typing name, the key is turned down without reaching the tests below.
    if (e->matches(QKeySequence::Undo))
        return um && um->canUndo() && um->undoActionName() == typing;
    if (e->matches(QKeySequence::Redo))
        return um && um->canRedo() && um->redoActionName() == typing;
    // handleKeyPress() acts on these same shortcuts and on the keys in the switch below, so the
    // two methods have to agree: a key claimed here but not handled there would do nothing in
    // either the text or the menu.
    for (QKeySequence::StandardKey k :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
          QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
          QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument})
        if (e->matches(k))
            return true;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default: break;
    }
    // Plain characters are typed, never menu shortcuts.
    const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Shift and the keypad flag are masked out, so a capital letter or a keypad digit counts as
    // plain typing, while a letter held with Control does not.
    return m == Qt::NoModifier && !e->text().isEmpty() && e->text().at(0).isPrint();
}

void KTDETextAreaEditorTyping::selectAll()
{
    KTDETextAreaInPlaceEditor &e = m_editor;
    if (!e.m_storage)
        return;
    e.m_selection = e.m_storage->wholeRange();
    // With the anchor at the start the caret counts as being at the end, so extending backward
    // afterwards shrinks the selection from its end.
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
    // Read after the marked text is dropped, so the index refers to the stored text that the
    // selection is set in.
    const qsizetype i = m_editor.drawing().characterIndexAtPoint(point);
    if (extend)
        prv_extendSelectionTo(i);
    else
        m_editor.setSelectedRange({i, 0});
}

// The text is held here and merged in for display, so it enters neither the storage nor the undo
// steps. An empty text is the same as having none. The cursor is kept within the text: 7 for a
// text of three units becomes 3.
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

// Returns true when the key was used up here; false leaves it to the caller. The Shift state
// serves as the extend flag for the movements.
bool KTDETextAreaEditorTyping::handleKeyPress(QKeyEvent *e)
{
    // Keys go to the input method first while text is marked.
    if (hasMarkedText())
        return false;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool vertical = m_editor.m_orientation == 1;
    const qsizetype length = m_editor.m_storage ? m_editor.m_storage->length() : 0;
    // The standard shortcuts are matched before the key codes because they share keys with them: a
    // word move made with an arrow key would otherwise reach the switch as a plain Left or Right
    // and move by one character, and a document move on Home would stop at the line's start.
    if (e->matches(QKeySequence::MoveToNextWord) || e->matches(QKeySequence::SelectNextWord)) {
        moveWord(1, shift);
        return true;
    }
    if (e->matches(QKeySequence::MoveToPreviousWord) || e->matches(QKeySequence::SelectPreviousWord)) {
        moveWord(-1, shift);
        return true;
    }
    if (e->matches(QKeySequence::MoveToStartOfDocument) || e->matches(QKeySequence::SelectStartOfDocument)) {
        prv_moveCaretTo(0, shift);
        return true;
    }
    if (e->matches(QKeySequence::MoveToEndOfDocument) || e->matches(QKeySequence::SelectEndOfDocument)) {
        prv_moveCaretTo(length, shift);
        return true;
    }
    if (e->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (e->matches(QKeySequence::Redo)) {
        redo();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Home: moveToLineBoundary(false, shift); return true;
    case Qt::Key_End: moveToLineBoundary(true, shift); return true;
    case Qt::Key_Backspace: deleteBackward(); return true;
    case Qt::Key_Delete: deleteForward(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: insertNewline(); return true;
    // Vertical lines run from right to left: Left goes to the next line.
    case Qt::Key_Left:
        if (vertical)
            moveLine(1, shift);
        else
            moveCaret(-1, shift);
        return true;
    case Qt::Key_Right:
        if (vertical)
            moveLine(-1, shift);
        else
            moveCaret(1, shift);
        return true;
    case Qt::Key_Up:
        if (vertical)
            moveCaret(-1, shift);
        else
            moveLine(-1, shift);
        return true;
    case Qt::Key_Down:
        if (vertical)
            moveCaret(1, shift);
        else
            moveLine(1, shift);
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
    // One control character rejects the whole text, so keys such as Escape or Tab insert nothing.
    // Return and Enter never get this far, as the switch turns them into a line feed.
    for (QChar c : t)
        if (c.category() == QChar::Other_Control)
            return false;
    insertText(t);
    return true;
}

// Handles the committed text first and the new marked text after it, since one event can carry
// both: the new marked text then shows at the selection left by the commit. An event with marked
// text alone changes nothing in the storage.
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
            // The range grows to cover both the part the input method replaces and the selection,
            // with whatever lies between. In a text of 10, selection {5, 2} with start -2 and
            // length 1 gives from 3 and to 4, so {3, 4} is replaced.
            r = {std::min(from, r.location), std::max(to, r.end()) - std::min(from, r.location)};
        }
        // Dropped before the replacement so that a layout made meanwhile does not show the marked
        // text beside the committed one.
        m_marked.clear();
        ed.replaceWithUndo(r, vp::AttributedString(e->commitString(), ed.m_typingAttributes), true);
    }
    // The cursor stands at the end of the marked text unless the event carries a Cursor attribute.
    int cursor = int(e->preeditString().size());
    for (const QInputMethodEvent::Attribute &a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            cursor = a.start;
    // Also runs when the event has no marked text: the empty string ends the marking and redraws
    // the editor.
    setMarkedText(e->preeditString(), cursor);
}

QVariant KTDETextAreaEditorTyping::inputMethodQuery(Qt::InputMethodQuery q) const
{
    const KTDETextAreaInPlaceEditor &e = m_editor;
    switch (q) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return m_editor.drawing().caretRect();
    case Qt::ImFont: return e.m_typingAttributes.font ? e.m_typingAttributes.font->toQFont() : QFont();
    // The cursor and anchor positions are indices into the whole stored text, which is what
    // ImSurroundingText returns; the marked text is in neither.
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
