// Drawing an in-place text editor: the edited text laid out with its marked
// text, the selection, the caret, and the character under a point.
#include "Classes/DesignEditor/Items/KTDETextAreaEditorDrawing.h"

#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"

#include <QPainter>

vp::Color KTDETextAreaEditorDrawing::selectedTextBackgroundColor() { return vp::Color::fromRGB255(179, 215, 255); }

// Clears the flag that draw() tests first and empties the layout, so nothing is painted until
// attachTextContainer() sets the flag again; the editor's text storage is not touched here.
void KTDETextAreaEditorDrawing::detachTextContainer()
{
    m_hasContainer = false;
    m_layout.setAttributedString(vp::AttributedString());
}

void KTDETextAreaEditorDrawing::setActive(bool on)
{
    m_active = on;
    m_editor.redisplay();
}

// Builds the text as shown, which can differ from the stored text: marked text stands in for the
// selection in a composed string, and the storage stays as it is. draw(), caretRect() and
// characterIndexAtPoint() call this before they measure, so the layout follows the current text,
// container size and marked text. With "abcd" stored, {1, 2} selected and "xyz" marked, the layout
// holds "axyzd".
void KTDETextAreaEditorDrawing::prv_layoutDisplay()
{
    m_layout.setContainerSize(m_editor.geometry().containerSize());
    const KTDETextStorageRef storage = m_editor.textStorage();
    vp::AttributedString display = storage ? storage->attributedString() : vp::AttributedString();
    const KTDETextAreaEditorTyping &typing = m_editor.typing();
    if (typing.hasMarkedText())
        display.replaceCharacters(m_editor.selectedRange(),
                                  vp::AttributedString(typing.markedText(), m_editor.typingAttributes()));
    m_layout.setAttributedString(display);
}

// The vertical offset reads the layout's page size, so prv_layoutDisplay() has to run first. A
// frame 100 wide with a page 300 wide gives x = -200, which puts the page's right edge on the
// frame's.
QPointF KTDETextAreaEditorDrawing::prv_containerOrigin() const
{
    if (m_editor.layoutOrientation() != 1)
        return QPointF(0, 0);
    return QPointF(m_editor.frame().width() - m_layout.pageSize().width(), 0);
}

qsizetype KTDETextAreaEditorDrawing::characterIndexAtPoint(QPointF point)
{
    const KTDETextStorageRef storage = m_editor.textStorage();
    if (!storage)
        return 0;
    // The layout's line ranges count displayed characters while the string below is the stored
    // one. The click methods in the typing class drop the marked text before they ask, so both use
    // the same indices.
    prv_layoutDisplay();
    point -= prv_containerOrigin();
    const bool vertical = m_editor.layoutOrientation() == 1;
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
    const QString &s = storage->string();
    // A line's range includes its line feed. Taking that off makes a point past the line's end
    // give the index before the line feed, not the start of the next line: for "ab\ncd" the first
    // line's end goes from 3 to 2.
    if (end > chars.location && end <= s.size() && s.at(end - 1) == QLatin1Char('\n'))
        --end;
    for (qsizetype i = chars.location; i < end; ++i) {
        const QRectF r = m_layout.pageRectFromLineRect(m_layout.boundingRectForCharacterRange({i, 1}));
        const double along = vertical ? point.y() : point.x();
        const double mid = vertical ? r.center().y() : r.center().x();
        // The middle of a character decides the side: for one reaching from 10 to 20, a point at
        // 14 gives its own index and 16 moves on to the next.
        if (along < mid)
            return i;
    }
    return end;
}

QRectF KTDETextAreaEditorDrawing::caretRect()
{
    prv_layoutDisplay();
    const KTDETextAreaEditorTyping &typing = m_editor.typing();
    const vp::TextRange sel = m_editor.selectedRange();
    const qsizetype n = m_layout.attributedString().length();
    // With marked text the caret counts from the selection's start, where the marked text was put
    // in; this index belongs to the displayed text, not the stored one.
    const qsizetype caret = typing.hasMarkedText() ? sel.location + typing.markedCursor() : sel.end();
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
        const vp::Font f = m_editor.typingAttributes().font.value_or(KTDEFonts::systemFontOfSize(12));
        const QRectF u = m_layout.usedRect();
        const double y = n > 0 ? u.bottom() : 0;
        line = QRectF(x, y, 1, f.lineHeight());
    }
    return m_layout.pageRectFromLineRect(QRectF(x, line.top(), 1, line.height())).translated(prv_containerOrigin());
}

void KTDETextAreaEditorDrawing::draw(QPainter &p)
{
    if (!m_hasContainer)
        return;
    prv_layoutDisplay();
    p.save();
    const vp::TextRange sel = m_editor.selectedRange();
    const KTDETextAreaEditorTyping &typing = m_editor.typing();
    // Taken before the painter is translated and filled after restore(), because caretRect()
    // already includes the container origin; inside the translation it would be shifted twice.
    const QRectF caret = m_active && sel.length == 0 ? caretRect() : QRectF();
    p.translate(prv_containerOrigin());
    // The selection's range does not fit the displayed text while marked text stands in its place,
    // so no background is filled then. Otherwise it goes under the text, which is drawn next.
    if (sel.length > 0 && !typing.hasMarkedText()) {
        const QRectF r = m_layout.pageRectFromLineRect(m_layout.boundingRectForCharacterRange(sel));
        const vp::Color c = m_active ? selectedTextBackgroundColor()
                                     : KTfillColorChangeLayoutManager::secondarySelectedControlColor();
        m_layout.fillBackgroundRectArray(p, {r}, sel, c);
    }
    m_layout.draw(p, QPointF(0, 0));
    if (typing.hasMarkedText()) {
        const QRectF m = m_layout.pageRectFromLineRect(
            m_layout.boundingRectForCharacterRange({sel.location, typing.markedText().size()}));
        p.setPen(QPen(Qt::black, 1));
        if (m_editor.layoutOrientation() == 1)
            p.drawLine(m.topRight(), m.bottomRight());
        else
            p.drawLine(m.bottomLeft(), m.bottomRight());
    }
    p.restore();
    if (!caret.isNull())
        p.fillRect(caret, Qt::black);
}
