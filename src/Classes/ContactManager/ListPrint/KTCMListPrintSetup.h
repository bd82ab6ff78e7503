// The one print path of contact lists, shared by the preview, the print
// command and the command-line renderer: the paper of an orientation, the
// print setting of a book with its list preset filled from the book's
// list columns, a prepared print document, and its run to a PDF file or a
// printer.
#pragma once

#include "KTCMPrintDocument.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"

#include <functional>
#include <memory>
#include <optional>

class GroupInfItem;
class KTCMAddressBook;
class QObject;
class QPrinter;
class QWidget;

namespace KTCMListPrintSetup {

// A4 in the orientation (points, in the printed orientation).
vp::PrintInfo printInfoForOrientation(QPageLayout::Orientation orientation);
// The paper of a print info turned to the orientation.
vp::PrintInfo printInfoForOrientation(const vp::PrintInfo &paper, QPageLayout::Orientation orientation);
// The book's page setup as a print info, and a print info stored as the
// book's page setup (paper, orientation, printer).
vp::PrintInfo printInfoOfBook(const KTCMAddressBook *book);
void setPrintInfoOfBook(KTCMAddressBook *book, const vp::PrintInfo &info);
// The page setup of a book's printing: the platform's page-setup dialog on
// a copy of its print info; the new print info on OK, none on Cancel.
// Tests put a panel of their own in its place.
using PageLayoutPanel = std::function<std::optional<vp::PrintInfo>(QWidget *window, const vp::PrintInfo &info)>;
void setPageLayoutPanel(PageLayoutPanel panel);
std::optional<vp::PrintInfo> runPageLayout(QWidget *window, const vp::PrintInfo &info);
// The book's stored print setting; its list preset shows "index" and the
// book's address-list columns.
KTCMContactListPrintSetting printSettingForBook(KTCMAddressBook *book);
// Selects the preset and shows its items.
void selectPreset(KTCMContactListPrintSetting &setting, qsizetype index);
// The filter the selected preset prints with: its history kind and the
// queries of its own filter; none for the list preset.
std::optional<KTCMPrintHistoryQuery> filterForSetting(const KTCMContactListPrintSetting &setting);
// The history views' filters of the book that have a condition on become
// the filters of the history presets of their kind.
void copyBookFiltersIntoPresets(KTCMAddressBook *book, KTCMContactListPrintSetting &setting);
// A typed preset name as it is kept: its first 10 user-visible characters.
QString presetName(const QString &typed);
// The group named so in the sidebar, or none.
GroupInfItem *groupNamed(KTCMAddressBook *book, const QString &name);

// A prepared document over copies of the option and setting; none with
// *error when the layout fails.
std::shared_ptr<KTCMPrintDocument> prepareDocument(KTCMAddressBook *book, const KTCMPrintOption &option,
                                                   const KTCMContactListPrintSetting &setting, GroupInfItem *group,
                                                   const vp::PrintInfo &info, vp::Error *error);
bool printToPdf(std::shared_ptr<const KTCMPrintDocument> document, const QString &path, vp::Error *error,
                int *pagesWritten = nullptr);
// Starts the print on the printer, a page per turn of the event loop, and
// returns; `done` hears whether it printed (with the error when not) once
// the job has ended, unless `context` has gone by then. The printer is kept
// until the job ends.
using PrintDone = std::function<void(bool printed, const vp::Error &error)>;
void printOnPrinter(std::shared_ptr<const KTCMPrintDocument> document, std::shared_ptr<QPrinter> printer,
                    const QObject *context, PrintDone done);

} // namespace KTCMListPrintSetup
