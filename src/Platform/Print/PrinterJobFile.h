// A print job on a QPrinter drawn first into a private PDF file, and
// delivered only once every page is drawn: handed to the printer's CUPS
// queue, or put in place of the printer's output file. Qt sends or leaves
// whatever was drawn when the painter ends, also for a job that was
// cancelled; this way a cancelled or failed job prints nothing and leaves no
// partial file (an older file of that name stays).
#pragma once
#include "Platform/Foundation/Error.h"

#include <QString>

#include <memory>

class QPrinter;
class QPagedPaintDevice;

namespace vp {

class PrinterJobFile {
public:
    // Whether a job on this printer goes through a job file: a printer with
    // an output file, or a native printer queue on a build with libcups.
    static bool isUsedFor(const QPrinter *printer);

    // Prepares the job file with the printer's paper, margins, resolution
    // and colour; device() is null when the file cannot be made.
    explicit PrinterJobFile(const QPrinter &printer);
    ~PrinterJobFile();
    PrinterJobFile(const PrinterJobFile &) = delete;
    PrinterJobFile &operator=(const PrinterJobFile &) = delete;

    QPagedPaintDevice *device() const;
    QString path() const;
    // Delivers the finished file (the painter on device() has ended): to the
    // output file, or to the printer's queue with the printer's copies,
    // sides, paper and the print dialog's queue options.
    bool deliver(Error *error);

private:
    bool submitToQueue(Error *error);
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vp
