#include "KTCMCSVFiles.h"

#include "KTCMImportEncoding.h"
#include "KTExchangeEncodings.h"
#include "KTExportFile.h"

#include "Platform/Foundation/Error.h"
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
        *message = KTCMCSVFiles::openFailure(file, name);
        return false;
    }
    if (whole && file.size() > vp::FileIO::maximumReadSize()) {
        *message = tooLarge(name);
        return false;
    }
    return true;
}

// The code units of a text read line by line: single bytes of an encoding
// where a line end byte is always a line end, or the 16-bit units of UTF-16
// in either order, where a unit (never part of a surrogate) is. Blocks and
// cuts keep to whole units, so each unit starts at an even place.
struct Units {
    int size = 1;
    bool bigEndian = false;

    char16_t at(const QByteArray &bytes, qsizetype i) const
    {
        if (size == 1)
            return char16_t(uchar(bytes[i]));
        const uchar a = uchar(bytes[i]), b = i + 1 < bytes.size() ? uchar(bytes[i + 1]) : 0xFF;
        return bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }
    bool cutsAfter(const QByteArray &bytes, qsizetype i, char cutAfter) const
    {
        const char16_t u = at(bytes, i);
        return u == u'\n' || u == char16_t(uchar(cutAfter));
    }
    // Where the last line end (or cutAfter) of the bytes ends, or 0.
    qsizetype lastCut(const QByteArray &bytes, char cutAfter) const
    {
        for (qsizetype i = (bytes.size() / size - 1) * size; i >= 0; i -= size)
            if (cutsAfter(bytes, i, cutAfter))
                return i + size;
        return 0;
    }
    // Where the first line longer than cap bytes starts in the block (a
    // negative place: the line the carry's held bytes began), or none.
    std::optional<qsizetype> overlongLine(const QByteArray &bytes, qsizetype held, char cutAfter, qint64 cap) const
    {
        qsizetype start = -held;
        for (qsizetype i = 0; i + size <= bytes.size(); i += size) {
            if (cutsAfter(bytes, i, cutAfter)) {
                if (i + size - start > cap)
                    return start;
                start = i + size;
            }
        }
        if (bytes.size() - start > cap)
            return start;
        return std::nullopt;
    }
};

// The units of the encoding a file is read in line by line, or none when it
// is held whole. UTF-16 takes its order from the byte-order mark, as a whole
// decode does (big-endian without one).
std::optional<Units> unitsOf(vp::Encoding encoding, QFile &file)
{
    if (KTCMImportEncoding::decodesByLines(encoding))
        return Units{};
    if (encoding == vp::Encoding::UTF16BigEndian || encoding == vp::Encoding::UTF16LittleEndian)
        return Units{2, encoding == vp::Encoding::UTF16BigEndian};
    if (encoding == vp::Encoding::Unicode) {
        const QByteArray mark = file.peek(2);
        return Units{2, mark != QByteArray("\xFF\xFE", 2)};
    }
    return std::nullopt;
}

// Counts the line ends (LF, CR LF, a lone CR) of text read in pieces.
class LineCounter {
public:
    explicit LineCounter(Units units) : m_units(units) {}
    void count(const QByteArray &bytes)
    {
        for (qsizetype i = 0; i + m_units.size <= bytes.size(); i += m_units.size) {
            const char16_t u = m_units.at(bytes, i);
            if (u == u'\r' || (u == u'\n' && !m_afterCR))
                ++m_ends;
            m_afterCR = u == u'\r';
        }
    }
    qint64 line() const { return m_ends + 1; }

private:
    Units m_units;
    qint64 m_ends = 0;
    bool m_afterCR = false;
};

} // namespace

QString KTCMCSVFiles::openFailure(const QFile &file, const QString &name)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("「%1」が見つかりません。").arg(name);
    if (info.isDir())
        return QStringLiteral("「%1」はフォルダです。").arg(name);
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
        return QStringLiteral("「%1」を読む権限がありません。").arg(name);
    return QStringLiteral("「%1」を開けません: %2").arg(name, vp::FileIO::openProblem(file));
}

QString KTCMCSVFiles::outOfMemory(const QString &name)
{
    return vp::outOfMemoryError(name).localizedDescription();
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
    // UTF-16 is decoded piece by piece in its settled order, the mark
    // dropped from the first piece.
    const std::optional<Units> units = unitsOf(chosen, file);
    const bool byLines = units.has_value();
    vp::Encoding pieceEncoding = chosen;
    if (units && units->size == 2)
        pieceEncoding = units->bigEndian ? vp::Encoding::UTF16BigEndian : vp::Encoding::UTF16LittleEndian;
    const qint64 cap = vp::FileIO::maximumReadSize();
    const qint64 lineCap = maxLineBytes > 0 ? std::min(maxLineBytes, cap) : cap;
    const qint64 unit = units ? units->size : 1;
    const qint64 block = byLines ? std::max<qint64>(pieceBytes / unit, 1) * unit : cap + 1;
    QByteArray carry; // the bytes after the last line end of the block before
    qint64 total = 0;
    bool first = true;
    QString text;
    LineCounter lines(units.value_or(Units{}));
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
        if (units) {
            if (const auto start = units->overlongLine(bytes, held, cutAfter, lineCap)) {
                lines.count(carry.left(held + std::max<qsizetype>(*start, 0)));
                *message = QStringLiteral("「%1」の %2 行目が長すぎて読み込めません。").arg(name).arg(lines.line());
                return false;
            }
            if (!atEnd) {
                const qsizetype lastEnd = units->lastCut(bytes, cutAfter);
                cut = lastEnd == 0 ? 0 : held + lastEnd;
                if (cut == 0)
                    continue; // no line end yet: the next block completes the line
            }
        }
        const QByteArray piece = carry.left(cut);
        carry.remove(0, cut);
        if (byLines)
            lines.count(piece);
        if (!piece.isEmpty() || first) {
            if (!KTCMImportEncoding::decodePiece(piece, pieceEncoding, first, &text, message))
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
