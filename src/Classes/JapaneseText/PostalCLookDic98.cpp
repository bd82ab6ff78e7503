// The postal dictionary engine: maps the dictionary file, walks one chain of
// blocks per search and decodes the front-coded records. Every length and
// offset read from the file is checked before use; see the header for what a
// damaged file does.
#include "Classes/JapaneseText/PostalCLookDic98.h"
#include "PostalAddressRules.h"
#include "Classes/JapaneseText/PostalDictionaryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace postal;

namespace {

// Copies text into a fixed buffer, cutting at a character boundary so that the
// copy stays valid Shift_JIS.
void copyBounded(char *destination, int capacity, const char *text)
{
    // Room for the terminator is kept back: with capacity 4 and two two-byte characters, the
    // second would need 2 + 2 > 3, so one is copied and the NUL lands at index 2.
    int n = 0;
    for (const char *p = text; *p;) {
        const int len = charLength(p);
        if (n + len > capacity - 1)
            break;
        std::memcpy(destination + n, p, size_t(len));
        n += len;
        p += len;
    }
    destination[n] = 0;
}

} // namespace

// The matcher keeps pointers into this object's key and search buffers. Whatever is written there
// in place, a rebuilt key or a changed first character, is what the next match sees.
CLookDic98::CLookDic98(bool officeMode)
    : m_officeMode(officeMode), m_matcher(officeMode, m_prevKey, m_searchAddr)
{
}

CLookDic98::~CLookDic98()
{
    // A caller that forgot Close must not leak the mapping.
    CloseFile();
}

// Spreads first characters over 256 chains by adding the lead and trail byte: 0x82 0xA9 gives 130
// + 169 = 299, so 43. The casts matter because plain char may be signed and would yield a negative
// index.
int CLookDic98::KeyHash(const char *text)
{
    const int n = charLength(text);
    if (n == 2)
        return (uint8_t(text[0]) + uint8_t(text[1])) % 256;
    return n == 1 ? uint8_t(text[0]) % 256 : 0;
}

void CLookDic98::CloseFile()
{
    m_reader.CloseFile();
    // The index was obtained through the reader's file, so the pointer goes when the file does.
    // NextZipRecord then finds no chain and hands out an empty line.
    m_zipChain = nullptr;
    m_zipMatches.clear();
    m_zipNext = 0;
}

// Puts the reader at the head of a chain. A shared count of 0 makes the next readRecord open a
// block header, and a first block of 0 means an empty chain.
void CLookDic98::startChain(uint32_t firstBlock)
{
    m_nextBlock = firstBlock;
    m_sharedCount = 0;
    m_prevKey[0] = 0;
    m_prevKeyLen = 0;
    m_reader.restartBudget();
}

// Rebuilds the next record's key in m_prevKey and fills the codes. linkOffset picks which of the
// block's three links is followed: 0 for postal codes, 1 for addresses, 2 for offices. A false
// result with the failed flag clear is the normal end of the chain; damage sets the flag as well.
bool CLookDic98::readRecord(int linkOffset, char *code, char *oldCode, char *extra)
{
    code[0] = oldCode[0] = extra[0] = 0;
    if (m_reader.failed || !m_reader.isOpen())
        return false;
    m_reader.shortRead = false;
    // A nonzero count, read at the end of the previous record, means that this record continues
    // the same block. The count is in units of two bytes, so 3 keeps the first 6 bytes of the old
    // key.
    if (m_sharedCount > 0) {
        // The new key begins with the first share characters of the previous
        // one, which the buffer still holds.
        const int share = 2 * m_sharedCount;
        // A share longer than the previous key would take in stale bytes beyond its end, so it
        // counts as damage.
        if (share > m_prevKeyLen) {
            m_reader.failed = true;
            return false;
        }
        m_prevKeyLen = share;
    } else {
        if (m_nextBlock == 0)
            return false;
        const uint32_t block = m_nextBlock;
        m_reader.Seek(block);
        uint32_t links[3];
        // All three links are read although one is used, because the prefecture byte follows them.
        for (uint32_t &link : links)
            link = m_reader.ReadLong();
        m_nextBlock = links[linkOffset];
        // Chains run forward through the file; a link back (or to itself)
        // would loop, so the chain ends after this block.
        if (m_nextBlock != 0 && m_nextBlock <= block)
            m_nextBlock = 0;
        m_blockPref = m_reader.ReadByte();
        m_prevKeyLen = 0;
    }
    m_prevKey[m_prevKeyLen] = 0;
    if (m_reader.shortRead || !m_reader.ReadKey(m_prevKey, m_prevKeyLen)) {
        // The half-built key is emptied so that nothing later matches or prints it.
        m_prevKey[0] = 0;
        m_prevKeyLen = 0;
        m_reader.failed = true;
        return false;
    }
    m_reader.ReadCodes(code, oldCode);
    if (m_reader.isKindJ())
        m_reader.ReadExtraNumber(extra);
    // This count belongs to the following record; 0 makes the next call move on to the next block.
    // The short-read test after it also covers the codes and the extra number.
    m_sharedCount = m_reader.ReadByte();
    if (m_reader.shortRead) {
        m_reader.failed = true;
        return false;
    }
    return true;
}

