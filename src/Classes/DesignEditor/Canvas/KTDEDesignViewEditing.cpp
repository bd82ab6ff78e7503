// In-place editing on the canvas: which item is edited, its start and end,
// the text editor's widget and the sender chooser.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDETextAreaEditorWidget.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/KTDEDocument.h"

namespace {
// One presenter serves all canvases; it is empty until setSenderPopoverPresenter() fills it.
KTDEDesignViewEditing::SenderPopoverPresenter &senderPopoverPresenter()
{
    static KTDEDesignViewEditing::SenderPopoverPresenter presenter;
    return presenter;
}
} // namespace

// The item's own editing object does the work and reaches the canvas through the item host;
// m_editingGraphic is not set in this method.
void KTDEDesignViewEditing::startEditingGraphicWithEvent(KTDEObject *item, const KTDEEvent *event)
{
    if (!item)
        return;
    KTDEDesignItemController *c = m_view.designItemController();
    c->clearSelection();
    c->selectGraphic(item);
    item->editing().startEditingWithEvent(event, &m_view.itemHost());
    m_view.update();
}

void KTDEDesignViewEditing::endEditing()
{
    if (!m_editingGraphic) {
        m_view.designItemController()->postSelectionDidChange();
        return;
    }
    KTDEObject *g = m_editingGraphic;
    // Keeps the item alive to the end of this method, since ending the edit or removing an emptied
    // text may drop the other references to it.
    KTDEObjectRef keep = g->shared_from_this();
    // The keys go back to the canvas when the text had them.
    const QWidget *editor = editorView();
    // Must be read before m_editingGraphic is cleared: editorView() finds the widget through that
    // pointer and would answer none afterwards.
    const bool editorHadFocus = editor && editor->hasFocus();
    // Cleared before the item is told, so an endEditing() reached from within that call takes the
    // early return above instead of ending the same edit twice.
    m_editingGraphic = nullptr;
    g->editing().endEditingInView(&m_view.itemHost());
    if (editorHadFocus)
        m_view.setFocus(Qt::OtherFocusReason);
    KTDEDocument *document = m_view.drawDocument();
    // The class name check is what justifies the static_cast below. A text counts as empty with no
    // contents or with length 0; a single space keeps it in the design.
    if (g->className() == QLatin1String("KTDETextArea") && document) {
        auto *text = static_cast<KTDETextArea *>(g);
        if (!text->contents() || text->contents()->length() == 0)
            document->removeGraphic(g);
    }
    m_view.update();
}

// Only compares addresses and does not end the edit, so it also works for an item that has already
// been destroyed.
void KTDEDesignViewEditing::forgetUnlessIn(const QList<KTDEObject *> &items)
{
    if (m_editingGraphic && !items.contains(m_editingGraphic))
        m_editingGraphic = nullptr;
}

// Null passes through both casts: no edit, an edited item that is not a text, or a text without an
// in-place editor all answer null.
KTDETextAreaInPlaceEditor *KTDEDesignViewEditing::textEditor() const
{
    auto *text = dynamic_cast<KTDETextArea *>(m_editingGraphic);
    return text ? dynamic_cast<KTDETextAreaInPlaceEditor *>(text->textView()) : nullptr;
}

QWidget *KTDEDesignViewEditing::editorView() const { return KTDETextAreaEditorWidget::widgetOf(textEditor()); }

std::unique_ptr<KTDETextAreaEditorDisplay>
KTDEDesignViewEditing::newTextEditorDisplay(KTDETextAreaInPlaceEditor *editor)
{
    return std::make_unique<KTDETextAreaEditorWidget>(editor, &m_view);
}

// Setting the frame it already has is not idle: the frame itself is unchanged, and setting it
// again makes the editor place itself under the new zoom or scroll position.
void KTDEDesignViewEditing::followTransform()
{
    if (auto *text = dynamic_cast<KTDETextArea *>(m_editingGraphic))
        if (KTDETextAreaEditor *editor = text->textView())
            editor->setFrame(editor->frame());
}

void KTDEDesignViewEditing::setSenderPopoverPresenter(SenderPopoverPresenter presenter)
{
    senderPopoverPresenter() = std::move(presenter);
}

// A click count of 1 is ignored and 2 or more opens the chooser. The presenter is tested too,
// because calling an empty std::function throws.
void KTDEDesignViewEditing::showSenderPopoverIfNeededWithEvent(const KTDEEvent *event, KTDEObject *item)
{
    if (!event || event->clickCount <= 1 || !item || !senderPopoverPresenter())
        return;
    senderPopoverPresenter()(&m_view, item);
}
