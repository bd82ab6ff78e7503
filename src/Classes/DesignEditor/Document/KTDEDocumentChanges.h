// A design document's change state: the change count the window's edited
// mark and the close question read, and the content generation that grows
// with every change of the design so that cached renderings (the Quick Look
// images, the canvas's pictures) know when they are stale. The document owns
// one (KTDEDocument::changes()).
#pragma once
#include <QtGlobal>

class KTDEDocumentChanges {
public:
    // The change kinds (the platform's); a clear follows a save or a revert.
    enum Kind { ChangeDone = 0, ChangeUndone = 1, ChangeCleared = 2 };

    // A clear (after a save) keeps the undo steps; a revert drops them itself.
    void updateChangeCount(int kind);
    qint64 changeCount() const { return m_changeCount; }
    bool isDocumentEdited() const { return m_changeCount != 0; }
    // The count a read leaves (1 for a migrated design or replaced fonts).
    void setChangeCountAfterRead(qint64 count) { m_changeCount = count; }

    // Never goes back.
    quint64 contentGeneration() const { return m_contentGeneration; }
    void contentDidChange() { ++m_contentGeneration; }

private:
    qint64 m_changeCount = 0;
    quint64 m_contentGeneration = 1;
};
