/*
 * Packs files into one password-protected container and unpacks them again, from memory, from disk
 * or from a command line. On the way in, seal compresses and then enciphers a file's bytes, the
 * result is appended to the data part, and a table entry records where it lies; the table is
 * sealed last with the same password. On the way out, the header is checked first, then the table
 * is opened and its entries bounded, and a file is opened when it is asked for. Later steps slice
 * the buffer without checking again, so they depend on those earlier checks.
 */
#include "Classes/Network/KTContainerPassword.h"
#include "Classes/Network/KTArchive.h"

#include "Classes/Network/KTCryptor.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Written at byte 4 of the header and compared for equality on reading, so raising it makes
// existing containers unreadable unless unarchiverWithData learns to accept both values.
constexpr quint32 formatVersion = 1;
// Magic (4 bytes), version (4), then table length, data offset and data length as 64-bit numbers
// at bytes 8, 16 and 24: 4 + 4 + 3 * 8 = 32.
constexpr int headerLength = 32;
// Fixed part of one table entry: two dates, four 64-bit numbers.
constexpr quint64 entryFixedLength = 6 * 8;
// Counted in UTF-8 bytes, not characters, and applied when a table is read.
constexpr quint64 maxNameLength = 1024;

// Reads little-endian fields from a byte range without passing its end.
class Reader {
public:
    // Keeps a reference, so the byte array must outlive the reader and stay unchanged while it is
    // in use.
    explicit Reader(const QByteArray &data) : m_data(data) {}
    bool u64(quint64 *out)
    {
        // A failed read leaves the position and the output as they were. Because the position
        // advances only after such a test, it cannot pass the size, and the subtraction in
        // remaining() cannot wrap.
        if (remaining() < 8)
            return false;
        *out = qFromLittleEndian<quint64>(m_data.constData() + m_pos);
        m_pos += 8;
        return true;
    }
    bool f64(double *out)
    {
        quint64 bits;
        if (!u64(&bits))
            return false;
        std::memcpy(out, &bits, sizeof bits);
        return true;
    }
    bool bytes(quint64 length, QByteArray *out)
    {
        // Comparing with what remains, rather than adding length to the position, keeps a huge
        // length from wrapping; it also makes the narrowing casts below harmless.
        if (remaining() < length)
            return false;
        *out = m_data.mid(qsizetype(m_pos), qsizetype(length));
        m_pos += length;
        return true;
    }
    quint64 remaining() const { return quint64(m_data.size()) - m_pos; }

private:
    const QByteArray &m_data;
    quint64 m_pos = 0;
};

void putU64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian<quint64>(v, b);
    out.append(b, 8);
}

void putF64(QByteArray &out, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Going through putU64 gives a double the same little-endian byte order that Reader::f64
    // expects.
    putU64(out, bits);
}

// Dates are stored as seconds since 1970 with the milliseconds as a fraction: 1500 ms becomes 1.5.
// An invalid date becomes 0 and so reads back as the start of 1970, not as invalid.
double seconds(const QDateTime &t) { return t.isValid() ? double(t.toMSecsSinceEpoch()) / 1000.0 : 0.0; }
QDateTime fromSeconds(double s) { return QDateTime::fromMSecsSinceEpoch(qint64(s * 1000.0), QTimeZone::utc()); }

// Compression has to come first, since enciphered bytes hardly shrink. open() undoes the two steps
// in reverse order.
std::optional<QByteArray> seal(const QByteArray &plain, const QString &password, vp::Error *error)
{
    const std::optional<QByteArray> packed = KTArchive::gzipDeflate(plain);
    if (!packed)
        return std::nullopt;
    return KTCryptor::encryptData(*packed, password, error);
}

// Deciphering errors are passed on as KTCryptor reports them; a failure to inflate is reported
// here, with name telling which part was damaged. limit caps the inflated size in bytes.
std::optional<QByteArray> open(const QByteArray &blob, const QString &password, qint64 limit, const QString &name,
                               vp::Error *error)
{
    const std::optional<QByteArray> packed = KTCryptor::decryptData(blob, password, error);
    if (!packed)
        return std::nullopt;
    std::optional<QByteArray> plain = KTArchive::gzipInflate(*packed, limit);
    if (!plain)
        vp::setError(error, KTArchive::errorForErrorCode(KTArchive::CorruptedData,
                                                         QStringLiteral("Failed to extract data for %1").arg(name)));
    return plain;
}

