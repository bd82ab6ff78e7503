// Drawing of the layout engine's entries. Every character goes through the
// drawing layer's text layout, so PDF output keeps it as searchable text and
// vertical writing gets the font's vertical glyph forms.
#include "Classes/DesignEditor/Layout/KTDEAutoLayout.h"

#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDELayoutShapeCache.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GlyphBatch.h"
#include "Platform/Graphics/TextLayout.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The one or two code units of an entry's character, without a string.
struct CellUnits {
    explicit CellUnits(quint32 kind)
    {
        if (kind > 0xFFFF) {
            units[0] = char16_t(kind >> 16);
            units[1] = char16_t(kind & 0xFFFF);
            size = 2;
        } else {
            units[0] = char16_t(kind);
        }
    }
    QStringView view() const { return QStringView(units, size); }
    char16_t units[2] = {0, 0};
    qsizetype size = 1;
};

// The drawing state of one pass over the entries.
struct Pen {
    explicit Pen(KTDELayoutContext &c) : context(c) {}
    KTDELayoutContext &context;
    QString fontName = QStringLiteral("Osaka");
    double size = 12;
    vp::Color color = vp::Color::black();
    qint16 percentage = 0;
    bool vertical = false;
    double ascender = 0, descender = 0;
    // What ascender and descender were last measured for.
    bool measured = false;
    double measuredSize = 0;
    QString measuredFont;

    double lineHeight() const { return ascender + descender; }
    void remeasure()
    {
        const auto m = context.metrics().metrics(fontName, size);
        ascender = m ? m->ascender : size * 0.88;
        descender = m ? m->descender : size * 0.12;
        measured = true;
        measuredSize = size;
        measuredFont = fontName;
    }
    // The ascender of the pen's font at a size: most runs are set in the
    // size last measured, in the same font (the very string, not merely an
    // equal one, so that the check stays a comparison of pointers).
    double ascenderAt(double atSize) const
    {
        if (measured && atSize == measuredSize && fontName.constData() == measuredFont.constData() &&
            fontName.size() == measuredFont.size())
            return ascender;
        const auto m = context.metrics().metrics(fontName, atSize);
        return m ? m->ascender : atSize * 0.88;
    }
    double width(const QString &text, double atSize) const
    {
        return context.metrics().stringWidth(text, fontName, std::min(atSize, 127.0));
    }
};

// Adds shaped text as one horizontal run: its left at x, its line (ascender
// plus descender of the pen) starting at lineTop.
// A run that fills one cell of a vertical line (a character, or digits set
// upright) names the cell, so that the PDF's text reads it down its column.
void drawShaped(vp::GlyphBatch &batch, const KTDELayoutShapeCache::ShapedText &t, const Pen &pen, double size,
                double x, double lineTop, const QRectF *verticalCell)
{
    if (t.glyphs.isEmpty())
        return;
    const QPointF origin = QPointF(x, lineTop + pen.ascenderAt(size)) + t.offset;
    if (verticalCell)
        batch.addInVerticalCell(t.glyphs, origin, pen.color, *verticalCell);
    else
        batch.add(t.glyphs, origin, pen.color);
}

void drawRun(vp::GlyphBatch &batch, const QString &text, const Pen &pen, double size, double x, double lineTop,
             const QRectF *verticalCell = nullptr)
{
    drawShaped(batch, pen.context.shapeCache().shaped(pen.fontName, size, text, false), pen, size, x, lineTop,
               verticalCell);
}

// Adds one character in its vertical form, centred in the cell.
void drawVerticalForm(vp::GlyphBatch &batch, QStringView text, const Pen &pen, const QRectF &cell)
{
    const auto &t = pen.context.shapeCache().shaped(pen.fontName, pen.size > 0 ? pen.size : 12, text, true);
    if (!t.glyphs.isEmpty())
        batch.add(t.glyphs, cell.center() + t.offset, pen.color);
}

void strokeBox(QPainter &p, const AtRect &r, double width)
{
    QPen pen(QColor::fromRgbF(1, 0, 0, 1));
    pen.setWidthF(width);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(r.left, r.top, r.width(), r.height()));
}

} // namespace

