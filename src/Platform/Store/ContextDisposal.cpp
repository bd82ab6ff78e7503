// The freeing of a closed context's objects in slices, and of its unread
// rows on a worker.
#include "Platform/Store/ContextDisposal.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/FreedMemory.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ObjectModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace vp::ContextDisposal {

namespace {

struct Batch {
    std::vector<std::unique_ptr<ManagedObject>> objects;
    std::size_t freed = 0;
    std::shared_ptr<const ObjectModel> model;
};

struct State {
    std::deque<Batch> batches;
    std::size_t perTurn = 50000;
    bool scheduled = false;
    bool exitHooked = false;
};

State &state()
{
    static State s;
    return s;
}

// A slice also ends after this long: objects holding much (long texts,
// pictures) take longer to free than the count allows for.
constexpr qint64 kSliceMs = 8;
// The clock is looked at after this many objects.
constexpr std::size_t kObjectsBetweenLooks = 1024;

// Frees at most count objects of the oldest batches, and a slice (timed)
// for about kSliceMs at most; their model goes with the last of a batch.
void freeSome(std::size_t count, bool timed)
{
    State &s = state();
    QElapsedTimer clock;
    clock.start();
    std::size_t sinceLook = 0;
    bool late = false;
    while (count > 0 && !late && !s.batches.empty()) {
        Batch &b = s.batches.front();
        const std::size_t end = std::min(b.objects.size(), b.freed + count);
        for (; b.freed < end && !late; ++b.freed, --count) {
            b.objects[b.freed].reset();
            if (timed && ++sinceLook == kObjectsBetweenLooks) {
                sinceLook = 0;
                late = clock.elapsed() >= kSliceMs;
            }
        }
        if (b.freed == b.objects.size())
            s.batches.pop_front();
    }
}

// Slices run on the main thread's event loop: a context of another thread
// (a tool's) frees its graph at once.
bool eventLoopAhead()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && !QCoreApplication::closingDown() && QThread::currentThread() == app->thread();
}

void scheduleTurn();

void turn()
{
    State &s = state();
    s.scheduled = false;
    freeSome(s.perTurn, true);
    if (!s.batches.empty())
        scheduleTurn();
}

void scheduleTurn()
{
    State &s = state();
    if (s.scheduled)
        return;
    s.scheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), turn);
}

// When the application goes, what still waits is let go unfreed: the
// process ends, and the system takes its memory back at once. It stays
// reachable, so leak checkers do not count it.
void keepAtExit()
{
    static auto *kept = new std::deque<Batch>;
    State &s = state();
    for (Batch &b : s.batches)
        kept->push_back(std::move(b));
    s.batches.clear();
    s.scheduled = false;
    s.exitHooked = false;
}

} // namespace

void dispose(std::vector<std::unique_ptr<ManagedObject>> objects, std::shared_ptr<const ObjectModel> model,
             std::shared_ptr<const void> rows)
{
    State &s = state();
    if (rows) {
        if (eventLoopAhead())
            startOnPool(workerPool(), [rows = std::move(rows)]() mutable { rows.reset(); });
        else
            rows.reset();
    }
    if (objects.empty())
        return;
    // Each slice merges what it frees, instead of leaving a backlog that a
    // later turn merges all at once (a window's process has this from its
    // start; a process without one from its first graph freed).
    mergeFreedMemoryAsFreed();
    s.batches.push_back({std::move(objects), 0, std::move(model)});
    if (!eventLoopAhead()) {
        freeSome(std::size_t(-1), false);
        return;
    }
    freeSome(s.perTurn, true);
    if (s.batches.empty())
        return;
    if (!s.exitHooked) {
        s.exitHooked = true;
        qAddPostRoutine(keepAtExit);
    }
    scheduleTurn();
}

std::size_t objectsPerTurn()
{
    return state().perTurn;
}

void setObjectsPerTurn(std::size_t count)
{
    state().perTurn = std::max<std::size_t>(1, count);
}

std::size_t waiting()
{
    std::size_t n = 0;
    for (const Batch &b : state().batches)
        n += b.objects.size() - b.freed;
    return n;
}

} // namespace vp::ContextDisposal
