// Opening a book's store away from the main thread, so that its window can
// show while the file is read: the store opens on a thread pool of its own
// and the opened context comes back on the main thread, unless the receiver
// is gone by then (the context is then dropped there). Tests wait for every
// read with waitForAll().
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

class KTCMBookReadAhead {
public:
    // The opened context, or null with the store's error.
    using Done = std::function<void(std::shared_ptr<vp::ManagedObjectContext> context, const vp::Error &error)>;
    // Starts opening the store of a current book at path; done runs later,
    // never before this returns.
    static void start(const QString &path, QObject *receiver, Done done);
    // Waits until no store is being opened ahead.
    static void waitForAll();
};
