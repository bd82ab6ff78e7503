// The two line-oriented text readers share the reading of a UTF-8 file.
#include "KTCommon/KTFileLoader.h"
#include "KTCommon/KTLoadCSVFile.h"

#include "Platform/Foundation/FileIO.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Error.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The lines of the file that are not empty; sets *errorCode on failure.
std::optional<QStringList> readLines(const QString &path, long *errorCode)
{
    const vp::FileIO::ReadResult whole = vp::FileIO::readWhole(path);
    // A failed open does not tell why, so a second look at the path separates a missing file from
    // one that cannot be read.
    if (whole.status == vp::FileIO::ReadStatus::CannotOpen) {
        *errorCode = !QFile::exists(path) ? vp::FileNoSuchFileError
                                            : vp::FileReadNoPermissionError;
        return std::nullopt;
    }
    if (!whole.ok()) {
        *errorCode = vp::FileReadUnknownError;
        return std::nullopt;
    }
    const QByteArray &bytes = whole.bytes;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // One malformed sequence rejects the whole file, so callers don't get text with replacement
    // characters in it.
    if (decoder.hasError()) {
        *errorCode = vp::FileReadUnknownStringEncodingError;
        return std::nullopt;
    }
    // Blank lines vanish here, so "a\n\nb\n" gives two lines and positions in the list are not
    // line numbers of the file.
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

} // namespace

std::optional<QList<QStringList>> KTLoadCSVFile::loadCsvUTF8(const QString &path)
{
    long code = 0;
    const std::optional<QStringList> lines = readLines(path, &code);
    // A failed read and a file without lines both give no result; the code is dropped here.
    if (!lines || lines->isEmpty())
        return std::nullopt;
    QList<QStringList> rows;
    rows.reserve(lines->size());
    // Empty fields are kept, so "a,,c" gives three and columns stay aligned.
    for (const QString &line : *lines)
        rows.append(line.split(QLatin1Char(',')));
    return rows;
}

std::optional<QStringList> KTFileLoader::loadLineBreakDelimiterFile(const QString &path)
{
    long code = 0;
    std::optional<QStringList> lines = readLines(path, &code);
    if (!lines) {
        KTLogDebug(QStringLiteral("error load line break delimiter file code = %1").arg(code));
        return std::nullopt;
    }
    // An empty file also gives no result, but unlike a failed read it is not logged.
    if (lines->isEmpty())
        return std::nullopt;
    return lines;
}
