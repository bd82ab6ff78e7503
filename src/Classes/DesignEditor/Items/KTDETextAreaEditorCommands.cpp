// The edit and format commands of the in-place text editor: the text
// clipboard, and font, attribute, underline and outline changes of the
// selection or the caret's line.
#include "Classes/DesignEditor/Items/KTDETextAreaEditorCommands.h"

#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Items/KTDETextClipboard.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Carries out the text editor's clipboard and format commands, working directly on the editor's
// storage, selection and typing attributes. Cutting and rich pasting replace the selection through
// replaceWithUndo, while plain text is inserted by the editor's typing part. The format commands
// take their characters from commandRange, change a copy of the text, pass it to the item's
// setContents and then set the earlier selection again. If that range is empty, the typing
// attributes are changed too, so the format applies to what is typed next.
void KTDETextAreaEditorCommands::copySelection()
{
    if (!m_editor.m_storage || m_editor.m_selection.length == 0)
        return;
    const vp::AttributedString selected =
        m_editor.m_storage->attributedString().attributedSubstring(m_editor.m_selection);
    QGuiApplication::clipboard()->setMimeData(KTDETextClipboard::mimeDataForText(selected));
}

void KTDETextAreaEditorCommands::cutSelection()
{
    if (!m_editor.m_storage || m_editor.m_selection.length == 0)
        return;
    // Copied first, because the replacement with an empty string below removes the characters.
    copySelection();
    m_editor.replaceWithUndo(m_editor.m_selection, vp::AttributedString());
}

bool KTDETextAreaEditorCommands::canPaste() const
{
    const QMimeData *md = QGuiApplication::clipboard()->mimeData();
    return m_editor.m_storage && md && (md->hasHtml() || md->hasText());
}

void KTDETextAreaEditorCommands::paste()
{
    if (!m_editor.m_storage)
        return;
    const QMimeData *md = QGuiApplication::clipboard()->mimeData();
    // Rich text is preferred; plain text is tried only when the clipboard yields none.
    if (std::optional<vp::AttributedString> rich = KTDETextClipboard::richText(md)) {
        // What the pasted text does not say comes from the typing attributes.
        for (const vp::AttributedString::Run &run : rich->runs()) {
            vp::TextAttributes a = run.attributes;
            if (!a.font)
                a.font = m_editor.m_typingAttributes.font;
            if (!a.foregroundColor)
                a.foregroundColor = m_editor.m_typingAttributes.foregroundColor;
            // Overwritten even if the pasted run brings its own stroke colour, so an outline has
            // the colour of its text. The glyph direction is likewise taken from the editor, not
            // from the source.
            a.strokeColor = a.foregroundColor;
            a.verticalGlyphForm = m_editor.m_orientation;
            rich->setAttributes(a, run.range);
        }
        // Uncommitted input method text is dropped before the selection is read for the
        // replacement, so the paste uses the selection as it stands afterwards.
        m_editor.typing().clearMarkedText();
        m_editor.replaceWithUndo(m_editor.m_selection, *rich);
        return;
    }
    if (std::optional<QString> plain = KTDETextClipboard::plainText(md))
        m_editor.typing().insertText(*plain);
}

vp::TextRange KTDETextAreaEditorCommands::commandRange() const
{
    if (!m_editor.m_storage)
        return {};
    const vp::TextRange selection = m_editor.m_selection;
    // A bare caret stands for its whole line. The result can still be empty, as in a text without
    // characters, and the callers handle that through the typing attributes.
    return selection.length > 0 ? selection : expandRangeToLines(*m_editor.m_storage, selection.location, 0);
}

