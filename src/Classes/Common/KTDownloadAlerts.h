// The one-button messages the content-download steps show, with the texts
// the content server's helpers choose (KTDownloadUtil).
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

class KTDownloadAlerts {
public:
    KTDownloadAlerts() = delete;

    // A modal message whose texts are the localized strings of the two keys, one button "OK".
    static void runAlertWithUnlocalizedMessage(const QString &messageKey, const QString &informativeKey);
    // The message of a download error (KTDownloadUtil::alertTextsForDownloadRelatedError),
    // told apart by whether the internet answers at all.
    static void runAlertWithDownloadRelatedError(const vp::Error &error);
};
