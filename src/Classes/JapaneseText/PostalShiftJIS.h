// Shift_JIS (code page 932) conversion for the postal dictionaries, their
// look-up service and panels. Encoding uses the table's one-way fallbacks, so
// that U+2212 MINUS SIGN and U+301C WAVE DASH reach the bytes 81 7C and 81 60
// that the dictionaries hold; decoding is strict.
#pragma once

#include <QByteArray>
#include <QString>

namespace postal {

// The text in Shift_JIS; a null array when any character cannot be written.
QByteArray toShiftJIS(const QString &text);
// NUL-free Shift_JIS bytes to text; a null string when they are not valid.
QString fromShiftJIS(const char *bytes, qsizetype length);
inline QString fromShiftJIS(const QByteArray &bytes) { return fromShiftJIS(bytes.constData(), bytes.size()); }
inline QString fromShiftJIS(const char *text) { return fromShiftJIS(text, text ? qsizetype(qstrlen(text)) : 0); }
// The index of the first UTF-16 unit that cannot be written on its own in
// Shift_JIS (a surrogate half never can), or -1.
qsizetype firstUnconvertibleUnit(const QString &text);

} // namespace postal
