// In-place editing of a text area: choosing and fitting the editor, the
// start and the end of the editing, and the delegate answers that grow the
// item with its text.
#include "Classes/DesignEditor/Items/KTDETextAreaEditing.h"

#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/TextLayout.h"

#include <algorithm>

namespace {

// The editor kept for reuse, made on first use, and whether an item uses it.
struct SharedEditor {
    std::unique_ptr<KTDETextAreaEditor> editor;
    bool inUse = false;
};

SharedEditor &shared()
{
    // Allocated once and not deleted, so the editor is not destroyed among the other statics when
    // the program exits.
    static SharedEditor *s = new SharedEditor;
    return *s;
}

// Largest text container of the editor (the platform's container size).
double capped(double v) { return std::min(v, vp::TextLayout::LargeContainerExtent); }

} // namespace

KTDETextAreaEditing::KTDETextAreaEditing(KTDETextArea &item) : KTDEItemEditing(item), m_item(item) {}

bool KTDETextAreaEditing::createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view)
{
    const bool ok = KTDEItemEditing::createWithEvent(event, view);
    if (ok)
        m_item.setVertical(false);
    return ok;
}

void KTDETextAreaEditing::endEditingInView(KTDEDesignViewInterface *) { endEditing(); }

KTDETextAreaEditing::~KTDETextAreaEditing()
{
    // Only unbinds the editor, which frees the shared one for other items. It does not go through
    // endEditing, so the item is not changed or notified while it is being destroyed.
    if (m_editor)
        prv_unbindEditor();
}

std::unique_ptr<KTDETextAreaEditor> KTDETextAreaEditing::newTextAreaEditView(KTDETextArea *textArea)
{
    auto e = std::make_unique<KTDETextAreaInPlaceEditor>();
    e->setTextArea(textArea);
    return e;
}

KTDETextAreaEditor *KTDETextAreaEditing::sharedEditor() { return shared().editor.get(); }

bool KTDETextAreaEditing::isSharedEditorInUse() { return shared().inUse; }

void KTDETextAreaEditing::startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view)
{
    if (m_editor)
        return;
    KTDETextArea &item = m_item;
    // Tested before anything else is touched, so a click on the cross registers no editing undo
    // step, takes no editor and leaves the angle alone.
    if (event && item.crossHandle().prv_isEventInCrossHandle(*event, view)) {
        item.makeNaturalSize();
        return;
    }
    // Remembered here and put back by endEditing; in between the item stands upright.
    m_angleBeforeEditting = item.angle();
    if (m_angleBeforeEditting != 0) {
        item.setAngle(0);
        if (view)
            view->setNeedsDisplay();
    }
    KTDEItemEditing::startEditingWithEvent(event, view);
    // Undoing the start of the editing ends it. If it has already ended, endEditing finds no
    // editor and returns.
    KTDEItemUndo::registerUndo<KTDETextArea>(&item, [view](KTDETextArea &o) { o.editing().endEditingInView(view); });

    const QSizeF paper = item.maxSize();
    const QSizeF mn = item.minSize();
    const QRectF b = item.bounds();
    const bool vertical = item.isVertical();

    KTDETextAreaEditor *ed = nullptr;
    SharedEditor &s = shared();
    // One item at a time can hold the shared editor. Another item that starts editing meanwhile
    // gets an editor of its own, which m_ownEditor keeps until the editing ends.
    if (s.inUse) {
        m_ownEditor = newTextAreaEditView(&item);
        ed = m_ownEditor.get();
        m_usesSharedEditor = false;
    } else {
        if (!s.editor)
            s.editor = newTextAreaEditView(&item);
        s.inUse = true;
        // A reused editor was left without an item by prv_unbindEditor, so it has to be bound
        // again.
        s.editor->setTextArea(&item);
        ed = s.editor.get();
        m_usesSharedEditor = true;
    }
    if (!vertical) {
        // A box no more than 1 wider than the minimum counts as having no width of its own, and
        // lines may then run to the paper's width. With a minimum of 10, a box of 11 uses the
        // paper and one of 12 uses 12.
        const double width = b.width() > mn.width() + 1 ? b.width() : paper.width();
        ed->geometry().setContainerSize(QSizeF(capped(width), capped(paper.height())));
        ed->geometry().setHorizontallyResizable(false);
        ed->geometry().setVerticallyResizable(true);
        ed->geometry().setMinSize(mn);
    } else {
        const double length = b.height() > mn.height() + 1 ? b.height() : paper.height();
        // The container is measured along the lines first, so for vertical text the height comes
        // first and the paper's width second.
        ed->geometry().setContainerSize(QSizeF(capped(length), capped(paper.width())));
        ed->geometry().setHorizontallyResizable(true);
        ed->geometry().setVerticallyResizable(false);
        ed->geometry().setMinSize(b.size());
    }
    ed->geometry().setMaxSize(QSizeF(capped(paper.width()), capped(paper.height())));
    ed->setLayoutOrientation(vertical ? 1 : 0);
    ed->setTextStorage(item.contents());
    ed->addToView(view);
    if (view)
        view->setEditingGraphic(&item, ed);
    ed->setFrame(b);
    // Set after the storage, the canvas and the frame, so that what the editor reports during this
    // setup does not reach textDidChange.
    ed->setDelegate(this);
    m_editor = ed;
    item.link().didChange();
    ed->makeFirstResponder();
}

