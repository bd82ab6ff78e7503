// The sheet shown over the selector while a chosen design is fetched: the
// bar, the amount fetched, the total and the speed, and a cancel button.
// It ends with code 1 when the design is on disk and 0 on failure or cancel.
#pragma once

#include "KTBackgroundDownloader/KTContentsDownloader.h"

#include <QDateTime>
#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

struct KTDesignDownloadDescription {
    QUrl url;
    QString savePath;
    std::atomic<qint64> fileSize{-1};
    std::atomic<qint64> readBytes{0};
    bool isFileSizeUnknown() const { return fileSize.load() == -1; }
};

class KTDesignDownloadDelegate {
public:
    virtual ~KTDesignDownloadDelegate() = default;
    virtual void completeDownloadProc(int code, bool isCancel) = 0;
};

class KTDesignDownloadWindowController : public QDialog, public KTContentsDownloaderDelegate {
    Q_OBJECT
public:
    explicit KTDesignDownloadWindowController(QWidget *parent = nullptr);
    ~KTDesignDownloadWindowController() override;

    void setDelegate(KTDesignDownloadDelegate *delegate) { m_delegate = delegate; }
    KTDesignDownloadDelegate *delegate() const { return m_delegate; }
    void setUp(const QUrl &url, const QString &savePath, const QString &designName);
    // Makes the folder of the save path; NO when it cannot be made.
    bool prepareForDownloading();
    void startDownload();
    // The design is on disk already: shown as fully fetched, ends with 1.
    void alreadyDownloadProc();
    void cancelButtonAction();

    void didWriteBytes(qint64 written, qint64 expected) override;
    void didFinishDesignDownload(bool ok) override;

    // The seconds the speed is measured over come from here (tests set it).
    void setElapsedSecondsSource(std::function<double()> source) { m_elapsed = std::move(source); }
    void updateProgresses();
    void updateProgressTextField();
    QProgressBar *progressIndicator() const { return m_progress; }
    QLabel *progressTextField() const { return m_progressText; }

private:
    void updateDownloadTextField(double bytesPerSecond);

    KTDesignDownloadDelegate *m_delegate = nullptr;
    std::shared_ptr<KTDesignDownloadDescription> m_description;
    std::shared_ptr<KTContentsDownloader> m_downloader;
    QDateTime m_startDate;
    std::function<double()> m_elapsed;
    bool m_cancelled = false;
    QLabel *m_message;
    QLabel *m_progressText;
    QProgressBar *m_progress;
    QPushButton *m_cancelButton;
    // Reports from the network thread reach the sheet only while it lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
