// The gate workers' reads pass; open unless a test closes it.
#include "Platform/Store/StoreReadGate.h"

#include "ReadCancel.h"
#include "ReadGatePass.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vp::StoreReadGate {

namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    int held = 0;
    int passes = 0;
    std::function<void()> hook;
    // Read without the lock on every pass: nothing to do while nothing is set.
    std::atomic<bool> armed{false};
};

Gate &gate()
{
    static Gate g;
    return g;
}

} // namespace

void close()
{
    Gate &g = gate();
    const std::lock_guard lock(g.mutex);
    g.closed = true;
    g.armed.store(true, std::memory_order_release);
}

void open()
{
    Gate &g = gate();
    {
        const std::lock_guard lock(g.mutex);
        g.closed = false;
    }
    g.changed.notify_all();
}

void waitUntilHeld()
{
    Gate &g = gate();
    std::unique_lock lock(g.mutex);
    g.changed.wait(lock, [&g] { return g.held > 0; });
}

int passes()
{
    Gate &g = gate();
    const std::lock_guard lock(g.mutex);
    return g.passes;
}

void reset()
{
    Gate &g = gate();
    {
        const std::lock_guard lock(g.mutex);
        g.closed = false;
        g.passes = 0;
        g.hook = nullptr;
        g.armed.store(false, std::memory_order_release);
    }
    g.changed.notify_all();
}

void setPassHook(std::function<void()> hook)
{
    Gate &g = gate();
    const std::lock_guard lock(g.mutex);
    g.hook = std::move(hook);
    g.armed.store(true, std::memory_order_release);
}

void pass()
{
    Gate &g = gate();
    // Counting starts with a close or a hook and ends with reset(); until
    // then a pass costs one load.
    if (!g.armed.load(std::memory_order_acquire))
        return;
    std::function<void()> hook;
    {
        const std::lock_guard lock(g.mutex);
        ++g.passes;
        hook = g.hook;
    }
    if (hook)
        hook();
    std::unique_lock lock(g.mutex);
    if (!g.closed || ReadCancel::requested())
        return;
    ++g.held;
    g.changed.notify_all();
    g.changed.wait(lock, [&g] { return !g.closed || ReadCancel::requested(); });
    --g.held;
}

void wake()
{
    Gate &g = gate();
    // Taken so that a worker between its look at the flag and its wait sees it.
    { const std::lock_guard lock(g.mutex); }
    g.changed.notify_all();
}

} // namespace vp::StoreReadGate
