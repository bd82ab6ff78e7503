// Drawing of pages and their table blocks.
#include "KTCMPrintPage.h"

#include "KTCMBaseDispItemSetting.h"
#include "KTCMContactListPrintSetting.h"
#include "KTCMPrintDocument.h"
#include "KTCMPrintOption.h"
#include "KTCMPrintText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

KTCMPrintPageItem::KTCMPrintPageItem(QList<KTCMPrintInternalContactXMLItem> items, QList<KTCMDispItem> dispItems,
                                     const QRectF &rect, KTCMPrintPageItemMetadata metadata)
    : m_items(std::move(items)), m_dispItems(std::move(dispItems)), m_metadata(std::move(metadata)), m_drawRect(rect)
{
    const KTCMPrintOption &o = *m_metadata.printOption;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double oW = o.outerFrameRuledLineOption.lineWidth(), hW = o.horizontalRuledLineOption.lineWidth(),
                 vW = o.verticalRuledLineOption.lineWidth(), cW = o.columnHeaderRuledLineOption.lineWidth();
    const double Ch = o.columnHeaderHeight();
    const double Sh = m_metadata.hasSectionName() ? o.sectionHeight() : 0;
    const double L = m_metadata.lineHeight;
    if (m_metadata.printColumnHeaderLine)
        m_columnHeaderRect = QRectF(x + oW, y + oW + Sh, w - 2 * oW, Ch);
    // The block reads its lists through const references (a non-const walk
    // would give it its own copy of the lists it shares with the document's
    // layout) and keeps where its rows lie, not a rectangle per row.
    for (const auto &i : std::as_const(m_items))
        m_rowCount += i.numOfPrintDataLines;
    m_firstRowRect = QRectF(x + oW, y + oW + Sh + (m_metadata.printColumnHeaderLine ? Ch + cW : 0), w - 2 * oW, L);
    m_rowStep = L + hW;
    double offset = 0;
    m_columnRects.reserve(m_dispItems.size());
    for (const KTCMDispItem &d : std::as_const(m_dispItems)) {
        const double cw = m_metadata.columnWidth.value(d.identifier());
        // Each column starts after the widths and vertical line gaps of those before it: widths 50
        // and 80 with a 1 wide line give offsets 0 and 51. The top is moved down by Sh but the
        // height is not cut by it, so the bottom lies Sh too low for the frame; draw() takes that
        // off again for the vertical lines.
        m_columnRects << QRectF(x + oW + offset, y + Sh + oW, cw, h - 2 * oW);
        offset += cw + vW;
    }
}

// Fills lines grapheme by grapheme; every non-empty text starts a new line and an empty one gives
// an empty line. With width 25, graphemes 10 wide and n 3, "abcd" and "ef" give "ab", "cd", "ef";
// with n 2 they give "ab", "cd", and "ef" is dropped.
QStringList KTCMPrintPageItem::wrapAppendixTexts(const QStringList &texts, double width, const QFont &font,
                                                 quint64 n)
{
    QStringList out;
    for (const QString &text : texts) {
        if (text.isEmpty()) {
            out << QString();
            continue;
        }
        // Grapheme boundaries: a line never splits a surrogate pair or a
        // character from its combining marks. Each grapheme is measured once.
        QList<qsizetype> bounds;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        // The finder starts at 0 and returns -1 past the end, so bounds holds the end offset of
        // each grapheme and its last entry is the text's length.
        for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
            bounds << p;
        const QList<double> advance = KTCMPrintText::advances(text, bounds, font);
        const qsizetype N = bounds.size();
        const auto startOf = [&bounds](qsizetype g) { return g == 0 ? qsizetype(0) : bounds.at(g - 1); };
        qsizetype a = 0;              // grapheme where the current line starts
        // The first grapheme of a line is taken without comparing it with the width, so even a
        // column narrower than one character moves forward and the loop ends.
        double lineWidth = advance.at(0); // graphemes a..j-1
        for (qsizetype j = 1;; ++j) {
            // Tested before the width: once this line is the last one allowed, it takes the rest
            // of the text unbroken, and later texts are not looked at.
            if (quint64(out.size()) + 1 >= n) {
                out << text.mid(startOf(a));
                return out;
            }
            if (j >= N) {
                out << text.mid(startOf(a));
                break;
            }
            if (lineWidth + advance.at(j) > width) {
                out << text.mid(startOf(a), startOf(j) - startOf(a));
                a = j;
                lineWidth = advance.at(j);
            } else {
                lineWidth += advance.at(j);
            }
        }
    }
    return out;
}

