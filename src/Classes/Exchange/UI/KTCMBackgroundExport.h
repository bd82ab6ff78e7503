// An export from the window that keeps it answering: the window's thread
// makes the text of the contacts in turns of its event loop (the parts read
// the book there, KTCMEventLoopSteps) and hands the text over, plain
// strings, to a worker that encodes and writes it (KTExportFile); the file
// is put in place only when all is written. A cancel or a failure leaves
// the target as it was. When the text waits unwritten the window's thread
// makes no more until the worker catches up. The progress handler hears the
// contacts done after each batch and at the end (answering false cancels);
// `stopped` is asked every turn (a cancel button). The finished handler is
// called once, after the worker is done with the file; the export then
// deletes itself.
#pragma once

#include "Classes/Exchange/KTExportTextParts.h"
#include "Classes/Exchange/KTImportProgress.h"
#include "Classes/Exchange/UI/KTCMEventLoopSteps.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class KTCMBackgroundExport : public QObject {
public:
    struct Result {
        bool written = false;
        bool cancelled = false;
        QString message; // why the file was not written (not for a cancel)
    };
    using Finished = std::function<void(const Result &result)>;

    // Starts at the next turn of the event loop; parent: the window (the
    // export goes with it, its file left as it was).
    static KTCMBackgroundExport *start(QObject *parent, KTExportTextParts parts, const QString &path,
                                       vp::Encoding encoding, KTImportProgressHandler progress,
                                       std::function<bool()> stopped, Finished finished);
    ~KTCMBackgroundExport() override;
    // Exports under way in the application.
    static int running();

private:
    struct Pipe;
    KTCMBackgroundExport(QObject *parent, KTExportTextParts parts, const QString &path, vp::Encoding encoding,
                         KTImportProgressHandler progress, std::function<bool()> stopped, Finished finished);
    KTCMEventLoopSteps::Next turn(const QElapsedTimer &clock, qint64 budget);
    KTCMEventLoopSteps::Next finish(const Result &result);
    void stopWorker();

    KTExportTextParts m_parts;
    KTImportProgressHandler m_progress;
    std::function<bool()> m_stopped;
    Finished m_finished;
    std::shared_ptr<Pipe> m_pipe;
    KTCMEventLoopSteps *m_steps = nullptr;
    qsizetype m_next = 0;   // the next contact to write
    bool m_handedAll = false;
    bool m_cancelled = false;
    bool m_done = false;
};
