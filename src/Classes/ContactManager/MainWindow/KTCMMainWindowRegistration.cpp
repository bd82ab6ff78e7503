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
