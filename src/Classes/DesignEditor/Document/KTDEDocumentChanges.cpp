// The change count and content generation of a design document.
#include "Classes/DesignEditor/Document/KTDEDocumentChanges.h"

void KTDEDocumentChanges::updateChangeCount(int kind)
{
    if (kind != ChangeCleared)
        ++m_contentGeneration;
    switch (kind) {
    case ChangeDone:
        ++m_changeCount;
        break;
    case ChangeUndone:
        --m_changeCount;
        break;
    case ChangeCleared:
        // A save keeps the undo history, as the book's does; a revert
        // removes the actions itself.
        m_changeCount = 0;
        break;
    default:
        break;
    }
}