// Reads the whole chain once and keeps it in memory. Keys are joined in one string without
// terminators and found by offset and length, so keys of 6 and 10 bytes start at 0 and 6; offsets
// stay valid when the string grows.
void CLookDic98::indexForwardChain(postal::ForwardChain &chain)
{
    while (!m_reader.atEnd && !m_reader.failed) {
        postal::ForwardRecord r {};
        char extra[8];
        if (!readRecord(0, r.code, r.oldCode, extra))
            break;
        r.blockPref = m_blockPref;
        r.keyOffset = uint32_t(chain.keys.size());
        r.keyLength = uint16_t(m_prevKeyLen);
        chain.keys.append(m_prevKey, size_t(m_prevKeyLen));
        chain.records.push_back(r);
    }
    // Records read before the damage stay usable; the flag lets a search report the failure after
    // them.
    chain.damaged = m_reader.failed;
    const auto &records = chain.records;
    // Sorts record numbers instead of records, so the records keep file order and a number doubles
    // as a file position.
    auto sortBy = [&](std::vector<uint32_t> &order, auto field) {
        order.resize(records.size());
        for (uint32_t i = 0; i < records.size(); ++i)
            order[i] = i;
        const auto before = [&](uint32_t a, uint32_t b) { return std::strcmp(field(records[a]), field(records[b])) < 0; };
        // A chain written in code order needs no sorting: file order is then
        // the stable order.
        if (!std::is_sorted(order.begin(), order.end(), before))
            std::stable_sort(order.begin(), order.end(), before);
    };
    sortBy(chain.byCode, [](const postal::ForwardRecord &r) { return r.code; });
    sortBy(chain.byOldCode, [](const postal::ForwardRecord &r) { return r.oldCode; });
}

void CLookDic98::findZipMatches()
{
    m_zipMatches.clear();
    m_zipNext = 0;
    if (!m_zipChain)
        return;
    // The codes that begin with the digits stand together in code order.
    const size_t n = std::strlen(m_searchCode);
    // Up to five digits are looked up in the old codes, six or more in the new ones: "100"
    // searches oldCode, "1000001" searches code.
    const bool byCode = n > 5;
    const auto &records = m_zipChain->records;
    const std::vector<uint32_t> &order = byCode ? m_zipChain->byCode : m_zipChain->byOldCode;
    auto compared = [&](uint32_t i) {
        return std::strncmp(byCode ? records[i].code : records[i].oldCode, m_searchCode, n);
    };
    // Both binary searches need the order sorted by the same code field that is compared here. For
    // "10" among 060, 100, 101 and 150 they give positions 1 and 3, so 100 and 101 match. An empty
    // search compares equal to every code and selects the whole chain.
    const auto first = std::partition_point(order.begin(), order.end(), [&](uint32_t i) { return compared(i) < 0; });
    const auto last = std::partition_point(first, order.end(), [&](uint32_t i) { return compared(i) == 0; });
    m_zipMatches.assign(first, last);
    // Ascending record numbers put the matches back into file order.
    std::sort(m_zipMatches.begin(), m_zipMatches.end());
}

// Hands out one match per call, and an empty line once there are no more. Damage in the chain is
// reported after the last match, not before.
void CLookDic98::NextZipRecord(char *out)
{
    out[0] = 0;
    if (!m_zipChain || m_reader.failed)
        return;
    if (m_zipNext < m_zipMatches.size()) {
        const postal::ForwardRecord &r = m_zipChain->records[m_zipMatches[m_zipNext++]];
        // The record becomes the current one, as if just read.
        std::memcpy(m_prevKey, m_zipChain->keys.data() + r.keyOffset, r.keyLength);
        // The stored key has no terminator of its own, so it is added here.
        m_prevKey[r.keyLength] = 0;
        m_prevKeyLen = r.keyLength;
        m_blockPref = r.blockPref;
        ComposeLine(out, kWorkSize, r.code, r.oldCode, m_prevKey, nullptr);
        m_found = true;
        return;
    }
    if (m_zipChain->damaged)
        m_reader.failed = true;
}