void KTDETextAreaEditorCommands::changeFont(const std::function<vp::Font(const vp::Font &)> &convert)
{
    // Font changes are ignored while colour changes are disabled.
    // KTDETextAreaAttributes::applyFontSizeForTextView disables them around its own change to the
    // typing font.
    if (!m_editor.m_storage || !m_editor.m_textArea || !m_editor.m_changeColorEnabled)
        return;
    const vp::TextRange range = commandRange();
    const vp::TextRange kept = m_editor.m_selection;
    vp::AttributedString copy = m_editor.m_storage->attributedString();
    // Converted one character at a time, so each keeps what is particular to its own font. A
    // character without a font is converted from the 12 point system font.
    for (qsizetype i = range.location; i < range.end(); ++i) {
        vp::TextAttributes a = copy.attributesAt(i);
        a.font = convert(a.font ? *a.font : vp::Font::systemFont(12));
        copy.setAttributes(a, {i, 1});
    }
    if (range.length == 0 && m_editor.m_typingAttributes.font)
        m_editor.m_typingAttributes.font = convert(*m_editor.m_typingAttributes.font);
    m_editor.m_textArea->setContents(copy);
    // Only attributes have changed and the text is as long as before, so the range kept from
    // before setContents still fits.
    m_editor.setSelectedRange(kept);
    if (vp::UndoManager *um = m_editor.m_textArea->link().undoManager())
        um->setActionName(vp::localizedString(QStringLiteral("Set Font"), QStringLiteral("UndoStrings")));
}

void KTDETextAreaEditorCommands::changeAttributes(
    const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert)
{
    if (!m_editor.m_storage || !m_editor.m_textArea || !m_editor.m_changeColorEnabled)
        return;
    const vp::TextRange range = commandRange();
    const vp::TextRange kept = m_editor.m_selection;
    vp::AttributedString copy = m_editor.m_storage->attributedString();
    for (qsizetype i = range.location; i < range.end(); ++i)
        copy.setAttributes(convert(copy.attributesAt(i)), {i, 1});
    // Runs after the conversion, which may have changed the text colour, and before the copy goes
    // to the item, so that both arrive in one replacement.
    KTDETextStorageHelper::syncStrokeColorInRange(range, copy);
    if (range.length == 0)
        m_editor.m_typingAttributes = convert(m_editor.m_typingAttributes);
    m_editor.m_textArea->setContents(copy);
    m_editor.setSelectedRange(kept);
    if (vp::UndoManager *um = m_editor.m_textArea->link().undoManager())
        um->setActionName(vp::localizedString(QStringLiteral("Set Font Attribute"), QStringLiteral("UndoStrings")));
}

// Uses the storage and the text area without checking them, so a caller must do that first, as
// underline and outline do.
void KTDETextAreaEditorCommands::applyToCommandRange(const std::function<void(vp::TextAttributes &)> &change)
{
    const vp::TextRange range = commandRange();
    const vp::TextRange kept = m_editor.m_selection;
    vp::AttributedString copy = m_editor.m_storage->attributedString();
    copy.modifyAttributes(range, change);
    KTDETextStorageHelper::syncStrokeColorInRange(range, copy);
    // With no characters to change, the same change goes to the typing attributes instead.
    if (range.length == 0)
        change(m_editor.m_typingAttributes);
    m_editor.m_textArea->setContents(copy);
    m_editor.setSelectedRange(kept);
}

void KTDETextAreaEditorCommands::underline()
{
    if (!m_editor.m_storage || !m_editor.m_textArea)
        return;
    const vp::TextRange range = commandRange();
    const vp::TextAttributes first =
        range.length > 0 ? m_editor.m_storage->attributesAt(range.location) : m_editor.m_typingAttributes;
    // The first character decides for the whole range, once, before anything changes. If "ab" is
    // underlined and "cd" is not, applying this to "abcd" removes the underline everywhere; a
    // second call then underlines all four.
    const bool on = first.underlineStyle.value_or(0) == 0;
    applyToCommandRange([on](vp::TextAttributes &a) {
        if (on)
            a.underlineStyle = 1;
        else
            a.underlineStyle.reset();
    });
}

void KTDETextAreaEditorCommands::outline()
{
    if (!m_editor.m_storage || !m_editor.m_textArea)
        return;
    const vp::TextRange range = commandRange();
    const vp::TextAttributes first =
        range.length > 0 ? m_editor.m_storage->attributesAt(range.location) : m_editor.m_typingAttributes;
    // A missing, zero or negative width counts as not outlined, so a negative one is replaced by
    // kOutlineStrokeWidth. Switching off removes the attribute instead of storing 0.
    const bool on = first.strokeWidth.value_or(0) <= 0;
    applyToCommandRange([on](vp::TextAttributes &a) {
        if (on)
            a.strokeWidth = kOutlineStrokeWidth;
        else
            a.strokeWidth.reset();
    });
}
