// The default in-place editor of text areas: editing logic over the item's
// text storage; the display its canvas gives it shows the text.
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"

#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

void registerReplacement(vp::UndoManager *um, const std::weak_ptr<KTDETextStorage> &ws, vp::TextRange range,
                         const vp::AttributedString &replacement)
{
    auto s = ws.lock();
    if (!um || !s)
        return;
    um->registerUndo(s.get(), [um, ws, range, replacement] {
        auto st = ws.lock();
        if (!st)
            return;
        const vp::AttributedString current = st->attributedString().attributedSubstring(range);
        registerReplacement(um, ws, {range.location, replacement.length()}, current);
        st->replaceCharacters(range, replacement);
    });
    um->setActionName(vp::localizedString(QStringLiteral("Typing"), QStringLiteral("UndoStrings")));
}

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

KTDETextAreaInPlaceEditor::KTDETextAreaInPlaceEditor() = default;

KTDETextAreaInPlaceEditor::~KTDETextAreaInPlaceEditor() = default;

vp::Color KTDETextAreaInPlaceEditor::selectedTextBackgroundColor() { return vp::Color::fromRGB255(179, 215, 255); }

void KTDETextAreaInPlaceEditor::setTextArea(KTDETextArea *textArea)
{
    m_textArea = textArea;
    if (!textArea)
        return;
    const KTDETextStorageRef &c = textArea->contents();
    vp::TextAttributes t = c && !c->isEmpty() ? c->attributesAt(0) : vp::TextAttributes();
    t.verticalGlyphForm = textArea->isVertical() ? 1 : 0;
    m_typing = t;
    m_orientation = textArea->isVertical() ? 1 : 0;
}

void KTDETextAreaInPlaceEditor::setLayoutOrientation(int orientation)
{
    m_orientation = orientation == 1 ? 1 : 0;
    const bool vertical = m_orientation == 1;
    m_layout.setOrientation(vertical ? vp::TextOrientation::Vertical : vp::TextOrientation::Horizontal);
    if (m_textArea) {
        const bool before = m_textArea->isVertical();
        m_textArea->setVertical(vertical);
        if (before != vertical) {
            m_textArea->flipBounds();
            // The lines now run along the other side of the box.
            const QRectF b = m_textArea->bounds();
            const QSizeF paper = m_geometry.maxSize().isEmpty()
                                     ? QSizeF(vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent)
                                     : m_geometry.maxSize();
            m_geometry.setContainerSize(vertical ? QSizeF(b.height(), paper.width())
                                                 : QSizeF(b.width(), paper.height()));
            m_geometry.setHorizontallyResizable(vertical);
            m_geometry.setVerticallyResizable(!vertical);
        }
        setFrame(m_textArea->bounds());
    }
    m_typing.verticalGlyphForm = vertical ? 1 : 0;
    redisplay();
}

void KTDETextAreaInPlaceEditor::setTypingAttributes(const vp::TextAttributes &attributes)
{
    m_typing = m_delegate ? m_delegate->textViewShouldChangeTypingAttributes(m_typing, attributes) : attributes;
}

void KTDETextAreaInPlaceEditor::didChangeText() { changed(); }

void KTDETextAreaInPlaceEditor::changed()
{
    if (m_storage) {
        const qsizetype n = m_storage->length();
        m_selection.location = std::min(m_selection.location, n);
        m_selection.length = std::min(m_selection.length, n - m_selection.location);
        m_anchor = std::min(m_anchor, n);
    }
    if (m_delegate)
        m_delegate->textDidChange();
    redisplay();
}

void KTDETextAreaInPlaceEditor::setTextStorage(const KTDETextStorageRef &storage)
{
    m_storage = storage;
    m_marked.clear();
    const qsizetype n = storage ? storage->length() : 0;
    m_selection = {n, 0};
    m_anchor = n;
    if (storage)
        m_hasContainer = true;
    redisplay();
}

void KTDETextAreaInPlaceEditor::detachTextContainer()
{
    m_hasContainer = false;
    m_layout.setAttributedString(vp::AttributedString());
}

