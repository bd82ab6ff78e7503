// The text layer as an incremental update of a PDF that Qt's PDF engine
// wrote: a classic cross-reference table, a page tree, pages with one
// content stream and a resources dictionary each. Anything else is refused
// and the PDF is left as it was.
#include "Platform/Print/PdfTextLayer.h"

#include "Platform/Print/FlateStream.h"
#include "Platform/Print/PdfPageFills.h"
#include "PdfObjects.h"

#include <QDir>
#include <QHash>
#include <QTemporaryFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace vp {
namespace {

using namespace pdf;

Error layerError(const QString &why)
{
    return Error(QString::fromLatin1(KTErrorDomain), 20, QStringLiteral("PDF の文字情報を書き出せませんでした（%1）。").arg(why));
}

// Four hexadecimal digits at out, two a look-up.
void putHex16(char *out, quint32 v)
{
    static constexpr auto pairs = [] {
        std::array<char, 512> p{};
        constexpr char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            p[size_t(2 * i)] = digits[i >> 4];
            p[size_t(2 * i + 1)] = digits[i & 0xF];
        }
        return p;
    }();
    std::memcpy(out, &pairs[size_t(2 * ((v >> 8) & 0xFF))], 2);
    std::memcpy(out + 2, &pairs[size_t(2 * (v & 0xFF))], 2);
}

// v in thousandths, rounded half away from zero as std::round rounds,
// without a call to it (several for every glyph); 0 for a value that no
// page has (not finite, or beyond a billion).
qint64 thousandths(double v)
{
    const double scaled = v * 1000;
    if (!(std::abs(scaled) <= 1e12))
        return 0;
    qint64 whole = qint64(scaled); // towards zero
    const double rest = scaled - double(whole); // exact: both are below 2^53
    if (rest >= 0.5)
        ++whole;
    else if (rest <= -0.5)
        --whole;
    return whole;
}

// The text stream, written in place: room is made once for a glyph's
// pieces, which are then copied in without a size check each (thousands of
// glyphs a page).
class StreamText {
public:
    explicit StreamText(qsizetype expected) : m_text(std::max<qsizetype>(expected, 256), Qt::Uninitialized)
    {
        m_at = m_text.data();
        m_end = m_at + m_text.size();
    }
    // Room for n more characters. The text is written through a pointer
    // of its own: QByteArray::data() checks for sharing at every call.
    StreamText &room(qsizetype n)
    {
        if (m_end - m_at < n) {
            const qsizetype used = m_at - m_text.constData();
            m_text.resize(std::max(m_text.size() * 2, used + n));
            m_at = m_text.data() + used;
            m_end = m_text.data() + m_text.size();
        }
        return *this;
    }
    // A number of thousandths, with at most three decimals and no trailing
    // zeros: at most 15 characters (sign, ten digits, point, three decimals).
    StreamText &number(qint64 milli)
    {
        char *out = m_at;
        if (milli < 0) {
            *out++ = '-';
            milli = -milli;
        }
        qint64 whole = milli / 1000;
        if (whole < 10) {
            *out++ = char('0' + whole);
        } else {
            char digits[24];
            int d = 0;
            do {
                digits[d++] = char('0' + whole % 10);
                whole /= 10;
            } while (whole);
            while (d)
                *out++ = digits[--d];
        }
        // The three decimals, then back over their trailing zeros.
        const int fraction = int(milli % 1000);
        if (fraction) {
            out[0] = '.';
            out[1] = char('0' + fraction / 100);
            out[2] = char('0' + fraction / 10 % 10);
            out[3] = char('0' + fraction % 10);
            out += fraction % 10 ? 4 : fraction % 100 ? 3 : 2;
        }
        m_at = out;
        return *this;
    }
    // Four hexadecimal digits.
    StreamText &hex16(quint32 v)
    {
        putHex16(m_at, v);
        m_at += 4;
        return *this;
    }
    template <size_t N>
    StreamText &text(const char (&literal)[N])
    {
        std::memcpy(m_at, literal, N - 1);
        m_at += N - 1;
        return *this;
    }
    QByteArray take()
    {
        m_text.truncate(m_at - m_text.constData());
        m_at = m_end = nullptr;
        return std::move(m_text);
    }

private:
    QByteArray m_text;
    char *m_at = nullptr;
    char *m_end = nullptr;
};

