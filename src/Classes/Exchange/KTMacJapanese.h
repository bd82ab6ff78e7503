// The MacJapanese text encoding (Shift_JIS with the Mac OS extensions; the
// byte 0x5C reads as "¥" and 0x80 as "\"), in which the old binary address
// books keep their texts. Reading and writing go through our own table.
#pragma once

#include <QByteArray>
#include <QString>

namespace KTMacJapanese {

// Bytes to text. Bytes the encoding does not define become U+FFFD and set
// *ok to false (when given).
QString decode(const char *bytes, qsizetype size, bool *ok = nullptr);
inline QString decode(const QByteArray &bytes, bool *ok = nullptr) { return decode(bytes.constData(), bytes.size(), ok); }
// Text to bytes. Characters the encoding cannot hold become "?" and set *ok
// to false (when given).
QByteArray encode(const QString &text, bool *ok = nullptr);
// True for the first byte of a two-byte code.
inline bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

} // namespace KTMacJapanese
