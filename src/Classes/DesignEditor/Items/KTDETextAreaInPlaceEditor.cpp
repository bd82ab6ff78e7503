// The default in-place editor of text areas: the edited text storage, the
// selection and the typing attributes, the undoable replacement, and placing
// the editor on its canvas's display.
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"

#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

namespace {

// Registers the step that puts replacement back over range, where range is the place the edited
// text takes up once the edit is done. Running the step first registers its own opposite, so undo
// and redo keep handing the text back and forth. For "abc" typed over "x" at 4, range is {4, 3}
// and replacement is "x"; undoing registers {4, 1} with "abc" and then restores "x".
void registerReplacement(vp::UndoManager *um, const std::weak_ptr<KTDETextStorage> &ws, vp::TextRange range,
                         const vp::AttributedString &replacement)
{
    // The step holds the storage weakly, so the undo stack does not keep a closed text alive; a
    // step whose storage is gone does nothing.
    auto s = ws.lock();
    if (!um || !s)
        return;
    um->registerUndo(s.get(), [um, ws, range, replacement] {
        auto st = ws.lock();
        if (!st)
            return;
        // Has to be read before the replacement below overwrites it, or the opposite step would
        // have nothing to give back.
        const vp::AttributedString current = st->attributedString().attributedSubstring(range);
        // The opposite step covers the length of the replacement, since that is what stands at
        // this place after the next line.
        registerReplacement(um, ws, {range.location, replacement.length()}, current);
        st->replaceCharacters(range, replacement);
    });
    um->setActionName(vp::localizedString(QStringLiteral("Typing"), QStringLiteral("UndoStrings")));
}

// What typing continues with in the item, over the editor's typing
// attributes t: the first character's font (the system font of 12 points
// when the text is empty or the character has none), the colour and kerning
// of the whole text, the first character's underline and outline, and a
// paragraph style with the text's line spacing and its first alignment.
vp::TextAttributes typingAttributesFrom(const KTDETextArea &item, vp::TextAttributes t)
{
    // The helper is invalid for a missing storage as well as for an empty text, so attribute 0 is
    // read just when there is a first character.
    const KTDETextStorageHelper helper(item.contents());
    const bool empty = !helper.isValid();
    const vp::TextAttributes first = empty ? vp::TextAttributes() : item.contents()->attributesAt(0);
    // MixedValue marks differing values and must not end up in an attribute, so mixed kerning or
    // spacing becomes 0.
    const auto shared = [](double v) { return v == KTDETextStorageHelper::MixedValue ? 0.0 : v; };
    t.font = first.font ? *first.font : KTDEFonts::systemFontOfSize(12);
    // Text in several colours gives no shared colour; typing then takes the first character's.
    t.foregroundColor = empty ? vp::Color::black() : helper.fontColor() ? helper.fontColor() : first.foregroundColor;
    t.kern = empty ? 0.0 : shared(helper.kernInRange(helper.wholeRange()));
    t.underlineStyle = first.underlineStyle;
    t.strokeWidth = first.strokeWidth;
    // Starts from the paragraph style already in t, so its settings other than spacing and
    // alignment carry over.
    vp::ParagraphStyle paragraph = t.paragraphStyle.value_or(vp::ParagraphStyle());
    paragraph.lineSpacing = empty ? 0.0 : shared(helper.lineSpacingInRange(helper.wholeRange()));
    paragraph.alignment = vp::TextAlignment(helper.textAlignment({0, 0}));
    t.paragraphStyle = paragraph;
    t.verticalGlyphForm = item.isVertical() ? 1 : 0;
    return t;
}

} // namespace

KTDETextAreaInPlaceEditor::KTDETextAreaInPlaceEditor() = default;

KTDETextAreaInPlaceEditor::~KTDETextAreaInPlaceEditor() = default;

// Null just clears the pointer and leaves the typing attributes and orientation as they were. The
// orientation is taken over from the item here without touching the layout; setLayoutOrientation
// is what turns the layout and the box.
void KTDETextAreaInPlaceEditor::setTextArea(KTDETextArea *textArea)
{
    m_textArea = textArea;
    if (!textArea)
        return;
    m_typingAttributes = typingAttributesFrom(*textArea, m_typingAttributes);
    m_orientation = textArea->isVertical() ? 1 : 0;
}

