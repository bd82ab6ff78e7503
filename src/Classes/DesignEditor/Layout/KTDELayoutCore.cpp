// The layout engine: the driver, the address block, the postal-code boxes,
// the placement primitives and the font-size search.
#include "Classes/DesignEditor/Layout/KTDELayoutCore.h"

#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <exception>

namespace LT = KTDELayoutText;

namespace {

// Control entries carry no rectangle. They sit in the same list as the boxes, so their position in
// it matters: a font size, for instance, is added ahead of the characters laid out with it.
AtLayData control(quint32 code, qint64 value, quint32 aux1 = 0, quint32 aux2 = 0)
{
    AtLayData e;
    e.ctrl.code = code;
    e.ctrl.value = value;
    e.ctrl.aux1 = aux1;
    e.ctrl.aux2 = aux2;
    return e;
}

// The kind is a UTF-16 unit, a surrogate pair packed into 32 bits, or the last two units of an
// upright group. The postal frames leave it 0.
AtLayData boxEntry(const AtRect &r, quint32 kind = 0)
{
    AtLayData e;
    e.kind = kind;
    e.rect = r;
    return e;
}

// The glyph box of a font at a size.
AtPoint glyphBox(const KTDEFontMetrics &m)
{
    // The width is capped at the height, so a font with a few very wide glyphs does not shrink
    // everything: maximum advance 30 at height 20 gives a 20 x 20 box.
    const double h = m.ascender + m.descender;
    return {std::min(m.maxAdvance, h), h};
}

// Both edges move together, so the cell keeps its size. Vertical text runs down and horizontal
// text runs right.
void advance(AtRect &pos, double delta, bool isVert)
{
    if (isVert) {
        pos.top += delta;
        pos.bottom += delta;
    } else {
        pos.left += delta;
        pos.right += delta;
    }
}

// The largest size (in steps of 0.2, then a little less) whose glyph box
// fits the cell, and that box.
KTDELayoutContext::FittedSize fitFontSize(const KTDELayoutMetrics &metrics, const QString &fontName, const AtPoint &cell)
{
    // A name that resolves to nothing is measured with the system font's stand-in.
    const QString name = metrics.metrics(fontName, 12) ? fontName : QStringLiteral("HiraginoSans-W3");
    // Without metrics the box is a square of the size itself, so the search below still converges.
    auto box = [&](double size) -> AtPoint {
        const std::optional<KTDEFontMetrics> m = metrics.metrics(name, size);
        return m ? glyphBox(*m) : AtPoint{size, size};
    };
    const double W = cell.width, H = cell.height;
    auto fits = [&](const AtPoint &bx) { return bx.width <= W && bx.height <= H; };

    // Bisection over whole sizes. With a square font and a 20.5 cell the probes go 64, 32, 16, 24,
    // 20. The search ends when box and cell agree in whole units, or when the probe can no longer
    // move.
    int low = 1, bound = 127, probe = 64;
    for (int guard = 0; guard < 32; ++guard) {
        const AtPoint bx = box(probe);
        // Comparing truncated values can accept a box slightly too large: 20.8 against a cell of
        // 20.2 matches as 20. The shrinking loop after the search corrects that.
        if (std::trunc(bx.width) == std::trunc(W) && std::trunc(bx.height) == std::trunc(H))
            break;
        if (low >= bound)
            break;
        if (!fits(bx)) {
            bound = probe;
            probe = (probe + low) / 2;
        } else {
            const int next = (probe + bound) / 2;
            if (next == probe)
                break;
            low = probe;
            probe = next;
        }
    }
    double size = probe;
    AtPoint last = box(size);
    // The size never drops below 1 here, so for a tiny cell the returned box can still be larger
    // than the cell.
    while (!fits(last) && size - 0.2 >= 1) {
        size -= 0.2;
        last = box(size);
    }
    // Runs only when there is room in both directions. A box that already touches the cell in one
    // direction keeps its size without the reduction below.
    if (last.width < W && last.height < H) {
        double s = size;
        // From 1 to 127 there are 630 steps of 0.2, so the guard of 700 does not cut a search
        // short.
        for (int guard = 0; guard < 700; ++guard) {
            const double next = s + 0.2;
            if (next > 127)
                break;
            const AtPoint bx = box(next);
            if (!fits(bx))
                break;
            s = next;
            last = bx;
        }
        // Only the size is reduced; the box stays that of the larger size. A square font in a 20.5
        // cell grows from 20 to 20.4 and returns size 19.38 with a 20.4 box, which callers then
        // use for spacing.
        size = s * ((W <= 8 || H <= 8) ? 0.85 : 0.95);
    }
    return {size, last};
}

} // namespace

