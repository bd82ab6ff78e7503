// The edit and format commands of an in-place text editor: the text
// clipboard, and the font-panel, colour-panel and format-menu changes of the
// edited text. The editor owns one (KTDETextAreaInPlaceEditor::commands()).
#pragma once
#include "Platform/Graphics/AttributedString.h"

#include <functional>

class KTDETextAreaInPlaceEditor;

class KTDETextAreaEditorCommands {
public:
    explicit KTDETextAreaEditorCommands(KTDETextAreaInPlaceEditor &editor) : m_editor(editor) {}
    KTDETextAreaEditorCommands(const KTDETextAreaEditorCommands &) = delete;
    KTDETextAreaEditorCommands &operator=(const KTDETextAreaEditorCommands &) = delete;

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

private:
    void applyToCommandRange(const std::function<void(vp::TextAttributes &)> &change);

    KTDETextAreaInPlaceEditor &m_editor;
};
