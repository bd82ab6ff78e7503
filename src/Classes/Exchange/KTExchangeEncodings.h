// The encodings files can be read and written in beyond those the platform
// layer converts: Mac Japanese (our own table) and Shift_JIS X0213 (glibc
// iconv), under the platform's encoding numbers, and every other encoding
// through the platform layer.
#pragma once

#include "Platform/Foundation/TextEncoding.h"

#include <QByteArray>
#include <QString>

namespace KTExchangeEncodings {

// Platform numbers of the two (0x80000000 + the lower-level table value).
inline constexpr quint64 MacJapaneseNumber = 0x80000001ULL;
inline constexpr quint64 ShiftJISX0213Number = 0x80000628ULL;
inline const vp::Encoding MacJapanese = static_cast<vp::Encoding>(MacJapaneseNumber);
inline const vp::Encoding ShiftJISX0213 = static_cast<vp::Encoding>(ShiftJISX0213Number);

// The number as an encoding that can be converted here, else Invalid.
vp::Encoding fromNumber(quint64 number);
bool isSupported(vp::Encoding encoding);
QString localizedName(vp::Encoding encoding);

// Bytes to text; a null string when the bytes are not valid in the encoding.
QString decode(const QByteArray &bytes, vp::Encoding encoding);
// Index of the first character the encoding cannot hold, or -1.
qsizetype firstUnconvertible(const QString &text, vp::Encoding encoding);
// Text to bytes; a null array when a character cannot be written.
QByteArray encode(const QString &text, vp::Encoding encoding);

} // namespace KTExchangeEncodings
