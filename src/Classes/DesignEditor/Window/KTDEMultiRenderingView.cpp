// Label sheets drawn from print copies.
#include "Classes/DesignEditor/Window/KTDEMultiRenderingView.h"

#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"

#include <QPainter>

KTDEMultiRenderingView::KTDEMultiRenderingView(const QList<KTDEObjectRef> &graphics, KTDEDocument *document,
                                               const std::optional<QVariantMap> &labelLayoutInfo)
    : KTDERenderingView(graphics, document), m_labelLayoutInfo(labelLayoutInfo)
{
}

vp::LabelSheet KTDEMultiRenderingView::labelSheet(bool portrait) const
{
    // Without a layout an empty dictionary stands in. Skips and copies stored in the definition
    // are then replaced by this view's own counts.
    vp::LabelSheet s = KTDELabelSheetInfo::sheetFromDictionary(m_labelLayoutInfo.value_or(QVariantMap()), portrait);
    s.skips = int(m_numberOfLabelSkips);
    s.copies = int(m_numberOfCopies);
    return s;
}

qint64 KTDEMultiRenderingView::itemIndexFromLabelIndex(qint64 labelIndex) const
{
    return labelSheet(true).addresseeOfLabel(int(labelIndex));
}

bool KTDEMultiRenderingView::drawPageContents(QPainter &painter, const vp::PageContext &context, vp::Error *error)
{
    if (!m_labelLayoutInfo)
        return true; // a blank page
    const bool portrait = !context.printInfo || context.printInfo->orientation == QPageLayout::Portrait;
    const vp::LabelSheet sheet = labelSheet(portrait);
    // The sheet is checked before startPrinting, so a refused sheet leaves no printing state open.
    if (!sheet.validate(error))
        return false;
    const double paperWidth = context.pageRect.width();
    const QList<vp::LabelSheet::Cell> cells = sheet.cellsOnPage(
        context.page, int(renderingInfo().numberOfPrintingUnits), paperWidth, renderingInfo().printPosition);
    startPrinting();
    for (const vp::LabelSheet::Cell &cell : cells) {
        if (cell.addressee == 0)
            continue; // a label of the sheet already used
        ContactXMLItem *addressee = contactXMLItemAtIndex(cell.addressee, context.disposition);
        // Cells are measured from the page corner. Drawing starts at the label's full corner while
        // the clip is cut to the page: a 50 wide label at x = -1 on a page starting at 0 shows 49,
        // with its design not shifted.
        const QRectF clip = cell.rect.translated(context.pageRect.topLeft());
        bindItems(addressee);
        drawItems(painter, clip.topLeft(), clip & context.pageRect, false, context.pageRect);
    }
    // Unbinds the last addressee, so the items do not go on showing it after the page.
    bindItems(nullptr);
    stopPrinting();
    return true;
}
