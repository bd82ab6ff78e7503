#include "KTCMCSVFiles.h"

#include "KTCMImportEncoding.h"
#include "KTExchangeEncodings.h"
#include "KTExportFile.h"

#include "Platform/Foundation/FileIO.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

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

// Where the first line longer than cap bytes starts in the block (a
// negative place: the line the carry's held bytes began), or none.
std::optional<qsizetype> overlongLine(const QByteArray &bytes, qsizetype held, char cutAfter, qint64 cap)
{
    qsizetype start = -held;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == cutAfter) {
            if (i + 1 - start > cap)
                return start;
            start = i + 1;
        }
    }
    if (bytes.size() - start > cap)
        return start;
    return std::nullopt;
}

// Counts the line ends (LF, CR LF, a lone CR) of bytes read in pieces.
class LineCounter {
public:
    void count(const QByteArray &bytes)
    {
        for (const char b : bytes) {
            if (b == '\r' || (b == '\n' && !m_afterCR))
                ++m_ends;
            m_afterCR = b == '\r';
        }
    }
    qint64 line() const { return m_ends + 1; }

private:
    qint64 m_ends = 0;
    bool m_afterCR = false;
};

} // namespace

QString KTCMCSVFiles::outOfMemory(const QString &name)
{
    return QStringLiteral("「%1」を読み込むためのメモリが足りません。").arg(name);
}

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
                                  vp::Encoding *used, QString *message, qint64 pieceBytes, char cutAfter,
                                  qint64 maxLineBytes)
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
    const qint64 lineCap = maxLineBytes > 0 ? std::min(maxLineBytes, cap) : cap;
    const qint64 block = byLines ? std::max<qint64>(pieceBytes, 1) : cap + 1;
    QByteArray carry; // the bytes after the last line end of the block before
    qint64 total = 0;
    bool first = true;
    QString text;
    LineCounter lines;
    for (;;) {
        const QByteArray bytes = file.read(block);
        total += bytes.size();
        if (!byLines && total > cap) {
            *message = tooLarge(name);
            return false;
        }
        const bool atEnd = bytes.size() < block || file.atEnd();
        // The carry holds no line end: only the new block is searched.
        const qsizetype held = carry.size();
        carry += bytes;
        qsizetype cut = carry.size();
        if (byLines) {
            if (const auto start = overlongLine(bytes, held, cutAfter, lineCap)) {
                lines.count(carry.left(held + std::max<qsizetype>(*start, 0)));
                *message = QStringLiteral("「%1」の %2 行目が長すぎて読み込めません。").arg(name).arg(lines.line());
                return false;
            }
            if (!atEnd) {
                const qsizetype lastEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf(cutAfter));
                cut = lastEnd < 0 ? 0 : held + lastEnd + 1;
                if (cut == 0)
                    continue; // no line end yet: the next block completes the line
            }
        }
        const QByteArray piece = carry.left(cut);
        carry.remove(0, cut);
        if (byLines)
            lines.count(piece);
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