// Hands back the result of setError, so that a bool method can report a file problem and return in
// one statement.
bool fileError(vp::Error *error, const QString &path, const QString &message)
{
    return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError, message,
                                         {{QString::fromLatin1(vp::FilePathErrorKey), path}}));
}

} // namespace

bool KTArchive::isGzippedData(const QByteArray &data)
{
    return data.size() > 2 && uchar(data[0]) == 0x1F && uchar(data[1]) == 0x8B;
}

std::optional<QByteArray> KTArchive::gzipInflate(const QByteArray &data, qint64 limit)
{
    // Mirrors gzipDeflate, which leaves empty data without a gzip header; zlib would treat zero
    // bytes as a truncated stream, and an empty file could not be restored.
    if (data.isEmpty())
        return data;
    z_stream stream{};
    // 15 + 32: a zlib or gzip header is recognised.
    if (inflateInit2(&stream, 47) != Z_OK)
        return std::nullopt;
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    int status = Z_OK;
    char chunk[16384];
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_SYNC_FLUSH);
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        // Tested before the chunk is appended, so the output never exceeds limit, while exactly
        // limit bytes are accepted. With a limit of 20000, the first full chunk of 16384 fits and
        // a second one would make 32768, so it stops.
        if (out.size() + produced > limit) {
            // Any status other than Z_STREAM_END serves here; it makes the result below count as
            // failed.
            status = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // truncated input
    }
    const bool ended = status == Z_STREAM_END;
    // inflateEnd comes first in the condition so that zlib's state is released on failure too.
    // Data that stops before the end of its stream yields none, not the part inflated so far.
    if (inflateEnd(&stream) != Z_OK || !ended)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> KTArchive::gzipDeflate(const QByteArray &data)
{
    if (data.isEmpty())
        return data;
    z_stream stream{};
    // 31 is 15 + 16: the largest window, with a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the worst-case size, which lets a single deflate call with Z_FINISH
    // complete the stream without a loop. The buffer is cut to the real length afterwards.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const qsizetype length = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.truncate(length);
    return out;
}

// The layout is an entry count followed by the entries, in name order because the map is sorted.
// The field order must match unpackMataData exactly, as nothing in the bytes labels a field:
// originalLength stands before length.
QByteArray KTArchive::packMataData(const QMap<QString, KTArchiveMetaData> &entries)
{
    if (entries.isEmpty())
        return {};
    QByteArray out;
    putU64(out, quint64(entries.size()));
    for (const KTArchiveMetaData &e : entries) {
        putF64(out, seconds(e.created));
        putF64(out, seconds(e.updated));
        putU64(out, e.offset);
        putU64(out, e.originalLength);
        putU64(out, e.length);
        const QByteArray name = e.fileName.toUtf8();
        putU64(out, quint64(name.size()));
        out.append(name);
    }
    return out;
}

// Rejects the whole table at the first bad entry, so a caller gets either a complete map or none.
// An empty table is refused as well. Should a name occur twice, the later entry replaces the
// earlier.
std::optional<QMap<QString, KTArchiveMetaData>> KTArchive::unpackMataData(const QByteArray &table, quint64 dataLength)
{
    Reader r(table);
    quint64 count = 0;
    // Each entry takes at least its fixed part: a count beyond that is a lie.
    if (!r.u64(&count) || count == 0 || count > r.remaining() / entryFixedLength)
        return std::nullopt;
    QMap<QString, KTArchiveMetaData> entries;
    for (quint64 i = 0; i < count; ++i) {
        KTArchiveMetaData e;
        double created = 0, updated = 0;
        quint64 nameLength = 0;
        QByteArray name;
        if (!r.f64(&created) || !r.f64(&updated) || !r.u64(&e.offset) || !r.u64(&e.originalLength) || !r.u64(&e.length)
            || !r.u64(&nameLength) || nameLength > maxNameLength || !r.bytes(nameLength, &name))
            return std::nullopt;
        // Subtracting avoids a sum that could wrap around. With dataLength 1000 and offset 900, a
        // length of 100 passes and 101 is refused. unarchiveData relies on this when it slices the
        // data.
        if (e.offset > dataLength || e.length > dataLength - e.offset)
            return std::nullopt;
        e.fileName = QString::fromUtf8(name);
        e.created = fromSeconds(created);
        e.updated = fromSeconds(updated);
        entries.insert(e.fileName, e);
    }
    return entries;
}

