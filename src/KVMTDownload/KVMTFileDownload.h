// One download of the kit, from start to report:
//   save place -> progress window -> the server's digest list -> transfer to
//   a temporary file, digest checked, renamed over the target (an existing
//   file is replaced) -> a zip archive unpacked beside it, refusing entries
//   that would leave the folder, links and archives above the size cap ->
//   success alert -> the folder is shown -> the delegate gets 0, 1 or 2.
// Nothing downloaded is run, installed or mounted. The window parts come
// through KVMTDownloadUserInterface, so the flow runs without widgets too.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace vp {
class HttpSession;
}

enum KVMTDownloadResult : int { KVMTDownloadDone = 0, KVMTDownloadFailed = 1, KVMTDownloadCancelled = 2 };

class KVMTFileDownloadDelegate {
public:
    virtual ~KVMTFileDownloadDelegate() = default;
    virtual void didFinishFileDownload(int resultCode) = 0;
};

enum class KVMTDownloadAlert { DownloadFailed, UpdateDownloadSuccess, UnzipFailed, ChecksumMismatch };

// What the download shows the user; each call runs on the main thread.
class KVMTDownloadUserInterface {
public:
    virtual ~KVMTDownloadUserInterface() = default;
    // The full path to save to, or nothing when the user cancelled.
    virtual std::optional<QString> chooseSavePath(const QString &proposedName) = 0;
    // The progress window; its cancel button calls KVMTFileDownload::onClickCancelButton.
    virtual void showDownloadingWindow(const QString &title, const QString &message) = 0;
    virtual void updateProgress(qint64 written, qint64 expected) = 0;
    virtual void updateDownloadingMessage(const QString &message) = 0;
    virtual void closeDownloadingWindow() = 0;
    // Modal; returns when the user dismissed it.
    virtual void showAlert(KVMTDownloadAlert alert) = 0;
    // Shows the folder (or a file in its folder) in the file manager.
    virtual void openFolder(const QString &path) = 0;
};

class KVMTFileDownload : public QObject {
    Q_OBJECT
public:
    // Runs the kit's logging set-up. saveFilePath empty: the user chooses.
    KVMTFileDownload(QString downloadDataUrlStr, QString saveFilePath, QString windowTitle, QString windowMessage,
                     KVMTFileDownloadDelegate *delegate, KVMTDownloadUserInterface *userInterface,
                     QObject *parent = nullptr);
    ~KVMTFileDownload() override;

    // Returns at once; the result comes through the delegate, exactly once.
    void startDownload();
    // The progress window's cancel button.
    void onClickCancelButton();

    const QString &saveFilePath() const { return m_saveFilePath; }
    // The folder unpacked from a zip archive (beside it, named like it).
    QString unzippedFolderPath() const;

    // The longest a whole transfer may take (30 minutes unless set) and the
    // longest wait for further data (60 seconds).
    static double totalTimeLimitSeconds();
    static void setTotalTimeLimitSeconds(double seconds);
    static double stallLimitSeconds();
    static void setStallLimitSeconds(double seconds);
    // The largest unpacked size of an archive (512 MiB).
    static qint64 unpackLimitBytes();
    static void setUnpackLimitBytes(qint64 bytes);

    // The last path component of the URL, escapes decoded.
    static QString encordingFilePath(const QString &urlText);

private:
    void fail(const QString &why);
    void fetchDigestThenTransfer();
    void startTransfer(const QByteArray &digest);
    void didFinishDownload(int resultCode);
    void unzipFileAndFileOpenProc();
    void unzipFileAndFileOpenSuccessProc();
    void didFinishFileDownloadProc(int resultCode);

    QString m_url;
    QString m_saveFilePath;
    QString m_windowTitle;
    QString m_windowMessage;
    KVMTFileDownloadDelegate *m_delegate;
    KVMTDownloadUserInterface *m_ui;
    std::shared_ptr<vp::HttpSession> m_session;
    bool m_transferring = false;
    bool m_badDigest = false; // the transfer's body did not match the listed SHA-256
    bool m_reported = false;
    bool m_windowShown = false;
    // Completions from the network thread run only while this is alive.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
