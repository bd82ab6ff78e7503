// The content server: its base address, how URL texts are joined, the fetch
// of its property lists, and the texts of the messages the download steps show.
//
// The base address is the information value "KTAWSURL" followed by "VARNO",
// the major version and "/". Only https is used unless the user default
// "KTContentsServerAllowsHTTP" is set.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QDateTime>
#include <QPair>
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
    // Whether the content server of this run is a real one: an allowed URL
    // whose host is no placeholder (those are never looked up).
    static bool isContentServerConfigured();
    // A URL of a plain text: precomposed (NFC), every character outside
    // those a URL fragment allows percent-encoded.
    static QUrl urlFromUnescapedString(const QString &text);

    // GETs a property list; completion(list, error) on the main thread. A
    // gzip-compressed body is inflated (up to 4 MB). A status of 400 or more
    // is the network error of isSuccessfulCommunication; no answer, or a body
    // that is no property list, an error of KTErrorDomain 4.
    using PlistCompletion = std::function<void(const QVariant &list, const vp::Error &error)>;
    static void fetchPropertyList(const QUrl &url, PlistCompletion completion);

    // The end-of-service check: fetches "_eosl.plist" of the release folder.
    // Available when its "eosl" text is empty or absent; a failed fetch is
    // not available. Completion on the main thread with the end text (empty
    // unless the service ended) and the fetch's error.
    using ServiceCompletion = std::function<void(bool available, const QString &endText, const vp::Error &error)>;
    static void isAWSServiceAvailableWithoutAlert(ServiceCompletion completion);
    static constexpr const char *EndOfServiceListName = "_eosl.plist";

    // Whether an answer counts as success: no error and a status below 400.
    // A status of 400 or more sets *error to the network error -1100 (404)
    // or -998 of "kCFErrorDomainCFNetwork" with the status under "statusCode".
    static bool isSuccessfulCommunication(int statusCode, vp::Error *error);
    static constexpr const char *NetworkErrorDomain = "kCFErrorDomainCFNetwork";
    // The message and informative texts (string-table keys resolved) that a
    // download error is shown with, chosen by its code.
    // (The window side shows them: KTDownloadAlerts.)
    static QPair<QString, QString> alertTextsForDownloadRelatedError(const vp::Error &error, bool internetReachable);

    // Progress texts of the download window.
    static QString formattedBytes(qint64 bytes, int decimals);
    static QString formattedTime(quint64 seconds);
    static QString formattedStringWithBytesRead(qint64 bytesRead, qint64 fileSize, double elapsedSeconds);
    // The same with the seconds since startDate by the program's clock.
    static QString formattedStringWithBytesRead(qint64 bytesRead, qint64 fileSize, const QDateTime &startDate);

    // Whether path lies strictly inside parent, compared by whole path
    // components after cleaning both ("/a/bc" is not inside "/a/b").
    static bool isChildAtPath(const QString &path, const QString &parent);
};
