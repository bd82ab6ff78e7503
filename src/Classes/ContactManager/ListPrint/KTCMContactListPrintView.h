// A prepared contact-list printout as a page source of the print path: its
// page count and each page drawn at the paper's corner, inside the margins
// of the options. The same source serves printers, PDF files and the
// preview.
#pragma once

#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PrintInfo.h"

#include <memory>

class KTCMPrintDocument;

class KTCMContactListPrintView : public vp::PageSource {
public:
    explicit KTCMContactListPrintView(std::shared_ptr<const KTCMPrintDocument> document);

    const KTCMPrintDocument &printDocument() const { return *m_document; }
    // False for a document without pages (the platform then paginates).
    bool knowsPageRange(int *first, int *count) const;
    // The page's rectangle in the printout; empty outside 1..pages.
    QRectF rectForPage(int page) const;

    int pageCount() const override;
    bool drawPage(QPainter &painter, const vp::PageContext &context, vp::Error *error) override;

private:
    std::shared_ptr<const KTCMPrintDocument> m_document;
};
