// The private file of a printer job and its delivery.
#include "Platform/Print/PrinterJobFile.h"

#include "Platform/Foundation/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>

#include <vector>

#ifdef VP_HAVE_LIBCUPS
#include <cups/cups.h>
#endif

namespace vp {

namespace {

#ifdef VP_HAVE_LIBCUPS
// The print engine's key of the queue options the print dialog sets (page
// sets, pages per sheet and the like), as pairs of name and value.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
#endif

Error jobError(int code, const QString &message, const QString &reason)
{
    return Error(QString::fromLatin1(KTErrorDomain), code, message, {{QStringLiteral("reason"), reason}});
}

} // namespace

// Keeps a reference to the printer, which must therefore outlive the job file. The output name is
// copied at construction, so a later change on the printer does not redirect the delivery. folder
// stands before file, so the PDF printer is destroyed first and the directory it writes into is
// removed after it.
struct PrinterJobFile::Private {
    const QPrinter &printer;
    QString output; // the printer's output file, or empty for its queue
    QTemporaryDir folder;
    std::unique_ptr<QPrinter> file;
    explicit Private(const QPrinter &p) : printer(p), output(p.outputFileName()) {}
};

bool PrinterJobFile::isUsedFor(const QPrinter *printer)
{
    if (!printer)
        return false;
    // An output file name is enough, whatever the format. A queue also needs a name, since
    // submitToQueue() hands the job to CUPS by it.
    if (!printer->outputFileName().isEmpty())
        return true;
#ifdef VP_HAVE_LIBCUPS
    return printer->outputFormat() == QPrinter::NativeFormat && !printer->printerName().isEmpty();
#else
    return false;
#endif
}

PrinterJobFile::PrinterJobFile(const QPrinter &printer) : d(std::make_unique<Private>(printer))
{
    // file stays null here, which device() and path() pass on as null and empty and deliver()
    // reports as an error.
    if (!d->folder.isValid())
        return;
    d->file = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter &f = *d->file;
    f.setOutputFormat(QPrinter::PdfFormat);
    f.setOutputFileName(d->folder.filePath(QStringLiteral("job.pdf")));
    // Resolution and layout match the printer's, so pages laid out for it fit the file. Copies and
    // sides are not set here: they go to the queue as options in submitToQueue().
    f.setResolution(printer.resolution());
    f.setFullPage(printer.fullPage());
    f.setPageLayout(printer.pageLayout());
    f.setColorMode(printer.colorMode());
    f.setDocName(printer.docName());
    f.setCreator(printer.creator());
}

PrinterJobFile::~PrinterJobFile() = default;

QPagedPaintDevice *PrinterJobFile::device() const { return d->file.get(); }
QString PrinterJobFile::path() const { return d->file ? d->file->outputFileName() : QString(); }

bool PrinterJobFile::deliver(Error *error)
{
    if (!d->file) {
        if (error)
            *error = jobError(14, QStringLiteral("Cannot start the print."), QString());
        return false;
    }
    if (d->output.isEmpty())
        return submitToQueue(error);
    // The output file is replaced whole (synced, then renamed over it), or not at all.
    FileIO::OutputFile out(d->output);
    // Stops at the first step that fails, and out.problem() then supplies the reason.
    if (out.open() && out.writeFrom(path()) && out.commit())
        return true;
    if (error)
        *error = jobError(13, QStringLiteral("PDF ファイル“%1”を保存できません: %2").arg(QFileInfo(d->output).fileName(), out.problem()),
                          out.problem());
    return false;
}

// Turns the printer's settings into CUPS options and submits the PDF under them. A build without
// libcups goes straight to the error, with an empty reason.
bool PrinterJobFile::submitToQueue(Error *error)
{
    const QPrinter &p = d->printer;
#ifdef VP_HAVE_LIBCUPS
    const QPageLayout layout = p.pageLayout();
    std::vector<std::pair<QByteArray, QByteArray>> options;
    options.emplace_back("media", layout.pageSize().key().toUtf8());
    if (p.copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(p.copyCount()));
        if (p.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (p.duplex()) {
    case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
        // Sheets turn over the long edge in portrait and over the short edge in landscape.
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    }
    if (!portrait)
        options.emplace_back("landscape", "");
    const QStringList queueOptions =
        p.printEngine() ? p.printEngine()->property(CupsOptionsKey).toStringList() : QStringList();
    // Takes names and values in pairs; a last name without a value is dropped, so five strings
    // give two options.
    for (qsizetype i = 0; i + 1 < queueOptions.size(); i += 2)
        options.emplace_back(queueOptions.at(i).toUtf8(), queueOptions.at(i + 1).toUtf8());
    // cups_option_t holds bare pointers into the byte arrays of options, which must stay alive and
    // unchanged until cupsPrintFile() returns.
    std::vector<cups_option_t> list;
    list.reserve(options.size());
    for (auto &[name, value] : options)
        list.push_back(cups_option_t{name.data(), value.data()});
    // A queue instance ("queue/instance") prints on its queue.
    const QByteArray queue = p.printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
    // The path goes in the file system's own encoding, while the queue and the title go as UTF-8.
    const QByteArray file = QFile::encodeName(path());
    const QByteArray title = p.docName().toUtf8();
    // cupsPrintFile() answers the job's number, or 0 when the queue did not take it.
    if (cupsPrintFile(queue.constData(), file.constData(), title.constData(), int(list.size()), list.data()) != 0)
        return true;
    const QString reason = QString::fromUtf8(cupsLastErrorString());
#else
    const QString reason;
#endif
    if (error)
        *error = jobError(14, QStringLiteral("Cannot print on %1.").arg(p.printerName()), reason);
    return false;
}

} // namespace vp
