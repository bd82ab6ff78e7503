// The address-book window's import of CSV, tab text, vCard and XML files and
// old binary books and its export in every format the export panel offers;
// the import of every format but the old books and every export run beside
// the window, under a sheet.
#include "KTCMMainWindowBookCommands.h"

#include "KTCMMainWindowController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"
#include "ContactXMLItem.h"
#include "Classes/Exchange/UI/KTCMCSVCommands.h"
#include "KTCMImportProgress.h"
#include "KTCMMainWindow.h"
#include "KTCMProgressPanelController.h"
#include "KTCMSharedPanels.h"

#include "Classes/Exchange/UI/KTCMBackgroundExport.h"
#include "Classes/Exchange/UI/KTCMBackgroundImport.h"
#include "KTCMExchangeSheet.h"

#include <QMainWindow>
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <algorithm>
#include <memory>

void KTCMMainWindowBookCommands::exportDocument()
{
    KTCMAddressBook *book = m_window.addressBook();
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
    QMainWindow *window = m_window.window();
    auto request = KTCMCSVCommands::askExport(window, book->managedObjectContext(), shown, customNames,
                                              m_window.document()->displayName());
    if (!request)
        return;
    // The text is made in turns of the window's event loop and written on a
    // worker; the sheet counts the contacts and can stop the export.
    const KTCMExchangeSheet sheet(window, QStringLiteral("連絡先を書き出しています..."));
    KTCMBackgroundExport::start(window, std::move(request->parts), request->path, request->encoding, sheet.progress(),
                                sheet.stopped(), [sheet, window](const KTCMBackgroundExport::Result &result) {
                                    sheet.close();
                                    if (!result.written && !result.cancelled)
                                        KTCMCSVCommands::reportExport(window, result.message);
                                });
}

namespace {

// Takes back the contacts of an import stopped at the progress panel,
// leaving the book as it was before.
void takeBackImport(KTCMAddressBook *book, const QList<ContactXMLItem *> &made, bool editedBefore)
{
    KTCMUndoManager *undo = book->undoManager();
    vp::ManagedObjectContext *context = book->managedObjectContext();
    if (undo && undo->canUndo()) {
        // Undone with registration off: the step leaves nothing to redo.
        undo->disableUndoRegistration();
        undo->undo();
        undo->enableUndoRegistration();
    } else {
        for (ContactXMLItem *c : made)
            context->deleteObject(c);
    }
    context->processPendingChanges();
    // Taken back whole, a book unedited before is as its file again, however
    // many turns of the import marked it.
    if (!editedBefore && book->file().isEdited()) {
        book->file().setChangeCount(1);
        book->updateChangeCount(KTCMUndoManager::ChangeUndone);
    }
}

} // namespace

void KTCMMainWindowBookCommands::importDocument()
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book)
        return;
    // Once the file and column panels are gone, the window's command
    // dispatch gives the keyboard back to the book window.
    const auto request = KTCMCSVCommands::askImport(m_window.window());
    if (!request)
        return;
    // The new contacts are one undo step; a file that cannot be read makes none.
    const bool editedBefore = book->file().isEdited();
    KTCMUndoManager *undo = book->undoManager();
    // Changes made before are a step of their own: the import's step stays
    // open over several turns of the event loop and is to hold the import only.
    book->managedObjectContext()->processPendingChanges();
    if (undo) {
        undo->processEndOfEvent();
        undo->beginUndoGrouping();
        // The step is on the undo stack whatever joins it in those turns, so
        // an import that makes nothing is taken back whole.
        undo->registerUndo(book, [] {});
    }
    // After the read: the step closed, a cancelled import taken back, the
    // new contacts selected.
    auto finished = [book, editedBefore, undo](KTCSVImportResult &result) {
        // The list and the undo step see the new contacts now, not at the
        // next turn of the event loop.
        book->managedObjectContext()->processPendingChanges();
        if (undo) {
            undo->setActionName(QStringLiteral("KTCM Import Item"));
            undo->endUndoGrouping();
        }
        // A file that turned out unreadable part way (it changed after its
        // count) adds nothing either.
        if (result.cancelled || result.contacts.isEmpty() || !result.error.isEmpty()) {
            takeBackImport(book, result.contacts, editedBefore);
            return;
        }
        book->setSelectedContacts(result.contacts);
    };
    QMainWindow *window = m_window.window();
    if (request->kind == KTCMCSVCommands::ImportRequest::OldBook) {
        // The application's progress panel shows the import and can stop it.
        std::unique_ptr<KTCMProgressPanelController> ownPanel;
        KTCMProgressPanelController *panel = KTCMSharedPanels::progressPanelController();
        if (!panel) {
            ownPanel = std::make_unique<KTCMProgressPanelController>(window);
            panel = ownPanel.get();
        }
        KTCSVImportResult result;
        {
            KTCMImportProgress progress(panel);
            result = KTCMCSVCommands::runImport(window, book->managedObjectContext(), *request,
                                                [&progress](qint64 done, qint64 total) { return progress(done, total); });
        }
        finished(result);
        return;
    }
    // The file is read on a worker while the window answers; a sheet on the
    // window counts the contacts in and can stop the import.
    const KTCMExchangeSheet sheet(window, QStringLiteral("連絡先を読み込んでいます..."));
    KTCMBackgroundImport *run = KTCMBackgroundImport::start(
        window, book->managedObjectContext(), KTCMCSVCommands::importReader(*request), sheet.progress(),
        sheet.stopped(),
        [finished, sheet, window, request = *request](KTCSVImportResult &result, const QString &lengthReport) {
            sheet.close();
            finished(result);
            if (!result.cancelled)
                KTCMCSVCommands::reportImport(window, request, result, lengthReport);
        });
    run->setHold(book->viewState().holdArrangedChanges());
}
