// The printout's pages for the print path.
#include "KTCMContactListPrintView.h"

#include "KTCMPrintDocument.h"

#include <QPainter>

// Serves a shared, prepared document page by page to the print path. Page numbers are 1-based here
// and 0-based in the document, and rectForPage() does the conversion. drawPage() goes from number
// to rectangle to page index, then paints that page moved to the margins. The document must not be
// null, since the methods use it unchecked.
KTCMContactListPrintView::KTCMContactListPrintView(std::shared_ptr<const KTCMPrintDocument> document)
    : m_document(std::move(document))
{
}

bool KTCMContactListPrintView::knowsPageRange(int *first, int *count) const
{
    if (m_document->pageCount() == 0)
        return false;
    // Either pointer may be null; when the answer is false, neither target is written.
    if (first)
        *first = 1;
    if (count)
        *count = int(m_document->pageCount());
    return true;
}

QRectF KTCMContactListPrintView::rectForPage(int page) const
{
    return m_document->pageRect(page - 1);
}

int KTCMContactListPrintView::pageCount() const
{
    return int(m_document->pageCount());
}

bool KTCMContactListPrintView::drawPage(QPainter &painter, const vp::PageContext &context, vp::Error *)
{
    const QRectF rect = rectForPage(context.page);
    // A page number without a rectangle draws nothing and still counts as success, so the print
    // job goes on.
    if (rect.isNull())
        return true;
    // The page is laid out for this drawing alone.
    const std::unique_ptr<KTCMPrintPage> page = m_document->page(m_document->pageIndexInRect(rect));
    if (!page)
        return true;
    const KTCMPrintOption &option = m_document->printOption();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Moves the page's corner to the margins: with rect.y() 1600 and a top margin of 40 the shift
    // is -1560, so 1600 lands on 40. The clip is set afterwards because rect is in printout
    // coordinates.
    painter.translate(option.leftMargin() - rect.x(), option.topMargin() - rect.y());
    painter.setClipRect(rect);
    page->draw(painter);
    painter.restore();
    return true;
}
