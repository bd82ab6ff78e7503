// Print jobs run to their end for tests: the job starts (when it has not)
// and the calling thread's events run until it has finished.
#pragma once

#include "WaitUntil.h"

#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"

#include <QPrinter>

namespace test_support {

// Whether the job succeeded; false too when it did not end within the time.
inline bool finishPrintJob(vp::PrintJob &job, int timeoutMs = 120000)
{
    job.start();
    return waitUntil([&job] { return job.isFinished(); }, timeoutMs) && job.succeeded();
}

// The operation's job on the printer, run to its end; *error says why it did not print.
inline bool printOnPrinterToEnd(vp::PrintOperation &operation, QPrinter &printer, vp::Error *error = nullptr,
                                bool keepPrinterLayout = false)
{
    std::unique_ptr<vp::PrintJob> job = operation.newJobOnPrinter(printer, error, keepPrinterLayout);
    if (!job)
        return false;
    const bool ok = finishPrintJob(*job);
    if (!ok && error)
        *error = job->error();
    return ok;
}

} // namespace test_support
