// The design document's print settings: undoable changes, and rebuilding
// them from the design's store and from the printer and paper remembered
// for this kind of design.
#include "Classes/DesignEditor/Document/KTDEDocumentPrintSettings.h"

#include "Classes/DesignEditor/KTDEDocument.h"

#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

namespace {

KTDEDocumentPrintSettings::PrinterLookup &printerLookup()
{
    // The program installs the system's printers (KTDEDesignDocument); without
    // a lookup the printer is kept as it is.
    static KTDEDocumentPrintSettings::PrinterLookup lookup;
    return lookup;
}

QString rememberedValue(bool label, const char *subKey)
{
    const QVariant v = vp::UserDefaults::standard()
                           .dictionaryForKey(KTDEDocumentPrintSettings::printInfoDefaultsKey(label))
                           .value(QLatin1String(subKey));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

} // namespace

void KTDEDocumentPrintSettings::setPrinterLookup(PrinterLookup lookup) { printerLookup() = std::move(lookup); }

void KTDEDocumentPrintSettings::setPrintInfoThisSide(const KTDEPrintInfo &info)
{
    const KTDEPrintInfo old = m_printInfo;
    if (old != info)
        m_document.undoManager()->registerUndo(&m_document, [this, old] { setPrintInfoThisSide(old); });
    m_printInfo = info;
    m_documentSize = info.orientedPaperSize();
}

void KTDEDocumentPrintSettings::setPrintInfo(const KTDEPrintInfo &info)
{
    const KTDEPrintInfo old = m_printInfo;
    if (old != info)
        m_document.undoManager()->registerUndo(&m_document, [this, old] { setPrintInfo(old); });
    m_printInfo = info;
    m_documentSize = info.orientedPaperSize();
    if (!m_document.windowControllers().isEmpty())
        m_document.windowControllers().first()->checkPrintableArea();
}

int KTDEDocumentPrintSettings::orientationForLayout() const
{
    return m_document.layoutSize().width() > m_document.layoutSize().height() ? KTDEPrintInfo::Landscape : KTDEPrintInfo::Portrait;
}

void KTDEDocumentPrintSettings::applyPrintSetting()
{
    // The page format text carries no printer of its own here: the printer
    // kept with the print info is selected when the system has it.
    if (m_printInfo.printerName.isEmpty())
        return;
    if (printerLookup() && !printerLookup()(m_printInfo.printerName)) {
        KTDEPrintInfo info = m_printInfo;
        info.printerName.clear();
        m_printInfo = info;
    }
}

void KTDEDocumentPrintSettings::setUserDefaultsPrintInfo()
{
    const bool label = m_document.labelSheet().isLabelDesign();
    KTDEPrintInfo info = m_printInfo;
    const QString pageFormat = rememberedValue(label, "PrinterID");
    const QString paper = rememberedValue(label, "PaperName");
    if (pageFormat.isNull() || paper.isNull()) {
        if (!label)
            info.orientation = orientationForLayout();
        setPrintInfoThisSide(info);
        return;
    }
    const int labelOrientation = info.orientation;
    if (!pageFormat.isEmpty())
        info.setPageFormatText(pageFormat);
    if (label)
        info.orientation = labelOrientation;
    info.paperName = paper;
    if (!label)
        info.orientation = orientationForLayout();
    setPrintInfoThisSide(info);
    applyPrintSetting();
    m_document.setLayoutSize(m_document.layoutSize());
}

void KTDEDocumentPrintSettings::initPageSettingPrintInfo()
{
    const bool label = m_document.labelSheet().isLabelDesign();
    KTDEPrintInfo info = m_printInfo;
    vp::ManagedObject *root = nullptr;
    if (vp::ManagedObjectContext *context = m_document.store().managedObjectContext())
        if (const auto rows = context->fetch(QStringLiteral("DesignXML")); !rows.isEmpty())
            root = rows.first();
    auto stored = [&](const char *key) {
        const QVariant v = root ? root->valueForKey(QLatin1String(key)) : QVariant();
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    QString pageFormat = stored("pagePrinterID");
    const QString remembered = rememberedValue(label, "PrinterID");
    if (pageFormat.isNull())
        pageFormat = remembered;
    if (!pageFormat.isEmpty()) {
        const int labelOrientation = info.orientation;
        info.setPageFormatText(pageFormat);
        if (label)
            info.orientation = labelOrientation;
    }
    // A design that names no printer of its own (a new design from a
    // template, a file of an older release) prints on the printer last
    // chosen for this kind of design.
    if (info.printerName.isEmpty() && !remembered.isEmpty()) {
        KTDEPrintInfo rememberedInfo;
        if (rememberedInfo.setPageFormatText(remembered))
            info.printerName = rememberedInfo.printerName;
    }
    QString paper = stored("pagePaperName");
    if (paper.isNull())
        paper = rememberedValue(label, "PaperName");
    if (!paper.isEmpty())
        info.paperName = paper;
    if (!label)
        info.orientation = orientationForLayout();
    setPrintInfoThisSide(info);
    applyPrintSetting();
    m_document.setLayoutSize(m_document.layoutSize());
}

void KTDEDocumentPrintSettings::rememberChosenPrinter(const QString &printerName)
{
    // Part of the print info the next save stores; no undo step, as a print is no edit.
    m_printInfo.printerName = printerName;
}

void KTDEDocumentPrintSettings::updatePrintPaperForLayout()
{
    // A card prints on paper of its own size; a label sheet's paper is the sheet's.
    if (m_document.labelSheet().isLabelDesign() || m_document.layoutSize().isEmpty())
        return;
    const QSizeF points(KTDEUtil::convertPoint(m_document.layoutSize().width()), KTDEUtil::convertPoint(m_document.layoutSize().height()));
    m_printInfo.orientation = orientationForLayout();
    m_printInfo.paperSize = points.width() > points.height() ? points.transposed() : points;
    m_documentSize = m_printInfo.orientedPaperSize();
}

void KTDEDocumentPrintSettings::setLabelOrientation(bool landscape)
{
    m_printInfo.orientation = landscape ? KTDEPrintInfo::Landscape : KTDEPrintInfo::Portrait;
    m_documentSize = m_printInfo.orientedPaperSize();
}

QString KTDEDocumentPrintSettings::printInfoDefaultsKey(bool labelDesign)
{
    return labelDesign ? QStringLiteral("KTDELabelDesignPrintInfo") : QStringLiteral("KTDEDesignPrintInfo");
}