// The most a glyph's own pieces take: "EMC\n", a font ("/VPTLH 1 Tf\n"),
// six numbers of at most 15 characters with their spaces, "Tm <", a code
// and "> Tj\n".
constexpr qsizetype GlyphRoom = 4 + 12 + 6 * 16 + 4 + 4 + 5;

// A glyph's matrix on the page: glyph space to page space.
struct Placed {
    double m11, m12, m21, m22, dx, dy;
};

// placement followed by toPage, as QTransform multiplies two affine
// matrices (the same products and sums, so the same results), without its
// dispatch on the matrices' kinds.
Placed placedOnPage(const QTransform &placement, const QTransform &toPage)
{
    if (placement.m13() != 0 || placement.m23() != 0 || placement.m33() != 1 || !toPage.isAffine()) {
        const QTransform t = placement * toPage;
        return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    }
    const QTransform &g = placement, &p = toPage;
    return {g.m11() * p.m11() + g.m12() * p.m21(), g.m11() * p.m12() + g.m12() * p.m22(),
            g.m21() * p.m11() + g.m22() * p.m21(), g.m21() * p.m12() + g.m22() * p.m22(),
            g.dx() * p.m11() + g.dy() * p.m21() + p.dx(), g.dx() * p.m12() + g.dy() * p.m22() + p.dy()};
}

// The characters of the layer, one code (CID) each, with their widths.
struct Codes {
    // Most characters are one UTF-16 unit: their codes are looked up by the
    // unit, without hashing a string for every glyph (0: none yet).
    std::vector<quint16> byUnit = std::vector<quint16>(0x10000);
    QHash<QString, quint32> byText; // the others
    QList<QString> texts; // by code - 1
    QList<int> widths;    // thousandths of an em
    quint32 codeFor(const TextLayerGlyph &g)
    {
        const bool oneUnit = g.text.size() == 1;
        if (oneUnit) {
            if (const quint16 code = byUnit[g.text.front().unicode()])
                return code;
        } else if (auto it = byText.constFind(g.text); it != byText.constEnd()) {
            return it.value();
        }
        if (texts.size() >= 0xFFFE)
            return 0;
        const quint32 code = quint32(texts.size() + 1);
        if (oneUnit)
            byUnit[g.text.front().unicode()] = quint16(code);
        else
            byText.insert(g.text, code);
        texts.append(g.text);
        widths.append(int(std::lround(std::clamp(g.advance, 0.0, 4.0) * 1000)));
        return code;
    }
};

