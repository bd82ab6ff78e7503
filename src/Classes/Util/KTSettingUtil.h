// Application-wide helpers: versions, the offline flag, the edit-test marker,
// assigning a sender to selected records, the design types with quick-look
// images, a scoped change of the current folder into the application folder,
// the negative answer to a close request, and security-scoped URLs. (The
// window helpers are KTWindowControllerUtil's, with the widgets.)
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class KTSettingUtil {
public:
    KTSettingUtil() = delete;

    // "CFBundleShortVersionString" of the main bundle (e.g. 29.1.0).
    static QString versionString();
    // The integer value of the first two characters of the version (29.1.0 -> 29,
    // 9.1 -> 9, 100.0 -> 10).
    static int majorVersion();
    static int majorVersionOf(const QString &version);
    // The operating system's version numbers; 0 when unknown.
    static int osMajorVersion();
    static int osMinorVersion();

    // The folder that stands for the application bundle (the folder above the
    // program's folder unless set) and the marker beside it.
    static QString applicationBundlePath();
    static void setApplicationBundlePath(const QString &path);
    // A file "__edit_mode__" exists in the folder that holds the application folder.
    static bool isEditTestMode();

    // The "SavedVarnoVersion" of a store's metadata, or null; and that text without points.
    static QString varnoVersionOfMetadata(const QVariantMap &metadata);
    // The same read from the metadata of the store file at the URL; null when
    // the file is no store or has no such value.
    static QString varnoVersionOfFileURL(const QUrl &url);
    static QString strippedVarnoVersionOfFileURL(const QUrl &url);
    static QString strippedVarnoVersion(const QString &version);

    static void makeOfflineMode();
    static bool isOfflineMode();

    // Assigns the sender to the selected records of a selection list. The list
    // offers hasSelectedItem(), isSelectedItemsContainsBlankSender(),
    // isSelectedItemsSenderAllBlank() and selectedItems(), whose items offer
    // setSenderNumber(qint64). Answers whether some selected record had the
    // blank sender (true when nothing is selected).
    template <typename SelectionList>
    static bool isSetSender(SelectionList &list, qint64 senderId)
    {
        if (!list.hasSelectedItem())
            return true;
        const bool hadBlank = list.isSelectedItemsContainsBlankSender();
        if (list.isSelectedItemsSenderAllBlank())
            return hadBlank;
        for (auto &&item : list.selectedItems())
            item->setSenderNumber(senderId);
        return hadBlank;
    }
};

class KTDETSUtil {
public:
    KTDETSUtil() = delete;
    // The template-server directory list's file name on the content server.
    static QString serverDirectoryListName() { return QStringLiteral("_server_ts.plist"); }
    // Fetches "_server_ts.plist" below the content server's base URL. When the
    // server answers 200 with data, the handler gets the parsed list (an
    // invalid value when it is no property list); in every other case it is not
    // called. The handler runs on the network thread, not the main thread.
    static void asyncCheckServerContents(const QString &baseURLString, std::function<void(const QVariant &)> handler);
    // "vrd29" down to "vrd17".
    static QStringList fileTypesQuickLookAvailable();
    // The path's extension is one of them, letter case ignored.
    static bool isQuickLookAvailableAtPath(const QString &path);
};

// Opens files inside the application folder by relative path: convert, open,
// then let the object go (or restoreCurrentPath) to change back.
class KTRelativePathManager {
public:
    KTRelativePathManager();
    ~KTRelativePathManager();
    KTRelativePathManager(const KTRelativePathManager &) = delete;
    KTRelativePathManager &operator=(const KTRelativePathManager &) = delete;

    // The path relative to the application folder, after changing the current
    // folder to it; null for a path outside it, the folder itself, or a failed change.
    QString convertAndChangeCurrentDirectory(const QString &path);
    void restoreCurrentPath();
    const QString &oldPath() const { return m_oldPath; }

private:
    QString m_oldPath;
};

class KTDocumentUtil {
public:
    KTDocumentUtil() = delete;
    // Answers a pending close request negatively: the callback gets the
    // document, false and the context unchanged.
    template <typename Document>
    static void invokeShouldCloseSelectorWithCancel(Document *document,
                                                    const std::function<void(Document *, bool, void *)> &shouldClose,
                                                    void *contextInfo)
    {
        if (shouldClose)
            shouldClose(document, false, contextInfo);
    }
};

// The URL's query begins with "applesecurityscope" (exact case).
bool KTIsSecureURL(const QUrl &url);