void CLookDic98::NextZip(char *out)
{
    out[0] = 0;
    char work[kWorkSize];
    NextZipRecord(work);
    if (work[0])
        m_matcher.FormatLine(out, kLineSize, work);
}

// Builds code, old code, prefecture and key separated by tabs, plus the extra number for kind J
// files when one is passed. Text that does not fit is cut, and the Shift_JIS columns are cut
// between characters.
void CLookDic98::ComposeLine(char *destination, int capacity, const char *code, const char *oldCode,
                             const char *key, const char *extra)
{
    int n = 0;
    auto put = [&](const char *text, bool wholeCharacters) {
        for (const char *p = text; *p;) {
            const int len = wholeCharacters ? charLength(p) : 1;
            if (n + len > capacity - 1)
                return;
            std::memcpy(destination + n, p, size_t(len));
            n += len;
            p += len;
        }
    };
    destination[0] = 0;
    // The smaller limit wins, so a larger work buffer still receives at most kLineSize - 1 bytes.
    const int limit = std::min(capacity, kLineSize);
    capacity = limit;
    put(code, false);
    put("\t", false);
    put(oldCode, false);
    put("\t", false);
    put(m_matcher.PrefectureName(m_blockPref), true);
    put("\t", false);
    put(key, true);
    if (extra && m_reader.isKindJ()) {
        put("\t", false);
        put(extra, false);
    }
    destination[n] = 0;
}

int CLookDic98::FindText(const char *text, const char *part)
{
    // An empty part counts as not found, whereas strstr would report offset 0.
    if (!text || !part || !*part)
        return -1;
    const char *found = std::strstr(text, part);
    return found ? int(found - text) : -1;
}

const char *CLookDic98::SkipSpaces(const char *text)
{
    const int space = tables().ideographicSpace;
    while (*text == ' ' || *text == '\t' || charAt(text) == space)
        text = nextChar(text);
    return text;
}

// Removes at most one word; the first table entry that fits wins, so table order matters if one
// word begins another.
const char *CLookDic98::SkipCompanyPrefix(const char *text)
{
    for (const std::string &word : tables().companyWords)
        if (startsWith(text, word))
            return text + word.size();
    return text;
}

// Clears the state of the previous search before opening. On failure the failed flag stays set,
// which makes the later Next calls return empty lines.
bool CLookDic98::beginSearch(const char *path)
{
    m_reader.failed = false;
    m_nextBlock = 0;
    m_sharedCount = 0;
    m_found = false;
    CloseFile();
    if (!m_reader.OpenFile(path) || !m_reader.CheckMagic()) {
        m_reader.failed = true;
        return false;
    }
    return true;
}

bool CLookDic98::OpenZip(const char *path, const char *digits)
{
    if (!beginSearch(path))
        return false;
    const char *d = digits ? digits : "";
    const size_t len = std::strlen(d);
    auto digit = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : -1; };
    // The first two digits choose one of 100 chains: "1000001" gives 10 and a lone "1" also gives
    // 10. Empty input or a non-digit in those places leaves chain 0.
    int chain = 0;
    if (len >= 2) {
        if (digit(d[0]) >= 0 && digit(d[1]) >= 0)
            chain = digit(d[0]) * 10 + digit(d[1]);
    } else if (len == 1 && digit(d[0]) >= 0) {
        chain = digit(d[0]) * 10;
    }
    startChain(m_reader.ReadIndexEntry(chain));
    if (m_reader.shortRead)
        m_nextBlock = 0;
    // Zeroing first guarantees a terminator, since at most kCodeSize - 1 bytes are copied over it.
    std::memset(m_searchCode, 0, sizeof m_searchCode);
    std::memcpy(m_searchCode, d, std::min<size_t>(len, kCodeSize - 1));
    // The chain's records are read once per mapping; later searches of the
    // same chain only compare codes.
    // A damaged chain is kept in its index; this search fails only after
    // handing out the records before the damage.
    m_zipChain = m_reader.file()->forwardChain(chain, [this](postal::ForwardChain &c) { indexForwardChain(c); });
    findZipMatches();
    // Indexing may have run the reader to the end or into damage. The flags are cleared because
    // NextZipRecord gives nothing while failed is set.
    m_reader.failed = false;
    m_reader.atEnd = false;
    return true;
}

