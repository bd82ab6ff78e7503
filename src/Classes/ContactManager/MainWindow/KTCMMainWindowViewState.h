// What an address-book window shows, kept by the book's undo manager with
// each step and brought back after undo and redo: the selected group and
// contacts, the card's visibility, the search text, the view type, the
// scroll positions of the list and the sidebar and the card field last
// edited. Held by value (identifiers and numbers), so a snapshot never
// points at a view or contact that went away. The window controller owns it.
#pragma once

#include "Classes/ContactManager/Document/KTCMUndoManager.h"

class KTCMMainWindowController;
class QAbstractItemView;

class KTCMMainWindowViewState : public KTCMViewStateProvider {
public:
    explicit KTCMMainWindowViewState(KTCMMainWindowController &window) : m_window(window) {}

    QVariantMap captureViewState() override;
    void restoreViewState(const QVariantMap &state) override;
    void commitEditing() override;

private:
    // The list the user sees: the full list, or the detail list beside the card.
    QAbstractItemView *currentListView() const;

    KTCMMainWindowController &m_window;
};
