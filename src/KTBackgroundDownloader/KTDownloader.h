// One file from the content server into one path, with one yes-or-no report.
//
// Replace mode puts a new body in place of an existing file only once the
// new file is whole (temporary file in the same folder, then rename), so a
// failed or refused download keeps the old copy. Keep mode leaves an
// existing file alone. A downloader lives until its report, also when the
// caller keeps no reference to it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class KTDownloaderDelegate {
public:
    virtual ~KTDownloaderDelegate() = default;
    // ok: the file is at the downloader's path.
    virtual void didFinishDownloadProc(bool ok) = 0;
};

class KTDownloader : public std::enable_shared_from_this<KTDownloader> {
public:
    static std::shared_ptr<KTDownloader> initWithPathAndUrl(const QString &path, const QUrl &downloadUrl,
                                                            bool isExclusionSameError, bool isMainQueue);

    // The delegate gets the report while its guard object exists (a
    // delegate that has gone receives nothing). With isMainQueue the report
    // runs on the main thread, else on the network thread.
    void setDelegate(KTDownloaderDelegate *delegate, QObject *guard);
    // Starts one transfer and returns at once; isOverride YES replaces an
    // existing file, NO keeps it.
    void startDownload(bool isOverride);

    QUrl downloadUrl() const { return m_downloadUrl; }
    QString path() const { return m_path; }
    // An extra check of the body, given the file it was streamed to, before
    // it is kept (a catalogue must read as one); a refused body reports NO
    // and changes nothing on disk. Runs on the network thread.
    void setBodyValidator(std::function<bool(const QString &stagedPath)> validator) { m_validator = std::move(validator); }
    // The largest body kept, in bytes (the session's default unless set); a
    // longer one stops the transfer and reports NO.
    void setMaximumBodySize(qint64 bytes) { m_maximumBodySize = bytes; }

private:
    KTDownloader() = default;
    void report(bool ok);

    QUrl m_downloadUrl;
    QString m_path;
    bool m_isExclusionSameError = false;
    bool m_isMainQueue = false;
    bool m_isOverride = false;
    KTDownloaderDelegate *m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_hasDelegate = false;
    std::function<bool(const QString &)> m_validator;
    qint64 m_maximumBodySize = 0;
};

// Transfers in flight, shared by the threads that start and end them.
class KTDownloadCountManager {
public:
    void incrementDownloadCount() { ++m_count; }
    void decrementDownloadCount() { --m_count; }
    qint64 downloadCount() const { return m_count.load(); }
    void setDownloadCount(qint64 value) { m_count.store(value); }

private:
    std::atomic<qint64> m_count{0};
};
