#include "KTCMMainWindowRegistration.h"

#include "KTCMMainWindow.h"

#include "Platform/UI/DocumentController.h"

void registerKTCMDocumentClass()
{
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"),
                                                  [] { return new KTCMMainWindow; });
}
