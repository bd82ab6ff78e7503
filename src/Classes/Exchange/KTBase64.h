// Base64 as the vCard photo lines and the XML address format write and read
// it: 64 characters a line, a last line of its own for a final group of one
// or two bytes; reading skips everything outside the alphabet.
#pragma once

#include <QByteArray>
#include <QString>

namespace KTBase64 {

// Standard alphabet with "=" padding. A line feed after every 48 input bytes
// and after the last complete three-byte groups; a final one- or two-byte
// group follows on a line of its own, with no line feed after it.
QString encodeBase64(const QByteArray &data);
// Bytes of the alphabet characters of the text (padding and white space
// skipped, a final single character dropped); empty for a text that holds a
// character outside ASCII.
QByteArray decodeBase64(const QString &text);

} // namespace KTBase64
