// The contacts of a vCard, XML or delimited-text file opened as a new book,
// read beside the book's window once it shows: a worker reads the file, the
// window's turns make the contacts and give them what a new book's
// contacts get (KTCMBackgroundImport), and the import sheet counts them and
// can stop the read. The book is the one a read on the window's thread
// made: no undo history, unsaved, under the file's name. A cancel closes the
// window unchanged (nothing was asked for but the file); a file that cannot
// be read closes it after saying why.
#include "KTCMMainWindow.h"

#include "KTCMExchangeSheet.h"
#include "KTCMMainWindowController.h"

#include "Classes/ContactManager/Document/KTCMBookViewState.h"
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/Exchange/UI/KTCMBackgroundImport.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QTimer>
#include <QWidget>

void KTCMMainWindow::runOpenImport()
{
    const std::shared_ptr<KTCMOpenImport> import = std::move(m_openImport);
    QWidget *window = documentWindow();
    // The book opens without undo history: the import registers no steps,
    // which for a large file would hold about as much memory as its contacts.
    if (KTCMUndoManager *undo = m_book->undoManager())
        undo->disableUndoRegistration();
    const KTCMExchangeSheet sheet(window, QStringLiteral("連絡先を読み込んでいます..."));
    KTCMBackgroundImport *run = KTCMBackgroundImport::start(
        window, m_book->managedObjectContext(), std::move(import->reader), sheet.progress(), sheet.stopped(),
        [this, import, sheet](KTCSVImportResult &result, const QString &lengthReport) {
            sheet.close();
            m_book->managedObjectContext()->processPendingChanges();
            const bool read = !result.cancelled && result.error.isEmpty();
            if (read)
                import->report(result, lengthReport, documentWindow());
            if (KTCMUndoManager *undo = m_book->undoManager()) {
                undo->processEndOfEvent();
                undo->enableUndoRegistration();
                undo->removeAllActions();
            }
            if (read) {
                // The first row is selected and the card shows it; the
                // keyboard goes back to the book once the sheet is gone.
                if (KTCMMainWindowController *c = mainWindowController())
                    c->selectFirstShownContact();
                if (QWidget *w = documentWindow())
                    w->activateWindow();
                return;
            }
            if (result.cancelled) {
                // From the event loop: the import's window is not taken down under it.
                QTimer::singleShot(0, this, [this] { vp::Document::close(); });
                return;
            }
            sayAndClose(import->failure(result), QStringLiteral("KTCMImportUnreadable"));
        });
    // The post-read over each new contact (greeting history, creation date).
    run->setForEachMade(import->finishContact);
    run->setHold(m_book->viewState().holdArrangedChanges());
}
