// Compressing one address side's text stream (about a kilobyte), as the PDF
// text layer does a thousand times a run: with our fixed-code compressor,
// and with zlib set up as the layer once used it (level 1, a 4 KB window,
// reset for each stream).
#include "Platform/Print/FlateStream.h"

#include <QByteArray>

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

// The shape of a postcard's text: the postal code's seven boxes, columns of
// address and name in vertical writing, each opened by its actual text, and
// the sender's lines.
QByteArray pageStream()
{
    QByteArray s = "\nEMC\nQ\nBT\n3 Tr\n/VPTLH 1 Tf\n";
    for (int i = 0; i < 7; ++i)
        s += "14 0 0 14 " + QByteArray::number(125.5 + 20.25 * i) + " 386.125 Tm <" +
             QByteArray::number(i + 1, 16).rightJustified(4, '0') + "> Tj\n";
    int code = 8;
    const int columns[] = {8, 7, 5, 4};
    for (int c = 0; c < 4; ++c) {
        s += "/Span << /ActualText <FEFF";
        for (int k = 0; k < columns[c]; ++k)
            s += QByteArray::number(0x6771 + 37 * k + c, 16).toUpper();
        s += "> >> BDC\n/VPTLV 1 Tf\n";
        s += "0 -16 16 0 " + QByteArray::number(250 - 28.5 * c) + " 340.5 Tm <" +
             QByteArray::number(code++, 16).toUpper().rightJustified(4, '0') + "> Tj\n";
        for (int k = 1; k < columns[c]; ++k)
            s += "0 " + QByteArray::number(-1.54 - 0.013 * (k % 5)) + " Td <" +
                 QByteArray::number(code++ % 60 + 8, 16).toUpper().rightJustified(4, '0') + "> Tj\n";
        s += "EMC\n";
    }
    s += "ET\n";
    return s;
}

void BM_PageStreamFlateStream(benchmark::State &state)
{
    const QByteArray page = pageStream();
    vp::FlateStream flate;
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray z = flate.compress(page);
        size = z.size();
        benchmark::DoNotOptimize(z.constData());
    }
    state.counters["in"] = double(page.size());
    state.counters["out"] = double(size);
}
BENCHMARK(BM_PageStreamFlateStream);

void BM_PageStreamZlib(benchmark::State &state)
{
    const QByteArray page = pageStream();
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 12, 5, Z_DEFAULT_STRATEGY) != Z_OK) {
        state.SkipWithError("deflateInit2 failed");
        return;
    }
    QByteArray out(qsizetype(deflateBound(&z, uLong(page.size()))), Qt::Uninitialized);
    for (auto _ : state) {
        deflateReset(&z);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(page.constData()));
        z.avail_in = uInt(page.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
            state.SkipWithError("deflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["in"] = double(page.size());
    state.counters["out"] = double(z.total_out);
    deflateEnd(&z);
}
BENCHMARK(BM_PageStreamZlib);

} // namespace
