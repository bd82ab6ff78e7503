// Export text made in turns of the window's event loop and written on a worker.
#include "KTCMBackgroundExport.h"

#include "Classes/Exchange/KTExportFile.h"
#include "Platform/Foundation/Background.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace {

// Text waiting for the worker at most (characters): the window's thread
// makes no more until it has written some.
constexpr qsizetype kWaitingCharacters = 4 * 1024 * 1024;

std::atomic<int> g_running{0};

} // namespace

// What the window's thread and the worker share; the worker keeps it alive
// after the export is gone.
struct KTCMBackgroundExport::Pipe {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<QString> pieces;
    qsizetype waiting = 0; // characters in pieces
    bool last = false;     // every piece is handed over
    bool stop = false;     // abandon the file
    std::optional<Result> outcome; // set when the worker is done
};

KTCMBackgroundExport *KTCMBackgroundExport::start(QObject *parent, KTExportTextParts parts, const QString &path,
                                                  vp::Encoding encoding, KTImportProgressHandler progress,
                                                  std::function<bool()> stopped, Finished finished)
{
    return new KTCMBackgroundExport(parent, std::move(parts), path, encoding, std::move(progress), std::move(stopped),
                                    std::move(finished));
}

int KTCMBackgroundExport::running()
{
    return g_running.load();
}

KTCMBackgroundExport::KTCMBackgroundExport(QObject *parent, KTExportTextParts parts, const QString &path,
                                           vp::Encoding encoding, KTImportProgressHandler progress,
                                           std::function<bool()> stopped, Finished finished)
    : QObject(parent), m_parts(std::move(parts)), m_progress(std::move(progress)), m_stopped(std::move(stopped)),
      m_finished(std::move(finished)), m_pipe(std::make_shared<Pipe>())
{
    ++g_running;
    if (!m_parts.head.isEmpty()) {
        m_pipe->pieces.push_back(m_parts.head);
        m_pipe->waiting = m_parts.head.size();
    }
    // Only the path, the encoding and text cross to the worker; the file
    // lives and dies there.
    vp::startOnPool(vp::workerPool(), [pipe = m_pipe, path, encoding] {
        KTExportFile file(path, encoding);
        Result outcome;
        for (;;) {
            std::deque<QString> taken;
            bool last = false;
            {
                std::unique_lock<std::mutex> lock(pipe->mutex);
                pipe->ready.wait(lock, [&] { return pipe->stop || pipe->last || !pipe->pieces.empty(); });
                if (pipe->stop) {
                    outcome.cancelled = true;
                    break;
                }
                taken.swap(pipe->pieces);
                pipe->waiting = 0;
                last = pipe->last;
            }
            bool failed = false;
            for (const QString &piece : taken)
                if (!file.write(piece)) {
                    failed = true;
                    break;
                }
            if (!failed && last) {
                // A cancel that came while the last pieces were written still
                // keeps the old file.
                {
                    std::lock_guard<std::mutex> lock(pipe->mutex);
                    outcome.cancelled = pipe->stop;
                }
                if (outcome.cancelled)
                    break;
                outcome.written = file.commit();
            }
            if (failed || last) {
                if (!outcome.written)
                    outcome.message = file.message();
                break;
            }
        }
        std::lock_guard<std::mutex> lock(pipe->mutex);
        pipe->outcome = std::move(outcome);
    });
    // A quit abandons the file; the application waits for its workers.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { stopWorker(); });
    m_steps = new KTCMEventLoopSteps(this, [this](const QElapsedTimer &clock, qint64 budget) {
        return turn(clock, budget);
    });
}

KTCMBackgroundExport::~KTCMBackgroundExport()
{
    stopWorker();
    if (!m_done)
        --g_running;
}

void KTCMBackgroundExport::stopWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        m_pipe->stop = true;
    }
    m_pipe->ready.notify_all();
}

KTCMEventLoopSteps::Next KTCMBackgroundExport::turn(const QElapsedTimer &clock, qint64 budget)
{
    if (m_done)
        return KTCMEventLoopSteps::Done;
    if (!m_cancelled && m_stopped && m_stopped()) {
        m_cancelled = true;
        stopWorker();
    }
    {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        if (m_pipe->outcome)
            return finish(*m_pipe->outcome);
        if (m_cancelled || m_handedAll || m_pipe->waiting >= kWaitingCharacters)
            return KTCMEventLoopSteps::Later;
    }
    const qsizetype total = m_parts.contacts.size();
    std::deque<QString> made;
    qsizetype madeCharacters = 0;
    bool stoppedByProgress = false;
    while (m_next < total && clock.nsecsElapsed() < budget && madeCharacters < kWaitingCharacters) {
        QString piece = m_parts.text(m_parts.contacts.at(m_next++));
        madeCharacters += piece.size();
        if (!piece.isEmpty())
            made.push_back(std::move(piece));
        if ((m_next % KTImportBatchSize == 0 || m_next == total) && m_progress && !m_progress(m_next, total)) {
            stoppedByProgress = true;
            break;
        }
    }
    if (total == 0 && !m_handedAll && m_progress && !m_progress(0, 0))
        stoppedByProgress = true;
    if (stoppedByProgress) {
        m_cancelled = true;
        stopWorker();
        return KTCMEventLoopSteps::Later;
    }
    const bool all = m_next == total;
    if (all && !m_parts.tail.isEmpty())
        made.push_back(m_parts.tail);
    {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        for (QString &piece : made) {
            m_pipe->waiting += piece.size();
            m_pipe->pieces.push_back(std::move(piece));
        }
        m_pipe->last = all;
    }
    m_pipe->ready.notify_all();
    m_handedAll = all;
    return all ? KTCMEventLoopSteps::Later : KTCMEventLoopSteps::Again;
}

KTCMEventLoopSteps::Next KTCMBackgroundExport::finish(const Result &outcome)
{
    m_done = true;
    --g_running;
    m_steps->stop();
    Result result = outcome;
    if (m_cancelled) {
        // Cancelled while the worker was already finishing: the file it
        // wrote stays, as the user sees it; otherwise nothing was written.
        result.cancelled = !result.written;
        if (result.cancelled)
            result.message.clear();
    }
    const Finished finished = std::move(m_finished);
    deleteLater();
    if (finished)
        finished(result);
    return KTCMEventLoopSteps::Done;
}
