// Pictures whose file does not exist yet when the program learns of it (a
// file another program promises to write, a download): a private temporary
// folder for the file, a bounded background wait until the file is complete,
// and the caller's task run on the main thread afterwards, after which the
// folder (and only it) is removed.
#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTemporaryDir;

// One private folder (mode 0700) in the temporary location, made for one use.
class KTDETempDir {
public:
    KTDETempDir();
    ~KTDETempDir();
    KTDETempDir(const KTDETempDir &) = delete;
    KTDETempDir &operator=(const KTDETempDir &) = delete;

    bool createTempDir();
    // Removes the folder and what is in it; nothing else.
    void deleteTempDir();
    // The folder, or empty before createTempDir or after deleteTempDir.
    QString dir() const;
    // Where a promised file of that name goes: the base name only, inside
    // the folder; empty for "..", ".", names with separators left after
    // taking the base name, or without a folder.
    QString pathForPromisedName(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

class KTDETempImageController {
public:
    enum DownloadState { Downloading = 0, Downloaded = 1, Failed = 2 };
    // About two minutes in polls of 0.1 s, as the waits of the platform did.
    static constexpr int kDefaultMaxPolls = 1201;
    static constexpr int kDefaultPollIntervalMs = 100;
    // The same two minutes as a time-out on the program's clock (vp::Clock).
    static constexpr qint64 kDefaultTimeoutMs = 120100;

    KTDETempImageController();
    ~KTDETempImageController();
    KTDETempImageController(const KTDETempImageController &) = delete;
    KTDETempImageController &operator=(const KTDETempImageController &) = delete;

    // Makes a private folder for a promised picture and answers the path the
    // file must be written to (empty when the name is refused or the folder
    // cannot be made); it becomes imagePath().
    QString makeTempImageForPromisedName(const QString &name);
    QString tempDirPath() const;

    void setImagePath(const QString &path);
    QString imagePath() const;
    int downloadState() const { return m_state->downloadState.load(); }
    // A failed download ends a running wait at the next poll.
    void setDownloadState(int state) { m_state->downloadState.store(state); }

    // Wait settings (tests set them small).
    void setPollIntervalMs(int ms) { m_pollMs = ms < 0 ? 0 : ms; }
    void setMaxPolls(int polls) { m_maxPolls = polls < 1 ? 1 : polls; }
    // The wait gives up once this much time has passed on vp::Clock since
    // it started (or when the polls run out, whichever comes first).
    void setTimeoutMs(qint64 ms) { m_timeoutMs = ms < 0 ? 0 : ms; }
    qint64 timeoutMs() const { return m_timeoutMs; }

    // Waits on a background thread until imagePath() holds a complete file
    // (a regular file whose size stayed the same over two polls), the
    // download failed, cancel() was called, the time-out passed or the polls
    // ran out; then runs
    // the task on the main thread with whether the file is ready, and
    // removes the private folder. Nothing happens without an image path.
    // Answers false when a wait is already running.
    bool executeTaskAfterReadableFile(std::function<void(bool ready)> task);
    void cancel() { m_state->cancelled.store(true); }
    bool isWaiting() const { return m_state->waiting.load(); }

    // Called on the main thread after every wait (after the task), with
    // whether a complete file was found and the wait was not cancelled.
    void setFinishedHandler(std::function<void(bool ready)> handler) { m_finished = std::move(handler); }

private:
    struct State {
        std::atomic<int> downloadState{Downloading};
        std::atomic<bool> cancelled{false};
        std::atomic<bool> waiting{false};
        // Cleared when the controller goes; read and written on the main thread.
        bool alive = true;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::unique_ptr<KTDETempDir> m_tempDir;
    QString m_imagePath;
    int m_pollMs = kDefaultPollIntervalMs;
    int m_maxPolls = kDefaultMaxPolls;
    qint64 m_timeoutMs = kDefaultTimeoutMs;
    std::function<void(bool)> m_finished;
};