// The points given are on the top edge of the gap left for the line, while the painter centres its
// pen on the path, so the path moves down by half a stroke. Both ends run on by oW - a into the
// outer frame's band, so that the line meets the frame without a notch.
void KTCMPrintPageItem::strokeHorizontal(QPainter &painter, const KTCMRuledLineOption &line, QPointF from,
                                         QPointF to) const
{
    const KTCMPrintOption &o = *m_metadata.printOption;
    const double lw = line.lineWidth();
    const double a = line.lineType() == 2 ? lw / 3.0 / 2.0 : lw / 2.0;
    const double oW = o.outerFrameRuledLineOption.lineWidth();
    painter.setPen(line.pathFromOption());
    const QPointF p1(from.x() - (oW - a), from.y() + a), p2(to.x() + (oW - a), to.y() + a);
    painter.drawLine(p1, p2);
    if (line.lineType() == 2) {
        // For the double line lw is 3, so each stroke is 1 wide, a is 0.5 and d is 2: the strokes
        // are centred at 0.5 and 2.5 with a gap of 1 between them.
        const double d = lw - lw / 3.0;
        painter.drawLine(p1 + QPointF(0, d), p2 + QPointF(0, d));
    }
}

// The same as strokeHorizontal with the axes swapped: the points lie on the left edge of the gap
// between two columns, and the ends run on up and down into the frame.
void KTCMPrintPageItem::strokeVertical(QPainter &painter, const KTCMRuledLineOption &line, QPointF from,
                                       QPointF to) const
{
    const KTCMPrintOption &o = *m_metadata.printOption;
    const double lw = line.lineWidth();
    const double a = line.lineType() == 2 ? lw / 3.0 / 2.0 : lw / 2.0;
    const double oW = o.outerFrameRuledLineOption.lineWidth();
    painter.setPen(line.pathFromOption());
    const QPointF p1(from.x() + a, from.y() - (oW - a)), p2(to.x() + a, to.y() + (oW - a));
    painter.drawLine(p1, p2);
    if (line.lineType() == 2) {
        const double d = lw - lw / 3.0;
        painter.drawLine(p1 + QPointF(d, 0), p2 + QPointF(d, 0));
    }
}

QList<QRectF> KTCMPrintPageItem::rowRects() const
{
    QList<QRectF> rects;
    rects.reserve(qsizetype(m_rowCount));
    QRectF row = m_firstRowRect;
    for (qint64 r = 0; r < m_rowCount; ++r) {
        rects << row;
        // moveTop keeps the height, so the rows stay L high with a gap of one horizontal line
        // between them.
        row.moveTop(row.y() + m_rowStep);
    }
    return rects;
}