std::optional<QByteArray> KTArchive::archiveFilesToData(const QStringList &paths, const QString &password,
                                                        vp::Error *error)
{
    QMap<QString, KTArchiveMetaData> entries;
    QByteArray dataPart;
    QStringList seen;
    for (const QString &path : paths) {
        const QString canonical = QFileInfo(path).absoluteFilePath();
        // Skips a file listed twice, for example by its relative and its full path, before it is
        // read and enciphered again. Two different files with the same name are not caught here,
        // as their paths differ.
        if (seen.contains(canonical))
            continue;
        seen << canonical;
        const QFileInfo info(path);
        // A missing path aborts the whole pack, whereas a folder or a symbolic link to something
        // that exists is skipped silently below.
        if (!info.exists()) {
            fileError(error, path, QStringLiteral("No such file : %1").arg(path));
            return std::nullopt;
        }
        if (!info.isFile() || info.isSymLink())
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            fileError(error, path, f.errorString());
            return std::nullopt;
        }
        const QByteArray content = f.readAll();
        const std::optional<QByteArray> blob = seal(content, password, error);
        if (!blob)
            return std::nullopt;
        KTArchiveMetaData e;
        e.fileName = info.fileName();
        // Not every file system records a creation time; the modification time stands in for it
        // then.
        e.created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        e.updated = info.lastModified();
        // Relative to the start of the data part and taken before the blob is appended. The table
        // precedes the data in the container, but its size is not known yet, so absolute positions
        // could not be stored.
        e.offset = quint64(dataPart.size());
        e.length = quint64(blob->size());
        e.originalLength = quint64(content.size());
        entries.insert(e.fileName, e);
        dataPart.append(*blob);
    }
    // Reached when the list was empty or held nothing but skipped paths. Stopping here matters
    // because unpackMataData would refuse a table without entries.
    if (entries.isEmpty()) {
        vp::setError(error, errorForErrorCode(CorruptedData, QStringLiteral("No file to pack")));
        return std::nullopt;
    }
    const std::optional<QByteArray> table = seal(packMataData(entries), password, error);
    if (!table)
        return std::nullopt;
    QByteArray out = QByteArrayLiteral("KTMA");
    char v[4];
    qToLittleEndian<quint32>(formatVersion, v);
    out.append(v, 4);
    putU64(out, quint64(table->size()));
    // With a sealed table of 200 bytes the data starts at 232; reading demands exactly this value.
    putU64(out, quint64(table->size()) + headerLength);
    putU64(out, quint64(dataPart.size()));
    out.append(*table);
    out.append(dataPart);
    return out;
}

bool KTArchive::archiveFiles(const QStringList &paths, const QString &destination, const QString &password,
                             vp::Error *error)
{
    const std::optional<QByteArray> data = archiveFilesToData(paths, password, error);
    if (!data)
        return false;
    QString problem;
    if (!vp::FileIO::writeAtomically(destination, *data, &problem))
        return fileError(error, destination, problem);
    return true;
}

