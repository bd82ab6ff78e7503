// The CSV, tab-text, vCard and XML address format commands of the address-book window: the export
// (export panel, then for delimited text the column panel; the window writes the file) and the import (the
// file, then for delimited text the import panel, then new contacts in the open book through the
// format's reader; a book of the earlier binary releases, known by its signature, is added as it is). The window groups the
// import into one undo step.
#pragma once

#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTExportTextParts.h"
#include "Classes/Exchange/KTImportReader.h"
#include "Classes/Exchange/KTVCardParser.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ContactXMLItem;
class QWidget;

namespace vp {
class ManagedObjectContext;
}

namespace KTCMCSVCommands {

// What the export panels settled: the file, its encoding and its text in
// parts (made of the book's contacts, read on the window's thread).
struct ExportRequest {
    QString path;
    vp::Encoding encoding = vp::Encoding::UTF8;
    KTExportTextParts parts;
};

// Runs the export panel and, for delimited text, the column panel; nothing
// when cancelled. shown: the contacts the list shows (the panel may choose
// them only).
std::optional<ExportRequest> askExport(QWidget *parent, vp::ManagedObjectContext *context,
                                       const QList<const ContactXMLItem *> &shown,
                                       const QHash<QString, QString> &customNames, const QString &documentName);
// Why an export was not written, shown to the user.
void reportExport(QWidget *parent, const QString &message);

// What the import panel settled: the file's encoding and how to read it;
// for a vCard or XML file or an old binary book only its path.
struct ImportRequest {
    enum Kind { DelimitedText, VCard, ContactXML, OldBook };
    QString path;
    Kind kind = DelimitedText;
    vp::Encoding encoding = vp::Encoding::Automatic;
    bool isCSV = true;
    bool skipFirstRecord = false;
    KTCSV::Assignment assignment;
};

// Runs the file dialog (delimited text, vCard and XML files by their
// extension, old books by their signature) and, for delimited text, the
// import panel; nothing when cancelled.
std::optional<ImportRequest> askImport(QWidget *parent);
// The reader of the request's file (none for an old binary book, which is
// added as it is).
std::unique_ptr<KTImportReader> importReader(const ImportRequest &request);
// Adds the contacts of the request to the context, reading the file as it
// goes; the result's error is set (and has been shown) when nothing was
// imported, the import-error window lists what was cut. The progress handler
// is told after each batch; when it stops the import the result is
// cancelled, nothing is shown and the caller takes back what was made.
KTCSVImportResult runImport(QWidget *parent, vp::ManagedObjectContext *context, const ImportRequest &request,
                            const KTImportProgressHandler &progress = {});

// What follows an import that was not cancelled: its error shown, or the
// records cut short listed, and the over-long fields of the new contacts
// cut and listed.
void reportImport(QWidget *parent, const ImportRequest &request, const KTCSVImportResult &result);
// The same with the report of the over-long fields already cut
// (KTConvertedLengthChecker), empty when none were.
void reportImport(QWidget *parent, const ImportRequest &request, const KTCSVImportResult &result,
                  const QString &lengthReport);

} // namespace KTCMCSVCommands