bool KTDEGlyphManipulator::isNeedGetVirticalGlyph(char16_t c)
{
    // Kanji and everything else between the kana and the full-width forms
    // keep their own glyph: most characters of a line are answered here.
    if (c >= 0x3100 && c < 0xFF00)
        return false;
    // In ascending order, for a binary search: every character of a vertical line is asked.
    static constexpr char16_t list[] = {
        ',',    '.',    '=',    0x201C, 0x201D, 0x2025, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212,
        0x3001, 0x3002, 0x3014, 0x3015, 0x301C, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083,
        0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7,
        0x30EE, 0x30F5, 0x30F6, 0x30FC, 0xFF08, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1D, 0xFF3B, 0xFF3D, 0xFF3F,
        0xFF5B, 0xFF5C, 0xFF5D, 0xFF70, 0xFFE3};
    if (c >= 0x3008 && c <= 0x3011)
        return true;
    static_assert(std::is_sorted(std::begin(list), std::end(list)));
    if (std::binary_search(std::begin(list), std::end(list), c))
        return true;
    return KTDELayoutText::isHyphen(c);
}

void KTDEAutoLayout::drawHUnionContactData(QPainter &painter, const QString &text, const AtRect &area, double width,
                                           double height) const
{
    if (text.isEmpty())
        return;
    // The size for the cell at 100 %, then the part's percentage on the box it leaves.
    AtPoint cell{width, height};
    const QString font = GetLayoutFont(3);
    const double full = GetFontSizeSub(cell, font, 100, false);
    const double size = GetFontSizeSub(cell, font, GetLayoutSize(3), true);
    const double run = context().metrics().stringWidth(text, font, std::min(full, 127.0));
    const auto m = context().metrics().metrics(font, size);
    const double lineHeight = m ? m->lineHeight() : size;
    Pen pen(context());
    pen.fontName = font;
    pen.color = GetLayoutColor(3);
    painter.save();
    // Turned a quarter clockwise: the run reads downwards, ending at the area's bottom.
    painter.translate((area.left + area.right) / 2, std::max(area.top, area.bottom - run));
    painter.rotate(90);
    vp::GlyphBatch glyphs; // drawn in the turned frame
    drawRun(glyphs, text, pen, size, 0, -lineHeight / 2);
    glyphs.draw(painter);
    painter.restore();
}

struct KTDEAutoLayout::DrawnGlyphs {
    // What the glyphs were made from besides the entries.
    struct Key {
        quint64 revision, context;
        double correctTop, correctBot;
        bool operator==(const Key &) const = default;
    } key;
    vp::GlyphBatch glyphs;
};

KTDEAutoLayout::KTDEAutoLayout(qint64 layoutType) : KTDELayoutCore(layoutType) {}

KTDEAutoLayout::~KTDEAutoLayout() = default;

bool KTDEAutoLayout::drawLayoutToView(QPainter &painter, KTDEDesignViewInterface *view) const
{
    return drawLayoutToView(KTDELayoutContext::forCurrentThread(), painter, view);
}

bool KTDEAutoLayout::drawLayoutToView(KTDELayoutContext &ctx, QPainter &painter, KTDEDesignViewInterface *) const
{
    const KTVector &entries = layoutArray();
    if (entries.empty())
        return true;
    const ContextScope bound(*this, ctx);
    if (!ctx.metrics().hasFont(QStringLiteral("Osaka"))) {
        vp::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("KTFatalErrorNotification"), nullptr,
            {{QStringLiteral("Message1"), vp::localizedString(QStringLiteral("KTFatalErrorNoOsakaFont1"))},
             {QStringLiteral("Message2"), vp::localizedString(QStringLiteral("KTFatalErrorNoOsakaFont2"))}});
        return false;
    }
    // Only the hint is changed and set back: a save and restore would cost a
    // PDF page a full graphics state for every item.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (!antialiased)
        painter.setRenderHint(QPainter::Antialiasing, true);
    // The glyphs are drawn in one pass after the frames; those of the last
    // drawing serve again while nothing they were made from has changed.
    const DrawnGlyphs::Key key{layoutRevision(), ctx.identity(), correctTop(), correctBot()};
    if (m_drawn && m_drawn->key == key) {
        drawEntries(ctx, painter, nullptr);
        vp::GlyphBatch glyphs = m_drawn->glyphs;
        glyphs.draw(painter);
    } else {
        vp::GlyphBatch glyphs;
        drawEntries(ctx, painter, &glyphs);
        m_drawn = std::make_unique<DrawnGlyphs>(DrawnGlyphs{key, glyphs});
        glyphs.draw(painter);
    }
    if (!antialiased)
        painter.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

