/*
 * Turns what the user settles in dialogs into plain request values, then acts on them. An export
 * ends with text parts in the request and nothing written; an import gets its kind from the file,
 * then runs through either the old-book converter or the reader for its format. The functions keep
 * nothing between calls, so what a later step needs travels in the request or the result. A
 * cancelled dialog gives no request, while a cancelled import gives a result marked as such and
 * skips the reports.
 */
#include "Classes/Exchange/UI/KTCMCSVCommands.h"

#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"
#include "Classes/Exchange/UI/KTCMWriteCSVPanel.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/UI/OpenPanelTypes.h"
#include "Platform/Foundation/Bundle.h"
#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/FileDialogSetUp.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The file to import: delimited text, vCard and XML files by extension, old
// binary books (which have none) by their signature, or any file.
QString chooseImportFile(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("読み込む"));
    dialog.setObjectName(QStringLiteral("ReadCSVOpenPanel"));
    vp::prepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    vp::OpenPanelTypes::setAllowedFileTypes(
        dialog,
        QStringList{QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("tsv"), QStringLiteral("vcf"),
                    QStringLiteral("xml")} +
            KTFileConverter::classicTypeCodes(),
        &KTFileConverter::classicTypeCodeOfFile, QStringLiteral("カンマ区切り・タブ区切り・vCard・XML・以前の住所録"),
        {QStringLiteral("すべて (*)")});
    // An accepted dialog without a selection counts as cancelled too: askImport takes the empty
    // path as no request.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Adds an old binary book to the context: its greeting history moves to the
// book's year. The context is unchanged when the file is refused.
KTCSVImportResult importOldBook(vp::ManagedObjectContext *context, const QString &path,
                                const KTImportProgressHandler &progress)
{
    KTCSVImportResult result;
    KTFileConverter converter;
    converter.SetManagedObjectContext(context);
    // The open book may already hold contacts, so the old ones are appended; the document reader,
    // which empties its book first, passes false.
    converter.setIsAppend(true);
    converter.setProgressHandler(progress);
    if (!converter.VarnoToContactInf(path)) {
        result.error = converter.errorMessage();
        result.cancelled = converter.cancelled();
        // The contacts are handed back after a stop or failure as well, so the caller can find
        // what was already made.
        result.contacts = converter.contacts();
        return result;
    }
    result.contacts = converter.contacts();
    // The new contacts are passed along so that the history is moved for them, not for contacts
    // the book already had.
    KTCMContactListMigrationManager::migrateHistoryV20toV21(*context, &result.contacts);
    return result;
}

} // namespace

std::optional<KTCMCSVCommands::ExportRequest>
KTCMCSVCommands::askExport(QWidget *parent, vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> &shown,
                           const QHash<QString, QString> &customNames, const QString &documentName)
{
    KTCMExportPanelController panel(documentName, parent);
    if (panel.exec() != QDialog::Accepted)
        return std::nullopt;
    const int type = panel.fileTypeIndex();
    ExportRequest request{panel.filePath(), panel.encoding(), {}};
    // Target 1 limits the export to the contacts shown; any other value passes null, meaning no
    // such limit, to whichever format is chosen below.
    const QList<const ContactXMLItem *> *only = panel.exportTarget() == 1 ? &shown : nullptr;
    if (type == KTCMExportPanelController::VCard21 || type == KTCMExportPanelController::VCard30) {
        request.parts = vCardParts(context, only,
                                   type == KTCMExportPanelController::VCard21 ? KTVCardParser::Version::V21
                                                                             : KTVCardParser::Version::V30,
                                   panel.lineEndText(), panel.encoding());
        return request;
    }
    if (type == KTCMExportPanelController::ContactXML) {
        request.parts = contactXMLParts(context, only, panel.encoding(), panel.lineEndText());
        return request;
    }
    // Only delimited text gets this far, since the vCard and XML types have returned above.
    KTCMWriteCSVPanel columns(parent);
    columns.setCustomNameDict(customNames);
    columns.setWriteCSVFilePath(panel.filePath());
    columns.exec();
    // The panel's state decides, not the value of exec(): anything but Run drops the whole export,
    // including what the first panel settled.
    if (columns.state() != KTCMWriteCSVPanel::Run)
        return std::nullopt;
    KTCSV csv;
    csv.setManagedObjectContext(context);
    csv.setCustomNameDict(customNames);
    csv.setRecordArray(only);
    // Any type that is not CSV is written with tabs here, so a new export type needs its own
    // branch above.
    csv.setDelimiterStr(type == KTCMExportPanelController::CSV ? QStringLiteral(",") : QStringLiteral("\t"));
    csv.setReturnCodeStr(panel.lineEndText());
    csv.setEnableItemNames(columns.isWriteHeaderRec());
    csv.setEnableQuote(columns.isAppendQuotation());
    request.parts = csv.exportParts(columns.outputItemList());
    return request;
}

