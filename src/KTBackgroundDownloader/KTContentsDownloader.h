// One design file from the content server with progress and cancel. The
// caller makes the target folder beforehand; an existing file at the path
// stays (the download counts as done). Reports run on the network thread:
// a delegate that touches windows moves to the main thread itself.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>

class KTContentsDownloaderDelegate {
public:
    virtual ~KTContentsDownloaderDelegate() = default;
    // expected is -1 when the server sent no length.
    virtual void didWriteBytes(qint64 written, qint64 expected) = 0;
    virtual void didFinishDesignDownload(bool ok) = 0;
};

class KTContentsDownloader : public std::enable_shared_from_this<KTContentsDownloader> {
public:
    static std::shared_ptr<KTContentsDownloader> initWithUrlAndPath(const QUrl &contentsUrl, const QString &contentsPath);
    ~KTContentsDownloader();

    void startDonwloadDesign();
    // The running transfer ends, reporting NO; no file is written.
    void cancelDownloadDesign();
    // Cleared by the delegate before it goes (setDelegate(nullptr)).
    void setDelegate(KTContentsDownloaderDelegate *delegate);

private:
    KTContentsDownloader() = default;
    KTContentsDownloaderDelegate *delegate() const;

    QUrl m_contentsUrl;
    QString m_contentsPath;
    std::shared_ptr<class ContentsSession> m_session;
    mutable std::mutex m_mutex; // guards the delegate
    KTContentsDownloaderDelegate *m_delegate = nullptr;
    std::atomic<bool> m_cancelled{false};
};
