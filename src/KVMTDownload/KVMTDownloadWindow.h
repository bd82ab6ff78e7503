// The download's windows: the save panel, the progress window with its cancel
// button, the alerts, and showing the result's folder in the file manager.
#pragma once

#include "KVMTDownload/KVMTFileDownload.h"

#include <QPointer>

#include <QDialog>
#include <QLabel>
#include <QProgressBar>

class KVMTDownloadWindow : public KVMTDownloadUserInterface {
public:
    KVMTDownloadWindow() = default;
    ~KVMTDownloadWindow() override;
    // The download whose cancel the progress window's button calls.
    void setDownload(KVMTFileDownload *download) { m_download = download; }

    std::optional<QString> chooseSavePath(const QString &proposedName) override;
    void showDownloadingWindow(const QString &title, const QString &message) override;
    void updateProgress(qint64 written, qint64 expected) override;
    void updateDownloadingMessage(const QString &message) override;
    void closeDownloadingWindow() override;
    void showAlert(KVMTDownloadAlert alert) override;
    void openFolder(const QString &path) override;

    QDialog *window() const { return m_window; }

private:
    QPointer<KVMTFileDownload> m_download;
    QPointer<QDialog> m_window;
    QPointer<QLabel> m_message;
    QPointer<QProgressBar> m_progress;
};
