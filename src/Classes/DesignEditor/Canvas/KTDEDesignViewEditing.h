// The item being edited on a canvas and the in-place editor it shows: the
// start and end of an edit (an emptied text leaves the design when its edit
// ends), the text editor and the child widget it shows in, the editor
// following the zoom and scrolling, and the sender chooser that a
// double-click on a sender item opens.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"

#include <QList>
#include <functional>
#include <memory>

class KTDEDesignView;
class KTDEObject;
class KTDETextAreaInPlaceEditor;
class QWidget;

class KTDEDesignViewEditing {
public:
    explicit KTDEDesignViewEditing(KTDEDesignView &view) : m_view(view) {}

    KTDEObject *editingGraphic() const { return m_editingGraphic; }
    void setEditingGraphic(KTDEObject *item) { m_editingGraphic = item; }
    // Selects the item alone and starts its edit.
    void startEditingGraphicWithEvent(KTDEObject *item, const KTDEEvent *event);
    // Ends the current edit; without one it announces the selection again.
    void endEditing();
    // Forgets the edited item once it is no longer among items.
    void forgetUnlessIn(const QList<KTDEObject *> &items);

    // The in-place text editor while a text is edited, else none.
    KTDETextAreaInPlaceEditor *textEditor() const;
    // The in-place text editor's widget while a text is edited, else none.
    QWidget *editorView() const;
    // The canvas shows its text editors in child widgets of its own.
    std::unique_ptr<KTDETextAreaEditorDisplay> newTextEditorDisplay(KTDETextAreaInPlaceEditor *editor);
    // The zoom or scrolling changed: the editor moves with its item.
    void followTransform();

    // The sender chooser: shown on a double-click on a sender item by the
    // presenter the window layer installs (the chooser is one of its views).
    void showSenderPopoverIfNeededWithEvent(const KTDEEvent *event, KTDEObject *item);
    using SenderPopoverPresenter = std::function<void(KTDEDesignView *, KTDEObject *)>;
    static void setSenderPopoverPresenter(SenderPopoverPresenter presenter);

private:
    KTDEDesignView &m_view;
    KTDEObject *m_editingGraphic = nullptr;
};
