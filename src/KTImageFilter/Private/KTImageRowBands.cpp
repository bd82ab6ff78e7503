// Row bands over the idle threads of the shared pool.
#include "KTImageRowBands.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace KTImageFilterSteps {

namespace {

// Rows per band: enough work per band that handing it out costs little.
constexpr int kBandRows = 32;

struct Bands {
    int rows = 0;
    int count = 0;
    const std::function<void(int, int)> *fn = nullptr;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;

    // Takes bands until none is left; a helper that starts late finds none
    // and never calls fn.
    void run()
    {
        int finishedHere = 0;
        for (int b; (b = next.fetch_add(1)) < count; ++finishedHere)
            (*fn)(b * kBandRows, std::min(rows, (b + 1) * kBandRows));
        if (!finishedHere)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        done += finishedHere;
        if (done == count)
            finished.notify_all();
    }
};

} // namespace

void forEachRowBand(int rows, const std::function<void(int, int)> &fn)
{
    if (rows <= 0)
        return;
    const int count = (rows + kBandRows - 1) / kBandRows;
    QThreadPool *pool = QThreadPool::globalInstance();
    const int helpers = std::min(count, pool->maxThreadCount()) - 1;
    if (helpers <= 0) {
        fn(0, rows);
        return;
    }
    auto bands = std::make_shared<Bands>();
    bands->rows = rows;
    bands->count = count;
    bands->fn = &fn;
    // Only threads free now: nothing waits in the queue behind other work.
    for (int i = 0; i < helpers; ++i)
        if (!pool->tryStart([bands] { bands->run(); }))
            break;
    bands->run();
    std::unique_lock<std::mutex> lock(bands->mutex);
    bands->finished.wait(lock, [&] { return bands->done == bands->count; });
}

} // namespace KTImageFilterSteps