QByteArray toUnicodeMap(const Codes &codes)
{
    StreamText s(codes.texts.size() * 16 + 512);
    s.room(400).text("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    for (qsizetype from = 0; from < codes.texts.size(); from += 100) {
        const qsizetype n = std::min<qsizetype>(100, codes.texts.size() - from);
        s.room(32).number(n * 1000).text(" beginbfchar\n");
        for (qsizetype i = from; i < from + n; ++i) {
            const QString &text = codes.texts[i];
            s.room(text.size() * 4 + 16).text("<").hex16(quint32(i + 1)).text("> <");
            for (QChar c : text)
                s.hex16(c.unicode());
            s.text(">\n");
        }
        s.room(16).text("endbfchar\n");
    }
    s.room(80).text("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return s.take();
}

// The characters of the block that starts at glyph from, a line break
// where a column ends (the next character stands a column away), as the
// hexadecimal digits of their UTF-16 units.
void putBlockTextHex(StreamText &out, const QList<TextLayerGlyph> &glyphs, const std::vector<Placed> &placed,
                     qsizetype from)
{
    const int group = glyphs[from].group;
    qsizetype to = from, units = 0;
    for (; to < glyphs.size() && glyphs[to].group == group; ++to)
        units += glyphs[to].text.size() + 1; // and a line break before it
    out.room(units * 4);
    double lastX = 0, lastEm = 0;
    for (qsizetype k = from; k < to; ++k) {
        const Placed &t = placed[k];
        // The longer of the glyph's two axes (the larger square, then one root).
        const double em = std::sqrt(std::max(t.m11 * t.m11 + t.m12 * t.m12, t.m21 * t.m21 + t.m22 * t.m22));
        // Across the column, from an upright glyph's corner or a turned
        // one's baseline to the middle of the column.
        const double middle = t.dx + (glyphs[k].vertical ? 0.5 : 0.38) * em;
        if (k > from && std::abs(middle - lastX) > 0.5 * std::max(em, lastEm))
            out.hex16('\n');
        for (QChar c : glyphs[k].text)
            out.hex16(c.unicode());
        lastX = middle;
        lastEm = em;
    }
}

QTransform deviceToPageFor(const QPageLayout &layout, int resolution)
{
    const double scale = 72.0 / resolution;
    QTransform deviceToPage(scale, 0, 0, -scale, 0, layout.fullRectPoints().height());
    if (layout.mode() != QPageLayout::FullPageMode) {
        const QRect r = layout.paintRectPixels(resolution);
        deviceToPage = QTransform::fromTranslate(r.left(), r.top()) * deviceToPage;
    }
    return deviceToPage;
}

// The content stream that sets a page's glyphs again as invisible text,
// giving each new character the next code; nothing for a page without glyphs.
QByteArray pageTextStream(const QList<TextLayerGlyph> &glyphs, const QTransform &deviceToPage, Codes &codes)
{
    if (glyphs.isEmpty())
        return {};
    StreamText text(glyphs.size() * 28 + 64);
    text.room(32).text("BT\n3 Tr\n");
    int font = -1;
    // The last glyph's matrix as written: a glyph of the same size and
    // turn moves from it (Td), a short instruction; moves are measured
    // from the written position, so rounding never adds up. The linear
    // part is kept in thousandths too, to compare it as written.
    bool haveLast = false;
    double a = 0, b = 0, c = 0, d = 0, x = 0, y = 0;
    qint64 lastLinear[4] = {};
    // A block with vertical text is one marked span whose text is the
    // block's characters in writing order, a line break between its
    // columns: readers take it whole, however its columns lie among the
    // page's others.
    QSet<int> verticalGroups;
    // Each glyph's matrix on the page, for its line and its block's text.
    std::vector<Placed> placed;
    placed.reserve(size_t(glyphs.size()));
    int lastVertical = 0;
    for (const TextLayerGlyph &g : glyphs) {
        // A block's glyphs come one after another: its group is entered once.
        if (g.vertical && (verticalGroups.isEmpty() || g.group != lastVertical)) {
            verticalGroups.insert(g.group);
            lastVertical = g.group;
        }
        placed.push_back(placedOnPage(g.placement, deviceToPage));
    }
    int openGroup = -1;
    // Whether the group last looked up is vertical: a block's glyphs come
    // together, so the set is asked once a block.
    int lookedUp = 0;
    bool lookedUpVertical = false, lookedUpAny = false;
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        const TextLayerGlyph &g = glyphs[k];
        const quint32 code = codes.codeFor(g);
        if (code == 0)
            continue;
        text.room(GlyphRoom);
        if (openGroup >= 0 && openGroup != g.group) {
            text.text("EMC\n");
            openGroup = -1;
        }
        if (openGroup < 0) {
            if (!lookedUpAny || lookedUp != g.group) {
                lookedUpAny = true;
                lookedUp = g.group;
                lookedUpVertical = verticalGroups.contains(g.group);
            }
            if (lookedUpVertical) {
                openGroup = g.group;
                text.room(32).text("/Span << /ActualText <FEFF");
                putBlockTextHex(text, glyphs, placed, k);
                text.room(GlyphRoom + 16).text("> >> BDC\n");
            }
        }
        if (font != int(g.vertical)) {
            font = int(g.vertical);
            if (g.vertical)
                text.text("/VPTLV 1 Tf\n");
            else
                text.text("/VPTLH 1 Tf\n");
        }
        const Placed &t = placed[k];
        const qint64 linear[4] = {thousandths(t.m11), thousandths(t.m12), thousandths(t.m21), thousandths(t.m22)};
        const bool sameLinear = haveLast && std::equal(linear, linear + 4, lastLinear);
        const double det = a * d - b * c;
        if (sameLinear && std::abs(det) > 1e-9) {
            // (tx, ty) in text space: (dx, dy) = (tx, ty) x the linear part.
            const double dx = t.dx - x, dy = t.dy - y;
            const qint64 mtx = thousandths((dx * d - dy * c) / det), mty = thousandths((dy * a - dx * b) / det);
            const double tx = double(mtx) / 1000, ty = double(mty) / 1000;
            text.number(mtx).text(" ").number(mty).text(" Td <");
            x += tx * a + ty * c;
            y += tx * b + ty * d;
        } else {
            std::copy(linear, linear + 4, lastLinear);
            a = double(linear[0]) / 1000, b = double(linear[1]) / 1000, c = double(linear[2]) / 1000,
            d = double(linear[3]) / 1000;
            const qint64 mx = thousandths(t.dx), my = thousandths(t.dy);
            x = double(mx) / 1000, y = double(my) / 1000;
            for (qint64 v : linear)
                text.number(v).text(" ");
            text.number(mx).text(" ").number(my).text(" Tm <");
            haveLast = true;
        }
        text.hex16(code).text("> Tj\n");
    }
    text.room(16);
    if (openGroup >= 0)
        text.text("EMC\n");
    text.text("ET\n");
    return text.take();
}

} // namespace