// The order matters: row backgrounds first, then the texts, then the ruled lines and the frame, as
// a later fill would cover what lies under it. setMetadataOption() only swaps the option and
// leaves the rectangles from the constructor, so an option put in later should differ in looks,
// not in sizes.
void KTCMPrintPageItem::draw(QPainter &painter) const
{
    const KTCMPrintOption &o = *m_metadata.printOption;
    const double x = m_drawRect.x(), y = m_drawRect.y(), w = m_drawRect.width(), h = m_drawRect.height();
    const double Sh = m_metadata.hasSectionName() ? o.sectionHeight() : 0;
    const double B = m_metadata.hasSectionName() ? m_metadata.blankLineHeight : 0;
    const QColor textColor = o.fontColor().toQColor();
    const QList<QRectF> rows = rowRects();
    painter.save();
    if (m_metadata.hasSectionName())
        KTCMPrintText::drawLine(painter, QRectF(x, y, w, Sh), m_metadata.sectionName, o.textStyle().sectionFont(), textColor,
                                Qt::AlignLeft, Qt::ElideMiddle);
    if (m_metadata.printColumnHeaderLine) {
        for (qsizetype i = 0; i < m_dispItems.size(); ++i) {
            const QRectF c = m_columnRects.at(i);
            // A column's rectangle spans the height of the block, so only its x and width are used
            // here; the vertical extent comes from the header line.
            const QRectF header(c.x(), m_columnHeaderRect.y(), c.width(), m_columnHeaderRect.height());
            const bool check = m_dispItems.at(i).identifier() == QLatin1String("checkMark");
            KTCMPrintText::drawLine(painter, header, check ? QStringLiteral("✓") : m_dispItems.at(i).name(), o.font(),
                                    textColor, Qt::AlignHCenter, Qt::ElideMiddle);
        }
        if (o.columnHeaderRuledLineOption.isDrawLine())
            strokeHorizontal(painter, o.columnHeaderRuledLineOption, m_columnHeaderRect.bottomLeft(),
                             m_columnHeaderRect.bottomRight());
    }
    if (o.listLayout().rowBackgroundType == 0) {
        painter.setPen(Qt::NoPen);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            // Rows are counted from 1 here: with m_isStartOdd true the rows at index 0, 2, 4 are
            // coloured, with false those at 1, 3, 5. The flag lets a block carry on the
            // alternation of the one before it.
            const bool odd = (r + 1) % 2 == 1;
            if (odd == m_isStartOdd)
                painter.fillRect(rows.at(r), o.listLayout().rowBackgroundColor.toQColor());
        }
    }
    drawCells(painter, rows);
    // The last row gets no line below it, since the frame closes the block there; a single row
    // therefore gets none.
    if (o.horizontalRuledLineOption.isDrawLine() && rows.size() >= 2)
        for (qsizetype r = 0; r + 1 < rows.size(); ++r)
            strokeHorizontal(painter, o.horizontalRuledLineOption, rows.at(r).bottomLeft(), rows.at(r).bottomRight());
    if (o.verticalRuledLineOption.isDrawLine() && m_columnRects.size() >= 2)
        for (qsizetype c = 0; c + 1 < m_columnRects.size(); ++c) {
            const QRectF r = m_columnRects.at(c);
            // Brings the lower end to the inner edge of the frame. With y 0, h 200, Sh 20, B 10
            // and a frame of 1, the column's bottom is 219 and the line's end 189, while the
            // frame's outer edge is at 190.
            strokeVertical(painter, o.verticalRuledLineOption, r.topRight(),
                           QPointF(r.right(), r.bottom() - Sh - B));
        }
    if (o.outerFrameRuledLineOption.isDrawLine()) {
        const KTCMRuledLineOption &frame = o.outerFrameRuledLineOption;
        const double a = frame.lineType() == 2 ? frame.lineWidth() / 3.0 / 2.0 : frame.lineWidth() / 2.0;
        // The frame surrounds just the table: the section heading above it and the blank line
        // below it stay outside.
        const QRectF f(x, y + Sh, w, h - B - Sh);
        painter.setPen(frame.pathFromOption());
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(QPolygonF({QPointF(f.x() + a, f.y() + a), QPointF(f.right() - a, f.y() + a),
                                       QPointF(f.right() - a, f.bottom() - a), QPointF(f.x() + a, f.bottom() - a)}));
    }
    painter.restore();
}

