// The old-address converter over its text dictionary: an old address (a
// municipality as it was before a merger, down to the district) matches a
// query that begins with it; the longest matching old addresses give the
// candidates. Every length read from the block or the file is checked.
#include "PMConv.h"

#include "Platform/Foundation/TextEncoding.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int RecordSize = 96;
constexpr qint64 MaxDictionaryBytes = 64 * 1024 * 1024;

struct Entry {
    QString oldAddress;
    QByteArray fields[5]; // Shift_JIS: zip, prefecture, city, district, rest
    unsigned char kind = 0;
    QByteArray office;
};

struct State {
    std::vector<Entry> entries;
    // The last search's records and the pointers handed out.
    std::vector<std::unique_ptr<unsigned char[]>> records;
    std::vector<unsigned char *> recordPointers;
    std::vector<QByteArray> strings;
};

// Goes through memcpy because some offsets, such as 129 and 154, are not aligned for their type.
// The offset must leave sizeof(T) bytes inside the block.
template <typename T>
T read(const unsigned char *block, int offset)
{
    T v;
    std::memcpy(&v, block + offset, sizeof v);
    return v;
}

template <typename T>
void write(unsigned char *block, int offset, T v)
{
    std::memcpy(block + offset, &v, sizeof v);
}

State *stateOf(const unsigned char *block)
{
    return read<State *>(block, 200);
}

QByteArray sjis(const QString &text)
{
    return vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS);
}

// Returns false at the first malformed line, possibly with entries already added, so the caller
// has to discard the state on failure.
bool load(const QString &path, State &state)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxDictionaryBytes)
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("VPPMCONV 1"))
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The untrimmed line is split: trimming first would strip a trailing tab, and a line with
        // an empty office would then give 7 columns instead of 8.
        const QStringList cols = lines[i].split(QLatin1Char('\t'));
        if (cols.size() != 8 || cols[0].isEmpty())
            return false;
        Entry e;
        e.oldAddress = cols[0];
        for (int k = 0; k < 5; ++k)
            e.fields[k] = sjis(cols[k + 1]);
        bool ok = false;
        const int kind = cols[6].toInt(&ok);
        if (!ok || kind < 0 || kind > 255)
            return false;
        e.kind = static_cast<unsigned char>(kind);
        e.office = sjis(cols[7].trimmed());
        state.entries.push_back(std::move(e));
    }
    return true;
}

} // namespace

extern "C" int PMConv_Open(unsigned char *block)
{
    if (!block)
        return -1;
    // Failure is recorded first, so the early returns below leave 1 in the block.
    write<qint16>(block, 129, 1);
    const unsigned length = block[0];
    // With at most 127 bytes, the terminator checked at 1 + length lies no later than offset 128,
    // the last byte of the path field.
    if (length == 0 || length > 127 || block[1 + length] != 0)
        return -1;
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(block + 1), int(length));
    auto state = std::make_unique<State>();
    if (!load(path, *state))
        return -1;
    // The block takes ownership here; PMConv_Close() deletes the state.
    write<State *>(block, 200, state.release());
    write<qint16>(block, 129, 0);
    return 0;
}

extern "C" int PMConv_Search(unsigned char *block)
{
    State *state = block ? stateOf(block) : nullptr;
    if (!state)
        return -1;
    // Pointers handed out by the previous search become invalid here, even if this search then
    // fails.
    state->records.clear();
    state->recordPointers.clear();
    state->strings.clear();
    write<qint32>(block, 172, 1);
    write<quint32>(block, 268, 0);
    write<unsigned char **>(block, 272, nullptr);
    const char *query = read<const char *>(block, 154);
    const unsigned length = block[153];
    // The C string must be exactly as long as its length byte says, which also rules out a query
    // over 255 bytes.
    if (!query || std::strlen(query) != length)
        return -1;
    // Matching runs on decoded text, so half of a two-byte Shift_JIS character cannot match.
    const QString text = vp::TextEncoding::decode(QByteArray(query, int(length)), vp::Encoding::ShiftJIS);
    // The first pass finds the longest match: if old addresses of 6 and 9 characters both fit,
    // best is 9 and the second pass skips the shorter one.
    qsizetype best = 0;
    for (const Entry &e : state->entries)
        if (text.startsWith(e.oldAddress))
            best = std::max(best, e.oldAddress.size());
    if (best == 0) {
        write<qint32>(block, 172, 0);
        return 0;
    }
    const quint32 covered = quint32(sjis(text.left(best)).size());
    for (const Entry &e : state->entries) {
        if (e.oldAddress.size() != best || !text.startsWith(e.oldAddress))
            continue;
        auto record = std::make_unique<unsigned char[]>(RecordSize);
        std::memset(record.get(), 0, RecordSize);
        write<quint32>(record.get(), 0, covered);
        static const int offsets[5] = {37, 46, 55, 64, 73};
        for (int k = 0; k < 5; ++k) {
            state->strings.push_back(e.fields[k]);
            // Growing the vector moves the QByteArray objects but not their character data, so
            // pointers stored earlier stay good.
            write<const char *>(record.get(), offsets[k], state->strings.back().constData());
        }
        record[81] = e.kind;
        state->strings.push_back(e.office);
        write<const char *>(record.get(), 84, state->strings.back().constData());
        state->recordPointers.push_back(record.get());
        state->records.push_back(std::move(record));
    }
    // Published after the loop, because push_back may move the pointer array as it grows.
    write<quint32>(block, 268, quint32(state->recordPointers.size()));
    write<unsigned char **>(block, 272, state->recordPointers.data());
    write<qint32>(block, 172, 0);
    return 0;
}

extern "C" void PMConv_Close(unsigned char *block)
{
    if (!block)
        return;
    delete stateOf(block);
    // Clearing the pointer lets a second close do nothing and makes a later search return -1.
    write<State *>(block, 200, nullptr);
}
