// Paper information for printing: the papers a named printer offers with their
// sizes and printable areas (from the print system, through Qt's printer
// information), the sizes of common paper names when no printer is asked, and
// the printable page size of a print setting.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// One paper of a printer. Sizes in points.
struct KTPaperDescription {
    QString paperName;          // "PaperName": the paper's identifier
    QString localizedPaperName; // "LocalizedPaperNameKey"
    QString paperID;            // "PaperID": the same identifier
    QSizeF paperSize;           // "PaperSizeKey"
    QRectF imageableMargins;    // "ImageableMarginsKey": (left, top, printable width, printable height)

    // The dictionary form with the keys above (sizes as QSizeF and QRectF).
    QVariantMap toVariantMap() const;
    // A description of a paper of the given size and margins (left, top, right, bottom).
    static KTPaperDescription make(const QString &identifier, const QString &localizedName, const QSizeF &size,
                                   const QMarginsF &margins);
};

// A printer and its papers, as the print system lists them.
struct KTPrinterPapers {
    QString printerName;
    // Nothing when the paper list of the printer cannot be read.
    std::optional<QList<KTPaperDescription>> papers;
};

class KTPaperExtra {
public:
    KTPaperExtra() = delete;

    // The papers of the first printer whose name equals the argument ignoring
    // case; nothing when no printer matches or none can be listed.
    static std::optional<QList<KTPaperDescription>> paperSizesAndNamesForPrinter(const QString &printerName);
    // The 14 names of the fixed list, in order.
    static QStringList papersForAnyPrinter();
    // The size in points of a name of the fixed list (millimetres x 20/7);
    // zero size for another name.
    static QSizeF paperSizeForAnyPrinterWithName(const QString &paperName);
    // The identifier of the named printer's first paper whose localised name
    // equals the argument; nothing when the printer's papers cannot be had; the
    // localised name itself when no paper matches.
    static std::optional<QString> paperNameFromLocalizedPaperNamePrinterName(const QString &localizedPaperName,
                                                                            const QString &printerName);

    // Where printers come from: by default every printer of the print system.
    // Tests set their own list; an empty function restores the default.
    using PrinterSource = std::function<std::optional<QList<KTPrinterPapers>>()>;
    static void setPrinterSource(PrinterSource source);
    // The print system's printers with their papers and margins.
    static std::optional<QList<KTPrinterPapers>> systemPrinters();
};

// The printable size of a print setting: paper minus margins (each side at
// least 0), divided by the scaling factor unless it is 0 or missing.
QSizeF KTPrintInfoPageSize(const QSizeF &paperSize, const QMarginsF &margins,
                           const std::optional<double> &scalingFactor = std::nullopt);
