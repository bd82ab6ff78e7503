#include "Platform/Print/PdfPageFills.h"

#include <cmath>

namespace vp {
namespace {

// The longest number written: a sign, ten digits, a point, and the space.
constexpr int kNumberRoom = 24;

// Writes a number with nine significant digits at most, the fraction cut
// (not rounded) and left out when it is zero, followed by a space; returns
// the end of what it wrote.
char *writeNumber(char *out, double value)
{
    if (std::isnan(value)) {
        *out++ = '0';
        *out++ = ' ';
        return out;
    }
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    // Most of a barcode's numbers are small whole ones.
    if (value < 10000 && value == double(int(value))) {
        const int whole = int(value);
        if (whole >= 1000)
            *out++ = char('0' + whole / 1000);
        if (whole >= 100)
            *out++ = char('0' + whole / 100 % 10);
        if (whole >= 10)
            *out++ = char('0' + whole / 10 % 10);
        *out++ = char('0' + whole % 10);
        *out++ = ' ';
        return out;
    }
    // Page coordinates stay far below the whole part's limit; beyond it
    // (an infinity) the limit stands in.
    const bool huge = !(value < 4294967295.0);
    unsigned whole = huge ? 4294967295u : unsigned(value);
    int fraction = huge ? 0 : int((value - double(whole)) * 1e9);
    if (fraction >= 1000000000) {
        ++whole;
        fraction = 0;
    }
    char digits[10];
    int n = 0;
    for (unsigned w = whole; w; w /= 10)
        digits[n++] = char('0' + w % 10);
    if (n == 0)
        *out++ = '0';
    // The fraction keeps the digits the whole part leaves of the nine.
    int place = 100000000;
    for (int i = n; i > 0; --i) {
        *out++ = digits[i - 1];
        fraction /= 10;
        place /= 10;
    }
    if (fraction) {
        *out++ = '.';
        for (; place; place /= 10)
            *out++ = char('0' + fraction / place % 10);
    }
    *out++ = ' ';
    return out;
}

char *writeText(char *out, const char *text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

char *writeMatrix(char *out, const QTransform &m)
{
    for (double v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()})
        out = writeNumber(out, v);
    return writeText(out, "cm\n");
}

} // namespace

QByteArray pdfPageFills(const QList<PageFill> &fills, const QTransform &deviceToPage)
{
    qsizetype room = 0;
    for (const PageFill &fill : fills)
        room += 64 + 12 * kNumberRoom + (4 * kNumberRoom + 3) * fill.rects.size();
    QByteArray out(room, Qt::Uninitialized);
    char *at = out.data();
    for (const PageFill &fill : fills) {
        if (fill.rects.isEmpty())
            continue;
        at = writeText(at, "q\n");
        at = writeMatrix(at, deviceToPage);
        at = writeMatrix(at, fill.toDevice);
        at = writeText(at, "0 0 0 rg\n");
        for (const QRectF &r : fill.rects) {
            for (double v : {r.x(), r.y(), r.width(), r.height()})
                at = writeNumber(at, v);
            at = writeText(at, "re\n");
        }
        at = writeText(at, "f\nQ\n");
    }
    out.truncate(at - out.constData());
    return out;
}

} // namespace vp