// Goes through the entries and their data lines, with one fetcher set up for the whole block. row
// runs on across the entries, so it indexes the block's rows and not those of one entry.
void KTCMPrintPageItem::drawCells(QPainter &painter, const QList<QRectF> &rows) const
{
    const KTCMPrintOption &o = *m_metadata.printOption;
    // The page is known only after addPageItem(); without a page or document the fetcher is left
    // without document, year and values.
    const KTCMPrintDocument *document = m_page ? m_page->printDocument() : nullptr;
    KTCMPrintValueFetcher fetcher;
    if (document) {
        fetcher.setDocument(document->document());
        fetcher.setNowYear(document->nowYear());
        fetcher.setValues(&document->printValues());
    }
    fetcher.setStartIndex(qint64(m_startIndex));
    fetcher.setPrintOption(&o);
    fetcher.setPrintSetting(m_metadata.printSetting);
    const KTCMContactListPrintSettingPreset *preset =
        m_metadata.printSetting ? m_metadata.printSetting->selectedPreset() : nullptr;
    const bool historyEvent = preset && (preset->isHistoryEventPresetType() || preset->isUserHistoryEventPresetType());
    // At least 1, because the row height is divided by it below.
    const quint64 n = std::max<quint64>(1, o.numOfPrintLines());
    const QFont font = o.font();
    const QColor color = o.fontColor().toQColor();
    const double textHeight = KTCMPrintText::height(font);
    const double m = o.columnMargin();
    qsizetype row = 0;
    for (qsizetype k = 0; k < m_items.size(); ++k) {
        const KTCMPrintInternalContactXMLItem &entry = m_items.at(k);
        for (qint64 j = 0; j < entry.numOfPrintDataLines; ++j, ++row) {
            if (row >= rows.size())
                return;
            const QRectF rowRect = rows.at(row);
            for (qsizetype i = 0; i < m_dispItems.size(); ++i) {
                const QString &id = m_dispItems.at(i).identifier();
                // In the history event presets an entry takes one row per event: the other columns
                // are filled on its first row only and stay blank on the following ones.
                if (historyEvent && j > 0 && !KTCMPrintValueFetcher::isHistoryEventIdentifier(id))
                    continue;
                KTCMPrintCell cell =
                    fetcher.fetchDrawString(id, entry.contactXMLItem, quint64(k), quint64(entry.startIndex + j));
                const QRectF column = m_columnRects.at(i);
                if (KTCMBaseDispItemSetting::isAppendixInfIdentifier(id) && !cell.lines.isEmpty())
                    cell.lines = wrapAppendixTexts(cell.lines, column.width() - 2 * m, font, n);
                const double lineHeight = rowRect.height() / double(n);
                // The bound on n matters for cells that were not wrapped above: their surplus
                // lines would run into the next row.
                for (qsizetype t = 0; t < cell.lines.size() && quint64(t) < n; ++t) {
                    // Each text line is centred in its share of the row: a row 30 high with n 2
                    // and a text height of 11 puts the texts at 2 and 17 from the row's top.
                    const QRectF r(column.x() + m, rowRect.y() + double(t) * lineHeight + (lineHeight - textHeight) / 2,
                                   column.width() - 2 * m, textHeight);
                    KTCMPrintText::drawLine(painter, r, cell.lines.at(t), font, color, cell.alignment);
                }
            }
        }
    }
}

// The page takes ownership, and the block gets a plain pointer back to it, so the page must stay
// at its address as long as its blocks are drawn. setPage() comes first because item is null after
// the move.
void KTCMPrintPage::addPageItem(std::unique_ptr<KTCMPrintPageItem> item)
{
    item->setPage(this);
    m_items.push_back(std::move(item));
}

QRectF KTCMPrintPage::headerRect() const
{
    const KTCMPrintOption &o = *m_option;
    if (!o.header.isPrint())
        return {};
    // One text line high plus the frame's width: a line height of 30 with two print lines and a
    // frame of 1 gives 16. Without any header position the rectangle is empty.
    return QRectF(m_pageRect.x(), m_pageRect.y(), m_pageRect.width(),
                  o.lineHeight() / double(o.numOfPrintLines()) + o.outerFrameRuledLineOption.lineWidth());
}

QRectF KTCMPrintPage::footerRect() const
{
    const KTCMPrintOption &o = *m_option;
    if (!o.footer.isPrint())
        return {};
    const double h = o.lineHeight() / double(o.numOfPrintLines()) + o.outerFrameRuledLineOption.lineWidth();
    // As high as a header band, but set against the bottom of the page: on a page from 0 to 800 a
    // band of 16 starts at 784.
    return QRectF(m_pageRect.x(), m_pageRect.y() + m_pageRect.height() - h, m_pageRect.width(), h);
}

// Needs setPrintOption() first, as the option is dereferenced without a test. Each block saves and
// restores the painter, so its pen and brush do not reach the next block or the footer.
void KTCMPrintPage::draw(QPainter &painter) const
{
    const KTCMPrintOption &o = *m_option;
    if (o.header.isPrint())
        o.header.drawInRect(painter, headerRect(), *this, o.font(), o.fontColor());
    for (const auto &item : m_items)
        item->draw(painter);
    if (o.footer.isPrint())
        o.footer.drawInRect(painter, footerRect(), *this, o.font(), o.fontColor());
}
