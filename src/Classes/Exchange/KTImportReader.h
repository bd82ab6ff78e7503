// A file of one import format read in two halves. read() may run on any
// thread: it counts the file's contacts against the room the book has left
// (a file that cannot be read, or holds too many, gives an error and no
// records), then hands each contact over as a record of plain values; it
// never touches a store. fill() runs on the book's thread and makes one
// record a new contact's values. The window's import runs the halves on two
// threads (KTCMBackgroundImport); importInto() runs them one after the other
// on the calling thread. One reader a format: KTCSV::fileReader,
// KTVCardImport::fileReader, KTContactXML::fileReader.
#pragma once

#include "KTCSV.h"
#include "KTImportProgress.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class ContactXMLItem;

namespace vp {
class ManagedObjectContext;
}

class KTImportReader {
public:
    // One contact of the file, as plain values of the format.
    struct Record {
        virtual ~Record() = default;
    };
    using RecordPtr = std::unique_ptr<Record>;

    // What read() is given and tells.
    struct Sink {
        qint64 room = 0;     // contacts the book may still take
        qint64 existing = 0; // contacts the book has (named in the refusal)
        // The contacts the file holds, once, before the first record.
        std::function<void(qint64 total)> counted;
        // Each record in the file's order; false stops the read.
        std::function<bool(RecordPtr &record)> record;
        // When set, the count ends as soon as it is set.
        const std::atomic<bool> *stop = nullptr;
    };
    // The error is empty when the file was read or the read was stopped.
    struct Read {
        QString error;
        qsizetype unterminatedRecord = 0; // see KTCSVSplitResult
    };

    virtual ~KTImportReader() = default;

    // Any thread; an allocation failure is refused inside.
    virtual Read read(const Sink &sink) = 0;
    // The book's thread, once the file is counted and before the first fill.
    virtual void begin(vp::ManagedObjectContext *) {}
    virtual void fill(ContactXMLItem *contact, Record &record) = 0;
    // The book's thread, after the last record of a read that ended well and
    // was not cancelled.
    virtual void end(vp::ManagedObjectContext *, qint64 /*existing*/) {}

    // Both halves on the calling thread: the file's contacts added to the
    // context, the progress handler told after every batch (false stops:
    // the result is cancelled and holds what was made, for the caller to
    // take back). The result's error is set when nothing was added.
    static KTCSVImportResult importInto(vp::ManagedObjectContext *context, KTImportReader &reader,
                                        const KTImportProgressHandler &progress, const QString &fileName);
};
