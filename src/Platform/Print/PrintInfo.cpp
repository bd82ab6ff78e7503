// Print info: its page layout (to and from QPrinter: PrintInfoPrinter.cpp).
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrinterMarginsLookup.h"

#include <QPageSize>

namespace vp {

namespace {

PrinterMarginsLookup &marginsLookup()
{
    static PrinterMarginsLookup lookup = nullptr;
    return lookup;
}

} // namespace

void setPrinterMarginsLookup(PrinterMarginsLookup lookup)
{
    marginsLookup() = lookup;
}

QMarginsF PrintInfo::printerMargins(const QString &printerName)
{
    return marginsLookup() ? marginsLookup()(printerName) : QMarginsF();
}

QPageLayout PrintInfo::pageLayout() const
{
    // QPageSize wants the portrait form of the paper.
    QSizeF portrait = paperSize;
    if (orientation == QPageLayout::Landscape && portrait.width() > portrait.height())
        portrait.transpose();
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, orientation, margins, QPageLayout::Point);
}

} // namespace vp
