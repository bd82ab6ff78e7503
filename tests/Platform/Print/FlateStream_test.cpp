// The text layer's compressor, read back by zlib as PDF readers read a
// /FlateDecode stream: every input comes back byte for byte, from a fresh
// compressor and from one that has compressed other streams before, and
// data that does not compress is stored rather than grown.
#include "Platform/Print/FlateStream.h"

#include <QByteArray>
#include <QList>

#include <random>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray randomBytes(qsizetype n, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray out(n, Qt::Uninitialized);
    for (char &c : out)
        c = char(random());
    return out;
}

// Lines like those of a page's text stream.
QByteArray pageLikeText(qsizetype n)
{
    std::mt19937 random(7);
    QByteArray out = "\nEMC\nQ\nBT\n3 Tr\n/VPTLV 1 Tf\n";
    while (out.size() < n) {
        out += "0 " + QByteArray::number(-int(random() % 30000) / 1000.0) + " Td <";
        out += QByteArray::number(int(random() % 400 + 1), 16).toUpper().rightJustified(4, '0') + "> Tj\n";
    }
    out.truncate(n);
    return out;
}

// The same random bytes twice, the second copy distance bytes after the
// first, with a run of one byte between that the copies do not contain.
QByteArray copyAtDistance(qsizetype distance)
{
    QByteArray copy = randomBytes(64, 3);
    for (char &c : copy)
        c = char(c | 0x80);
    return copy + QByteArray(distance - copy.size(), 'a') + copy;
}

QByteArray inflated(const QByteArray &z, qsizetype expectedSize)
{
    QByteArray out(expectedSize + 1, Qt::Uninitialized);
    uLongf size = uLongf(out.size());
    const int rc = uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                              reinterpret_cast<const Bytef *>(z.constData()), uLong(z.size()));
    if (rc != Z_OK)
        return QByteArray("inflate failed: ") + zError(rc);
    out.truncate(qsizetype(size));
    return out;
}

enum class Size { Any, Compressed, Stored };

struct Case {
    const char *name;
    QByteArray data;
    Size size;
};

QList<Case> cases()
{
    QByteArray repeats;
    for (int i = 0; i < 200; ++i)
        repeats += "1 0 0 1 72.5 700 Tm <0041> Tj\n";
    return {
        {"empty", QByteArray(), Size::Any},
        {"one byte", QByteArray("x"), Size::Any},
        {"two bytes", QByteArray("\xff\x00", 2), Size::Any},
        {"three bytes", QByteArray("abc"), Size::Any},
        {"many repeats", repeats, Size::Compressed},
        {"a run longer than the longest match", QByteArray(1000, ' '), Size::Compressed},
        {"a run of 258 and one more", QByteArray(259, '\0'), Size::Compressed},
        {"a copy at the farthest distance", copyAtDistance(vp::FlateStream::Window), Size::Compressed},
        {"a copy one byte too far", copyAtDistance(vp::FlateStream::Window + 1), Size::Compressed},
        {"random bytes", randomBytes(1000, 1), Size::Stored},
        {"random bytes over several stored blocks", randomBytes(200000, 2), Size::Stored},
        {"100 KB of page text", pageLikeText(100000), Size::Compressed},
    };
}

TEST(FlateStreamTest, EveryInputComesBackThroughZlib)
{
    vp::FlateStream reused;
    // Twice over, so that each input also meets a table full of the others.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases()) {
            SCOPED_TRACE(c.name);
            const QByteArray z = reused.compress(c.data);
            EXPECT_EQ(inflated(z, c.data.size()), c.data);
            EXPECT_EQ(vp::FlateStream().compress(c.data), z) << "a used compressor writes what a fresh one does";
            const qsizetype blocks = std::max<qsizetype>(1, (c.data.size() + 65534) / 65535);
            EXPECT_LE(z.size(), c.data.size() + 5 * blocks + 6);
            if (c.size == Size::Stored) {
                EXPECT_EQ(z.size(), c.data.size() + 5 * blocks + 6);
            } else if (c.size == Size::Compressed) {
                EXPECT_LT(z.size(), c.data.size() / 2);
            }
        }
    }
}

TEST(FlateStreamTest, MatchesReachBackAsFarAsTheWindowAndNoFarther)
{
    vp::FlateStream flate;
    const qsizetype within = flate.compress(copyAtDistance(vp::FlateStream::Window)).size();
    const qsizetype beyond = flate.compress(copyAtDistance(vp::FlateStream::Window + 1)).size();
    // The second copy as one match of a few bytes, or as 64 literals.
    EXPECT_GT(beyond - within, 50);
}

} // namespace
