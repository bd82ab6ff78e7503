// The registration: a document class factory that makes KTCMMainWindow, and
// the predicate that keeps address-book windows from becoming the active
// window.

#include "KTCMMainWindowRegistration.h"

#include "KTCMListWindow.h"
#include "KTCMMainWindow.h"

#include "Platform/UI/DocumentController.h"

void registerKTCMDocumentClass(std::function<bool()> refusesKeyWindows)
{
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"),
                                                  [] { return new KTCMMainWindow; });
    KTCMListWindow::setRefusesKeyWhile(std::move(refusesKeyWindows));
}
