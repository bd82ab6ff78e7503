// The registration: a document class factory that makes KTCMMainWindow, the
// predicate that keeps address-book windows from becoming the active window,
// and the progress panel of files opened as new books.

#include "KTCMMainWindowRegistration.h"

#include "KTCMImportProgress.h"
#include "KTCMListWindow.h"
#include "KTCMMainWindow.h"
#include "KTCMProgressPanelController.h"
#include "KTCMSharedPanels.h"

#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Platform/UI/DocumentController.h"

#include <memory>

void registerKTCMDocumentClass(std::function<bool()> refusesKeyWindows)
{
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"),
                                                  [] { return new KTCMMainWindow; });
    KTCMListWindow::setRefusesKeyWhile(std::move(refusesKeyWindows));
    // An old binary book opened as a new book, and a file of another format
    // read whole (a second read under an open window), read under the
    // progress panel; its cancel opens nothing. (A first open of a CSV,
    // tab-text, vCard or XML file reads beside its window, under its sheet.)
    KTCMImportDocumentReader::setProgressFactory([]() -> KTImportProgressHandler {
        struct Run {
            std::unique_ptr<KTCMProgressPanelController> ownPanel;
            std::unique_ptr<KTCMImportProgress> progress;
        };
        auto run = std::make_shared<Run>();
        KTCMProgressPanelController *panel = KTCMSharedPanels::progressPanelController();
        if (!panel) {
            run->ownPanel = std::make_unique<KTCMProgressPanelController>();
            panel = run->ownPanel.get();
        }
        run->progress = std::make_unique<KTCMImportProgress>(panel);
        return [run](qint64 done, qint64 total) { return (*run->progress)(done, total); };
    });
}
