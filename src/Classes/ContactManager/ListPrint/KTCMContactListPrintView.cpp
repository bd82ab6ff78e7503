// The printout's pages for the print path.
#include "KTCMContactListPrintView.h"

#include "KTCMPrintDocument.h"

#include <QPainter>

KTCMContactListPrintView::KTCMContactListPrintView(std::shared_ptr<const KTCMPrintDocument> document)
    : m_document(std::move(document))
{
}

bool KTCMContactListPrintView::knowsPageRange(int *first, int *count) const
{
    if (m_document->pages().empty())
        return false;
    if (first)
        *first = 1;
    if (count)
        *count = int(m_document->pages().size());
    return true;
}

QRectF KTCMContactListPrintView::rectForPage(int page) const
{
    if (page < 1 || page > int(m_document->pages().size()))
        return {};
    return m_document->pages().at(size_t(page - 1))->pageRect();
}

int KTCMContactListPrintView::pageCount() const
{
    return int(m_document->pages().size());
}

bool KTCMContactListPrintView::drawPage(QPainter &painter, const vp::PageContext &context, vp::Error *)
{
    const QRectF rect = rectForPage(context.page);
    if (rect.isNull())
        return true;
    const KTCMPrintPage *page = m_document->pageInRect(rect);
    if (!page)
        return true;
    const KTCMPrintOption &option = m_document->printOption();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(option.leftMargin() - rect.x(), option.topMargin() - rect.y());
    painter.setClipRect(rect);
    page->draw(painter);
    painter.restore();
    return true;
}