bool CLookDic98::OpenAddr(const char *path, const char *text)
{
    if (!beginSearch(path))
        return false;
    m_partialLine[0] = 0;
    const char *t = text ? text : "";
    const char *searched;
    // An office search sets prefIndex to -1, which switches off the prefecture test in
    // NextAddrRecord. Otherwise PrefectureLength sets it while measuring the part to skip.
    if (m_officeMode) {
        m_matcher.prefIndex = -1;
        searched = SkipSpaces(SkipCompanyPrefix(t));
    } else {
        searched = t + m_matcher.PrefectureLength(t);
    }
    copyBounded(m_searchAddr, kKeySize, searched);
    m_countyLen = m_matcher.CountyLength(m_searchAddr);
    const int base = m_officeMode ? kOfficeChainBase : kAddressChainBase;
    m_reader.shortRead = false;
    // The chain is chosen by the first character after any county, so a search with and without
    // the county reaches the same chain.
    startReverseChain(m_reader.ReadIndexEntry(base + KeyHash(m_searchAddr + m_countyLen)));
    m_matcher.bestLength = 0;
    return true;
}

void CLookDic98::startReverseChain(uint32_t firstBlock)
{
    const bool shortRead = m_reader.shortRead;
    startChain(firstBlock);
    if (shortRead)
        m_nextBlock = 0;
    m_addrChain = nullptr;
    m_addrNext = 0;
    if (m_nextBlock == 0 || !m_reader.file())
        return; // nothing to read: readRecord ends the search at once
    // Building the index moves these flags. They are put back so that the search starts as if
    // nothing had been read; nextReverseRecord then replays them record by record.
    const bool atEnd = m_reader.atEnd, failed = m_reader.failed;
    m_addrChain = m_reader.file()->reverseChain(m_nextBlock, m_officeMode ? 2 : 1,
                                       [this](postal::ReverseChain &c) { indexReverseChain(c); });
    m_reader.atEnd = atEnd;
    m_reader.failed = failed;
}

void CLookDic98::indexReverseChain(postal::ReverseChain &chain)
{
    // As NextAddrRecord reads: until a read fails or leaves the reader at
    // the end of the file.
    for (;;) {
        postal::ReverseRecord r {};
        if (!readRecord(m_officeMode ? 2 : 1, r.code, r.oldCode, r.extra))
            break;
        r.blockPref = m_blockPref;
        // Kept per record so that a replay stops after the same record as a direct read would.
        r.atEndAfter = m_reader.atEnd;
        r.keyOffset = uint32_t(chain.keys.size());
        r.keyLength = uint16_t(m_prevKeyLen);
        // Worked out once per key: every reverse search of the chain skips it.
        r.countyLength = m_officeMode ? 0 : uint16_t(m_matcher.CountyLength(m_prevKey));
        chain.keys.append(m_prevKey, size_t(m_prevKeyLen));
        chain.records.push_back(r);
        if (m_reader.atEnd || m_reader.failed)
            break;
    }
    chain.damaged = m_reader.failed;
    chain.atEnd = m_reader.atEnd;
}

// Replays a record from the index, restoring the key, prefecture and end flag that readRecord
// would have left. Without an index it falls through to readRecord, which ends at once when there
// is no block.
bool CLookDic98::nextReverseRecord(char *code, char *oldCode, char *extra)
{
    if (!m_addrChain)
        return readRecord(m_officeMode ? 2 : 1, code, oldCode, extra);
    const auto &records = m_addrChain->records;
    if (m_addrNext >= records.size()) {
        // Past the last record the outputs and flags take the values a failed readRecord leaves,
        // including the failure of a damaged chain.
        code[0] = oldCode[0] = extra[0] = 0;
        if (m_addrChain->damaged) {
            m_prevKey[0] = 0;
            m_prevKeyLen = 0;
            m_reader.failed = true;
        }
        m_reader.atEnd = m_reader.atEnd || m_addrChain->atEnd;
        return false;
    }
    const postal::ReverseRecord &r = records[m_addrNext++];
    std::memcpy(m_prevKey, m_addrChain->keys.data() + r.keyOffset, r.keyLength);
    m_prevKey[r.keyLength] = 0;
    m_prevKeyLen = r.keyLength;
    m_prevCountyLen = r.countyLength;
    m_blockPref = r.blockPref;
    m_reader.atEnd = r.atEndAfter;
    std::memcpy(code, r.code, sizeof r.code);
    std::memcpy(oldCode, r.oldCode, sizeof r.oldCode);
    std::memcpy(extra, r.extra, sizeof r.extra);
    return true;
}

