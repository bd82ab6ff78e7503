// Backup copies made in order on a worker thread.
#include "KTCMBackupQueue.h"

#include "KTCMBackup.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QThreadPool>

#include <condition_variable>
#include <cstdio>
#include <deque>

namespace {

// One lock for the files of all books: a book read again (a revert) has a
// queue of its own while the old one may still copy the same file.
std::mutex &bookFiles()
{
    static std::mutex m;
    return m;
}

} // namespace

// Owned jointly by the queue and its worker job, so copies already asked for can finish after the
// queue is gone.
struct KTCMBackupQueue::State {
    std::mutex mutex;
    std::condition_variable idle;
    std::condition_variable booksRead;
    std::deque<Copy> copies;
    bool running = false;
    int bookReads = 0; // copies of a book's file asked for and not yet read
    // Needs no lock: running allows one worker job at a time.
    QSet<QString> failedTargets; // worker only
    // Read and written on the application's thread only.
    std::function<void(const QString &)> onFailure;
};

KTCMBackupQueue::KTCMBackupQueue() : m_state(std::make_shared<State>()) {}

KTCMBackupQueue::~KTCMBackupQueue()
{
    // The worker may keep the state alive past this point, so without this a late failure would
    // call into an owner that no longer exists.
    m_state->onFailure = nullptr;
}

void KTCMBackupQueue::setFailureHandler(std::function<void(const QString &)> handler)
{
    m_state->onFailure = std::move(handler);
}

std::unique_lock<std::mutex> KTCMBackupQueue::holdForWrite()
{
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->booksRead.wait(lock, [this] { return m_state->bookReads == 0; });
    }
    // The state's mutex is released by now; otherwise the worker could not report its reads while
    // this waits for the book files.
    return std::unique_lock<std::mutex>(bookFiles());
}

namespace {

// readDone is called once the book's file has been read (or not at all).
bool run(const KTCMBackupQueue::Copy &copy, const std::function<void()> &readDone)
{
    if (copy.target.isEmpty())
        return QFile::remove(copy.source) || !QFile::exists(copy.source);
    if (copy.moveSource)
        return std::rename(QFile::encodeName(copy.source).constData(), QFile::encodeName(copy.target).constData()) == 0 &&
               vp::makePrivateFile(copy.target);
    if (!copy.readsBook)
        return KTCMBackup::copyReplacing(copy.source, copy.target);
    // Held only until the source is read, so a save need not wait for the copy's last sync and
    // rename.
    std::unique_lock<std::mutex> hold(bookFiles());
    return KTCMBackup::copyReplacing(copy.source, copy.target, [&] {
        hold.unlock();
        readDone();
    });
}

} // namespace

void KTCMBackupQueue::enqueue(const Copy &copy)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->copies.push_back(copy);
    if (copy.readsBook)
        ++m_state->bookReads;
    if (m_state->running)
        return;
    m_state->running = true;
    // One job drains the whole list; copies added meanwhile only join it. The job captures the
    // state, not the queue.
    vp::startOnPool(vp::workerPool(), [state = m_state] {
        std::unique_lock<std::mutex> lock(state->mutex);
        while (!state->copies.empty()) {
            const Copy copy = state->copies.front();
            state->copies.pop_front();
            lock.unlock();
            bool read = !copy.readsBook;
            auto readDone = [&] {
                if (read)
                    return;
                read = true;
                std::lock_guard<std::mutex> guard(state->mutex);
                --state->bookReads;
                state->booksRead.notify_all();
            };
            // If the copy to S failed, a copy from S to T is skipped and T counts as failed too,
            // until a later copy to T succeeds.
            const bool made = !state->failedTargets.contains(copy.source) && run(copy, readDone);
            // Covers a skipped copy, which never reached run: its read would stay counted and
            // holdForWrite would wait for ever. After a normal read this does nothing.
            readDone();
            if (!copy.target.isEmpty()) {
                if (made) {
                    state->failedTargets.remove(copy.target);
                } else {
                    state->failedTargets.insert(copy.target);
                    if (QCoreApplication *app = QCoreApplication::instance())
                        vp::queueOnThreadOf(app, [weak = std::weak_ptr<State>(state), target = copy.target] {
                            if (const std::shared_ptr<State> s = weak.lock(); s && s->onFailure)
                                s->onFailure(target);
                        });
                }
            }
            lock.lock();
        }
        // Cleared under the same lock that found the list empty, so enqueue cannot add a copy in
        // between and leave it without a job.
        state->running = false;
        state->idle.notify_all();
    });
}

bool KTCMBackupQueue::busy() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->running || !m_state->copies.empty();
}

void KTCMBackupQueue::waitForCopies()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // Copies added during the wait are waited for too. Failure handlers may still be pending
    // afterwards, as they run from the event loop.
    m_state->idle.wait(lock, [this] { return !m_state->running && m_state->copies.empty(); });
}