// The type is not checked here. A value outside the enum makes dispatch place nothing and styleOf
// return null.
KTDELayoutCore::KTDELayoutCore(qint64 layoutType) : m_layoutType(qint16(layoutType)) {}

KTDELayoutCore::~KTDELayoutCore() = default;

// Helpers reach the buffer and metrics through this, so inside makeLayout they see the context
// bound by ContextScope, not the thread's own.
KTDELayoutContext &KTDELayoutCore::context() const
{
    return m_context ? *m_context : KTDELayoutContext::forCurrentThread();
}

AtLayParam &KTDELayoutCore::getLayoutParamBuf()
{
    // The caller can write through the returned reference, so the revision moves now. Writes
    // through a reference kept from earlier do not move it; call this again for each round of
    // changes.
    ++m_revision;
    m_param.mNameDisp.kaishaKeisho.clear();
    m_param.mNameDisp.yakuKeisho.clear();
    m_param.mNameDisp.nameKeisho.clear();
    return m_param;
}

// The stored mark counts only for a sender block whose sendZipPat is 1. In every other case the
// answer is 2, whatever the parameter holds.
qint16 KTDELayoutCore::GetSendZipMark() const
{
    return (m_layoutType == SenderBlock && m_param.sendZipPat == 1) ? m_param.zipMark : qint16(2);
}

// ---------------------------------------------------------------- driver

void KTDELayoutCore::makeLayout(const QRectF &rect, qint64 direction)
{
    makeLayout(KTDELayoutContext::forCurrentThread(), rect, direction);
}

// Runs one complete layout: bind the context, drop the old entries, dispatch by type, then empty
// the work lines. The parameters are kept, and the buffer's texts are cleaned in place.
void KTDELayoutCore::makeLayout(KTDELayoutContext &ctx, const QRectF &rect, qint64 direction)
{
    // Declared outside the try block, so the previous context comes back on every way out, and
    // nested layouts unwind in order.
    const ContextScope bound(*this, ctx);
    ++m_revision;
    m_layoutDir = qint16(direction == Vertical ? Vertical : Horizontal);
    // Cleared before dispatch because several blocks return early, for example on an empty first
    // address line; the previous layout's entries would otherwise remain.
    m_entries.clear();
    // InitLayoutData stamps the current part into the entries, so a part left by an earlier sender
    // layout in this context must not carry over.
    ctx.setCurrentPart(0);
    const AtRect area{rect.y(), rect.x(), rect.y() + rect.height(), rect.x() + rect.width()};
    try {
        dispatch(area);
    } catch (const std::exception &e) {
        qCritical("Address layout failed (layout type %d): %s", int(m_layoutType), e.what());
        // Entries placed before the failure are dropped, so readers never see half an address.
        m_entries.clear();
    } catch (...) {
        qCritical("Address layout failed (layout type %d)", int(m_layoutType));
        m_entries.clear();
    }
    // The converted lines are needed only between convertAddressLines and SetAdrsData; they are
    // emptied after a failure as well.
    for (QString &a : m_address)
        a.clear();
}

