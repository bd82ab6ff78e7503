// The address-book window's import and export of CSV, tab text and old binary books.
#include "KTCMMainWindowController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Exchange/UI/KTCMCSVCommands.h"
#include "KTCMMainWindow.h"

#include <QMainWindow>
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

void KTCMMainWindowController::exportDocument()
{
    KTCMAddressBook *book = addressBook();
    if (!book)
        return;
    QList<const ContactXMLItem *> shown;
    for (ContactXMLItem *c : book->arrangedContacts())
        shown << c;
    // The title record carries the book's renamed column titles.
    QHash<QString, QString> customNames;
    const QMap<QString, QString> stored = book->customItemNames();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (!it.value().isEmpty())
            customNames.insert(it.key(), it.value());
    KTCMCSVCommands::runExport(window(), book->managedObjectContext(), shown, customNames, m_document->displayName());
}

void KTCMMainWindowController::importDocument()
{
    KTCMAddressBook *book = addressBook();
    if (!book)
        return;
    const auto request = KTCMCSVCommands::askImport(window());
    if (!request)
        return;
    // The new contacts are one undo step; a file that cannot be read makes none.
    const bool editedBefore = book->isDocumentEdited();
    KTCMUndoManager *undo = book->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    const KTCSVImportResult result = KTCMCSVCommands::runImport(window(), book->managedObjectContext(), *request);
    // The list and the undo step see the new contacts now, not at the next
    // turn of the event loop.
    book->managedObjectContext()->processPendingChanges();
    if (undo) {
        undo->setActionName(QStringLiteral("KTCM Import Item"));
        undo->endUndoGrouping();
    }
    if (!result.contacts.isEmpty())
        book->setSelectedContacts(result.contacts);
    else if (!editedBefore && book->isDocumentEdited())
        // Closing the empty group counted as a change: nothing changed.
        book->updateChangeCount(KTCMUndoManager::ChangeUndone);
}
