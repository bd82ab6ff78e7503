// The window side of the contact-list print path: the page-setup dialog of a
// book's printing and the run of a prepared document on a printer. The
// layout and the PDF run stay in KTCMListPrintSetup, which needs no widgets.
#pragma once

#include "Classes/ContactManager/ListPrint/KTCMListPrintSetup.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QPrinter;
class QWidget;

namespace KTCMListPrintSetup {

// The page setup of a book's printing: the platform's page-setup dialog on
// a copy of its print info; the new print info on OK, none on Cancel.
// Tests put a panel of their own in its place.
using PageLayoutPanel = std::function<std::optional<vp::PrintInfo>(QWidget *window, const vp::PrintInfo &info)>;
void setPageLayoutPanel(PageLayoutPanel panel);
std::optional<vp::PrintInfo> runPageLayout(QWidget *window, const vp::PrintInfo &info);

// Starts the print on the printer, a page per turn of the event loop, and
// returns; `done` hears whether it printed (with the error when not) once
// the job has ended, unless `context` has gone by then. The printer is kept
// until the job ends.
using PrintDone = std::function<void(bool printed, const vp::Error &error)>;
void printOnPrinter(std::shared_ptr<const KTCMPrintDocument> document, std::shared_ptr<QPrinter> printer,
                    const QObject *context, PrintDone done);

} // namespace KTCMListPrintSetup