void KTDETextAreaInPlaceEditor::setFrame(const QRectF &frame)
{
    m_frame = frame;
    if (m_display)
        m_display->setFrame(frame, m_view);
}

void KTDETextAreaInPlaceEditor::addToView(KTDEDesignViewInterface *view)
{
    m_view = view;
    if (!m_display && view)
        m_display = view->newTextEditorDisplay(this);
    if (m_display)
        m_display->showInView(view);
}

void KTDETextAreaInPlaceEditor::removeFromSuperview()
{
    if (m_display)
        m_display->removeFromView();
    m_view = nullptr;
}

void KTDETextAreaInPlaceEditor::makeFirstResponder()
{
    m_active = true;
    if (m_display)
        m_display->focus();
}

void KTDETextAreaInPlaceEditor::setActive(bool on)
{
    m_active = on;
    redisplay();
}

void KTDETextAreaInPlaceEditor::redisplay()
{
    if (m_display)
        m_display->redisplay();
}

// ---------------------------------------------------------------- editing

void KTDETextAreaInPlaceEditor::replaceWithUndo(vp::TextRange range, const vp::AttributedString &text)
{
    if (!m_storage)
        return;
    const qsizetype n = m_storage->length();
    range.location = std::clamp<qsizetype>(range.location, 0, n);
    range.length = std::clamp<qsizetype>(range.length, 0, n - range.location);
    if (range.length == 0 && text.isEmpty())
        return;
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRange(range, text.string()))
        return;
    const vp::AttributedString old = m_storage->attributedString().attributedSubstring(range);
    if (m_textArea)
        registerReplacement(m_textArea->undoManager(), m_storage, {range.location, text.length()}, old);
    m_storage->replaceCharacters(range, text);
    m_selection = {range.location + text.length(), 0};
    m_anchor = m_selection.location;
    changed();
    if (m_delegate)
        m_delegate->textViewDidChangeSelection();
}

void KTDETextAreaInPlaceEditor::replaceCharactersInRange(vp::TextRange range, const QString &text)
{
    replaceWithUndo(range, vp::AttributedString(text, m_typing));
}

void KTDETextAreaInPlaceEditor::setSelectedRange(vp::TextRange range)
{
    const qsizetype n = m_storage ? m_storage->length() : 0;
    range.location = std::clamp<qsizetype>(range.location, 0, n);
    range.length = std::clamp<qsizetype>(range.length, 0, n - range.location);
    m_selection = range;
    m_anchor = range.location;
    if (m_storage && range.length == 0 && range.location > 0) {
        // Typing continues in the attributes of the character before the caret.
        vp::TextAttributes t = m_storage->attributesAt(range.location - 1);
        t.verticalGlyphForm = m_orientation;
        m_typing = t;
    }
    if (m_delegate)
        m_delegate->textViewDidChangeSelection();
    redisplay();
}

void KTDETextAreaInPlaceEditor::insertText(const QString &text)
{
    if (text.isEmpty() && m_selection.length == 0)
        return;
    m_marked.clear();
    replaceWithUndo(m_selection, vp::AttributedString(text, m_typing));
}

void KTDETextAreaInPlaceEditor::deleteBackward()
{
    if (!m_storage)
        return;
    if (m_selection.length > 0) {
        replaceWithUndo(m_selection, vp::AttributedString());
        return;
    }
    const int u = unitsBefore(m_storage->string(), m_selection.location);
    if (u > 0)
        replaceWithUndo({m_selection.location - u, u}, vp::AttributedString());
}

void KTDETextAreaInPlaceEditor::deleteForward()
{
    if (!m_storage)
        return;
    if (m_selection.length > 0) {
        replaceWithUndo(m_selection, vp::AttributedString());
        return;
    }
    const int u = unitsAt(m_storage->string(), m_selection.location);
    if (u > 0)
        replaceWithUndo({m_selection.location, u}, vp::AttributedString());
}