// Turns the layout, the item and the typing attributes together; a value other than 1 counts as
// horizontal. The box is flipped just when the item's orientation really changes, so a repeated
// call with the same value does not turn it back.
void KTDETextAreaInPlaceEditor::setLayoutOrientation(int orientation)
{
    m_orientation = orientation == 1 ? 1 : 0;
    const bool vertical = m_orientation == 1;
    m_drawing.layout().setOrientation(vertical ? vp::TextOrientation::Vertical : vp::TextOrientation::Horizontal);
    if (m_textArea) {
        // Read before setVertical, which would otherwise hide whether there was a change.
        const bool before = m_textArea->isVertical();
        m_textArea->setVertical(vertical);
        if (before != vertical) {
            m_textArea->flipBounds();
            // The lines now run along the other side of the box.
            const QRectF b = m_textArea->bounds();
            // An empty maximum size means no limit here, so the text gets the layout's large
            // extent to grow into.
            const QSizeF paper = m_geometry.maxSize().isEmpty()
                                     ? QSizeF(vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent)
                                     : m_geometry.maxSize();
            // The container's width is the length of a line, and its height is the room for
            // stacking lines. A vertical box 40 wide and 200 high gives lines of 200, stacked
            // within the paper's width.
            m_geometry.setContainerSize(vertical ? QSizeF(b.height(), paper.width())
                                                 : QSizeF(b.width(), paper.height()));
            // The box grows in the direction in which lines stack: sideways for vertical text,
            // downwards for horizontal text.
            m_geometry.setHorizontallyResizable(vertical);
            m_geometry.setVerticallyResizable(!vertical);
        }
        setFrame(m_textArea->bounds());
    }
    m_typingAttributes.verticalGlyphForm = vertical ? 1 : 0;
    redisplay();
}

// The delegate sees the old and the proposed attributes, and whatever it answers is stored, so it
// can alter or refuse the change.
void KTDETextAreaInPlaceEditor::setTypingAttributes(const vp::TextAttributes &attributes)
{
    m_typingAttributes = m_delegate ? m_delegate->textViewShouldChangeTypingAttributes(m_typingAttributes, attributes) : attributes;
}

void KTDETextAreaInPlaceEditor::didChangeText() { changed(); }

// Brings the selection back inside the text, which may have become shorter, then tells the
// delegate and redraws. The location is clamped first because the length's limit depends on it:
// {8, 4} becomes {8, 2} in a text of 10 characters and {5, 0} in one of 5.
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

// Starts editing with the caret at the end of the text. Marked text of the input method belongs to
// the editing before and is dropped. A null storage puts the caret at 0 and attaches no container.
void KTDETextAreaInPlaceEditor::setTextStorage(const KTDETextStorageRef &storage)
{
    m_storage = storage;
    m_typing.clearMarkedText();
    const qsizetype n = storage ? storage->length() : 0;
    m_selection = {n, 0};
    m_anchor = n;
    if (storage)
        m_drawing.attachTextContainer();
    redisplay();
}

void KTDETextAreaInPlaceEditor::detachTextContainer() { m_drawing.detachTextContainer(); }

// The frame is kept even without a display, so frame() answers the same when the editor is driven
// without a window.
void KTDETextAreaInPlaceEditor::setFrame(const QRectF &frame)
{
    m_frame = frame;
    if (m_display)
        m_display->setFrame(frame, m_view);
}

// The display is made once, by the first view given, and reused by later calls. When the view
// supplies none, the editor still works, just without showing.
void KTDETextAreaInPlaceEditor::addToView(KTDEDesignViewInterface *view)
{
    m_view = view;
    if (!m_display && view)
        m_display = view->newTextEditorDisplay(this);
    if (m_display)
        m_display->showInView(view);
}

// The display is hidden but kept, ready for the next addToView.
void KTDETextAreaInPlaceEditor::removeFromSuperview()
{
    if (m_display)
        m_display->removeFromView();
    m_view = nullptr;
}

void KTDETextAreaInPlaceEditor::makeFirstResponder()
{
    m_drawing.setActive(true);
    if (m_display)
        m_display->focus();
}

void KTDETextAreaInPlaceEditor::redisplay()
{
    if (m_display)
        m_display->redisplay();
}

// ---------------------------------------------------------------- editing

