// The one print path of contact lists, shared by the preview, the print
// command and the command-line renderer: the paper of an orientation, the
// print setting of a book with its list preset filled from the book's
// list columns, a prepared print document, and its run to a PDF file. No
// widgets: the page-setup dialog and the run on a printer are in
// KTCMListPrintPrinter.h.
#pragma once

#include "KTCMPrintDocument.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"

#include <functional>
#include <memory>
#include <optional>

class GroupInfItem;
class KTCMAddressBook;

namespace KTCMListPrintSetup {

// A4 in the orientation (points, in the printed orientation).
vp::PrintInfo printInfoForOrientation(QPageLayout::Orientation orientation);
// The paper of a print info turned to the orientation.
vp::PrintInfo printInfoForOrientation(const vp::PrintInfo &paper, QPageLayout::Orientation orientation);
// The book's page setup as a print info, and a print info stored as the
// book's page setup (paper, orientation, printer).
vp::PrintInfo printInfoOfBook(const KTCMAddressBook *book);
void setPrintInfoOfBook(KTCMAddressBook *book, const vp::PrintInfo &info);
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
// The print info a print job of the document runs with: the paper at its
// corner, as the pages carry their own margins.
vp::PrintInfo jobInfo(const KTCMPrintDocument &document);

} // namespace KTCMListPrintSetup
