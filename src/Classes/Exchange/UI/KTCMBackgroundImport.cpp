// A file read on a worker and made contacts in turns of the event loop.
#include "KTCMBackgroundImport.h"

#include "Classes/Exchange/KTCMContactLimit.h"
#include "Classes/Exchange/KTImportContactMaker.h"
#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// Records waiting for the window's thread at most.
constexpr size_t kWaitingRecords = 4096;

std::atomic<int> g_running{0};

} // namespace

// What the worker and the window's thread share; the worker keeps it alive
// after the import is gone.
struct KTCMBackgroundImport::Pipe {
    std::mutex mutex;
    std::condition_variable room;
    std::deque<KTImportReader::RecordPtr> records;
    std::optional<qint64> total;
    std::optional<KTImportReader::Read> read; // set when the worker is done
    bool stop = false;
    // The same, read by the count that comes before any record.
    std::atomic<bool> stopCount{false};
};

KTCMBackgroundImport *KTCMBackgroundImport::start(QObject *parent, vp::ManagedObjectContext *context,
                                                  std::unique_ptr<KTImportReader> reader,
                                                  KTImportProgressHandler progress, std::function<bool()> stopped,
                                                  Finished finished)
{
    return new KTCMBackgroundImport(parent, context, std::move(reader), std::move(progress), std::move(stopped),
                                    std::move(finished));
}

int KTCMBackgroundImport::running()
{
    return g_running.load();
}

KTCMBackgroundImport::KTCMBackgroundImport(QObject *parent, vp::ManagedObjectContext *context,
                                           std::shared_ptr<KTImportReader> reader, KTImportProgressHandler progress,
                                           std::function<bool()> stopped, Finished finished)
    : QObject(parent), m_context(context), m_reader(std::move(reader)), m_progress(std::move(progress)),
      m_stopped(std::move(stopped)), m_finished(std::move(finished)), m_pipe(std::make_shared<Pipe>())
{
    ++g_running;
    const auto existing = context->countForFetchRequest(vp::FetchRequest(ContactXMLItem::entityName()));
    m_existing = existing.ok() ? qint64(*existing) : 0;
    // Values only cross to the worker: the reader (its read half) and the room left.
    const qint64 room = KTCMContactLimit::room(m_existing);
    const qint64 n0 = m_existing;
    vp::startOnPool(vp::workerPool(), [pipe = m_pipe, reader = m_reader, room, n0] {
        KTImportReader::Sink sink;
        sink.room = room;
        sink.existing = n0;
        sink.counted = [&](qint64 total) {
            std::lock_guard<std::mutex> lock(pipe->mutex);
            pipe->total = total;
        };
        sink.record = [&](KTImportReader::RecordPtr &record) {
            std::unique_lock<std::mutex> lock(pipe->mutex);
            pipe->room.wait(lock, [&] { return pipe->stop || pipe->records.size() < kWaitingRecords; });
            if (pipe->stop)
                return false;
            pipe->records.push_back(std::move(record));
            return true;
        };
        sink.stop = &pipe->stopCount;
        KTImportReader::Read read = reader->read(sink);
        std::lock_guard<std::mutex> lock(pipe->mutex);
        pipe->read = std::move(read);
    });
    // A quit stops the worker: the window's thread takes no more records,
    // and the application waits for its workers.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { stopWorker(); });
    m_steps = new KTCMEventLoopSteps(this, [this](const QElapsedTimer &clock, qint64 budget) {
        return turn(clock, budget);
    });
}

KTCMBackgroundImport::~KTCMBackgroundImport()
{
    stopWorker();
    if (!m_done)
        --g_running;
}

void KTCMBackgroundImport::stopWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        m_pipe->stop = true;
    }
    m_pipe->stopCount = true;
    m_pipe->room.notify_all();
}

