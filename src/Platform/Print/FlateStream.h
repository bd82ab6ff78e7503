// A compressor of short streams into the zlib format (RFC 1950 around
// deflate data of RFC 1951) that PDF readers decode as /FlateDecode. It is
// made for the PDF text layer's streams of a few kilobytes each, thousands
// a run: it codes with the fixed Huffman codes, so a stream costs no tree
// building, only its matching and its bits.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace vp {

class FlateStream {
public:
    FlateStream();
    ~FlateStream();
    FlateStream(const FlateStream &) = delete;
    FlateStream &operator=(const FlateStream &) = delete;

    // The zlib stream of data: one block of fixed codes, or stored blocks
    // when those would be larger than data (data that does not compress).
    QByteArray compress(QByteArrayView data);

    // The farthest back a match reaches.
    static constexpr qsizetype Window = 32768;

private:
    // Where each hash of three bytes was last seen, counted from the start
    // of the first stream compressed: a stream starts past every position
    // of the streams before, so entries from those are stale without the
    // table being cleared.
    std::unique_ptr<qint64[]> m_head;
    qint64 m_base = 0;
};

} // namespace vp
