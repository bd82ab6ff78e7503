// Private temporary folders for promised pictures and the bounded wait for them.
#include "Classes/DesignEditor/Utils/KTDETempImageController.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

// Defined here, where QTemporaryDir is a complete type: the header only forward-declares it, and
// the unique_ptr member needs the full type to delete it.
KTDETempDir::KTDETempDir() = default;
KTDETempDir::~KTDETempDir() = default;

bool KTDETempDir::createTempDir()
{
    // Qt replaces the six X characters with random letters, so each call gets a folder of its own.
    // The new folder is held in a local until it has proved valid; a failed call leaves m_dir as
    // it was.
    auto d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varno-picture-XXXXXX"));
    if (!d->isValid())
        return false;
    QFile::setPermissions(d->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    d->setAutoRemove(true);
    // An earlier folder held here is deleted with its contents by this assignment, because its
    // QTemporaryDir has auto-remove on.
    m_dir = std::move(d);
    return true;
}

void KTDETempDir::deleteTempDir()
{
    if (m_dir)
        m_dir->remove();
    m_dir.reset();
}

QString KTDETempDir::dir() const { return m_dir ? m_dir->path() : QString(); }

QString KTDETempDir::pathForPromisedName(const QString &name) const
{
    if (!m_dir)
        return QString();
    const QString base = vp::safeBaseName(name);
    return base.isEmpty() ? QString() : m_dir->filePath(base);
}

KTDETempImageController::KTDETempImageController() = default;

KTDETempImageController::~KTDETempImageController()
{
    // A running wait stops at its next poll; its result goes nowhere.
    m_state->cancelled.store(true);
    // A completion already queued shares the State, so it can still read this flag after the
    // controller is gone and return before touching self. The flag is a plain bool, so the
    // controller must be destroyed on the main thread.
    m_state->alive = false;
}

QString KTDETempImageController::makeTempImageForPromisedName(const QString &name)
{
    auto dir = std::make_unique<KTDETempDir>();
    if (!dir->createTempDir())
        return QString();
    const QString path = dir->pathForPromisedName(name);
    // A refused name removes the new folder again and leaves the previous folder and image path in
    // place.
    if (path.isEmpty()) {
        dir->deleteTempDir();
        return QString();
    }
    m_tempDir = std::move(dir);
    m_imagePath = path;
    return path;
}

QString KTDETempImageController::tempDirPath() const { return m_tempDir ? m_tempDir->dir() : QString(); }

void KTDETempImageController::setImagePath(const QString &path) { m_imagePath = path; }
QString KTDETempImageController::imagePath() const { return m_imagePath; }

namespace {

// The size of a readable regular file, or -1.
qint64 regularFileSize(const QByteArray &path)
{
    // stat follows links, so a link to a regular file counts. A path that does not exist yet gives
    // -1, which the poll loop takes as "not there yet".
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    if (::access(path.constData(), R_OK) != 0)
        return -1;
    return qint64(st.st_size);
}

} // namespace

bool KTDETempImageController::executeTaskAfterReadableFile(std::function<void(bool ready)> task)
{
    if (m_imagePath.isEmpty())
        return false;
    // Tests and sets in one step, so two calls cannot both start a thread. The empty-path check
    // comes first because returning after this line would leave the flag set.
    if (m_state->waiting.exchange(true))
        return false;
    // Only the cancel flag is reset. A Failed download state left from before ends the new wait on
    // its first pass, unless setDownloadState changes it first.
    m_state->cancelled.store(false);
    // The thread works on copies and the shared State, so later setter calls do not affect a
    // running wait. self is only passed through to the main thread.
    std::shared_ptr<State> state = m_state;
    const QByteArray path = QFile::encodeName(m_imagePath);
    const int pollMs = m_pollMs, maxPolls = m_maxPolls;
    const QDateTime deadline = vp::Clock::now().addMSecs(m_timeoutMs);
    KTDETempImageController *self = this;
    std::thread([state, path, pollMs, maxPolls, deadline, self, task = std::move(task)]() mutable {
        qInfo("Start waiting for readable temp file");
        bool ready = false;
        // No real size is -1, so at least two polls are needed. Sizes read as -1, 0, 4096, 4096
        // make the file ready on the fourth poll; an empty file never is.
        qint64 lastSize = -1;
        for (int i = 0; i < maxPolls; ++i) {
            if (state->cancelled.load() || state->downloadState.load() == Failed || vp::Clock::now() >= deadline)
                break;
            const qint64 size = regularFileSize(path);
            // Complete once its size held over two polls.
            if (size > 0 && size == lastSize) {
                ready = true;
                qInfo("Temp file is ready reading");
                break;
            }
            lastSize = size;
            if (pollMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        }
        if (!ready && !state->cancelled.load() && state->downloadState.load() != Failed)
            qCritical("Timeout occurred when reading a temp file");
        // The application object lives on the main thread; the controller is
        // looked at only there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state, self, ready, task = std::move(task)] {
                state->waiting.store(false);
                if (!state->alive)
                    return;
                // Read again here, so a cancel() made after the thread finished but before this
                // call ran still suppresses the task. The finished handler runs all the same, with
                // false.
                const bool cancelled = state->cancelled.load();
                if (task && !cancelled)
                    task(ready);
                // The folder goes only after the task has returned, so the task must read or copy
                // the file before it returns. m_imagePath keeps its old value.
                if (self->m_tempDir) {
                    self->m_tempDir->deleteTempDir();
                    self->m_tempDir.reset();
                }
                if (self->m_finished)
                    self->m_finished(ready && !cancelled);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}