void KTDELayoutCore::dispatch(const AtRect &area)
{
    AtLayChar &b = context().charBuf();
    // Hyphens are unified before the type is looked at, so the later splitting and conversion of
    // address lines meet one form. The result is written back to the context's buffer.
    for (QString *line : {&b.adrs1, &b.adrs2, &b.adrs3})
        if (!line->isEmpty())
            *line = LT::unifyHyphens(*line);
    // Takes pointers so that the buffer itself changes; another layout from the same buffer starts
    // from the cleaned texts.
    auto clean = [](std::initializer_list<QString *> members) {
        for (QString *m : members)
            *m = LT::removeLineBreaks(*m);
    };
    switch (m_layoutType) {
    case RecipientAddress:
        clean({&b.adrs1, &b.adrs2, &b.adrs3});
        makeAdrsAdrsChar(area);
        break;
    case RecipientName:
        clean({&b.name, &b.renmei, &b.keisho, &b.renKeisho, &b.kaisha, &b.busho1, &b.busho2, &b.yakushoku});
        makeAdrsNameChar(area);
        break;
    case SenderBlock:
        clean({&b.zip, &b.adrs1, &b.adrs2, &b.adrs3, &b.name, &b.nameKana, &b.renmei, &b.kaisha, &b.busho1,
               &b.yakushoku});
        for (AtTelLine &t : b.tel) {
            t.text = LT::removeLineBreaks(t.text);
            t.title = LT::removeLineBreaks(t.title);
        }
        makeSendNameChar(area);
        break;
    case RecipientZip:
    case SenderZip:
        clean({&b.zip});
        makeZipChar(area);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- primitives

void KTDELayoutCore::InitLayoutData(qint16 direction)
{
    // A block opens with two controls carrying the layout type and part, followed by the
    // direction. The postal code passes Horizontal here whatever the item's direction.
    m_entries.add(control(AtLayStart, m_layoutType, quint32(context().currentPart())));
    m_entries.add(control(AtLayTypeAgain, m_layoutType, quint32(context().currentPart())));
    m_entries.add(control(AtLayDirection, direction));
}

void KTDELayoutCore::addSizeAtLayDataToLayoutArray(double fontSize)
{
    // Sizes are stored as whole thousandths with the rest cut off: 12.3456 becomes 12345.
    m_entries.add(control(AtLayFontSize, qint64(fontSize * 1000), quint32(context().currentPart())));
}

// Places text cell by cell from pos and leaves pos one pitch beyond the last cell. An upright
// group takes a single pitch however many characters it holds, so the cells used can be fewer than
// the characters.
void KTDELayoutCore::SetLayoutData(const QString &text, AtRect &pos, double delta, bool isVert)
{
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text.at(i).unicode();
        // "12-3" becomes one group. "123-4" becomes "123-" and "4", because the limit of four is
        // reached at the sign.
        if (LT::isHalfWidth(c)) {
            // An upright group: the character, the digits after it, and a
            // sign with the digits after that; at most four characters.
            qsizetype j = i + 1;
            while (j < text.size() && j - i < 4 && LT::isAsciiDigit(text.at(j).unicode()))
                ++j;
            if (j < text.size() && j - i < 4 && (text.at(j).unicode() == '-' || text.at(j).unicode() == 0x2212)) {
                ++j;
                while (j < text.size() && j - i < 4 && LT::isAsciiDigit(text.at(j).unicode()))
                    ++j;
            }
            const QString g = text.mid(i, j - i);
            // The group's text is split over two entries: units one and two go into the control's
            // aux2, three and four into the box's kind, with 0 for missing ones. "12-3" gives
            // 0x00310032 and 0x002D0033.
            auto unit = [&](int k) { return k < g.size() ? quint32(g.at(k).unicode()) : 0u; };
            m_entries.add(control(AtLayUprightGroup, g.size(), 0, (unit(0) << 16) | unit(1)));
            m_entries.add(boxEntry(pos, (unit(2) << 16) | unit(3)));
            advance(pos, delta, isVert);
            i = j;
            continue;
        }
        quint32 kind = c;
        qsizetype n = 1;
        // A character outside the basic plane takes one cell, with both units packed: U+20BB7
        // becomes 0xD842DFB7. A surrogate without its partner is placed as a single unit.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kind = (quint32(c) << 16) | text.at(i + 1).unicode();
            n = 2;
        }
        m_entries.add(boxEntry(pos, kind));
        advance(pos, delta, isVert);
        i += n;
    }
}

