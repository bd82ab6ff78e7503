// A design document's print settings: the print info (printer, paper and
// orientation) with its undoable changes, the paper size in points it gives,
// and rebuilding it from the design's store and from the printer and paper
// remembered for this kind of design. The document owns one
// (KTDEDocument::printSettings()).
#pragma once
#include "Classes/DesignEditor/Document/KTDEPrintInfo.h"

#include <QSizeF>
#include <QString>
#include <functional>

class KTDEDocument;

class KTDEDocumentPrintSettings {
public:
    explicit KTDEDocumentPrintSettings(KTDEDocument &document) : m_document(document) {}
    KTDEDocumentPrintSettings(const KTDEDocumentPrintSettings &) = delete;
    KTDEDocumentPrintSettings &operator=(const KTDEDocumentPrintSettings &) = delete;

    const KTDEPrintInfo &printInfo() const { return m_printInfo; }
    // Undoable; the first window controller checks the printable area.
    void setPrintInfo(const KTDEPrintInfo &info);
    // Undoable, without the printable-area check.
    void setPrintInfoThisSide(const KTDEPrintInfo &info);
    // Selects the printer the page format names when the system has it.
    void applyPrintSetting();
    // The print info from the remembered printer and paper of this kind of
    // design ("KTDEDesignPrintInfo" / "KTDELabelDesignPrintInfo").
    void setUserDefaultsPrintInfo();
    // The print info from the stored page format and paper name, each
    // falling back to the remembered ones.
    void initPageSettingPrintInfo();
    // A card design's orientation follows its layout: landscape when wider than high.
    int orientationForLayout() const;
    // The printer the user printed on, kept for the next save (no undo step).
    void rememberChosenPrinter(const QString &printerName);
    // A card design's print paper becomes its layout size (setLayoutSize).
    void updatePrintPaperForLayout();
    // A label sheet's print orientation (no undo step: the sheet's own read).
    void setLabelOrientation(bool landscape);

    // Paper size of the print settings in points (set with the print info).
    QSizeF documentSize() const { return m_documentSize; }
    void setDocumentSize(QSizeF points) { m_documentSize = points; }

    // The printers the system offers (replaceable for tests).
    using PrinterLookup = std::function<bool(const QString &printerName)>;
    static void setPrinterLookup(PrinterLookup lookup);
    // The user-defaults print record ("KTDEDesignPrintInfo" or
    // "KTDELabelDesignPrintInfo") written after each successful save.
    static QString printInfoDefaultsKey(bool labelDesign);

private:
    KTDEDocument &m_document;
    KTDEPrintInfo m_printInfo;
    QSizeF m_documentSize;
};