std::optional<KTArchive> KTArchive::unarchiverWithData(const QByteArray &data, const QString &password, vp::Error *error)
{
    // The size test must stay ahead of the fixed-position reads below, which do no bounds checks
    // of their own.
    if (data.size() < headerLength || data.left(4) != "KTMA") {
        vp::setError(error, errorForErrorCode(InvalidMagic, QStringLiteral("Invalid file format")));
        return std::nullopt;
    }
    const quint32 version = qFromLittleEndian<quint32>(data.constData() + 4);
    if (version != formatVersion) {
        vp::setError(error, errorForErrorCode(InvalidVersion, QStringLiteral("Not supported archive version : %1").arg(version)));
        return std::nullopt;
    }
    const quint64 tableLength = qFromLittleEndian<quint64>(data.constData() + 8);
    const quint64 dataOffset = qFromLittleEndian<quint64>(data.constData() + 16);
    const quint64 dataLength = qFromLittleEndian<quint64>(data.constData() + 24);
    // Cannot wrap, as at least headerLength bytes are known to be there. In the test below, the
    // table length is compared first so that size - tableLength cannot wrap either. The parts must
    // fill the container exactly: 1232 bytes with a table of 200 require a data length of 1000.
    const quint64 size = quint64(data.size()) - headerLength;
    // Compared without overflow: each part must fit what is there.
    if (tableLength > size || dataLength != size - tableLength || dataOffset != tableLength + headerLength) {
        vp::setError(error, errorForErrorCode(InvalidDataLength,
                                              QStringLiteral("Invalid data length : %1").arg(quint64(data.size()))));
        return std::nullopt;
    }
    const QByteArray block = data.mid(headerLength, qsizetype(tableLength));
    // The table holds at most a fixed part and a name per 16 bytes of block.
    const std::optional<QByteArray> table =
        open(block, password, qint64(tableLength) * 64 + 4096, QStringLiteral("table of contents"), error);
    if (!table)
        return std::nullopt;
    std::optional<QMap<QString, KTArchiveMetaData>> entries = unpackMataData(*table, dataLength);
    if (!entries) {
        vp::setError(error, errorForErrorCode(CorruptedData, QStringLiteral("Failed to extract data for %1")
                                                                 .arg(QStringLiteral("table of contents"))));
        return std::nullopt;
    }
    // The archive keeps the password and the still enciphered container, so files can be opened
    // later one at a time. It is built after the checks above because unarchiveData trusts the
    // offset and the entries.
    KTArchive archive;
    archive.m_password = password;
    archive.m_data = data;
    archive.m_dataOffset = dataOffset;
    archive.m_metaData = std::move(*entries);
    return archive;
}

std::optional<KTArchive> KTArchive::unarchiverWithURL(const QString &path, const QString &password, vp::Error *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError, f.errorString(),
                                      {{QString::fromLatin1(vp::FilePathErrorKey), path}}));
        return std::nullopt;
    }
    return unarchiverWithData(f.readAll(), password, error);
}

std::optional<QByteArray> KTArchive::unarchiveData(const QString &name, vp::Error *error) const
{
    const auto it = m_metaData.constFind(name);
    if (it == m_metaData.cend()) {
        vp::setError(error, errorForErrorCode(CorruptedData, QStringLiteral("Failed to extract data for %1").arg(name)));
        return std::nullopt;
    }
    // Offset and length were bounded when the table was read, so the slice lies within the data
    // part.
    const QByteArray blob = m_data.mid(qsizetype(m_dataOffset + it->offset), qsizetype(it->length));
    // Inflating stops once the output passes the recorded length, or the default limit if that is
    // smaller. The size comparison below catches output that is too short.
    std::optional<QByteArray> plain = open(blob, m_password, qint64(qMin<quint64>(it->originalLength, DefaultInflateLimit)),
                                           name, error);
    if (plain && quint64(plain->size()) != it->originalLength) {
        vp::setError(error, errorForErrorCode(CorruptedData, QStringLiteral("Failed to extract data for %1").arg(name)));
        return std::nullopt;
    }
    return plain;
}