void KTDELayoutCore::SetNameData(const QString &source, const AtRect &pos, double fpoint, qint16 draw,
                                 qint16 chrsize, qint16 chrmax, bool isVert)
{
    // Widening comes first, so the count and the cells refer to the text that is placed. The count
    // decides the spacing, and zero characters add no entries at all.
    const QString text = LT::fullWidth(source);
    const int n = LT::characterCount(text);
    if (n == 0)
        return;
    addSizeAtLayDataToLayoutArray(fpoint);
    double L = isVert ? pos.height() : pos.width();
    const double s = chrsize;
    const int m = chrmax;
    int mode = draw;
    // One character cannot be spread between two ends, so it is centred instead: in the whole line
    // for mode 3, in the first half for mode 4. With a line of 100 and a cell of 10 it starts at
    // 45 or 20.
    if (n == 1 && mode == 3)
        mode = 2;
    if (n == 1 && mode == 4) {
        mode = 2;
        L /= 2;
    }
    // A text that reaches the maximum count fills the line end to end. Twelve cells of 10 in a
    // line of 100 get a gap of about -1.8, so they overlap rather than run out of the area. Being
    // tested last, this also overrides the centring of a single character when chrmax is 1.
    if (n >= m && mode != 6)
        mode = 3;
    double g = 0, first = 0;
    // g is the gap between cells and first the offset of the first one. For three cells of 10 in a
    // line of 100 with chrmax 5, the starts are 0, 22.5, 45 in mode 1; 17.5, 45, 72.5 in mode 2;
    // 0, 45, 90 in modes 3 and 4; and 45, 67.5, 90 in mode 6.
    switch (mode) {
    case 1:
        g = m > 1 ? (L - s * m) / (m - 1) : L;
        break;
    case 2:
        g = (L - s * n) / (n + 1);
        first = g;
        break;
    case 5:
        // One gap per character with none in front, so the last gap stays free at the end of the
        // line.
        g = (L - s * n) / n;
        break;
    case 6:
        g = m > 1 ? (L - s * m) / (m - 1) : L;
        first = L - s * n - (n - 1) * g;
        break;
    case 3:
    case 4:
        g = n > 1 ? (L - s * n) / (n - 1) : L;
        break;
    default:
        g = 0;
    }
    double at = first;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype u = 1;
        quint32 kind = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kind = (kind << 16) | text.at(i + 1).unicode();
            u = 2;
        }
        // Only the edges along the line are replaced; across it the cell keeps the full extent of
        // pos.
        AtRect cell = pos;
        if (isVert) {
            cell.top = pos.top + at;
            cell.bottom = cell.top + s;
        } else {
            cell.left = pos.left + at;
            cell.right = cell.left + s;
        }
        m_entries.add(boxEntry(cell, kind));
        at += s + g;
        i += u;
    }
}

// ---------------------------------------------------------------- address block

void KTDELayoutCore::makeAdrsAdrsChar(const AtRect &area)
{
    AtLayChar &b = context().charBuf();
    const bool vert = m_layoutDir == Vertical;
    if (b.adrs1.isEmpty())
        return;
    const auto &p = m_param.mAdrsNumDisp;
    // Working on copies keeps the shortened and redistributed lines out of the context's buffer.
    QString l1 = b.adrs1, l2 = b.adrs2, l3 = b.adrs3;
    if (p.prefDisp == 1)
        l1 = LT::omitPrefecture(l1);
    LT::rebalanceAndSplit(l1, l2, l3, vert, p.adrs1Num, p.numHyphen, p.prefDisp);
    LT::joinShortAddress(l1, l2, l3, vert, p.adrs1Num, p.numHyphen);
    if (l1.isEmpty())
        return;

    qint16 w[3] = {0, 0, 0};
    // Must run before SetAdrsData, which reads the converted lines and number styles from the
    // members and only the weights from its arguments.
    convertAddressLines(l1, l2, l3, vert, w);
    SetAdrsData(area, w[0], w[1], w[2], vert);
}

void KTDELayoutCore::convertAddressLines(const QString &l1, const QString &l2, const QString &l3, bool vert,
                                         qint16 w[3])
{
    // Converted lines and their weights: 2, 3 with a three-character upright
    // group, 4 with a four-character one.
    const auto &p = m_param.mAdrsNumDisp;
    const QString *lines[3] = {&l1, &l2, &l3};
    const qint16 nums[3] = {p.adrs1Num, p.adrs2Num, p.adrs3Num};
    for (int k = 0; k < 3; ++k) {
        // Reset before the empty check, so a missing line has weight 0 and leaves no text from an
        // earlier conversion.
        w[k] = 0;
        m_address[k].clear();
        m_addressNum[k] = nums[k];
        if (lines[k]->isEmpty())
            continue;
        const int flags = LT::convertLine(m_address[k], *lines[k], vert, nums[k], p.numHyphen, p.adrsHyphen, true);
        // The four-character flag wins when both are set, since the line must be wide enough for
        // its widest group.
        w[k] = (flags & 2) ? 4 : (flags & 1) ? 3 : 2;
    }
}

