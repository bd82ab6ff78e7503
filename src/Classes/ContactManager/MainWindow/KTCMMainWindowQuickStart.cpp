// The first-run wizard's book: made from the desktop's address book, and saved.
#include "KTCMMainWindow.h"

#include "KTCMContactsSync.h"
#include "KTCMMainWindowController.h"

#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "ContactXMLItem.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"

#include <QMainWindow>
#include <QProgressBar>

bool KTCMMainWindow::saveDocumentInQuickStart()
{
    return saveDocumentFromMenu(false) && !filePath().isEmpty() && !isDocumentEdited();
}

bool KTCMMainWindow::synchronizeAddressBookInQuickStart()
{
    const KTCMContactsSync::QuickStartRunner &run = KTCMContactsSync::quickStartRunner();
    KTCMAddressBook *book = addressBook();
    if (!run || !book)
        return false;
    KTCMMainWindowController *c = mainWindowController();
    QMainWindow *window = c ? c->window() : nullptr;
    QProgressBar *indicator = window ? window->findChild<QProgressBar *>(QStringLiteral("asyncIndicator")) : nullptr;
    if (indicator)
        indicator->show();
    // The book starts as the copy of the desktop's contacts: no step to undo.
    bool ended = false;
    book->undoManager()->performWithoutUndoRegistration([&] {
        ended = run(book, window);
        // The run numbered what it made after the others; the shown order follows that first.
        book->viewState().resort();
        qint64 n = 0;
        if (ended)
            // Every contact, in the shown order: the new window may not have
            // chosen its group yet, and no two contacts may share a number.
            for (ContactXMLItem *contact : book->contacts())
                contact->setRecordNumber(n++);
        book->managedObjectContext()->processPendingChanges();
    });
    if (indicator)
        indicator->hide();
    book->viewState().resort();
    if (c)
        c->updateViews();
    return ended;
}
