// How an in-place text editor shows its text: the layout of the edited text
// with the marked text in it, the selection (light blue while the editor's
// window is active, grey when not), the marked text underlined and the
// caret; and which character lies under a point. The editor owns one
// (KTDETextAreaInPlaceEditor::drawing()).
#pragma once

#include "Classes/DesignEditor/Items/KTfillColorChangeLayoutManager.h"

#include <QPointF>
#include <QRectF>

class KTDETextAreaInPlaceEditor;
class QPainter;

class KTDETextAreaEditorDrawing {
public:
    explicit KTDETextAreaEditorDrawing(KTDETextAreaInPlaceEditor &editor) : m_editor(editor) {}
    KTDETextAreaEditorDrawing(const KTDETextAreaEditorDrawing &) = delete;
    KTDETextAreaEditorDrawing &operator=(const KTDETextAreaEditorDrawing &) = delete;

    // The layout the editor's text is shown with.
    KTfillColorChangeLayoutManager &layout() { return m_layout; }
    // An editor that is not reused drops its text container and draws nothing
    // until it gets a text again.
    void detachTextContainer();
    void attachTextContainer() { m_hasContainer = true; }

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
    // The caret index nearest to a point (page coordinates relative to the frame).
    qsizetype characterIndexAtPoint(QPointF point);

private:
    void prv_layoutDisplay();
    // Where the layout's container sits in the frame: vertical lines start at
    // the frame's right edge, however wide the container.
    QPointF prv_containerOrigin() const;

    KTDETextAreaInPlaceEditor &m_editor;
    KTfillColorChangeLayoutManager m_layout;
    bool m_active = true;
    bool m_hasContainer = true;
};