// A page's text stream, compressed unless compression failed.
struct PdfTextLayerBuilder::PageText {
    QByteArray data;
    bool compressed = false;
    // Qt's drawing is marked as standing for no text only where the layer
    // sets the page's text again; fills alone just follow it.
    bool hidesQtText = false;
};

struct PdfTextLayerBuilder::Private {
    int resolution = 0;
    QTransform deviceToPage;
    Codes codes;
    // One compressor for all the layer's streams (a page's text is a kilobyte or two).
    FlateStream deflater;
    // Every page's text stream, written to a private file as the page is
    // added (a long run would otherwise hold them all): a header of its size
    // and kind, then the data; an empty one for a page without text.
    QTemporaryFile pages;
    bool pagesOpen = false;
    bool pagesFailed = false;
    qsizetype pageCount = 0;
    bool hasText = false;

    void store(const PageText &page)
    {
        if (!pagesOpen && !pagesFailed) {
            pages.setFileTemplate(QDir::tempPath() + QStringLiteral("/vp-textlayer-XXXXXX"));
            pagesOpen = pages.open();
            pagesFailed = !pagesOpen;
        }
        const quint32 header[2] = {quint32(page.data.size()), quint32(page.compressed) | quint32(page.hidesQtText) << 1};
        if (pagesFailed || pages.write(reinterpret_cast<const char *>(header), sizeof header) != sizeof header ||
            pages.write(page.data) != page.data.size())
            pagesFailed = true;
        ++pageCount;
    }
    // The pages in order, from the first; false when the file fails.
    bool rewind() { return pagesOpen && !pagesFailed && pages.flush() && pages.seek(0); }
    bool next(PageText &page)
    {
        quint32 header[2];
        if (pages.read(reinterpret_cast<char *>(header), sizeof header) != sizeof header)
            return false;
        page.compressed = header[1] & 1;
        page.hidesQtText = header[1] & 2;
        page.data = pages.read(header[0]);
        return page.data.size() == qsizetype(header[0]);
    }
};

PdfTextLayerBuilder::PdfTextLayerBuilder(const QPageLayout &layout, int resolution) : d(std::make_unique<Private>())
{
    d->resolution = resolution;
    if (resolution > 0)
        d->deviceToPage = deviceToPageFor(layout, resolution);
}

PdfTextLayerBuilder::~PdfTextLayerBuilder() = default;
PdfTextLayerBuilder::PdfTextLayerBuilder(PdfTextLayerBuilder &&) noexcept = default;
PdfTextLayerBuilder &PdfTextLayerBuilder::operator=(PdfTextLayerBuilder &&) noexcept = default;

