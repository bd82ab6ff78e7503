// The one-button messages the content-download steps show, with the texts
// the content server's helpers choose (KTDownloadUtil).
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <functional>

class KTDownloadAlerts {
public:
    KTDownloadAlerts() = delete;

    // A modal message whose texts are the localized strings of the two keys, one button "OK".
    static void runAlertWithUnlocalizedMessage(const QString &messageKey, const QString &informativeKey);
    // The message of a download error (KTDownloadUtil::alertTextsForDownloadRelatedError),
    // told apart by whether the internet answers at all.
    static void runAlertWithDownloadRelatedError(const vp::Error &error);
    // The end-of-service check (KTDownloadUtil::isAWSServiceAvailableWithoutAlert),
    // showing why when not available: the end text as the message (looked up
    // as a string key) with no informative text, or the fetch's download error.
    static void isAWSServiceAvailable(std::function<void(bool available)> completion);
};
