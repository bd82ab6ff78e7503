// Reading and writing the delimited-text files of the import and export:
// whole files in one encoding, with clear messages for what goes wrong.
#pragma once

#include "Platform/Foundation/TextEncoding.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <new>

class QFile;

namespace KTCMCSVFiles {

// A file read piece by piece has no size cap (the contact limit bounds what
// an import makes); a file held whole (readText, or an encoding that cannot
// be cut at line ends: UTF-32, ISO-2022-JP) is bounded by the platform's
// whole-file read cap, vp::FileIO::maximumReadSize().

// Reads and decodes a file; the automatic encoding is settled from the bytes
// and given back in *used. False with *message when the file cannot be read,
// is too large or is not valid in the encoding.
bool readText(const QString &path, vp::Encoding encoding, QString *text, vp::Encoding *used, QString *message);
// The same read handed over piece by piece, so that a large file is never
// held whole as text: the file is read in blocks of about pieceBytes, each
// cut after a line end (or after the ASCII byte cutAfter), decoded and given
// to the receiver (the whole file is one piece in an encoding that cannot be
// cut at line ends; UTF-16 is cut at its line-end units). A receiver
// answering false stops the read, which still counts as read. An automatic
// encoding is settled from the whole file first, as readText does. A line
// (up to a line end or cutAfter) longer than maxLineBytes (0: the whole-file
// read cap) is refused with a message naming it before more of it is held.
using TextPieceReceiver = std::function<bool(QStringView piece)>;
inline constexpr qint64 DefaultPieceBytes = 1024 * 1024;
bool readTextPieces(const QString &path, vp::Encoding encoding, const TextPieceReceiver &receiver, vp::Encoding *used,
                    QString *message, qint64 pieceBytes = DefaultPieceBytes, char cutAfter = '\n',
                    qint64 maxLineBytes = 0);
// The refusal of a file whose reading ran out of memory: a reader catches
// the allocation failure at its boundary and answers this instead.
QString outOfMemory(const QString &name);

// Why a file to import (shown as name) could not be opened, by its cause: it
// is missing, a folder, or not for this user to read; else the system's text.
QString openFailure(const QFile &file, const QString &name);
// Runs a read; an allocation failure in it sets *error to that refusal.
template <typename Read>
void refuseOutOfMemory(const QString &name, QString *error, Read &&read)
{
    try {
        read();
    } catch (const std::bad_alloc &) {
        *error = outOfMemory(name);
    }
}
// Writes the text atomically; false with *message when a character cannot be
// written in the encoding or the file cannot be written.
bool writeText(const QString &path, const QString &text, vp::Encoding encoding, QString *message);

} // namespace KTCMCSVFiles