void KTDETextAreaInPlaceEditor::replaceWithUndo(vp::TextRange range, const vp::AttributedString &text, bool typing)
{
    if (!m_storage)
        return;
    const qsizetype n = m_storage->length();
    // The length is limited by what is left after the clamped location: {8, 5} in 10 characters
    // becomes {8, 2}.
    range.location = std::clamp<qsizetype>(range.location, 0, n);
    range.length = std::clamp<qsizetype>(range.length, 0, n - range.location);
    // Replacing nothing with nothing must not ask the delegate, leave an empty undo step or send
    // notices.
    if (range.length == 0 && text.isEmpty())
        return;
    // Asked before anything is changed or registered, so a refusal leaves text, selection and undo
    // untouched.
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRange(range, text.string()))
        return;
    const vp::AttributedString old = m_storage->attributedString().attributedSubstring(range);
    vp::UndoManager *um = m_textArea ? m_textArea->link().undoManager() : nullptr;
    // The registered undo step shares m_run, so changing its length here is enough to widen or
    // narrow what undo takes back. A run {5, 3} becomes {5, 4} after one more character and {5, 2}
    // after a backspace instead.
    if (typing && continuesTypingRun(um, range, text)) {
        // The run's step takes this key too.
        m_run->range.length += text.length() - range.length;
    } else {
        // A new run is a step of its own, also when keys come in one turn of
        // the event loop.
        if (m_run && typing && um && um->groupingLevel() == 1 && um->openGroupSerial() == m_runSerial)
            um->processEndOfEvent();
        // An edit that does not continue the run ends it, including one that is not typing, such
        // as replaceCharactersInRange.
        m_run.reset();
        if (um && typing && um->isUndoRegistrationEnabled()) {
            // Undoing the run gives back what it replaced, over the range its
            // typing holds by then.
            auto run = std::make_shared<TypingRun>(TypingRun{{range.location, text.length()}, old});
            const std::weak_ptr<KTDETextStorage> ws = m_storage;
            // The step owns a share of the run, so it still knows the range after m_run is reset.
            // For "xyz" typed over "ab" at 5, undo reads {5, 3}, registers {5, 2} with "xyz" for
            // redo and puts "ab" back.
            um->registerUndo(m_storage.get(), [um, ws, run] {
                auto st = ws.lock();
                if (!st)
                    return;
                const vp::AttributedString current = st->attributedString().attributedSubstring(run->range);
                registerReplacement(um, ws, {run->range.location, run->replaced.length()}, current);
                st->replaceCharacters(run->range, run->replaced);
            });
            um->setActionName(vp::localizedString(QStringLiteral("Typing"), QStringLiteral("UndoStrings")));
            m_run = run;
            // Identifies the undo group holding this step; continuesTypingRun compares it to see
            // whether another step has come in between.
            m_runSerial = um->openGroupSerial();
        } else if (um) {
            registerReplacement(um, m_storage, {range.location, text.length()}, old);
        }
    }
    m_storage->replaceCharacters(range, text);
    m_selection = {range.location + text.length(), 0};
    m_anchor = m_selection.location;
    // The caret is already in its new place when the delegate hears of the text change; the
    // selection notice follows.
    changed();
    if (m_delegate)
        m_delegate->textViewDidChangeSelection();
}

// Decides whether an edit may join the current run: undo must be recording and not replaying, the
// run's group must be the latest, and the edit must touch the run's end.
bool KTDETextAreaInPlaceEditor::continuesTypingRun(vp::UndoManager *um, vp::TextRange range,
                                                   const vp::AttributedString &text) const
{
    if (!m_run || !um || um->isUndoing() || um->isRedoing() || !um->isUndoRegistrationEnabled())
        return false;
    // The run's step is the newest one, or still the open one of its event.
    const bool newest = um->groupingLevel() == 0 ? um->newestUndoGroupSerial() == m_runSerial
                                                 : um->groupingLevel() == 1 && um->openGroupSerial() == m_runSerial;
    if (!newest)
        return false;
    const qsizetype end = m_run->range.location + m_run->range.length;
    const bool typedAtEnd = range.length == 0 && range.location == end && !text.isEmpty();
    // Erasing may reach back no further than the run's start. With a run {5, 3}, erasing {7, 1}
    // continues it, but {4, 4} also removes a character from before the run and needs a step that
    // saves it.
    const bool erasedAtEnd =
        text.isEmpty() && range.length > 0 && range.location + range.length == end && range.length <= m_run->range.length;
    return typedAtEnd || erasedAtEnd;
}

// Inserts in the current typing attributes and as a step of its own, since the typing flag stays
// false.
void KTDETextAreaInPlaceEditor::replaceCharactersInRange(vp::TextRange range, const QString &text)
{
    replaceWithUndo(range, vp::AttributedString(text, m_typingAttributes));
}

void KTDETextAreaInPlaceEditor::setSelectedRange(vp::TextRange range)
{
    const qsizetype n = m_storage ? m_storage->length() : 0;
    range.location = std::clamp<qsizetype>(range.location, 0, n);
    range.length = std::clamp<qsizetype>(range.length, 0, n - range.location);
    m_selection = range;
    m_anchor = range.location;
    // With a selection, or with the caret at the very start, the typing attributes stay as they
    // are.
    if (m_storage && range.length == 0 && range.location > 0) {
        // Typing continues in the attributes of the character before the caret.
        vp::TextAttributes t = m_storage->attributesAt(range.location - 1);
        // The glyph form follows the editor's orientation, not what the neighbouring character
        // happens to carry.
        t.verticalGlyphForm = m_orientation;
        m_typingAttributes = t;
    }
    if (m_delegate)
        m_delegate->textViewDidChangeSelection();
    redisplay();
}