void KTDETextAreaInPlaceEditor::moveCaret(int delta, bool extend)
{
    if (!m_storage)
        return;
    const QString &s = m_storage->string();
    qsizetype caret = extend ? (m_selection.location == m_anchor ? m_selection.end() : m_selection.location)
                             : (delta < 0 ? m_selection.location : m_selection.end());
    if (!extend && m_selection.length > 0) {
        // A plain arrow key collapses the selection first.
    } else {
        for (int i = 0; i < std::abs(delta); ++i)
            caret += delta < 0 ? -unitsBefore(s, caret) : unitsAt(s, caret);
    }
    caret = std::clamp<qsizetype>(caret, 0, s.size());
    if (extend) {
        const qsizetype a = m_anchor;
        m_selection = {std::min(a, caret), std::abs(caret - a)};
        if (m_delegate)
            m_delegate->textViewDidChangeSelection();
        redisplay();
    } else {
        setSelectedRange({caret, 0});
    }
}

void KTDETextAreaInPlaceEditor::selectAll()
{
    if (!m_storage)
        return;
    m_selection = m_storage->wholeRange();
    m_anchor = 0;
    if (m_delegate)
        m_delegate->textViewDidChangeSelection();
    redisplay();
}

void KTDETextAreaInPlaceEditor::setMarkedText(const QString &text, int cursor)
{
    m_marked = text;
    m_markedCursor = std::clamp(cursor, 0, int(text.size()));
    redisplay();
}

void KTDETextAreaInPlaceEditor::unmarkText()
{
    m_marked.clear();
    m_markedCursor = 0;
    redisplay();
}

bool KTDETextAreaInPlaceEditor::handleKeyPress(QKeyEvent *e)
{
    // Keys go to the input method first while text is marked.
    if (hasMarkedText())
        return false;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool vertical = m_orientation == 1;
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
        m_commands.copySelection();
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        m_commands.cutSelection();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        m_commands.paste();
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

void KTDETextAreaInPlaceEditor::handleInputMethodEvent(QInputMethodEvent *e)
{
    if (!m_storage)
        return;
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        vp::TextRange r = m_selection;
        if (e->replacementLength() > 0) {
            const qsizetype from = std::clamp<qsizetype>(r.location + e->replacementStart(), 0, m_storage->length());
            const qsizetype to = std::clamp<qsizetype>(from + e->replacementLength(), from, m_storage->length());
            r = {std::min(from, r.location), std::max(to, r.end()) - std::min(from, r.location)};
        }
        m_marked.clear();
        replaceWithUndo(r, vp::AttributedString(e->commitString(), m_typing));
    }
    int cursor = int(e->preeditString().size());
    for (const QInputMethodEvent::Attribute &a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            cursor = a.start;
    setMarkedText(e->preeditString(), cursor);
}

QVariant KTDETextAreaInPlaceEditor::inputMethodQuery(Qt::InputMethodQuery q) const
{
    auto *self = const_cast<KTDETextAreaInPlaceEditor *>(this);
    switch (q) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return self->caretRect();
    case Qt::ImFont: return m_typing.font ? m_typing.font->toQFont() : QFont();
    case Qt::ImCursorPosition: return int(m_selection.end());
    case Qt::ImAnchorPosition: return int(m_anchor);
    case Qt::ImSurroundingText: return m_storage ? m_storage->string() : QString();
    case Qt::ImCurrentSelection:
        return m_storage ? m_storage->string().mid(m_selection.location, m_selection.length) : QString();
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QVariant();
    }
}

QPointF KTDETextAreaInPlaceEditor::containerOrigin() const
{
    if (m_orientation != 1)
        return QPointF(0, 0);
    return QPointF(m_frame.width() - m_layout.pageSize().width(), 0);
}