void PdfTextLayerBuilder::addPage(const QList<TextLayerGlyph> &glyphs, const QList<PageFill> &fills)
{
    PageText page;
    if (!glyphs.isEmpty() || !fills.isEmpty()) {
        d->hasText = true;
        if (d->resolution > 0) {
            // Qt's drawing ends its span, the fills go over it, then the text.
            page.hidesQtText = !glyphs.isEmpty();
            QByteArray text = page.hidesQtText ? QByteArray("\nEMC\nQ\n") : QByteArray("\nQ\n");
            text += pdfPageFills(fills, d->deviceToPage);
            text += pageTextStream(glyphs, d->deviceToPage, d->codes);
            page.data = d->deflater.compress(text);
            page.compressed = !page.data.isEmpty();
            if (!page.compressed)
                page.data = text;
        }
    }
    d->store(page);
}

namespace {

// The program of one of the fonts Qt embedded, as a reference ("n 0 R"):
// the first font of the first resources that have one. Empty when none.
QByteArray borrowedFontProgram(const Source &pdf, const Xref &x, const QList<int> &pages)
{
    for (int pageNumber : pages) {
        const QByteArray page = objectBody(pdf, x, pageNumber);
        const int resourcesNumber = refAfter(page, "/Resources");
        const QByteArray resources =
            resourcesNumber >= 0 ? objectBody(pdf, x, resourcesNumber) : textOf(page, valueOf(page, "/Resources"));
        const QList<int> fonts = refsIn(viewOf(resources, valueOf(resources, "/Font")));
        if (fonts.isEmpty())
            continue;
        const QByteArray font = objectBody(pdf, x, fonts.first());
        const QList<int> descendants = refsIn(viewOf(font, valueOf(font, "/DescendantFonts")));
        const QByteArray cidFont = descendants.isEmpty() ? font : objectBody(pdf, x, descendants.first());
        const QByteArray descriptor = objectBody(pdf, x, refAfter(cidFont, "/FontDescriptor"));
        const QByteArray program = textOf(descriptor, valueOf(descriptor, "/FontFile2"));
        return program.endsWith('R') ? program : QByteArray();
    }
    return {};
}

} // namespace