KTCMEventLoopSteps::Next KTCMBackgroundImport::turn(const QElapsedTimer &clock, qint64 budget)
{
    if (m_done)
        return KTCMEventLoopSteps::Done;
    if (m_stopped && m_stopped()) {
        m_result.cancelled = true;
        return finish();
    }
    if (m_lengthCheck)
        return checkLengths(clock, budget);
    if (m_nextMade)
        return afterMade(clock, budget);
    bool workerDone = false;
    {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        if (!m_maker && m_pipe->total) {
            m_result.contacts.reserve(*m_pipe->total);
            m_maker = std::make_unique<KTImportContactMaker>(m_context, m_existing, *m_pipe->total, m_progress, m_result);
            m_reader->begin(m_context);
        }
        while (!m_pipe->records.empty()) {
            m_taken.push_back(std::move(m_pipe->records.front()));
            m_pipe->records.pop_front();
        }
        workerDone = m_pipe->read.has_value();
    }
    m_pipe->room.notify_all();

    {
        // A new contact's last update is the moment it was made.
        KTCMModel::StampingSuspender stamping;
        while (!m_taken.empty() && clock.nsecsElapsed() < budget) {
            ContactXMLItem *c = m_maker->make();
            if (!c)
                return finish();
            m_reader->fill(c, *m_taken.front());
            m_spent.push_back(std::move(m_taken.front()));
            m_taken.pop_front();
            if (!m_maker->made(c))
                return finish();
        }
    }
    freeSpentRecords();
    // Nothing waiting: the next look a little later, not at once.
    if (!workerDone || !m_taken.empty())
        return m_taken.empty() ? KTCMEventLoopSteps::Later : KTCMEventLoopSteps::Again;
    {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        if (!m_pipe->records.empty())
            return KTCMEventLoopSteps::Again;
        const KTImportReader::Read &read = *m_pipe->read;
        m_result.unterminatedRecord = read.unterminatedRecord;
        if (!read.error.isEmpty())
            m_result.error = read.error;
    }
    if (m_result.error.isEmpty() && m_maker) {
        m_maker->finish();
        if (!m_result.cancelled)
            m_reader->end(m_context, m_existing);
    }
    if (m_result.cancelled || !m_result.error.isEmpty() || m_result.contacts.isEmpty())
        return finish();
    m_nextMade = 0;
    return afterMade(clock, budget);
}

KTCMEventLoopSteps::Next KTCMBackgroundImport::afterMade(const QElapsedTimer &clock, qint64 budget)
{
    if (m_forEachMade) {
        const QList<ContactXMLItem *> &made = m_result.contacts;
        qsizetype &next = *m_nextMade;
        while (next < made.size() && clock.nsecsElapsed() < budget)
            for (const qsizetype stop = std::min<qsizetype>(next + 64, made.size()); next < stop;)
                m_forEachMade(made.at(next++));
        if (next < made.size())
            return KTCMEventLoopSteps::Again;
        m_context->processPendingChanges();
    }
    // The new contacts' over-long fields next, in what is left of this turn
    // and in the next ones.
    m_lengthCheck = std::make_unique<KTConvertedLengthChecker::Steps>(m_result.contacts);
    return checkLengths(clock, budget);
}

KTCMEventLoopSteps::Next KTCMBackgroundImport::checkLengths(const QElapsedTimer &clock, qint64 budget)
{
    while (!m_lengthCheck->done() && clock.nsecsElapsed() < budget)
        m_lengthCheck->next(64);
    return m_lengthCheck->done() ? finish() : KTCMEventLoopSteps::Again;
}

void KTCMBackgroundImport::freeSpentRecords()
{
    if (m_spent.empty())
        return;
    // The worker's memory goes back to the worker's heap: freed here, a
    // turn could meet the heap's sweep of all the small blocks freed before
    // (half a second in a big XML file).
    auto spent = std::make_shared<std::vector<KTImportReader::RecordPtr>>(std::move(m_spent));
    m_spent.clear();
    vp::startOnPool(vp::workerPool(), [spent] { spent->clear(); });
}

KTCMEventLoopSteps::Next KTCMBackgroundImport::finish()
{
    m_done = true;
    freeSpentRecords();
    --g_running;
    // What the finished handler shows (a report) may turn the event loop.
    m_steps->stop();
    stopWorker();
    const Finished finished = std::move(m_finished);
    deleteLater();
    const QString lengthReport = m_lengthCheck && !m_result.cancelled ? m_lengthCheck->report() : QString();
    // Contacts kept are shown before the handler selects them; contacts the
    // handler takes back are never shown at all.
    std::shared_ptr<void> hold = std::move(m_hold);
    if (!m_result.cancelled && m_result.error.isEmpty())
        hold.reset();
    if (finished)
        finished(m_result, lengthReport);
    return KTCMEventLoopSteps::Done;
}