void KTDELayoutCore::SetAdrsData(const AtRect &A, qint16 w1, qint16 w2, qint16 w3, bool vert)
{
    const double W = A.width(), H = A.height();
    const double S = w1 + w2 + w3;
    if (S <= 0 || W <= 0 || H <= 0)
        return;
    const qint16 weights[3] = {w1, w2, w3};
    AtRect band[3];
    // Vertical lines are stacked from the right edge leftwards, horizontal ones from the top down.
    // Weights 2, 3 and 4 in a width of 90 give bands of 20, 30 and 40.
    double edge = vert ? A.right : A.top;
    for (int k = 0; k < 3; ++k) {
        band[k] = A;
        if (vert) {
            band[k].right = edge;
            band[k].left = edge - weights[k] * W / S;
            edge = band[k].left;
        } else {
            band[k].top = edge;
            band[k].bottom = edge + weights[k] * H / S;
            edge = band[k].bottom;
        }
    }
    const auto &p = m_param.mAdrsNumDisp;
    int cells[3];
    int N = 16;
    AtPoint cell = addressCell(A, S, vert, cells, &N);
    // GetFontSize replaces cell with the measured glyph box, so the pitch below is built from the
    // glyphs and not from the area divided by N.
    const double fontSize = GetFontSize(cell, context().currentPart(), true);
    const double L = vert ? H : W;
    const double c = vert ? cell.height : cell.width;
    // The room left over is shared among the gaps, up to half the glyph height. With L 200, glyphs
    // of 10 and N 16 the gap is 40 / 15, about 2.67; with L 400 it stops at 5. N is at least 16,
    // so the divisor is never zero.
    const double r = std::clamp((L - c * N) / (N - 1), 0.0, std::max(0.0, cell.height / 2));
    const double d = c + r;

    InitLayoutData(m_layoutDir);
    addSizeAtLayDataToLayoutArray(fontSize);
    auto firstCell = [&](int k, double offsetCells) {
        AtRect pos;
        if (vert)
            pos = {A.top + offsetCells * d, band[k].left, A.top + offsetCells * d + d, band[k].right};
        else
            pos = {band[k].top, A.left + offsetCells * d, band[k].bottom, A.left + offsetCells * d + d};
        return pos;
    };
    AtRect pos = firstCell(0, 0);
    SetLayoutData(m_address[0], pos, d, vert);
    if (m_address[1].isEmpty())
        return;

    // Lines 2 and 3 smaller: always, or when line 1 has fewer characters.
    const int c1 = LT::characterCount(m_address[0]);
    if (p.adrs23Siz == 1 || (p.adrs23Siz == 3 && (c1 < LT::characterCount(m_address[1]) ||
                                                  c1 < LT::characterCount(m_address[2]))))
        addSizeAtLayDataToLayoutArray(std::max<double>(fontSize - sAdrs2SmallVal, sAdrs2SmallMin));

    const int a1 = cells[0], a2 = cells[1], a3 = cells[2];
    if (m_layoutType == SenderBlock) {
        AtRect pos2 = firstCell(1, 0), pos3 = firstCell(2, 0);
        adjustSenderAddress23Position(pos2, pos3, A, cells, d, r, vert);
        SetLayoutData(m_address[1], pos2, d, vert);
        if (a3 != 0 && !m_address[2].isEmpty())
            SetLayoutData(m_address[2], pos3, d, vert);
        return;
    }
    const double off2 = a1 > a2 ? a1 - a2 + 1 : 1;
    AtRect pos2 = firstCell(1, off2);
    SetLayoutData(m_address[1], pos2, d, vert);
    if (a3 != 0 && !m_address[2].isEmpty()) {
        const int M = a1 > a2 ? a1 : a2;
        const double off3 = M > a3 ? M - a3 + 2 : 2;
        AtRect pos3 = firstCell(2, off3);
        SetLayoutData(m_address[2], pos3, d, vert);
    }
}

