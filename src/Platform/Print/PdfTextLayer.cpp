// The text layer as an incremental update of a PDF that Qt's PDF engine
// wrote: a classic cross-reference table, a page tree, pages with one
// content stream and a resources dictionary each. Anything else is refused
// and the PDF is left as it was.
#include "Platform/Print/PdfTextLayer.h"

#include "Platform/Print/FlateStream.h"
#include "Platform/Print/PdfPageFills.h"
#include "PdfObjects.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vp {
namespace {

using namespace pdf;

Error layerError(const QString &why)
{
    return Error(QString::fromLatin1(KTErrorDomain), 20, QStringLiteral("The PDF's text layer could not be written: %1").arg(why));
}

// Four hexadecimal digits at out.
void putHex16(char *out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, v >>= 4)
        out[i] = digits[v & 0xF];
}

// A glyph's line of the text stream, put together in place and appended
// to the stream once (thousands of them a page).
class StreamLine {
public:
    // A number with at most three decimals, without the cost of a general
    // formatter.
    StreamLine &number(double v)
    {
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            v = 0;
        qint64 milli = qint64(std::llround(v * 1000));
        if (milli < 0) {
            m_text[m_size++] = '-';
            milli = -milli;
        }
        char digits[24];
        int d = 0;
        qint64 whole = milli / 1000;
        do {
            digits[d++] = char('0' + whole % 10);
            whole /= 10;
        } while (whole);
        while (d)
            m_text[m_size++] = digits[--d];
        int fraction = int(milli % 1000);
        if (fraction) {
            m_text[m_size++] = '.';
            for (int unit = 100; fraction && unit; unit /= 10) {
                m_text[m_size++] = char('0' + fraction / unit);
                fraction %= unit;
            }
        }
        return *this;
    }
    // Four hexadecimal digits.
    StreamLine &hex16(quint32 v)
    {
        putHex16(m_text + m_size, v);
        m_size += 4;
        return *this;
    }
    template <size_t N>
    StreamLine &text(const char (&literal)[N])
    {
        std::memcpy(m_text + m_size, literal, N - 1);
        m_size += int(N - 1);
        return *this;
    }
    // Copied into room made at the end (cheaper than an append of a
    // general piece, thousands of times a page).
    void appendTo(QByteArray &out) const
    {
        const qsizetype at = out.size();
        out.resize(at + m_size);
        std::memcpy(out.data() + at, m_text, size_t(m_size));
    }

private:
    // The longest line: six numbers of at most 15 characters (sign, ten
    // digits, point, three decimals) with their spaces, "Tm <", a code and
    // "> Tj": 109 characters.
    char m_text[160];
    int m_size = 0;
};

QByteArray hex16(quint32 v)
{
    QByteArray out(4, Qt::Uninitialized);
    putHex16(out.data(), v);
    return out;
}

QByteArray utf16Hex(const QString &text)
{
    QByteArray out(text.size() * 4, Qt::Uninitialized);
    char *at = out.data();
    for (QChar c : text) {
        putHex16(at, c.unicode());
        at += 4;
    }
    return out;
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
    QByteArray s = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (qsizetype from = 0; from < codes.texts.size(); from += 100) {
        const qsizetype n = std::min<qsizetype>(100, codes.texts.size() - from);
        s += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype i = from; i < from + n; ++i)
            s += "<" + hex16(quint32(i + 1)) + "> <" + utf16Hex(codes.texts[i]) + ">\n";
        s += "endbfchar\n";
    }
    s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return s;
}