bool KTArchive::unarchiveFromURL(const QString &path, const QString &folder, const QString &password, vp::Error *error)
{
    const std::optional<KTArchive> archive = unarchiverWithURL(path, password, error);
    if (!archive)
        return false;
    // Resolves symbolic links in the folder's own path and is empty when the folder does not
    // exist. The resolved form is what each target's parent is compared with further down.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return fileError(error, folder, QStringLiteral("The directory is not existed : %1").arg(folder));
    // Every name is one plain component inside the folder, checked before
    // anything is written.
    for (const QString &name : archive->fileList())
        if (!vp::isSafeFileName(name) || name == QLatin1String(".") || name == QLatin1String(".."))
            return vp::setError(error, errorForErrorCode(CorruptedData, QStringLiteral("Failed to extract data for %1").arg(name)));
    for (const KTArchiveMetaData &e : archive->metaData()) {
        // Files are opened and written one after another, so a failure here returns false with the
        // earlier files already in place.
        const std::optional<QByteArray> content = archive->unarchiveData(e.fileName, error);
        if (!content)
            return false;
        const QString target = QDir(root).filePath(e.fileName);
        // A symbolic link already standing at the target is refused, and the parent must be the
        // folder itself, not one beneath it.
        if (QFileInfo(target).isSymLink() || QFileInfo(target).absolutePath() != root)
            return fileError(error, target, QStringLiteral("Refused : %1").arg(target));
        QString problem;
        if (!vp::FileIO::writeAtomically(target, *content, &problem))
            return fileError(error, target, problem);
        QFile written(target);
        // The times are set after the write, on the file in its final place, and need an open
        // file. They are best effort: if the file cannot be opened or a time cannot be set,
        // unpacking still succeeds.
        if (written.open(QIODevice::ReadWrite)) {
            written.setFileTime(e.updated, QFileDevice::FileModificationTime);
            written.setFileTime(e.created, QFileDevice::FileBirthTime);
        }
    }
    return true;
}

QString KTArchive::errorCodeString(long code)
{
    switch (code) {
    case InvalidMagic: return QStringLiteral("KTArchiveErrorInvalidMagic");
    case InvalidDataLength: return QStringLiteral("KTArchiveErrorInvalidDataLength");
    case InvalidVersion: return QStringLiteral("KTArchiveErrorInvalidVersion");
    case CorruptedData: return QStringLiteral("KTArchiveErrorCorruptedData");
    default: return QStringLiteral("KTArchiveErrorUnKnown");
    }
}

// The symbolic name from errorCodeString travels with the code and the message into an error of
// this class's domain.
vp::Error KTArchive::errorForErrorCode(long code, const QString &message)
{
    return KTCryptor::namedError(ErrorDomain, code, errorCodeString(code), message);
}

// Returns a process exit code, 0 for success and 1 for any failure, and prints its messages to
// stderr.
int KTArchive::runArchiverWithArgc(int argc, const char *const *argv)
{
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("ktcontainer");
    // Both modes need three arguments after the mode, which with the program name makes five.
    if (argc < 5) {
        std::fprintf(stderr, "\nPack/Unpack Utility \n\nUsage:\n");
        std::fprintf(stderr, "Pack: ./%s -pack password outfile infile1 [infile2, infile3...] \n", qPrintable(program));
        std::fprintf(stderr, "Unpack: ./%s -unpack password infile outdir\n", qPrintable(program));
        std::fprintf(stderr, "(%s)\n", KTContainerPassword::usage());
        return 1;
    }
    const QByteArray mode = argv[1];
    // Checked before the password is read, so a mistyped mode ends the run without touching the
    // password source.
    if (mode != "-pack" && mode != "-unpack") {
        std::fprintf(stderr, "first argument must be -pack or -unpack : %s\n", argv[1]);
        return 1;
    }
    QString password;
    if (!KTContainerPassword::readForTool(argv[2], &password))
        return 1;
    vp::Error error;
    bool ok = false;
    QString out;
    if (mode == "-pack") {
        out = QString::fromLocal8Bit(argv[3]);
        QStringList inputs;
        // Everything from the fifth argument on is an input file when packing.
        for (int i = 4; i < argc; ++i)
            inputs << QString::fromLocal8Bit(argv[i]);
        ok = archiveFiles(inputs, out, password, &error);
    } else if (mode == "-unpack") {
        ok = unarchiveFromURL(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), password, &error);
    } else {
        std::fprintf(stderr, "first argument must be -pack or -unpack : %s\n", argv[1]);
        return 1;
    }
    const char *word = mode == "-pack" ? "Packing" : "Unpacking";
    if (ok) {
        std::fprintf(stderr, "%s was success. \n out : [%s]\n", word, qPrintable(out));
        return 0;
    }
    std::fprintf(stderr, "%s was failed : %s\n", word, qPrintable(error.localizedDescription()));
    return 1;
}