AtPoint KTDELayoutCore::addressCell(const AtRect &A, double S, bool vert, int cells[3], int *cellCount) const
{
    const auto &p = m_param.mAdrsNumDisp;
    for (int k = 0; k < 3; ++k)
        cells[k] = LT::displayLength(m_address[k], m_addressNum[k] == LT::KanjiWithPlaces,
                                     m_addressNum[k] == LT::UprightGroups && vert, p.numHyphen);
    int N = std::max({cells[0], cells[1], cells[2]});
    if (m_layoutType == RecipientAddress) {
        if (!m_address[1].isEmpty())
            ++N;
        if (!m_address[2].isEmpty())
            ++N;
    }
    // The minimum keeps short addresses from getting huge characters, and the caller's division by
    // N - 1 depends on it.
    N = std::max(N, 16);
    if (cellCount)
        *cellCount = N;
    if (S <= 0)
        return {};
    // A plain line has weight 2, so its band sets the cell size for all lines. With weights 2 and
    // 3 in a width of 100 the cell is 40 wide, though the second band has 60.
    return vert ? AtPoint{2 * A.width() / S, A.height() / N} : AtPoint{A.width() / N, 2 * A.height() / S};
}

void KTDELayoutCore::adjustSenderAddress23Position(AtRect &pos2, AtRect &pos3, const AtRect &A, const int cells[3],
                                                   double d, double r, bool vert) const
{
    const double start = vert ? A.top : A.left, end = vert ? A.bottom : A.right;
    const int a1 = cells[0], a2 = cells[1], a3 = cells[2];
    int N = std::max({a1, a2, a3, 16});
    auto place = [&](AtRect &pos, double from) {
        if (vert) {
            pos.top = from;
            pos.bottom = from + d;
        } else {
            pos.left = from;
            pos.right = from + d;
        }
    };
    if (a3 == 0) {
        // The first cell of line 2 ends at e.
        double e;
        if (a1 + a2 >= 18)
            e = N == a2 ? start + d : std::min(start + (a1 - 2) * d, end - (a2 - 1) * d + r);
        else if (a1 > 1 && a2 < 4)
            e = start + a1 * d;
        else if (a1 > 2 && a2 < 7)
            e = start + (a1 - 1) * d;
        else if (a1 > 3 && a2 < 10)
            e = start + (a1 - 2) * d;
        else if (a1 > 4 && a2 < 14)
            e = start + (a1 - 3) * d;
        else
            e = start + d;
        place(pos2, e - d);
        return;
    }
    int state;
    if (a1 <= 3 || a2 <= 3 || a3 <= 3) {
        state = 4;
    } else {
        const double C = (end - start) / d;
        const double T = 2 * C / 3;
        // Checks whether the lines fit as a staircase, each starting three cells before the
        // previous one ends. Lengths 7, 6 and 6 need 4 + 3 + 6 = 13 cells.
        if ((a1 - 3) + (a2 - 3) + a3 <= C)
            state = 0;
        else if (a2 >= a3 && a1 <= a2 && a2 >= T)
            state = 2;
        else if (a2 <= a3 && a1 <= a3 && a3 >= T)
            state = 3;
        else if (a1 >= a3 && a1 >= a2 && a1 >= T)
            state = 1;
        else if (a2 < a3 && a1 < a3)
            state = 3;
        else if (a1 > a3 && a1 > a2)
            state = 1;
        else
            state = 2;
    }
    switch (state) {
    case 0:
        place(pos2, start + (a1 - 3) * d);
        place(pos3, start + (a1 - 3) * d + (a2 - 3) * d);
        break;
    case 1:
    case 2:
    case 3: {
        place(pos3, end - a3 * d);
        const double s2 = state == 1   ? (a1 * d + start + end) / 2 - a2 * d
                          : state == 2 ? start + (end - start - a2 * d) / 2
                                       : (end - a3 * d + start) / 2;
        place(pos2, s2);
        break;
    }
    default:
        place(pos2, start);
        place(pos3, start);
        break;
    }
}

// ---------------------------------------------------------------- postal-code boxes