void KTDEAutoLayout::drawEntries(KTDELayoutContext &ctx, QPainter &painter, vp::GlyphBatch *batch) const
{
    const KTVector &entries = layoutArray();
    if (batch)
        batch->reserve(qsizetype(entries.size())); // about one glyph an entry
    Pen pen(ctx);
    pen.remeasure();
    const bool zipLayout = layoutType() == RecipientZip || layoutType() == SenderZip;
    int part = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AtLayData &e = entries[i];
        if (e.kind != 0) {
            if (!batch)
                continue;
            const CellUnits units(e.kind);
            const QStringView text = units.view();
            const QRectF cell(e.rect.left, e.rect.top, e.rect.width(), e.rect.height());
            if (pen.vertical && GetLayoutDir() == Vertical && text.size() == 1 &&
                KTDEGlyphManipulator::isNeedGetVirticalGlyph(text.at(0).unicode())) {
                // A hyphen takes the vertical form of the prolonged sound mark.
                const bool hyphen = KTDELayoutText::isHyphen(text.at(0).unicode());
                drawVerticalForm(*batch, hyphen ? QStringView(u"ー") : text, pen, cell);
                continue;
            }
            const auto &shaped = ctx.shapeCache().shapedRun(pen.fontName, pen.size, text, ctx.metrics());
            const double w = *shaped.width;
            const double x = e.rect.left + (e.rect.width() - w) / 2;
            double y = e.rect.top + (e.rect.height() - pen.lineHeight()) / 2;
            if (zipLayout) {
                y = correctTop() + (correctBot() - correctTop() - pen.lineHeight()) / 2;
                if (!pen.fontName.startsWith(QStringLiteral("MORVEK"), Qt::CaseSensitive) &&
                    pen.fontName != QStringLiteral("Osaka"))
                    y += pen.descender;
            } else if (pen.percentage > 99) {
                y -= (pen.percentage - 100) * pen.lineHeight() / 200;
            }
            const bool column = pen.vertical && GetLayoutDir() == Vertical;
            drawShaped(*batch, shaped, pen, pen.size, x, y, column ? &cell : nullptr);
            continue;
        }
        switch (e.ctrl.code) {
        case AtLayStart:
            part = int(e.ctrl.aux1);
            pen.fontName = GetLayoutFont(part);
            pen.percentage = GetLayoutSize(part);
            pen.remeasure();
            break;
        case AtLayTypeAgain:
            pen.color = GetLayoutColor(part);
            break;
        case AtLayDirection:
            pen.vertical = e.ctrl.value == Vertical;
            break;
        case AtLayFontSize:
            pen.size = double(e.ctrl.value) / 1000;
            pen.remeasure();
            break;
        case AtLayUprightGroup: {
            if (i + 1 >= entries.size()) {
                i = entries.size();
                break;
            }
            const AtLayData &cellEntry = entries[++i];
            if (!batch)
                break;
            QString run;
            for (quint32 packed : {e.ctrl.aux2, cellEntry.kind})
                for (quint32 u : {packed >> 16, packed & 0xFFFF})
                    if (u)
                        run.append(QChar(char16_t(u)));
            const AtRect &r = cellEntry.rect;
            double size = pen.size;
            double w = pen.width(run, size);
            const double allowed = 1.15 * r.width();
            if (w > r.width() && w > allowed) {
                // Shrink until the run fits 1.15 cell widths; the reduction
                // of the cell height doubles each time and stops at size 1.
                double reduction = 0;
                for (int guard = 0; guard < 40; ++guard) {
                    AtPoint c{allowed, r.height() - reduction};
                    if (c.height <= 1) {
                        size = 1;
                        break;
                    }
                    size = GetFontSizeSub(c, pen.fontName, 100, false);
                    if (pen.width(run, size) <= allowed)
                        break;
                    reduction = reduction == 0 ? 0.2 : reduction * 2;
                }
                w = pen.width(run, size);
            }
            const auto m = pen.context.metrics().metrics(pen.fontName, size);
            const double lh = m ? m->lineHeight() : size;
            double y = r.top + (r.height() - lh) / 2;
            if (pen.percentage > 99)
                y -= (pen.percentage - 100) * lh / 200;
            const QRectF groupCell(r.left, r.top, r.width(), r.height());
            const bool column = pen.vertical && GetLayoutDir() == Vertical;
            drawRun(*batch, run, pen, size, r.left + (r.width() - w) / 2, y, column ? &groupCell : nullptr);
            break;
        }
        case AtLayZipFrame: {
            if (i + 7 >= entries.size()) {
                i = entries.size();
                break;
            }
            const double thick = e.ctrl.aux1 / 1000.0, thin = e.ctrl.aux2 / 1000.0;
            const AtLayData *box = &entries[i + 1];
            const QPen framePen = painter.pen();
            const QBrush frameBrush = painter.brush();
            for (int k = 0; k < 3; ++k)
                strokeBox(painter, box[k].rect, thick);
            if (layoutType() == RecipientZip) {
                QPen line(QColor::fromRgbF(1, 0, 0, 1));
                line.setWidthF(1);
                painter.setPen(line);
                const double y = box[3].rect.top + box[3].rect.height() / 2;
                painter.drawLine(QPointF(std::trunc(box[2].rect.right), y), QPointF(box[3].rect.left, y));
            }
            for (int k = 3; k < 7; ++k)
                strokeBox(painter, box[k].rect, thin);
            painter.setPen(framePen);
            painter.setBrush(frameBrush);
            i += 7;
            break;
        }
        case AtLayZipTextVertical:
        case AtLayZipTextHorizontal: {
            if (i + 2 >= entries.size()) {
                i = entries.size();
                break;
            }
            if (!batch) {
                i += 2;
                break;
            }
            const AtRect area = entries[i + 1].rect;
            const auto &d = entries[i + 2].ctrl;
            QString units;
            for (quint32 packed : {d.code, quint32(d.value & 0xFFFFFFFF), d.aux1, d.aux2})
                for (quint32 u : {packed >> 16, packed & 0xFFFF})
                    if (u && units.size() < e.ctrl.value)
                        units.append(QChar(char16_t(u)));
            i += 2;
            auto centred = [&](const QString &text, double size, double top) {
                const auto m = pen.context.metrics().metrics(pen.fontName, size);
                const double w = pen.width(text, size);
                const double lineHeight = m ? m->lineHeight() : size;
                const QRectF cell(area.left, top, area.width(), lineHeight);
                drawRun(*batch, text, pen, size, area.left + (area.width() - w) / 2, top, &cell);
                return lineHeight;
            };
            if (e.ctrl.code == AtLayZipTextHorizontal) {
                const QString text = (e.ctrl.aux1 == 1 ? QStringLiteral("〒") : QString()) + units;
                drawRun(*batch, text, pen, pen.size, area.left, area.top + (area.height() - pen.lineHeight()) / 2);
                break;
            }
            // Vertical: the mark, the first three digits, a vertical bar and the rest, from the top.
            const int n = int(units.size());
            const int k = n > 4 ? 6 : 4;
            AtPoint cell{2 * area.width() / 3, (area.height() + k - 1) / k};
            const double size = GetFontSizeSub(cell, GetLayoutFont(0), GetLayoutSize(0), true);
            double top = area.top;
            top += centred(QStringLiteral("〒"), std::min(2 * size, 127.0), top);
            top += centred(KTDELayoutText::fullWidth(units.left(3)), size, top);
            if (n > 4) {
                top += centred(QStringLiteral("｜"), size, top);
                centred(KTDELayoutText::fullWidth(units.mid(4)), size, top);
            }
            pen.size = size;
            pen.remeasure();
            break;
        }
        case AtLayJoinedContact: {
            if (i + 1 >= entries.size()) {
                i = entries.size();
                break;
            }
            drawHUnionContactData(painter, this->entries().unionContactText(e.ctrl.value), entries[++i].rect,
                                  e.ctrl.aux1 / 1000.0, e.ctrl.aux2 / 1000.0);
            break;
        }
        default:
            i = entries.size();
            break;
        }
    }
}
