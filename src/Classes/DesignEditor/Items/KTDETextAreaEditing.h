// In-place editing of a text area: the editor it edits with (the shared
// editor, or one of its own while another item uses the shared one), fitting
// that editor to the item's box when the editing starts, putting the item
// upright while it is edited, and, as the editor's delegate, growing the
// item with its text. The item's editing part (KTDETextArea::editing()).
#pragma once

#include "Classes/DesignEditor/Items/KTDEItemEditing.h"
#include "Classes/DesignEditor/Items/KTDETextAreaEditor.h"

#include <memory>

class KTDETextArea;
struct KTDEEvent;

class KTDETextAreaEditing : public KTDEItemEditing, public KTDETextAreaEditorDelegate {
public:
    explicit KTDETextAreaEditing(KTDETextArea &item);
    // Gives the editor back (the shared one is free again).
    ~KTDETextAreaEditing() override;
    KTDETextAreaEditing(const KTDETextAreaEditing &) = delete;
    KTDETextAreaEditing &operator=(const KTDETextAreaEditing &) = delete;

    // The editor while editing, else nullptr.
    KTDETextAreaEditor *editor() const { return m_editor; }
    // A new text area writes horizontally.
    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    // A click on the cross handle fits the box to the text instead.
    void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view) override;
    void endEditingInView(KTDEDesignViewInterface *view) override;
    void endEditing() override;

    // The editor factory: a KTDETextAreaInPlaceEditor bound to the item.
    static std::unique_ptr<KTDETextAreaEditor> newTextAreaEditView(KTDETextArea *textArea);
    // The shared editor and whether an item uses it.
    static KTDETextAreaEditor *sharedEditor();
    static bool isSharedEditorInUse();

    // ---- What the editor tells its delegate.
    // The box grows to fit the text (leftwards for vertical text).
    void textDidChange() override;
    void textViewDidChangeSelection() override;

private:
    // Unbinds the editor from the item and the canvas.
    void prv_unbindEditor();

    KTDETextArea &m_item;
    KTDETextAreaEditor *m_editor = nullptr;
    std::unique_ptr<KTDETextAreaEditor> m_ownEditor;
    bool m_usesSharedEditor = false;
    double m_angleBeforeEditting = 0;
};
