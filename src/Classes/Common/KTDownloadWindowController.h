// The download progress window: one run at a time, either a contents tree
// (designs and images into the user's contents folder) or the address
// dictionaries. The window is application-modal while the run lasts; when
// the run ends (or could not start) the finish handler is called, and
// downloadStatus() tells how it went. A failed run shows its error.
#pragma once

#include "Classes/Network/KTDownloadItem.h"

#include <QDateTime>
#include <QDialog>

#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class KTDownloadWindowController : public QObject {
    Q_OBJECT
public:
    enum DownloadType { SingleItem = 0, ContentsTree = 1, AddressDictionaries = 2 };
    enum Status { Idle = 0, Running = 1, Finished = 3, Failed = 4, Cancelled = 5 };

    explicit KTDownloadWindowController(QObject *parent = nullptr) : QObject(parent) {}
    // The window is a top-level dialog of its own: it goes with its controller.
    ~KTDownloadWindowController() override;
    static KTDownloadWindowController *sharedProgressPanelController();

    void loadWindow();
    QDialog *window() const { return m_window; }

    void setDownloadType(int type) { m_type = type; }
    int downloadType() const { return m_type; }
    int downloadStatus() const { return m_status; }
    const vp::Error &lastError() const { return m_error; }

    // Called when a run ends, and at once when it cannot start.
    void setFinishHandler(std::function<void()> handler) { m_finish = std::move(handler); }

    // Downloads every file of the tree into rootFolder; answers the status
    // at return: Finished when there is nothing to download, Failed when the
    // run cannot start, Running otherwise.
    int downloadingAllContents(const KTDownloadItem &tree, const QString &rootFolder);
    // Fetches the dictionary list and installs the newer dictionaries.
    void showDicModeWindow();
    // The cancel button of a contents run: ends it with Cancelled, nothing
    // installed and no alert.
    void cancel();
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *progressTextField() const { return m_progressText; }
    // The bar of the file being fetched: indeterminate while its length is
    // not known, else 0 to 100 by the bytes read.
    QProgressBar *progressIndicator() const { return m_bar; }
    // The progress text's tick, every second while a file downloads: the
    // bytes read, the file's length, the rate since the file started (by the
    // program's clock) and the time left; the estimating text while the
    // length is not known.
    void timerFired();

    // Whether an error of a failed run is shown (tests turn it off).
    void setShowsErrors(bool on) { m_showsErrors = on; }

private:
    void begin(const QString &text);
    void end(int status, const vp::Error &error = {});
    void updateTextField();
    void updateProgresses();

    QPointer<QDialog> m_window;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progressText = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer *m_timer = nullptr;
    // The file being fetched: its place in the run, start and bytes so far.
    int m_fileIndex = -1;
    QDateTime m_startDate;
    qint64 m_bytesRead = 0;
    qint64 m_fileSize = -1;
    std::function<void()> m_cancelRun;
    int m_type = SingleItem;
    int m_status = Idle;
    vp::Error m_error;
    bool m_showsErrors = true;
    std::function<void()> m_finish;
};
