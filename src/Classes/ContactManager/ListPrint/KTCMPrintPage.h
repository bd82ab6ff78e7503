// The pages of a laid-out contact-list printout and their table blocks. A
// page draws its header band, its blocks and its footer band; a block
// (page item) draws an optional section heading, an optional column-header
// line, one row per print row of its entries with the alternate row
// background, the cell texts and the ruled lines. Its rectangles are
// worked out when the block is made (the rows' from the first row and the
// row step, when drawn); drawing the same page again gives the same output.
#pragma once

#include "KTCMDispItem.h"
#include "KTCMPrintValueFetcher.h"
#include "KTCMPrintVPageCalculator.h"

#include <QList>
#include <QRectF>

#include <memory>

class KTCMPrintDocument;
class KTCMPrintPage;
class KTCMRuledLineOption;
class QPainter;

class KTCMPrintPageItem {
public:
    KTCMPrintPageItem(QList<KTCMPrintInternalContactXMLItem> items, QList<KTCMDispItem> dispItems,
                      const QRectF &rect, KTCMPrintPageItemMetadata metadata);

    const QList<KTCMPrintInternalContactXMLItem> &internalContactXMLItems() const { return m_items; }
    const QList<KTCMDispItem> &dispItems() const { return m_dispItems; }
    const KTCMPrintPageItemMetadata &metadata() const { return m_metadata; }
    void setMetadataOption(std::shared_ptr<const KTCMPrintOption> option) { m_metadata.printOption = std::move(option); }
    KTCMPrintPage *page() const { return m_page; }
    void setPage(KTCMPrintPage *page) { m_page = page; }
    quint64 startIndex() const { return m_startIndex; }
    void setStartIndex(quint64 index) { m_startIndex = index; }
    bool isStartOdd() const { return m_isStartOdd; }
    void setIsStartOdd(bool odd) { m_isStartOdd = odd; }
    const QRectF &drawRect() const { return m_drawRect; }
    const QRectF &columnHeaderRect() const { return m_columnHeaderRect; }
    const QList<QRectF> &columnRects() const { return m_columnRects; }
    // The rectangle of each print row, worked out when asked.
    QList<QRectF> rowRects() const;

    void draw(QPainter &painter) const;

    // Greedy wrap of appendix texts to a width, by user-visible characters:
    // at most n lines, the last taking whatever is left.
    static QStringList wrapAppendixTexts(const QStringList &texts, double width, const QFont &font, quint64 n);

private:
    void drawCells(QPainter &painter, const QList<QRectF> &rows) const;
    void strokeHorizontal(QPainter &painter, const KTCMRuledLineOption &line, QPointF from, QPointF to) const;
    void strokeVertical(QPainter &painter, const KTCMRuledLineOption &line, QPointF from, QPointF to) const;

    QList<KTCMPrintInternalContactXMLItem> m_items;
    QList<KTCMDispItem> m_dispItems;
    KTCMPrintPageItemMetadata m_metadata;
    KTCMPrintPage *m_page = nullptr;
    quint64 m_startIndex = 0;
    QRectF m_drawRect;
    QRectF m_columnHeaderRect;
    QList<QRectF> m_columnRects;
    QRectF m_firstRowRect;
    double m_rowStep = 0;
    qint64 m_rowCount = 0;
    bool m_isStartOdd = true;
};

class KTCMPrintPage {
public:
    explicit KTCMPrintPage(quint64 pageNumber) : m_pageNumber(pageNumber) {}

    quint64 pageNumber() const { return m_pageNumber; }
    const QRectF &pageRect() const { return m_pageRect; }
    void setPageRect(const QRectF &rect) { m_pageRect = rect; }
    const KTCMPrintOption &printOption() const { return *m_option; }
    void setPrintOption(std::shared_ptr<const KTCMPrintOption> option) { m_option = std::move(option); }
    const KTCMPrintDocument *printDocument() const { return m_document; }
    void setPrintDocument(const KTCMPrintDocument *document) { m_document = document; }
    void addPageItem(std::unique_ptr<KTCMPrintPageItem> item);
    const std::vector<std::unique_ptr<KTCMPrintPageItem>> &pageItems() const { return m_items; }

    QRectF headerRect() const;
    QRectF footerRect() const;
    // Header band, blocks, footer band, in printout coordinates.
    void draw(QPainter &painter) const;

private:
    quint64 m_pageNumber;
    QRectF m_pageRect;
    std::shared_ptr<const KTCMPrintOption> m_option;
    const KTCMPrintDocument *m_document = nullptr;
    std::vector<std::unique_ptr<KTCMPrintPageItem>> m_items;
};