bool KTDELayoutCore::CalcZipFrame(const AtRect &rect, AtRect frame[7], double *bigFrame, double *smallFrame,
                                  double *upperSize, double *lowerSize) const
{
    // Every measure in this method scales with the width alone; the height only sets how tall the
    // boxes are.
    const double W = rect.width();
    double thick = 0, thin = 0, b = 0;
    if (m_layoutType == RecipientZip) {
        thick = 6 * W / 487;
        thin = 4 * W / 487;
        if (thick == 0)
            thick = 1;
        if (thin == 0)
            thin = 1;
        AtRect inner{rect.top + thick, rect.left + thick, rect.bottom - thick, rect.right - thin};
        const double strip = 477 * W / 487;
        const double left = inner.left + std::max(0.0, (inner.width() - strip) / 2);
        const double right = left + strip;
        // At a width of 487 the boxes are 57 wide: three with gaps of 13 take 197 and four with
        // gaps of 11 take 261, which leaves 19 of the 477 between the two groups.
        b = 57 * W / 487;
        const double gapUpper = 13 * W / 487, gapLower = 11 * W / 487;
        for (int i = 0; i < 3; ++i)
            frame[i] = {inner.top, left + i * (b + gapUpper), inner.bottom, left + i * (b + gapUpper) + b};
        // The last four are placed from the right edge backwards, so the seventh box ends exactly
        // on it and the remaining space falls between the groups.
        for (int i = 6; i >= 3; --i) {
            const double r = right - (6 - i) * (b + gapLower);
            frame[i] = {inner.top, r - b, inner.bottom, r};
        }
    } else if (m_layoutType == SenderZip) {
        double g = 2 * W / 290;
        if (g == 0)
            g = 1;
        // One measure serves as line thickness, inset and gap. At a width of 290 it is 2, the
        // groups take 118 and 158, and 10 is left between them.
        thick = thin = g;
        AtRect inner{rect.top + g, rect.left + g, rect.bottom - g, rect.right - g};
        const double strip = 286 * W / 290;
        const double left = inner.left + std::max(0.0, (inner.width() - strip) / 2);
        const double right = inner.right;
        b = 38 * W / 290;
        for (int i = 0; i < 3; ++i)
            frame[i] = {inner.top, left + i * (b + g), inner.bottom, left + i * (b + g) + b};
        for (int i = 3; i < 7; ++i) {
            const double l = right - 4 * b - 3 * g + (i - 3) * (b + g);
            frame[i] = {inner.top, l, inner.bottom, l + b};
        }
    } else {
        // Returns before any output is written, so the caller's frames and sizes stay as they
        // were.
        return false;
    }
    // The cap comes after the boxes are placed: on a large item the reported lines stop growing
    // while the inset still follows the width.
    thick = std::min(thick, KTDEUtil::convertPoint(0.5));
    thin = std::min(thin, KTDEUtil::convertPoint(0.25));
    // Each of the four sizes is optional; pass nullptr for those not wanted. The upper and lower
    // sizes are the same value here.
    if (bigFrame)
        *bigFrame = thick;
    if (smallFrame)
        *smallFrame = thin;
    if (upperSize)
        *upperSize = b;
    if (lowerSize)
        *lowerSize = b;
    return true;
}

void KTDELayoutCore::makeZipChar(const AtRect &area)
{
    AtLayChar &buf = context().charBuf();
    const qint16 printType = m_layoutType == RecipientZip ? m_param.adrsZipPrint : m_param.sendZipPrint;
    QString zip = buf.zip;
    int hyphens = 0;
    for (QChar ch : zip)
        if (LT::isHyphen(ch.unicode()))
            ++hyphens;
    // Hyphens do not count towards the seven: "123-4567" passes, while "123-456" is treated as no
    // code. The font size, and the frame for print type 2, are still added in that case.
    if (LT::characterCount(zip) - hyphens < 7)
        zip.clear();

    AtRect boxes[8];
    int boxCount = 7;
    double thick = 0, thin = 0, b = 0;
    if (printType == 3) {
        // Print type 3 divides the area into eight equal cells and skips the frame geometry: a
        // width of 160 gives cells of 20.
        boxCount = 8;
        const double w = area.width() / 8;
        for (int i = 0; i < 8; ++i)
            boxes[i] = {area.top, area.left + i * w, area.bottom, area.left + (i + 1) * w};
        b = w;
    } else if (!CalcZipFrame(area, boxes, &thick, &thin, &b, nullptr)) {
        return;
    }
    const QString text = LT::fullWidth(LT::normalizePostCode(zip, nullptr, printType == 3, true));
    InitLayoutData(Horizontal);
    // All boxes are equally large, so the first one's height and the common width are enough to
    // fit the font.
    AtPoint cell{b, boxes[0].height()};
    addSizeAtLayDataToLayoutArray(GetFontSize(cell, context().currentPart(), true));
    if (!zip.isEmpty())
        for (int i = 0; i < std::min<int>(int(text.size()), boxCount); ++i) {
            const char16_t c = text.at(i).unicode();
            // A blank still uses up its box, so the characters after it stay in their own
            // positions.
            if (c == 0x3000 || c == 0)
                continue;
            m_entries.add(boxEntry(boxes[i], c));
        }
    if (printType == 2) {
        // The control announces seven boxes and the line thicknesses in thousandths. The seven
        // entries without a character that follow must match that count.
        m_entries.add(control(AtLayZipFrame, 7, quint32(thick * 1000), quint32(thin * 1000)));
        for (int i = 0; i < 7; ++i)
            m_entries.add(boxEntry(boxes[i]));
    }
}

