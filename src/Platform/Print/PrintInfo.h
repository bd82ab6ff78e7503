// What a print needs to know beyond its pages: the paper (size in points, in
// the printed orientation), the orientation, margins, the scaling factor, the
// printer or file, the copies and how the job ends (spooled to a printer,
// saved to a file or only previewed). Moves to and from QPrinter.
#pragma once
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

class QPrinter;

namespace vp {

enum class JobDisposition {
    Spool,   // sent to a printer queue
    Save,    // written to a file (PDF)
    Preview, // drawn for a preview only
};

struct PrintInfo {
    QSizeF paperSize = QSizeF(595.28, 841.89); // A4 portrait, points
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;          // points; printing of designs uses none
    double scalingFactor = 1.0; // the print panel's scale (1 = 100 %)
    JobDisposition jobDisposition = JobDisposition::Spool;
    QString savingPath; // the file of a saved job
    QString printerName;
    int copies = 1;
    bool duplex = false;

    // The scale that drawing uses: 1 when missing or below 0.1.
    double effectiveScalingFactor() const { return scalingFactor >= 0.1 ? scalingFactor : 1.0; }
    QPageLayout pageLayout() const;
    // The paper of a QPrinter (its current page layout, printer and file).
    static PrintInfo fromPrinter(const QPrinter &printer);
    // Paper, orientation, margins, printer or file, copies and duplex onto a QPrinter.
    void applyTo(QPrinter &printer) const;
    // The smallest margins a queue can print with (from its CUPS driver), in
    // points; an empty name asks the default queue; none for an unknown queue
    // (or no queue at all).
    static QMarginsF printerMargins(const QString &printerName);
};

} // namespace vp
