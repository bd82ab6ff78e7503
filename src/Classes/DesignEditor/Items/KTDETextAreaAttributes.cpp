// A text area's text attributes as the inspectors read and set them: read
// over the whole text, applied to the editor's typing attributes or to every
// character (one undo step).
#include "Classes/DesignEditor/Items/KTDETextAreaAttributes.h"

#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

#include <cmath>

// Reads a text area's attributes over its whole text through the item's storage helper, and writes
// them along two routes. The ForTextView setters hand a change to applyTypingChange, which alters
// what the item's editor will type next and leaves the stored text alone. The ForAllCharacters
// setters make that same typing change first and then change the text, mostly through applyToCopy,
// which gives the item a finished copy. Colour takes another path: it changes the item's current
// storage in place, so it registers its own undo step and reports the change itself.
std::optional<QString> KTDETextAreaAttributes::fontFamilyName() const
{
    const std::optional<vp::Font> f = m_item.helper()->fontInRange(m_item.contents()->wholeRange());
    if (!f)
        return std::nullopt;
    return f->familyName();
}

QString KTDETextAreaAttributes::fontName() const
{
    return m_item.helper()->fontNameInRange(m_item.contents()->wholeRange());
}

std::optional<double> KTDETextAreaAttributes::fontSize() const
{
    return m_item.helper()->fontSizeInRange(m_item.contents()->wholeRange());
}

std::optional<vp::Color> KTDETextAreaAttributes::fontColor() const
{
    return m_item.helper()->fontColor();
}

int KTDETextAreaAttributes::textAlingnment() const
{
    return m_item.helper()->textAlignment(m_item.contents()->wholeRange());
}

double KTDETextAreaAttributes::kern() const
{
    return m_item.helper()->kernInRange(m_item.contents()->wholeRange());
}

double KTDETextAreaAttributes::lineMargin() const
{
    return m_item.helper()->lineSpacingInRange(m_item.contents()->wholeRange());
}

// Works as read, change, write back: the callback edits a local copy, which counts only once
// setTypingAttributes receives it. Without a text view the callback is not run at all.
void KTDETextAreaAttributes::applyTypingChange(const std::function<void(vp::TextAttributes &)> &change)
{
    if (!m_item.textView())
        return;
    vp::TextAttributes t = m_item.textView()->typingAttributes();
    change(t);
    m_item.textView()->setTypingAttributes(t);
}

// The helper works on a new storage built from the current text, so the item's own text stays
// untouched until setContents receives the finished result as one replacement.
void KTDETextAreaAttributes::applyToCopy(const std::function<void(KTDETextStorageHelper &)> &change)
{
    auto copy = std::make_shared<KTDETextStorage>(m_item.contents()->attributedString());
    KTDETextStorageHelper h(copy);
    change(h);
    m_item.setContents(copy);
}

void KTDETextAreaAttributes::applyFontNameForTextView(const QString &name)
{
    if (name.isEmpty())
        return;
    applyTypingChange([&](vp::TextAttributes &t) {
        // Only the typeface changes and the size is carried over: with an 18 point typing font, an
        // unknown name gives the system font at 18. Without a typing font the size is 12.
        const double size = t.font ? t.font->pointSize() : 12.0;
        const std::optional<vp::Font> f = KTDEFonts::fontWithName(name, size);
        t.font = f ? *f : KTDEFonts::systemFontOfSize(size);
    });
}

void KTDETextAreaAttributes::applyFontNameForAllCharacters(const QString &name)
{
    applyFontNameForTextView(name);
    applyToCopy([&](KTDETextStorageHelper &h) { h.applyFontName(name, h.wholeRange()); });
}

void KTDETextAreaAttributes::applyFontSizeForTextView(double size)
{
    // Rejects NaN, infinities, zero and negative sizes. The text view is checked here as well
    // because disableChangeColor is called on it before applyTypingChange makes its own check.
    if (!m_item.textView() || !std::isfinite(size) || size <= 0)
        return;
    m_item.textView()->disableChangeColor();
    applyTypingChange([&](vp::TextAttributes &t) {
        // The font is made again from its display name at the new size. The 12 only serves to get
        // the system font's name; it never becomes the size.
        const QString display = t.font ? t.font->displayName() : KTDEFonts::systemFontOfSize(12).displayName();
        t.font = KTDEFonts::fontFromLocalizedFontName(display, size);
    });
    m_item.textView()->enableChangeColor();
}

void KTDETextAreaAttributes::applyFontSizeForAllCharacters(double size)
{
    applyFontSizeForTextView(size);
    applyToCopy([&](KTDETextStorageHelper &h) { h.applyFontSize(size, h.wholeRange()); });
}

void KTDETextAreaAttributes::applyFontColorForTextView(const std::optional<vp::Color> &color)
{
    if (!color)
        return;
    applyTypingChange([&](vp::TextAttributes &t) { t.foregroundColor = *color; });
}

void KTDETextAreaAttributes::applyFontColorForAllCharacters(const std::optional<vp::Color> &color)
{
    applyFontColorForTextView(color);
    if (!color)
        return;
    if (!m_item.state().isEditing()) {
        // The old text has to be taken before the colour is applied below, since that alters the
        // storage itself. While the item is being edited no step is registered here.
        const vp::AttributedString old = m_item.contents()->attributedString();
        KTDEItemUndo::registerUndo<KTDETextArea>(&m_item, [old](KTDETextArea &o) { o.setContents(old); });
    }
    m_item.helper()->applyFontColor(*color, m_item.contents()->wholeRange());
    m_item.link().didChange();
}

void KTDETextAreaAttributes::applyTextAlignmentFotTextView(vp::TextAlignment alignment)
{
    applyTypingChange([&](vp::TextAttributes &t) {
        // Starts from the present paragraph style so that its other settings survive; a default
        // style stands in when there is none.
        vp::ParagraphStyle p = t.paragraphStyle.value_or(vp::ParagraphStyle());
        p.alignment = alignment;
        t.paragraphStyle = p;
    });
}

void KTDETextAreaAttributes::applyTextAlignmentForAllCharacters(vp::TextAlignment alignment)
{
    applyTextAlignmentFotTextView(alignment);
    applyToCopy([&](KTDETextStorageHelper &h) { h.applyTextAlignment(alignment, h.wholeRange()); });
}

void KTDETextAreaAttributes::applyKernForTextView(double k)
{
    applyTypingChange([&](vp::TextAttributes &t) { t.kern = k; });
}

void KTDETextAreaAttributes::applyKernForAllCharacters(double k)
{
    applyKernForTextView(k);
    applyToCopy([&](KTDETextStorageHelper &h) { h.applyKern(k, h.wholeRange()); });
}
