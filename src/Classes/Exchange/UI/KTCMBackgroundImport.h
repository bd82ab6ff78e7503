// An import into an open book that keeps the window answering: a worker
// thread runs the read of the format's reader (KTImportReader: the count
// against the contact limit first, then the records) and hands over plain
// records, never seeing the book; the window's thread makes them contacts
// (the reader's fill) from its event loop, a few milliseconds' worth a turn (as long
// as the window's own work between two turns, at least: KTCMEventLoopSteps). A full
// hand-over holds the worker back, so only some thousand records wait at a
// time. Once all are made, their over-long fields are cut, in turns as
// well (still part of the import: a cancel takes them back too). The
// progress handler hears how far it got after each batch and at
// the end; `stopped` is asked every turn (a cancel button). The finished
// handler gets the result once (cancelled: the contacts made, for the
// caller to take back); the import then deletes itself.
#pragma once

#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/KTImportReader.h"

#include "Classes/Exchange/UI/KTCMEventLoopSteps.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContactXMLItem;
class KTImportContactMaker;

namespace vp {
class ManagedObjectContext;
}

class KTCMBackgroundImport : public QObject {
public:
    // lengthReport: the over-long fields of the new contacts, cut in the
    // last turns (KTConvertedLengthChecker), empty when none were.
    using Finished = std::function<void(KTCSVImportResult &result, const QString &lengthReport)>;

    // Starts reading at once; parent: the window (the import goes with it).
    static KTCMBackgroundImport *start(QObject *parent, vp::ManagedObjectContext *context,
                                       std::unique_ptr<KTImportReader> reader, KTImportProgressHandler progress,
                                       std::function<bool()> stopped, Finished finished);
    // A worker still reading is stopped; the finished handler is not called.
    ~KTCMBackgroundImport() override;
    // What each new contact gets once all are made, before their over-long
    // fields are cut (in turns as well; set before the first turn).
    void setForEachMade(std::function<void(ContactXMLItem *)> step) { m_forEachMade = std::move(step); }
    // Kept until the import ends (a hold of the book's notices, as
    // KTCMBookViewState::holdArrangedChanges): let go before the finished
    // handler runs, or after it when the handler takes the contacts back.
    void setHold(std::shared_ptr<void> hold) { m_hold = std::move(hold); }
    // Imports under way in the application (its quit waits for none of them:
    // they stop with their windows).
    static int running();

private:
    struct Pipe;
    KTCMBackgroundImport(QObject *parent, vp::ManagedObjectContext *context, std::shared_ptr<KTImportReader> reader,
                         KTImportProgressHandler progress, std::function<bool()> stopped, Finished finished);
    KTCMEventLoopSteps::Next turn(const QElapsedTimer &clock, qint64 budget);
    KTCMEventLoopSteps::Next afterMade(const QElapsedTimer &clock, qint64 budget);
    KTCMEventLoopSteps::Next checkLengths(const QElapsedTimer &clock, qint64 budget);
    KTCMEventLoopSteps::Next finish();
    void stopWorker();
    void freeSpentRecords();

    vp::ManagedObjectContext *m_context;
    // Its read runs on the worker, the rest on the window's thread.
    std::shared_ptr<KTImportReader> m_reader;
    KTImportProgressHandler m_progress;
    std::function<bool()> m_stopped;
    Finished m_finished;
    std::shared_ptr<Pipe> m_pipe;
    KTCMEventLoopSteps *m_steps = nullptr;
    qint64 m_existing = 0;
    KTCSVImportResult m_result;
    std::unique_ptr<KTImportContactMaker> m_maker;
    std::unique_ptr<KTConvertedLengthChecker::Steps> m_lengthCheck;
    std::deque<KTImportReader::RecordPtr> m_taken;
    // Records made into contacts in this turn, freed on a worker after it.
    std::vector<KTImportReader::RecordPtr> m_spent;
    std::function<void(ContactXMLItem *)> m_forEachMade;
    // Once all contacts are made: the next one forEachMade goes over.
    std::optional<qsizetype> m_nextMade;
    std::shared_ptr<void> m_hold;
    bool m_done = false;
};