void CLookDic98::NextAddrRecord(char *out)
{
    out[0] = 0;
    if (m_reader.atEnd || m_reader.failed)
        return;
    const Tables &t = tables();
    const char space[3] = {char(t.ideographicSpace >> 8), char(t.ideographicSpace & 0xFF), 0};
    do {
        char code[12], oldCode[8], extra[8];
        if (!nextReverseRecord(code, oldCode, extra))
            return;
        const char *start = m_prevKey;
        if (m_officeMode) {
            // The office name follows the key's first ideographic space. The
            // county rule is not applied to an office key: it would scan into
            // the name and skip past a 郡 there (郡山市役所).
            const int at = FindText(start, space);
            // The 2 steps over the two-byte space itself. A key without that space is matched from
            // its beginning.
            if (at >= 0)
                start = SkipSpaces(SkipCompanyPrefix(start + at + 2));
        } else if (m_countyLen == 0) {
            // A county in the key is skipped when the search names none; if the search has one,
            // the key is compared from its start.
            start += m_addrChain ? m_prevCountyLen : m_matcher.CountyLength(m_prevKey);
        }
        const int r = m_matcher.matchRecord(start);
        // A negative prefIndex accepts records of any prefecture.
        const bool prefectureOk = m_matcher.prefIndex < 0 || m_matcher.prefIndex == m_blockPref;
        const char *extraText = m_reader.isKindJ() ? extra : nullptr;
        // Results of 256 and above are not returned: the line is kept in m_partialLine, replacing
        // an earlier one, and the loop goes on. Results from 1 to 255 end the call with a hit, and
        // 0 moves to the next record.
        if (r >= 256) {
            if (prefectureOk)
                ComposeLine(m_partialLine, kKeySize, code, oldCode, m_prevKey, extraText);
        } else if (r != 0 && prefectureOk) {
            ComposeLine(out, kWorkSize, code, oldCode, m_prevKey, extraText);
            m_found = true;
            return;
        }
    } while (!m_reader.atEnd && !m_reader.failed);
}

void CLookDic98::NextAddr(char *out)
{
    m_matcher.matchEnd = nullptr;
    out[0] = 0;
    if (!m_reader.isOpen() || m_reader.failed)
        return;
    const Tables &t = tables();
    char *first = m_searchAddr + m_countyLen;
    const int c = charAt(first);
    // With nothing or a wildcard in first place there is no definite character to hash, so no
    // chain can be chosen.
    if (c == 0 || c == t.question || c == t.star)
        return;
    char work[kWorkSize];
    NextAddrRecord(work);
    if (work[0]) {
        m_matcher.FormatLine(out, kLineSize, work);
        return;
    }
    // The variant spelling is tried only if the search has found nothing so far. Once a record was
    // returned, the end of its chain ends the search.
    if (m_found || m_reader.failed)
        return;
    const int v = m_matcher.VariantChar(c);
    // The replacement is written over the original in place, so both must be two bytes long. The
    // test also turns away -1, the answer for no variant.
    if (v < 0x100 || charLength(first) != 2)
        return;
    const char saved[2] = {first[0], first[1]};
    first[0] = char(v >> 8);
    first[1] = char(v & 0xFF);
    const int base = m_officeMode ? kOfficeChainBase : kAddressChainBase;
    m_reader.shortRead = false;
    // The variant hashes differently and needs its own chain: か (0x82A9) gives 43, while カ
    // (0x834A) gives 131 + 74 = 205.
    startReverseChain(m_reader.ReadIndexEntry(base + KeyHash(first)));
    NextAddrRecord(work);
    if (work[0]) {
        m_matcher.FormatLine(out, kLineSize, work);
        return;
    }
    // The original is restored only when the variant finds nothing. After a hit the variant stays
    // in the buffer, so that further calls match the rest of its chain with the same text.
    first[0] = saved[0];
    first[1] = saved[1];
}

void CLookDic98::Close()
{
    CloseFile();
}

// Matches a key against a search without reading a record. Both go into the engine's own buffers,
// where the matcher looks, so the current key and search text are overwritten. Null counts as
// empty, and the raw matchRecord result is returned.
int CLookDic98::MatchKey(const char *key, const char *search)
{
    copyBounded(m_prevKey, kKeySize, key ? key : "");
    m_prevKeyLen = int(std::strlen(m_prevKey));
    copyBounded(m_searchAddr, kKeySize, search ? search : "");
    m_countyLen = m_matcher.CountyLength(m_searchAddr);
    const char *start = m_prevKey;
    if (m_countyLen == 0)
        start += m_matcher.CountyLength(m_prevKey);
    return m_matcher.matchRecord(start);
}
