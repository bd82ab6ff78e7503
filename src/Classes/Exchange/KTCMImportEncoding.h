// Settles the text encoding of a file to import when the user left it to
// the program: a byte-order mark decides; else UTF-16 recognised by its zero
// bytes; else text that is valid UTF-8 is UTF-8; else the Japanese
// encoding (EUC-JP or Shift_JIS, code page 932) under which the bytes decode
// and read most like Japanese text. Plain ASCII counts as Shift_JIS, the
// encoding of most address files from spreadsheets.
#pragma once

#include "Platform/Foundation/TextEncoding.h"

#include <QByteArray>

class QIODevice;

namespace KTCMImportEncoding {

// The most bytes of a file the guess looks at.
inline constexpr qint64 SampleBytes = 1024 * 1024;

// The bytes of a file to guess its encoding from, read from the device's
// current position: the whole file when it is no longer than the sample
// size; else its first sample, cut after its last complete character. A
// first sample of plain ASCII decides nothing, so the sample is then taken
// from the first byte that is not ASCII (the whole ASCII start counts for
// nothing) and the file, read block by block, is never held whole.
QByteArray sample(QIODevice &device, qint64 sampleBytes = SampleBytes);

// The encoding to decode the bytes with; UTF-8 when nothing fits (the later
// decoding then reports the fault).
vp::Encoding guess(const QByteArray &bytes);
// The encoding to use: the chosen one, or the guess for the automatic value.
vp::Encoding resolve(vp::Encoding chosen, const QByteArray &bytes);
// Decodes the bytes (a leading byte-order mark is dropped); false with a
// clear message when they are not valid in the encoding.
bool decode(const QByteArray &bytes, vp::Encoding encoding, QString *text, QString *message);
// The same for one piece of a file read piece by piece: only the first piece
// may start with a byte-order mark.
bool decodePiece(const QByteArray &bytes, vp::Encoding encoding, bool first, QString *text, QString *message);
// True when a line feed byte (0x0A) in the encoding's bytes is always a
// line feed, never part of another character, and the encoding keeps no
// state from line to line: such files can be decoded line by line.
bool decodesByLines(vp::Encoding encoding);

} // namespace KTCMImportEncoding
