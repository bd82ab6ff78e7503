#include "KTCMCSVFiles.h"

#include "KTCMImportEncoding.h"
#include "KTExchangeEncodings.h"
#include "KTExportFile.h"

#include "Platform/Foundation/FileIO.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString tooLarge(const QString &name)
{
    return QStringLiteral("「%1」は大きすぎて読み込めません。").arg(name);
}

// Opens the file; one held whole must not be larger than the read cap.
bool openForImport(QFile &file, const QString &name, bool whole, QString *message)
{
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("「%1」を開けません: %2").arg(name, file.errorString());
        return false;
    }
    if (whole && file.size() > vp::FileIO::maximumReadSize()) {
        *message = tooLarge(name);
        return false;
    }
    return true;
}

} // namespace

bool KTCMCSVFiles::readText(const QString &path, vp::Encoding encoding, QString *text, vp::Encoding *used,
                            QString *message)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!openForImport(file, name, true, message))
        return false;
    const qint64 cap = vp::FileIO::maximumReadSize();
    const QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap) {
        *message = tooLarge(name);
        return false;
    }
    const vp::Encoding chosen = KTCMImportEncoding::resolve(encoding, bytes);
    if (used)
        *used = chosen;
    return KTCMImportEncoding::decode(bytes, chosen, text, message);
}

bool KTCMCSVFiles::readTextPieces(const QString &path, vp::Encoding encoding, const TextPieceReceiver &receiver,
                                  vp::Encoding *used, QString *message, qint64 pieceBytes, char cutAfter)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!openForImport(file, name, false, message))
        return false;
    vp::Encoding chosen = encoding;
    if (encoding == vp::Encoding::Automatic) {
        // Guessed from a bounded sample, then read from the start.
        chosen = KTCMImportEncoding::guess(KTCMImportEncoding::sample(file));
        file.seek(0);
    }
    if (used)
        *used = chosen;
    const bool byLines = KTCMImportEncoding::decodesByLines(chosen);
    const qint64 cap = vp::FileIO::maximumReadSize();
    const qint64 block = byLines ? std::max<qint64>(pieceBytes, 1) : cap + 1;
    QByteArray carry; // the bytes after the last line end of the block before
    qint64 total = 0;
    bool first = true;
    QString text;
    for (;;) {
        const QByteArray bytes = file.read(block);
        total += bytes.size();
        if (!byLines && total > cap) {
            *message = tooLarge(name);
            return false;
        }
        const bool atEnd = bytes.size() < block || file.atEnd();
        carry += bytes;
        qsizetype cut = carry.size();
        if (!atEnd) {
            cut = std::max(carry.lastIndexOf('\n'), carry.lastIndexOf(cutAfter)) + 1;
            if (cut == 0) {
                // No line end yet: the next block completes the line, unless
                // the "line" is already beyond what is ever held whole.
                if (carry.size() > cap) {
                    *message = tooLarge(name);
                    return false;
                }
                continue;
            }
        }
        const QByteArray piece = carry.left(cut);
        carry.remove(0, cut);
        if (!piece.isEmpty() || first) {
            if (!KTCMImportEncoding::decodePiece(piece, chosen, first, &text, message))
                return false;
            first = false;
            if (!receiver(text))
                return true;
        }
        if (atEnd)
            return true;
    }
}

bool KTCMCSVFiles::writeText(const QString &path, const QString &text, vp::Encoding encoding, QString *message)
{
    KTExportFile file(path, encoding);
    if (file.write(text) && file.commit())
        return true;
    *message = file.message();
    return false;
}