qsizetype KTDETextAreaInPlaceEditor::characterIndexAtPoint(QPointF point)
{
    if (!m_storage)
        return 0;
    m_marked.clear();
    layoutDisplay();
    point -= containerOrigin();
    const bool vertical = m_orientation == 1;
    const QList<vp::TextLayout::Line> &lines = m_layout.lines();
    if (lines.isEmpty())
        return 0;
    // The line under the point: across the lines, y for horizontal text and x
    // (lines following leftwards) for vertical text; past the last line, the last.
    int chosen = int(lines.size()) - 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF r = m_layout.pageRectFromLineRect(lines[i].rect);
        const bool inside = vertical ? point.x() >= r.left() : point.y() <= r.bottom();
        if (inside) {
            chosen = i;
            break;
        }
    }
    const vp::TextRange chars = lines[chosen].characters;
    qsizetype end = chars.end();
    const QString &s = m_storage->string();
    if (end > chars.location && end <= s.size() && s.at(end - 1) == QLatin1Char('\n'))
        --end;
    for (qsizetype i = chars.location; i < end; ++i) {
        const QRectF r = m_layout.pageRectFromLineRect(m_layout.boundingRectForCharacterRange({i, 1}));
        const double along = vertical ? point.y() : point.x();
        const double mid = vertical ? r.center().y() : r.center().x();
        if (along < mid)
            return i;
    }
    return end;
}

void KTDETextAreaInPlaceEditor::clickAtPoint(QPointF point, bool extend)
{
    const qsizetype i = characterIndexAtPoint(point);
    if (extend) {
        const qsizetype a = m_anchor;
        m_selection = {std::min(a, i), std::abs(i - a)};
        if (m_delegate)
            m_delegate->textViewDidChangeSelection();
        redisplay();
        return;
    }
    setSelectedRange({i, 0});
}

// ---------------------------------------------------------------- drawing

void KTDETextAreaInPlaceEditor::layoutDisplay()
{
    m_layout.setContainerSize(m_geometry.containerSize());
    vp::AttributedString display = m_storage ? m_storage->attributedString() : vp::AttributedString();
    if (!m_marked.isEmpty())
        display.replaceCharacters(m_selection, vp::AttributedString(m_marked, m_typing));
    m_layout.setAttributedString(display);
}

QRectF KTDETextAreaInPlaceEditor::caretRect()
{
    layoutDisplay();
    const qsizetype n = m_layout.attributedString().length();
    const qsizetype caret = m_marked.isEmpty() ? m_selection.end() : m_selection.location + m_markedCursor;
    QRectF line;
    double x = m_layout.lineFragmentPadding();
    if (caret < n) {
        line = m_layout.boundingRectForCharacterRange({caret, 1});
        x = line.left();
    } else if (n > 0 && m_layout.attributedString().string().at(n - 1) != QLatin1Char('\n')) {
        line = m_layout.boundingRectForCharacterRange({n - 1, 1});
        x = line.right();
    }
    if (line.isNull()) {
        // An empty text, or the caret on a new empty last line.
        const vp::Font f = m_typing.font.value_or(KTDEFonts::systemFontOfSize(12));
        const QRectF u = m_layout.usedRect();
        const double y = n > 0 ? u.bottom() : 0;
        line = QRectF(x, y, 1, f.lineHeight());
    }
    return m_layout.pageRectFromLineRect(QRectF(x, line.top(), 1, line.height())).translated(containerOrigin());
}

void KTDETextAreaInPlaceEditor::draw(QPainter &p)
{
    if (!m_hasContainer)
        return;
    layoutDisplay();
    p.save();
    const QRectF caret = m_active && m_selection.length == 0 ? caretRect() : QRectF();
    p.translate(containerOrigin());
    if (m_selection.length > 0 && m_marked.isEmpty()) {
        const QRectF r = m_layout.pageRectFromLineRect(m_layout.boundingRectForCharacterRange(m_selection));
        const vp::Color c = m_active ? selectedTextBackgroundColor()
                                     : KTfillColorChangeLayoutManager::secondarySelectedControlColor();
        m_layout.fillBackgroundRectArray(p, {r}, m_selection, c);
    }
    m_layout.draw(p, QPointF(0, 0));
    if (!m_marked.isEmpty()) {
        const QRectF m = m_layout.pageRectFromLineRect(
            m_layout.boundingRectForCharacterRange({m_selection.location, m_marked.size()}));
        p.setPen(QPen(Qt::black, 1));
        if (m_orientation == 1)
            p.drawLine(m.topRight(), m.bottomRight());
        else
            p.drawLine(m.bottomLeft(), m.bottomRight());
    }
    p.restore();
    if (!caret.isNull())
        p.fillRect(caret, Qt::black);
}
