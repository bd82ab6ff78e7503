// Running work on the main thread and waiting for it.
#pragma once

#include <functional>

class KTThreadManager {
public:
    // On the main thread the block runs at once; from another thread it is
    // queued to the main thread and the call waits until it has run. The
    // caller must hold nothing the main thread waits for. Without an
    // application object the block runs on the calling thread.
    static void executeMainThread(const std::function<void()> &block);
    // Queues the block to the main thread's event loop and returns at once
    // (also on the main thread: the block runs after the current event).
    // Without an application object the block runs at once.
    static void performOnMainThreadLater(std::function<void()> block);
};