// The characters of the block that starts at glyph from, a line break
// where a column ends (the next character stands a column away), as the
// hexadecimal digits of their UTF-16 units.
QByteArray blockTextHex(const QList<TextLayerGlyph> &glyphs, const std::vector<QTransform> &placed, qsizetype from)
{
    const int group = glyphs[from].group;
    qsizetype to = from, units = 0;
    for (; to < glyphs.size() && glyphs[to].group == group; ++to)
        units += glyphs[to].text.size() + 1; // and a line break before it
    QByteArray out(units * 4, Qt::Uninitialized);
    char *at = out.data();
    double lastX = 0, lastEm = 0;
    for (qsizetype k = from; k < to; ++k) {
        const QTransform &t = placed[k];
        const double em = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
        // Across the column, from an upright glyph's corner or a turned
        // one's baseline to the middle of the column.
        const double middle = t.dx() + (glyphs[k].vertical ? 0.5 : 0.38) * em;
        if (k > from && std::abs(middle - lastX) > 0.5 * std::max(em, lastEm)) {
            putHex16(at, '\n');
            at += 4;
        }
        for (QChar c : glyphs[k].text) {
            putHex16(at, c.unicode());
            at += 4;
        }
        lastX = middle;
        lastEm = em;
    }
    out.truncate(at - out.constData());
    return out;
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
    QByteArray text = "BT\n3 Tr\n";
    text.reserve(glyphs.size() * 28 + 64);
    int font = -1;
    // The last glyph's matrix as written: a glyph of the same size and
    // turn moves from it (Td), a short instruction; moves are measured
    // from the written position, so rounding never adds up.
    bool haveLast = false;
    double a = 0, b = 0, c = 0, d = 0, x = 0, y = 0;
    // A block with vertical text is one marked span whose text is the
    // block's characters in writing order, a line break between its
    // columns: readers take it whole, however its columns lie among the
    // page's others.
    QHash<int, bool> verticalGroups;
    // Each glyph's matrix on the page, for its line and its block's text.
    std::vector<QTransform> placed;
    placed.reserve(size_t(glyphs.size()));
    int lastVertical = 0;
    for (const TextLayerGlyph &g : glyphs) {
        // A block's glyphs come one after another: its group is entered once.
        if (g.vertical && (verticalGroups.isEmpty() || g.group != lastVertical)) {
            verticalGroups.insert(g.group, true);
            lastVertical = g.group;
        }
        placed.push_back(g.placement * deviceToPage);
    }
    int openGroup = -1;
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        const TextLayerGlyph &g = glyphs[k];
        const quint32 code = codes.codeFor(g);
        if (code == 0)
            continue;
        if (openGroup >= 0 && openGroup != g.group) {
            text += "EMC\n";
            openGroup = -1;
        }
        if (openGroup < 0 && verticalGroups.contains(g.group)) {
            openGroup = g.group;
            text += "/Span << /ActualText <FEFF";
            text += blockTextHex(glyphs, placed, k);
            text += "> >> BDC\n";
        }
        if (font != int(g.vertical)) {
            font = int(g.vertical);
            text += g.vertical ? "/VPTLV 1 Tf\n" : "/VPTLH 1 Tf\n";
        }
        const QTransform &t = placed[k];
        StreamLine line;
        const auto written = [](double v) { return std::round(v * 1000) / 1000; };
        const double ga = written(t.m11()), gb = written(t.m12()), gc = written(t.m21()), gd = written(t.m22());
        const double det = ga * gd - gb * gc;
        if (haveLast && ga == a && gb == b && gc == c && gd == d && std::abs(det) > 1e-9) {
            // (tx, ty) in text space: (dx, dy) = (tx, ty) x the linear part.
            const double dx = t.dx() - x, dy = t.dy() - y;
            const double tx = std::round((dx * d - dy * c) / det * 1000) / 1000;
            const double ty = std::round((dy * a - dx * b) / det * 1000) / 1000;
            line.number(tx).text(" ").number(ty).text(" Td <");
            x += tx * a + ty * c;
            y += tx * b + ty * d;
        } else {
            a = ga, b = gb, c = gc, d = gd;
            x = written(t.dx()), y = written(t.dy());
            for (double v : {a, b, c, d, x, y})
                line.number(v).text(" ");
            line.text("Tm <");
            haveLast = true;
        }
        line.hex16(code).text("> Tj\n").appendTo(text);
    }
    if (openGroup >= 0)
        text += "EMC\n";
    text += "ET\n";
    return text;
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
    QList<PageText> pages; // empty data for a page without text
    bool hasText = false;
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
    d->pages.append(std::move(page));
}

bool PdfTextLayerBuilder::appendTo(QByteArray &pdf, Error *error) const
{
    if (!d->hasText)
        return true;
    Xref x;
    QList<int> pages;
    if (!readXref(pdf, x))
        return setError(error, layerError(QStringLiteral("no cross-reference table")));
    const int pagesNode = refAfter(objectBody(pdf, x, refNumber(x.root)), "/Pages");
    if (pagesNode < 0 || !collectPages(pdf, x, pagesNode, pages, 0))
        return setError(error, layerError(QStringLiteral("no page tree")));
    if (d->resolution <= 0)
        return setError(error, layerError(QStringLiteral("no resolution")));
    // The layer's font: no glyphs of its own are ever painted (the text is
    // invisible), so it borrows the program of one of Qt's embedded fonts.
    QByteArray program = textOf(pdf, valueOf(pdf, "/FontFile2"));
    if (!program.endsWith('R'))
        program.clear();

    // The new objects are appended to the PDF in place; a failure cuts them
    // off again, leaving the PDF as it was.
    const qsizetype original = pdf.size();
    const auto fail = [&](const QString &why) {
        pdf.truncate(original);
        return setError(error, layerError(why));
    };
    Update update(pdf, x.size);
    const int type0H = update.reserve(), type0V = update.reserve(), cidFont = update.reserve(),
              descriptor = update.reserve(), toUnicode = update.reserve();
    const QByteArray fontEntries = "/VPTLH " + QByteArray::number(type0H) + " 0 R /VPTLV " +
                                   QByteArray::number(type0V) + " 0 R";
    QSet<int> resourcesDone;
    int hidingStart = -1, plainStart = -1;
    for (qsizetype i = 0; i < pages.size() && i < d->pages.size(); ++i) {
        const PageText &text = d->pages[i];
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
        update.write(pages[i], page.trimmed());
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
    update.finish(x);
    return true;
}

bool PdfTextLayerBuilder::appendToFile(const QString &path, Error *error) const
{
    QString problem;
    if (amendFile(path, [&](QByteArray &pdf) { return appendTo(pdf, error); }, &problem))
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