bool PdfTextLayerBuilder::appendLayer(const Source &pdf, Update &update, Error *error) const
{
    Xref x;
    QList<int> pages;
    if (!readXref(pdf, x))
        return setError(error, layerError(QStringLiteral("no cross-reference table")));
    const int pagesNode = refAfter(objectBody(pdf, x, refNumber(x.root)), "/Pages");
    if (pagesNode < 0 || !collectPages(pdf, x, pagesNode, pages, 0))
        return setError(error, layerError(QStringLiteral("no page tree")));
    if (d->resolution <= 0)
        return setError(error, layerError(QStringLiteral("no resolution")));
    if (!d->rewind())
        return setError(error, layerError(QStringLiteral("its pages could not be kept")));
    // The layer's font: no glyphs of its own are ever painted (the text is
    // invisible), so it borrows the program of one of Qt's embedded fonts.
    const QByteArray program = borrowedFontProgram(pdf, x, pages);

    // A failure leaves the update unfinished, and the caller cuts it off.
    const auto fail = [&](const QString &why) { return setError(error, layerError(why)); };
    update.setFirstNew(x.size);
    const int type0H = update.reserve(), type0V = update.reserve(), cidFont = update.reserve(),
              descriptor = update.reserve(), toUnicode = update.reserve();
    const QByteArray fontEntries = "/VPTLH " + QByteArray::number(type0H) + " 0 R /VPTLV " +
                                   QByteArray::number(type0V) + " 0 R";
    int resourcesDone = -1;
    int hidingStart = -1, plainStart = -1;
    PageText text;
    for (qsizetype i = 0; i < pages.size() && i < d->pageCount; ++i) {
        if (!d->next(text))
            return fail(QStringLiteral("its pages could not be read back"));
        if (text.data.isEmpty())
            continue;
        QByteArray page = objectBody(pdf, x, pages[i]);
        // Every page starts from the same stream: Qt's drawing in a saved
        // state, marked as standing for no text where the layer sets it again.
        int &before = text.hidesQtText ? hidingStart : plainStart;
        if (before < 0)
            before = update.reserve();
        const int after = update.reserve();
        if (!wrapContents(page, before, after))
            return fail(QStringLiteral("a page without contents"));
        // The layer's fonts in the page's resources.
        if (text.hidesQtText && !addPageResources(pdf, x, page, "/Font", fontEntries, update, resourcesDone))
            return fail(QStringLiteral("unreadable resources"));
        update.writeStream(after, text.data, text.compressed);
        update.write(pages[i], QByteArrayView(page).trimmed());
    }

    if (hidingStart >= 0)
        update.writeStream(hidingStart, "q\n/Span << /ActualText <> >> BDC\n");
    if (plainStart >= 0)
        update.writeStream(plainStart, "q\n");

    const Codes &codes = d->codes;
    QByteArray widths;
    for (qsizetype i = 0; i < codes.widths.size(); ++i)
        if (codes.widths[i] != 1000)
            widths += QByteArray::number(i + 1) + " [" + QByteArray::number(codes.widths[i]) + "] ";
    const QByteArray name = "/VarnoPellikTextLayer";
    for (const auto &[object, encoding] : {std::pair{type0H, "/Identity-H"}, std::pair{type0V, "/Identity-V"}})
        update.write(object, "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding " + encoding +
                                 " /DescendantFonts [" + QByteArray::number(cidFont) + " 0 R] /ToUnicode " +
                                 QByteArray::number(toUnicode) + " 0 R >>");
    update.write(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                              " /FontDescriptor " + QByteArray::number(descriptor) +
                              " 0 R /DW 1000 /W [" + widths + "] /CIDToGIDMap /Identity >>");
    update.write(descriptor, "<< /Type /FontDescriptor /FontName " + name +
                                 " /Flags 4 /FontBBox [0 -120 1000 880] /ItalicAngle 0 /Ascent 880 /Descent -120"
                                 " /CapHeight 880 /StemV 80" +
                                 (program.isEmpty() ? QByteArray() : " /FontFile2 " + program) + " >>");
    const QByteArray map = toUnicodeMap(codes);
    const QByteArray compressedMap = d->deflater.compress(map);
    update.writeStream(toUnicode, compressedMap.isEmpty() ? map : compressedMap, !compressedMap.isEmpty());
    return update.finish(x) || fail(QStringLiteral("the update could not be written"));
}

bool PdfTextLayerBuilder::appendTo(QByteArray &pdf, Error *error) const
{
    if (!d->hasText)
        return true;
    return amendBytes(pdf, [&](const Source &source, Update &update) { return appendLayer(source, update, error); });
}

bool PdfTextLayerBuilder::appendToFile(const QString &path, Error *error) const
{
    if (!d->hasText)
        return true;
    QString problem;
    if (amendFile(path, [&](const Source &pdf, Update &update) { return appendLayer(pdf, update, error); },
                  &problem))
        return true;
    return problem.isEmpty() ? false : setError(error, layerError(problem));
}

namespace {

PdfTextLayerBuilder builderFor(const TextLayerRecorder &layer, const QPageLayout &layout, int resolution)
{
    PdfTextLayerBuilder builder(layout, resolution);
    for (const QList<TextLayerGlyph> &page : layer.pages())
        builder.addPage(page);
    return builder;
}

} // namespace

bool PdfTextLayer::append(QByteArray &pdf, const TextLayerRecorder &layer, const QPageLayout &layout, int resolution,
                          Error *error)
{
    return builderFor(layer, layout, resolution).appendTo(pdf, error);
}

bool PdfTextLayer::appendToFile(const QString &path, const TextLayerRecorder &layer, const QPageLayout &layout,
                                int resolution, Error *error)
{
    return builderFor(layer, layout, resolution).appendToFile(path, error);
}


} // namespace vp