// ---------------------------------------------------------------- styles and measuring

AtCharStyle *KTDELayoutCore::styleOf(int part)
{
    // Handing out a writable style counts as a change, even if the caller writes nothing or the
    // part has no style.
    ++m_revision;
    return const_cast<AtCharStyle *>(std::as_const(*this).styleOf(part));
}

const AtCharStyle *KTDELayoutCore::styleOf(int part) const
{
    // Only the sender block looks at the part. A null result makes the getters fall back to an
    // empty font name, black and 100 percent, and makes the setters do nothing.
    switch (m_layoutType) {
    case RecipientAddress: return &m_param.fntAdrsAdrs;
    case RecipientName: return &m_param.fntAdrsName;
    case SenderBlock:
        switch (part) {
        case 0: return &m_param.fntSendZip;
        case 1: return &m_param.fntSendAdrs;
        case 2: return &m_param.fntSendName;
        case 3: return &m_param.fntSendTel;
        default: return nullptr;
        }
    case RecipientZip: return &m_param.fntAdrsZip;
    case SenderZip: return &m_param.fntZipForSend;
    default: return nullptr;
    }
}

QString KTDELayoutCore::GetLayoutFont(int part) const
{
    const AtCharStyle *s = styleOf(part);
    return s ? s->font : QString();
}

vp::Color KTDELayoutCore::GetLayoutColor(int part) const
{
    const AtCharStyle *s = styleOf(part);
    return s ? s->color : vp::Color::black();
}

qint16 KTDELayoutCore::GetLayoutSize(int part) const
{
    const AtCharStyle *s = styleOf(part);
    return s ? s->size : qint16(100);
}

void KTDELayoutCore::setLayoutFont(const QString &font, int part)
{
    if (AtCharStyle *s = styleOf(part))
        s->font = font;
}

void KTDELayoutCore::setLayoutColor(const vp::Color &color, int part)
{
    if (AtCharStyle *s = styleOf(part))
        s->color = color;
}

void KTDELayoutCore::setLayoutSize(qint16 size, int part)
{
    if (AtCharStyle *s = styleOf(part))
        s->size = size;
}

double KTDELayoutCore::GetFontSize(AtPoint &cell, int part, bool applyPercentage) const
{
    return GetFontSizeSub(cell, GetLayoutFont(part), GetLayoutSize(part), applyPercentage);
}

double KTDELayoutCore::GetFontSizeSub(AtPoint &cell, const QString &fontName, qint16 layoutSize,
                                      bool applyPercentage) const
{
    KTDELayoutContext &ctx = context();
    KTDELayoutContext::FittedSize fit;
    // The percentage is not part of the key, so one search serves every percentage of the same
    // font and cell.
    if (!ctx.findFittedSize(fontName, cell, &fit)) {
        fit = fitFontSize(ctx.metrics(), fontName, cell);
        ctx.keepFittedSize(fontName, cell, fit);
    }
    // Has to come after the result is stored, because the incoming cell is the key it is found
    // under.
    cell = fit.box;
    double size = fit.size;
    if (applyPercentage)
        size = std::clamp(size * layoutSize / 100.0, 1.0, 127.0);
    return size;
}

double KTDELayoutCore::GetStringWidth(const QString &text, const QString &fontName, double fontSize, int part) const
{
    // An empty name means the part's own font. The size is capped at 127, the same ceiling the
    // fitting search uses.
    const QString name = fontName.isEmpty() ? GetLayoutFont(part) : fontName;
    return context().metrics().stringWidth(text, name, std::min(fontSize, 127.0));
}