void KTDETextAreaEditing::prv_unbindEditor()
{
    KTDETextAreaEditor *ed = m_editor;
    // The delegate goes first, so that removing the view and the storage is not reported back as a
    // change. m_editor itself is left set; endEditing clears it.
    ed->setDelegate(nullptr);
    ed->removeFromSuperview();
    ed->setTextStorage(nullptr);
    if (m_usesSharedEditor) {
        shared().inUse = false;
        ed->setTextArea(nullptr);
    } else {
        ed->detachTextContainer();
    }
}

void KTDETextAreaEditing::endEditing()
{
    if (!m_editor)
        return;
    KTDETextArea &item = m_item;
    KTDETextAreaEditor *ed = m_editor;
    // Read before prv_unbindEditor takes the editor off its canvas, as the view is still needed
    // afterwards.
    KTDEDesignViewInterface *v = ed->superview();
    ed->replaceCharactersInRange({0, 0}, QString());
    ed->setSelectedRange({0, 0});
    prv_unbindEditor();
    if (v)
        v->setEditingGraphic(nullptr, nullptr);
    KTDEItemEditing::endEditingInView(v);
    if (m_angleBeforeEditting != 0) {
        item.setAngle(m_angleBeforeEditting);
        if (v)
            v->setNeedsDisplay();
    }
    item.link().didChange();
    // Cleared only now, so editor() still answers during the calls above. An own editor is
    // destroyed last, once nothing here uses it.
    m_editor = nullptr;
    m_usesSharedEditor = false;
    m_ownEditor.reset();
}

// Only grows the box; text that fits leaves it as it is. The typing attributes get the item's
// glyph direction in either case.
void KTDETextAreaEditing::textDidChange()
{
    KTDETextArea &item = m_item;
    const QRectF b = item.bounds();
    const QSizeF r = item.requiredSize(vp::TextLayout::LargeContainerExtent);
    if (r.width() > b.width() || r.height() > b.height()) {
        vp::UndoManager *um = item.link().undoManager();
        if (um)
            um->disableUndoRegistration();
        if (m_editor && m_editor->geometry().isHorizontallyResizable()) {
            if (r.width() > b.width()) {
                // Vertical text grows to the left with the right edge fixed: a box at x 100 with
                // width 50 that needs 80 becomes x 70 with width 80.
                const QRectF nb(b.x() + b.width() - r.width(), b.y(), r.width(), b.height());
                item.setBounds(nb);
                m_editor->setFrame(item.bounds());
            }
        } else {
            // Horizontal text keeps its width and grows downwards only, even when the required
            // width is larger.
            item.setBounds(QRectF(b.x(), b.y(), b.width(), std::max(b.height(), r.height())));
            if (m_editor)
                m_editor->setFrame(item.bounds());
        }
        if (um)
            um->enableUndoRegistration();
    }
    if (m_editor) {
        vp::TextAttributes t = m_editor->typingAttributes();
        t.verticalGlyphForm = item.isVertical() ? 1 : 0;
        m_editor->setTypingAttributes(t);
    }
}

void KTDETextAreaEditing::textViewDidChangeSelection() { m_item.link().didChange(); }