void KTCMCSVCommands::reportExport(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, QStringLiteral("書き出す"), message);
}

std::optional<KTCMCSVCommands::ImportRequest> KTCMCSVCommands::askImport(QWidget *parent)
{
    const QString path = chooseImportFile(parent);
    if (path.isEmpty())
        return std::nullopt;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The signature is tested before the extension, so an old book named list.csv is still an
    // OldBook. The lower-cased suffix makes LIST.VCF a vCard, and an unknown or missing extension
    // falls through to delimited text.
    const auto kind = KTCMVarnoOldDocumentReader::isOldBinaryFile(path) ? ImportRequest::OldBook
                      : suffix == u"vcf"                                 ? ImportRequest::VCard
                      : suffix == u"xml"                                 ? ImportRequest::ContactXML
                                                                         : ImportRequest::DelimitedText;
    // These kinds need no import panel: the encoding stays Automatic and the delimiter, header and
    // assignment fields keep their defaults.
    if (kind != ImportRequest::DelimitedText) {
        ImportRequest request;
        request.path = path;
        request.kind = kind;
        return request;
    }
    KTCMReadCSVPanel panel(parent);
    panel.setReadCSVFilePath(path);
    panel.exec();
    if (panel.state() != KTCMReadCSVPanel::Run)
        return std::nullopt;
    // The values are matched to the fields of ImportRequest by position. The two neighbouring
    // flags, isCSV and skipFirstRecord, would swap without a compile error if the order changed in
    // either place.
    return ImportRequest{panel.readCSVFilePath(), ImportRequest::DelimitedText, panel.usedEncoding(), panel.isCSV(),
                         panel.isSkipFirstRec(), panel.assignDic()};
}

// Gives null for an old book, which is converted in one go and has no reader; a caller must test
// the kind or the pointer before using it.
std::unique_ptr<KTImportReader> KTCMCSVCommands::importReader(const ImportRequest &request)
{
    switch (request.kind) {
    case ImportRequest::DelimitedText:
        return KTCSV::fileReader(request.path, request.encoding, request.isCSV ? u',' : u'\t', request.skipFirstRecord,
                                 request.assignment);
    case ImportRequest::VCard:
        return KTVCardImport::fileReader(request.path, request.encoding);
    case ImportRequest::ContactXML:
        return KTContactXML::fileReader(request.path);
    case ImportRequest::OldBook:
        break;
    }
    return nullptr;
}

KTCSVImportResult KTCMCSVCommands::runImport(QWidget *parent, vp::ManagedObjectContext *context,
                                             const ImportRequest &request, const KTImportProgressHandler &progress)
{
    KTCSVImportResult result;
    if (request.kind == ImportRequest::OldBook) {
        result = importOldBook(context, request.path, progress);
    } else {
        // The reader is dereferenced unchecked on the next line, which relies on the branch above
        // having taken the one kind that has none.
        const std::unique_ptr<KTImportReader> reader = importReader(request);
        result = KTImportReader::importInto(context, *reader, progress, QFileInfo(request.path).fileName());
    }
    // After a cancel even the length check is skipped, as the caller is about to take the new
    // contacts back.
    if (!result.cancelled)
        reportImport(parent, request, result);
    return result;
}

void KTCMCSVCommands::reportImport(QWidget *parent, const ImportRequest &request, const KTCSVImportResult &result)
{
    // The check also cuts the over-long fields, so this overload changes the contacts. It runs
    // before the first message appears; a caller that has already cut them uses the other overload
    // with its report.
    reportImport(parent, request, result, KTConvertedLengthChecker::checkLength(result.contacts));
}

void KTCMCSVCommands::reportImport(QWidget *parent, const ImportRequest &request, const KTCSVImportResult &result,
                                   const QString &lengthReport)
{
    // An error replaces the list of cut records, so the user sees one or the other. The warning
    // blocks until closed, which puts the length report after it.
    if (!result.error.isEmpty())
        QMessageBox::warning(parent, QStringLiteral("読み込む"), result.error);
    else
        KTCMImportErrorReport::showIfNeeded(parent, result);
    KTCMImportErrorReport::showLengthReport(request.path, lengthReport, false);
}
