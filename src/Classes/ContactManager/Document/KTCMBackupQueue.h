// The backup copies of one open book, made one after another on a worker
// thread so that a save does not wait for a copy of the whole file. A copy
// of a book's own file reads it while holding the book files (holdForWrite
// waits for that read), so a save never writes into a file being copied;
// copies of copies (the backup before a save, made from the copy of the
// last deliberate save) need no such hold. A failed copy is handed to the
// failure handler on the application's thread, from its event loop.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class KTCMBackupQueue {
public:
    KTCMBackupQueue();
    // Copies asked for still run; the handler is no longer called.
    ~KTCMBackupQueue();
    KTCMBackupQueue(const KTCMBackupQueue &) = delete;
    KTCMBackupQueue &operator=(const KTCMBackupQueue &) = delete;

    // Called with the path of a copy that could not be made.
    void setFailureHandler(std::function<void(const QString &target)> handler);

    // Copies source to target through a temporary file and an atomic rename
    // (moveSource renames source there: a private snapshot taken for this
    // one use; no target removes source). readsBook: source is a book's own
    // file, read while held. A copy whose source is a target whose last copy
    // failed is not made (it would file an older state under a newer name).
    struct Copy {
        QString source;
        QString target;
        bool readsBook = false;
        bool moveSource = false;
    };
    void enqueue(const Copy &copy);
    // Held around a write into the book's file: waits until the copies of
    // it asked for have read it, and while another queue's copy reads one.
    std::unique_lock<std::mutex> holdForWrite();
    // True while copies asked for are still to be made.
    bool busy() const;
    // Blocks until every copy asked for so far has been made or has failed.
    void waitForCopies();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
