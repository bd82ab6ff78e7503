// The window side of the contact-list print path.
#include "KTCMListPrintPrinter.h"

#include "KTCMContactListPrintView.h"

#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"

#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>

namespace KTCMListPrintSetup {

namespace {

// The panel is created on the first call and handed out by reference, so setPageLayoutPanel can
// replace it in place. An empty function means that the platform's dialog is used.
PageLayoutPanel &pageLayoutPanel()
{
    static PageLayoutPanel panel;
    return panel;
}

// What a print on a printer needs until its job ends.
struct PrinterRun {
    // Members are initialised in the order they are declared, so view must stay above operation,
    // whose constructor takes it.
    PrinterRun(std::shared_ptr<const KTCMPrintDocument> document, const vp::PrintInfo &info,
               std::shared_ptr<QPrinter> device)
        : view(std::move(document)), operation(view, info), printer(std::move(device))
    {
    }
    KTCMContactListPrintView view;
    vp::PrintOperation operation;
    std::shared_ptr<QPrinter> printer;
};

} // namespace

void setPageLayoutPanel(PageLayoutPanel panel)
{
    pageLayoutPanel() = std::move(panel);
}

std::optional<vp::PrintInfo> runPageLayout(QWidget *window, const vp::PrintInfo &info)
{
    if (pageLayoutPanel())
        return pageLayoutPanel()(window, info);
    // The dialog edits this temporary printer, never the caller's print info.
    QPrinter printer(QPrinter::HighResolution);
    info.applyTo(printer);
    QPageSetupDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only paper size, orientation and printer name come back from the dialog; everything else
    // stays as it was in info.
    vp::PrintInfo chosen = info;
    const vp::PrintInfo set = vp::PrintInfo::fromPrinter(printer);
    chosen.paperSize = set.paperSize;
    chosen.orientation = set.orientation;
    chosen.printerName = set.printerName;
    return chosen;
}

void printOnPrinter(std::shared_ptr<const KTCMPrintDocument> document, std::shared_ptr<QPrinter> printer,
                    const QObject *context, PrintDone done)
{
    // Read before the next line moves document away.
    const vp::PrintInfo info = jobInfo(*document);
    auto run = std::make_shared<PrinterRun>(std::move(document), info, std::move(printer));
    vp::Error error;
    std::unique_ptr<vp::PrintJob> made = run->operation.newJobOnPrinter(*run->printer, &error);
    // On this path done runs before the function returns, and context is not consulted.
    if (!made) {
        if (done)
            done(false, error);
        return;
    }
    vp::PrintJob *job = made.release();
    // A null context and one that has been destroyed both leave the guard null, so guarded
    // remembers whether a context was given at all.
    const QPointer<const QObject> guard(context);
    QObject::connect(job, &vp::PrintJob::finished, job, [job, run, guard, guarded = context != nullptr, done](bool ok) {
        // The job goes after its last step has returned, and what it draws
        // (held by this handler) with it.
        job->deleteLater();
        if (done && (!guarded || guard))
            done(ok, job->error());
    });
    // Started after the connection, so that even a finish signalled at once is heard.
    job->start();
}

} // namespace KTCMListPrintSetup
