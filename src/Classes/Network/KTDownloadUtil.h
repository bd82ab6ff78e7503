// The content server: its base address, how URL texts are joined, the fetch
// of its property lists, and the one-button message the download steps show.
//
// The base address is the information value "KTAWSURL" followed by "VARNO",
// the major version and "/". Only https is used unless the user default
// "KTContentsServerAllowsHTTP" is set.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class KTDownloadUtil {
public:
    KTDownloadUtil() = delete;

    static constexpr const char *AllowsHTTPKey = "KTContentsServerAllowsHTTP";

    // The information value "KTAWSTimeout" in seconds (20 when missing or not positive).
    static double downloadTimeoutInterval();
    // The shared configuration's content-server path with a final "/", else
    // "<KTAWSURL>VARNO<major>/".
    static QString downloadServerDirectoryBasePath();
    // The two texts joined with exactly one "/"; the first when either is empty.
    static QString urlString(const QString &base, const QString &pathComponent);
    // A URL the content steps may fetch: https (or http when allowed) with a host.
    static bool isAllowedServerURL(const QUrl &url);

    // GETs a property list; completion(list, error) on the main thread. A
    // status of 400 or more, no answer, or a body that is no property list is
    // an error (KTErrorDomain 4 with the server message).
    using PlistCompletion = std::function<void(const QVariant &list, const vp::Error &error)>;
    static void fetchPropertyList(const QUrl &url, PlistCompletion completion);

    // A modal message whose texts are the localized strings of the two keys, one button "OK".
    static void runAlertWithUnlocalizedMessage(const QString &messageKey, const QString &informativeKey);
};
