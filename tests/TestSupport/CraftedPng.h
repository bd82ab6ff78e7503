// A PNG whose header names another size than its pixels (its CRC fixed up):
// what a hostile file claims before a single pixel is decoded.
#pragma once

#include <QByteArray>

namespace test_support {

inline QByteArray pngClaimingSize(QByteArray png, quint32 width, quint32 height)
{
    auto put = [&png](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= uchar(png[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, crc ^ 0xffffffffu);
    return png;
}

} // namespace test_support
