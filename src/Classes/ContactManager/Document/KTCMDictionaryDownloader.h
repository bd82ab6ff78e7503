// The address-dictionary download: reads the content server's list
// "_server_dic.plist", decides which dictionaries are newer than the
// installed release, streams each archive to disk while checking its SHA-256
// against the list's "checksums", unpacks it in a staging folder beside the
// installed files, and moves every file into place only when all of them succeeded;
// then the release date is recorded. Results come on the main thread.
//
// Settings (user defaults): "KTDictionaryServerBaseURL" the server's base
// address; "KTDictionaryServerAllowsHTTP" (false) whether a plain http
// address may be used (https otherwise).
#pragma once

#include "Platform/Foundation/Error.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class KTCMDictionaryDownloader {
public:
    static constexpr const char *ListName = "_server_dic.plist";
    static constexpr const char *BaseURLKey = "KTDictionaryServerBaseURL";
    static constexpr const char *AllowsHTTPKey = "KTDictionaryServerAllowsHTTP";
    // The largest dictionary archive taken, in bytes.
    static constexpr qint64 MaximumArchiveSize = qint64(512) * 1024 * 1024;

    // The server's base address, or an invalid URL when the setting is
    // missing or names a scheme the settings do not allow.
    static QUrl serverBaseURL();
    // Where the dictionaries are installed: the folder of the user's copies
    // of the dictionary content items, which the readers prefer over the
    // shipped copies.
    static QString installFolder();
    // The user's copy of the local release list (content item "defLocalRelease").
    static QString localReleasePath();
    // The installed release date, from the user's release list or else the
    // shipped one (invalid when none is recorded).
    static QDateTime installedReleaseDate();

    // "<name>.<x>.<yyyyMMdd>.<ext>": the date text, or empty.
    static QString dateStringFromFilePath(const QString &serverPath);
    // Where the file of a list key ("pmconv", "modic", "zipdic", "city") is
    // installed: the user's copy of its content item; empty for another key.
    static QString localFilePathWithKey(const QString &key);
    // The file a reader opens for a list key: the user's copy when there is
    // one, else one an earlier release installed in its dictionaries folder,
    // else the shipped copy; else where the user's copy would be.
    static QString dictionaryFilePathWithKey(const QString &key);
    static bool needsUpdateFileAtServerPath(const QString &serverPath, const QDateTime &installed);
    // The keys whose files are newer than the installed release, in key order.
    static QStringList fileKeysToBeUpdated(const QVariantMap &list, const QDateTime &installed);

    // Fetches the list; completion(list, error) on the main thread. A status
    // other than 200 or an unreadable list is an error.
    static void fetchList(std::function<void(const QVariantMap &list, const vp::Error &error)> completion);
    // Downloads and installs what the list names as newer; completion(installed
    // keys, error) on the main thread. Nothing is installed unless everything is.
    static void downloadNewDictionaries(const QVariantMap &list,
                                        std::function<void(const QStringList &installed, const vp::Error &error)> completion);
};
