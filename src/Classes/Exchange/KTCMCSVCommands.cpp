/*
 * Runs CSV export and import by passing the choices made in modal panels to a KTCSV. Export asks
 * for the file first, then the columns, and writes only once both are confirmed. Import is split
 * in two: askImport gathers a request, which runImport later applies to a context.
 */
#include "KTCMCSVCommands.h"

#include "KTCMCSVFiles.h"
#include "KTCMExportPanelController.h"
#include "KTCMImportErrorReport.h"
#include "KTCMReadCSVPanel.h"
#include "KTCMWriteCSVPanel.h"

#include <QMessageBox>

bool KTCMCSVCommands::runExport(QWidget *parent, vp::ManagedObjectContext *context,
                                const QList<const ContactXMLItem *> &shown, const QHash<QString, QString> &customNames,
                                const QString &documentName)
{
    KTCMExportPanelController panel(documentName, parent);
    if (panel.exec() != QDialog::Accepted)
        return false;
    KTCMWriteCSVPanel columns(parent);
    columns.setCustomNameDict(customNames);
    columns.setWriteCSVFilePath(panel.filePath());
    columns.exec();
    // This panel's outcome is read from its state, not from the result of exec(); anything but Run
    // leaves before a file is written.
    if (columns.state() != KTCMWriteCSVPanel::Run)
        return false;
    KTCSV csv;
    csv.setManagedObjectContext(context);
    csv.setCustomNameDict(customNames);
    // Without this call no record list is set on the exporter. The pointer is to the caller's
    // list, which outlives the local csv.
    if (panel.exportTarget() == 1)
        csv.setRecordArray(&shown);
    csv.setDelimiterStr(panel.fileTypeIndex() == KTCMExportPanelController::CSV ? QStringLiteral(",")
                                                                                : QStringLiteral("\t"));
    csv.setReturnCodeStr(panel.lineEndText());
    csv.setEnableItemNames(columns.isWriteHeaderRec());
    csv.setEnableQuote(columns.isAppendQuotation());
    QString message;
    // The whole text is built before writeText is entered. A false return with a warning means
    // failure; a cancelled panel returns false silently.
    if (!KTCMCSVFiles::writeText(panel.filePath(), csv.exportToCSV(columns.outputItemList()), panel.encoding(),
                                 &message)) {
        QMessageBox::warning(parent, QStringLiteral("書き出す"), message);
        return false;
    }
    return true;
}

std::optional<KTCMCSVCommands::ImportRequest> KTCMCSVCommands::askImport(QWidget *parent)
{
    KTCMReadCSVPanel panel(parent);
    if (!panel.chooseFile())
        return std::nullopt;
    panel.exec();
    if (panel.state() != KTCMReadCSVPanel::Run)
        return std::nullopt;
    // The panel ends with this function, so the request carries everything runImport needs.
    return ImportRequest{panel.text(), panel.isCSV(), panel.isSkipFirstRec(), panel.assignDic()};
}

KTCSVImportResult KTCMCSVCommands::runImport(QWidget *parent, vp::ManagedObjectContext *context,
                                             const ImportRequest &request)
{
    KTCSV csv;
    csv.setManagedObjectContext(context);
    csv.setDelimiterStr(request.isCSV ? QStringLiteral(",") : QStringLiteral("\t"));
    // The same switch governs the header row in runExport; here it takes the choice to skip the
    // first record.
    csv.setEnableItemNames(request.skipFirstRecord);
    const KTCSVImportResult result = csv.importFromCSV2(request.text, request.assignment);
    // Only one of the two dialogs is considered: an error replaces the per-import report.
    if (!result.error.isEmpty())
        QMessageBox::warning(parent, QStringLiteral("読み込む"), result.error);
    else
        KTCMImportErrorReport::showIfNeeded(parent, result);
    return result;
}
