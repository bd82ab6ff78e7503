#include "Classes/Exchange/UI/KTCMCSVCommands.h"

#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/KTExportFile.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"
#include "Classes/Exchange/UI/KTCMWriteCSVPanel.h"
#include "Classes/Exchange/KTVCardConverter.h"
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
#include <QMessageBox>

namespace {

// The file to import: delimited text by extension, old binary books (which
// have none) by their signature, or any file.
QString chooseImportFile(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("読み込む"));
    dialog.setObjectName(QStringLiteral("ReadCSVOpenPanel"));
    vp::prepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    vp::OpenPanelTypes::setAllowedFileTypes(
        dialog, QStringList{QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("tsv")} + KTFileConverter::classicTypeCodes(),
        &KTFileConverter::classicTypeCodeOfFile, QStringLiteral("カンマ区切り・タブ区切り・以前の住所録"),
        {QStringLiteral("すべて (*)")});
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
    converter.setIsAppend(true);
    converter.setProgressHandler(progress);
    if (!converter.VarnoToContactInf(path)) {
        result.error = converter.errorMessage();
        result.cancelled = converter.cancelled();
        result.contacts = converter.contacts();
        return result;
    }
    result.contacts = converter.contacts();
    KTCMContactListMigrationManager::migrateHistoryV20toV21(*context, &result.contacts);
    return result;
}

} // namespace

bool KTCMCSVCommands::runExport(QWidget *parent, vp::ManagedObjectContext *context,
                                const QList<const ContactXMLItem *> &shown, const QHash<QString, QString> &customNames,
                                const QString &documentName)
{
    KTCMExportPanelController panel(documentName, parent);
    if (panel.exec() != QDialog::Accepted)
        return false;
    const int type = panel.fileTypeIndex();
    KTExportFile file(panel.filePath(), panel.encoding());
    auto written = [&](bool done) {
        if (done && file.commit())
            return true;
        QMessageBox::warning(parent, QStringLiteral("書き出す"), file.message());
        return false;
    };
    if (type == KTCMExportPanelController::VCard21 || type == KTCMExportPanelController::VCard30)
        return written(writeVCard(context, panel.exportTarget() == 1 ? &shown : nullptr,
                                  type == KTCMExportPanelController::VCard21 ? KTVCardParser::Version::V21
                                                                            : KTVCardParser::Version::V30,
                                  panel.lineEndText(), panel.encoding(), file.writer()));
    if (type == KTCMExportPanelController::ContactXML)
        return written(writeContactXML(context, panel.exportTarget() == 1 ? &shown : nullptr, panel.encoding(),
                                       panel.lineEndText(), file.writer()));
    KTCMWriteCSVPanel columns(parent);
    columns.setCustomNameDict(customNames);
    columns.setWriteCSVFilePath(panel.filePath());
    columns.exec();
    if (columns.state() != KTCMWriteCSVPanel::Run)
        return false;
    KTCSV csv;
    csv.setManagedObjectContext(context);
    csv.setCustomNameDict(customNames);
    if (panel.exportTarget() == 1)
        csv.setRecordArray(&shown);
    csv.setDelimiterStr(panel.fileTypeIndex() == KTCMExportPanelController::CSV ? QStringLiteral(",")
                                                                                : QStringLiteral("\t"));
    csv.setReturnCodeStr(panel.lineEndText());
    csv.setEnableItemNames(columns.isWriteHeaderRec());
    csv.setEnableQuote(columns.isAppendQuotation());
    return written(csv.exportToCSV(columns.outputItemList(), file.writer()));
}

std::optional<KTCMCSVCommands::ImportRequest> KTCMCSVCommands::askImport(QWidget *parent)
{
    const QString path = chooseImportFile(parent);
    if (path.isEmpty())
        return std::nullopt;
    if (KTCMVarnoOldDocumentReader::isOldBinaryFile(path)) {
        ImportRequest request;
        request.path = path;
        request.isOldBook = true;
        return request;
    }
    KTCMReadCSVPanel panel(parent);
    panel.setReadCSVFilePath(path);
    panel.exec();
    if (panel.state() != KTCMReadCSVPanel::Run)
        return std::nullopt;
    return ImportRequest{panel.readCSVFilePath(), false, panel.usedEncoding(), panel.isCSV(), panel.isSkipFirstRec(),
                         panel.assignDic()};
}

KTCSVImportResult KTCMCSVCommands::runImport(QWidget *parent, vp::ManagedObjectContext *context,
                                             const ImportRequest &request, const KTImportProgressHandler &progress)
{
    KTCSVImportResult result;
    if (request.isOldBook) {
        result = importOldBook(context, request.path, progress);
    } else {
        KTCSV csv;
        csv.setManagedObjectContext(context);
        csv.setDelimiterStr(request.isCSV ? QStringLiteral(",") : QStringLiteral("\t"));
        csv.setEnableItemNames(request.skipFirstRecord);
        csv.setProgressHandler(progress);
        result = csv.importFromCSVFile(request.path, request.encoding, request.assignment);
    }
    if (!result.cancelled)
        reportImport(parent, request, result);
    return result;
}

void KTCMCSVCommands::reportImport(QWidget *parent, const ImportRequest &request, const KTCSVImportResult &result)
{
    if (!result.error.isEmpty())
        QMessageBox::warning(parent, QStringLiteral("読み込む"), result.error);
    else
        KTCMImportErrorReport::showIfNeeded(parent, result);
    // Over-long fields of the new contacts are cut and listed.
    KTCMImportErrorReport::showLengthReport(request.path, KTConvertedLengthChecker::checkLength(result.contacts), false);
}
