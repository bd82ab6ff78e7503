// Work for a worker thread whose result a window takes on the main thread:
// decoding a picture or parsing a long file without stalling the window.
#pragma once

#include <functional>

class QObject;
class QThreadPool;

namespace vp {

// The thread pool for the program's own work. Qt's painting splits a big
// fill across Qt's global pool and waits for the pieces, so long or waiting
// work there (an import's reader, a backup copy, a freed graph) held a
// window's paint until a thread came free: the program's work runs here.
QThreadPool &workerPool();

// Runs work on the worker pool; the function it answers runs
// afterwards on the main thread, unless receiver has been destroyed by then
// (a closed window hears nothing). An empty answer runs nothing.
void runInBackground(QObject *receiver, std::function<std::function<void()>()> work);

// Starts task on pool. The pool hands a task to its thread under a lock of
// its own that the thread checker (ThreadSanitizer) cannot see, Qt not being
// built for it; this start also orders the task's making before its run
// through a lock it sees, so what the task captured reads as handed over.
void startOnPool(QThreadPool &pool, std::function<void()> task);

// Queues call to run on receiver's thread (a queued invocation) from any
// thread. Qt passes a queued call under its own post-event lock, which the
// thread checker cannot see either; this orders the queuing before the run
// through the same visible lock, so what call captured reads as handed over.
void queueOnThreadOf(QObject *receiver, std::function<void()> call);

} // namespace vp
