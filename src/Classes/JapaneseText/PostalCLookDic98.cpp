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

constexpr int kHeaderSize = 256;
constexpr char kMagicJ[] = "MorvekZJDic";
constexpr char kMagicT[] = "MorvekZTDic";
constexpr int kMagicLength = 11;

// Copies text into a fixed buffer, cutting at a character boundary so that the
// copy stays valid Shift_JIS.
void copyBounded(char *destination, int capacity, const char *text)
{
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

CLookDic98::CLookDic98(bool officeMode)
    : m_officeMode(officeMode)
{
    secondPass = false;
    bestLength = 0;
}

CLookDic98::~CLookDic98()
{
    // A caller that forgot Close must not leak the mapping.
    CloseFile();
}

void CLookDic98::Seek(int64_t position)
{
    const auto length = int64_t(m_mapLength);
    if (position < 0)
        position = length;
    m_readPos = std::min(position, length);
    m_atEnd = position >= length;
}

uint32_t CLookDic98::ReadIndexEntry(int index)
{
    Seek(kHeaderSize + 4 * int64_t(index));
    return ReadLong();
}

uint32_t CLookDic98::ReadLong()
{
    uint8_t b[4];
    ReadBytes(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void CLookDic98::ReadBytes(uint8_t *destination, int count)
{
    if (count <= 0)
        return;
    m_budget -= count;
    if (m_budget < 0) {
        // The chain has read more than the whole file: it loops or its blocks
        // overlap. End the search.
        m_failed = true;
        m_atEnd = true;
        m_shortRead = true;
        std::memset(destination, 0, size_t(count));
        return;
    }
    const auto length = int64_t(m_mapLength);
    if (m_mapBase && m_readPos + count < length) {
        std::memcpy(destination, m_mapBase + m_readPos, size_t(count));
        m_readPos += count;
        return;
    }
    const int64_t left = m_mapBase ? std::max<int64_t>(0, length - m_readPos) : 0;
    const int64_t copied = std::min<int64_t>(left, count);
    if (copied > 0)
        std::memcpy(destination, m_mapBase + m_readPos, size_t(copied));
    if (copied < count) {
        std::memset(destination + copied, 0, size_t(count - copied));
        m_shortRead = true;
    }
    m_readPos = length;
    m_atEnd = true;
}

void CLookDic98::UnreadByte()
{
    if (m_readPos > 0)
        --m_readPos;
    if (m_readPos < int64_t(m_mapLength))
        m_atEnd = false;
}

uint8_t CLookDic98::ReadByte()
{
    uint8_t b = 0;
    ReadBytes(&b, 1);
    return b;
}

bool CLookDic98::ReadKey(char *key, int &length)
{
    // The key's characters are taken straight from the mapping: two bytes per
    // character while the bytes are a lead byte and its trail byte, up to the
    // first byte below 0x80, which is left for the codes.
    if (!m_mapBase) {
        m_shortRead = m_atEnd = true;
        return false;
    }
    const auto end = int64_t(m_mapLength);
    int64_t pos = m_readPos;
    while (pos < end && m_mapBase[pos] >= 0x80) {
        const uint8_t b = m_mapBase[pos];
        if (pos + 1 >= end) {
            m_shortRead = true;
            break;
        }
        const uint8_t b2 = m_mapBase[pos + 1];
        // Only a real two-byte Shift_JIS character may stand in a key.
        const bool leadOk = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const bool trailOk = b2 >= 0x40 && b2 <= 0xFC && b2 != 0x7F;
        if (!leadOk || !trailOk || length + 2 > kKeySize - 1) {
            m_readPos = pos;
            return false;
        }
        key[length++] = char(b);
        key[length++] = char(b2);
        pos += 2;
    }
    m_budget -= pos - m_readPos;
    m_readPos = pos;
    key[length] = 0;
    if (m_budget < 0 || m_shortRead || pos >= end) {
        // A key that runs to the end of the file has no codes after it.
        m_failed = m_budget < 0;
        m_atEnd = true;
        m_shortRead = true;
        return false;
    }
    return true;
}

void CLookDic98::ReadCodes(char *code, char *oldCode)
{
    uint8_t b[6];
    if (m_mapBase && m_readPos + 6 < int64_t(m_mapLength) && m_budget >= 6) {
        std::memcpy(b, m_mapBase + m_readPos, 6);
        m_readPos += 6;
        m_budget -= 6;
    } else {
        ReadBytes(b, 6);
    }
    const int lengthCode = b[0] >> 4;
    char digits[12];
    digits[0] = char(0x30 + (b[0] & 0x0F));
    for (int i = 1; i < 6; ++i) {
        digits[2 * i - 1] = char(0x30 + (b[i] >> 4));
        digits[2 * i] = char(0x30 + (b[i] & 0x0F));
    }
    digits[11] = 0;
    int codeLength = 11;
    if (std::memcmp(digits + 7, "0000", 4) == 0) {
        codeLength = 7;
    } else {
        const char *mark = static_cast<const char *>(std::memchr(digits, ':', 11));
        if (mark)
            codeLength = int(mark - digits);
    }
    std::memcpy(code, digits, size_t(codeLength));
    code[codeLength] = 0;

    if (lengthCode != 0) {
        int n = lengthCode == 6 ? 5 : lengthCode;
        n = std::min(n, codeLength);
        std::memcpy(oldCode, code, size_t(n));
        oldCode[n] = 0;
        return;
    }
    uint8_t e[3];
    ReadBytes(e, 3);
    oldCode[0] = char(0x30 + (e[0] & 0x0F));
    oldCode[1] = char(0x30 + (e[1] >> 4));
    oldCode[2] = char(0x30 + (e[1] & 0x0F));
    oldCode[3] = char(0x30 + (e[2] >> 4));
    oldCode[4] = char(0x30 + (e[2] & 0x0F));
    oldCode[5] = 0;
    if (oldCode[3] == '0' && oldCode[4] == '0')
        oldCode[3] = 0;
}

void CLookDic98::ReadExtraNumber(char *destination)
{
    uint8_t b[2];
    ReadBytes(b, 2);
    std::snprintf(destination, 6, "%u", unsigned(b[0]) | (unsigned(b[1]) << 8));
}

int CLookDic98::KeyHash(const char *text)
{
    const int n = charLength(text);
    if (n == 2)
        return (uint8_t(text[0]) + uint8_t(text[1])) % 256;
    return n == 1 ? uint8_t(text[0]) % 256 : 0;
}

bool CLookDic98::OpenFile(const char *path)
{
    CloseFile();
    m_readPos = 0;
    m_atEnd = false;
    m_file = postal::DictionaryFile::open(path);
    if (!m_file)
        return false;
    m_mapBase = m_file->data();
    m_mapLength = m_file->size();
    m_budget = int64_t(m_mapLength) + kHeaderSize;
    return true;
}

void CLookDic98::CloseFile()
{
    m_file.reset();
    m_zipChain = nullptr;
    m_zipNext = 0;
    m_mapBase = nullptr;
    m_mapLength = 0;
}

bool CLookDic98::CheckMagic()
{
    uint8_t magic[kMagicLength];
    m_shortRead = false;
    ReadBytes(magic, kMagicLength);
    if (m_shortRead)
        return false;
    m_kindJ = std::memcmp(magic, kMagicJ, kMagicLength) == 0;
    return m_kindJ || std::memcmp(magic, kMagicT, kMagicLength) == 0;
}

void CLookDic98::startChain(uint32_t firstBlock)
{
    m_nextBlock = firstBlock;
    m_sharedCount = 0;
    m_prevKey[0] = 0;
    m_prevKeyLen = 0;
    // Blocks of one chain never overlap, so a sound chain reads at most the
    // whole file once.
    m_budget = int64_t(m_mapLength) + kHeaderSize;
}

bool CLookDic98::readRecord(int linkOffset, char *code, char *oldCode, char *extra)
{
    code[0] = oldCode[0] = extra[0] = 0;
    if (m_failed || !m_mapBase)
        return false;
    m_shortRead = false;
    if (m_sharedCount > 0) {
        // The new key begins with the first share characters of the previous
        // one, which the buffer still holds.
        const int share = 2 * m_sharedCount;
        if (share > m_prevKeyLen) {
            m_failed = true;
            return false;
        }
        m_prevKeyLen = share;
    } else {
        if (m_nextBlock == 0)
            return false;
        const uint32_t block = m_nextBlock;
        Seek(block);
        uint32_t links[3];
        for (uint32_t &link : links)
            link = ReadLong();
        m_nextBlock = links[linkOffset];
        // Chains run forward through the file; a link back (or to itself)
        // would loop, so the chain ends after this block.
        if (m_nextBlock != 0 && m_nextBlock <= block)
            m_nextBlock = 0;
        m_blockPref = ReadByte();
        m_prevKeyLen = 0;
    }
    m_prevKey[m_prevKeyLen] = 0;
    if (m_shortRead || !ReadKey(m_prevKey, m_prevKeyLen)) {
        m_prevKey[0] = 0;
        m_prevKeyLen = 0;
        m_failed = true;
        return false;
    }
    ReadCodes(code, oldCode);
    if (m_kindJ)
        ReadExtraNumber(extra);
    m_sharedCount = ReadByte();
    if (m_shortRead) {
        m_failed = true;
        return false;
    }
    return true;
}

void CLookDic98::indexForwardChain(postal::ForwardChain &chain)
{
    while (!m_atEnd && !m_failed) {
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
    chain.damaged = m_failed;
}

void CLookDic98::NextZipRecord(char *out)
{
    out[0] = 0;
    if (!m_zipChain || m_failed)
        return;
    const size_t n = std::strlen(m_searchCode);
    const auto &records = m_zipChain->records;
    while (m_zipNext < records.size()) {
        const postal::ForwardRecord &r = records[m_zipNext++];
        const char *compared = n > 5 ? r.code : r.oldCode;
        if (std::strncmp(compared, m_searchCode, n) == 0) {
            // The record becomes the current one, as if just read.
            std::memcpy(m_prevKey, m_zipChain->keys.data() + r.keyOffset, r.keyLength);
            m_prevKey[r.keyLength] = 0;
            m_prevKeyLen = r.keyLength;
            m_blockPref = r.blockPref;
            ComposeLine(out, kWorkSize, r.code, r.oldCode, m_prevKey, nullptr);
            m_found = true;
            return;
        }
    }
    if (m_zipChain->damaged)
        m_failed = true;
}

void CLookDic98::NextZip(char *out)
{
    out[0] = 0;
    char work[kWorkSize];
    NextZipRecord(work);
    if (work[0])
        FormatLine(out, kLineSize, work);
}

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
    const int limit = std::min(capacity, kLineSize);
    capacity = limit;
    put(code, false);
    put("\t", false);
    put(oldCode, false);
    put("\t", false);
    put(PrefectureName(m_blockPref), true);
    put("\t", false);
    put(key, true);
    if (extra && m_kindJ) {
        put("\t", false);
        put(extra, false);
    }
    destination[n] = 0;
}

int CLookDic98::FindText(const char *text, const char *part)
{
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

const char *CLookDic98::SkipCompanyPrefix(const char *text)
{
    for (const std::string &word : tables().companyWords)
        if (startsWith(text, word))
            return text + word.size();
    return text;
}

bool CLookDic98::beginSearch(const char *path)
{
    m_failed = false;
    m_nextBlock = 0;
    m_sharedCount = 0;
    m_found = false;
    if (!OpenFile(path) || !CheckMagic()) {
        m_failed = true;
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
    int chain = 0;
    if (len >= 2) {
        if (digit(d[0]) >= 0 && digit(d[1]) >= 0)
            chain = digit(d[0]) * 10 + digit(d[1]);
    } else if (len == 1 && digit(d[0]) >= 0) {
        chain = digit(d[0]) * 10;
    }
    startChain(ReadIndexEntry(chain));
    if (m_shortRead)
        m_nextBlock = 0;
    std::memset(m_searchCode, 0, sizeof m_searchCode);
    std::memcpy(m_searchCode, d, std::min<size_t>(len, kCodeSize - 1));
    // The chain's records are read once per mapping; later searches of the
    // same chain only compare codes.
    // A damaged chain is kept in its index; this search fails only after
    // handing out the records before the damage.
    m_zipChain = m_file->forwardChain(chain, [this](postal::ForwardChain &c) { indexForwardChain(c); });
    m_zipNext = 0;
    m_failed = false;
    m_atEnd = false;
    return true;
}

bool CLookDic98::OpenAddr(const char *path, const char *text)
{
    if (!beginSearch(path))
        return false;
    m_partialLine[0] = 0;
    const char *t = text ? text : "";
    const char *searched;
    if (m_officeMode) {
        prefIndex = -1;
        searched = SkipSpaces(SkipCompanyPrefix(t));
    } else {
        searched = t + PrefectureLength(t);
    }
    copyBounded(m_searchAddr, kKeySize, searched);
    m_countyLen = CountyLength(m_searchAddr);
    const int base = m_officeMode ? kOfficeChainBase : kAddressChainBase;
    m_shortRead = false;
    startReverseChain(ReadIndexEntry(base + KeyHash(m_searchAddr + m_countyLen)));
    bestLength = 0;
    return true;
}

void CLookDic98::startReverseChain(uint32_t firstBlock)
{
    const bool shortRead = m_shortRead;
    startChain(firstBlock);
    if (shortRead)
        m_nextBlock = 0;
    m_addrChain = nullptr;
    m_addrNext = 0;
    if (m_nextBlock == 0 || !m_file)
        return; // nothing to read: readRecord ends the search at once
    const bool atEnd = m_atEnd, failed = m_failed;
    m_addrChain = m_file->reverseChain(m_nextBlock, m_officeMode ? 2 : 1,
                                       [this](postal::ReverseChain &c) { indexReverseChain(c); });
    m_atEnd = atEnd;
    m_failed = failed;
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
        r.atEndAfter = m_atEnd;
        r.keyOffset = uint32_t(chain.keys.size());
        r.keyLength = uint16_t(m_prevKeyLen);
        // Worked out once per key: every reverse search of the chain skips it.
        r.countyLength = m_officeMode ? 0 : uint16_t(CountyLength(m_prevKey));
        chain.keys.append(m_prevKey, size_t(m_prevKeyLen));
        chain.records.push_back(r);
        if (m_atEnd || m_failed)
            break;
    }
    chain.damaged = m_failed;
    chain.atEnd = m_atEnd;
}

bool CLookDic98::nextReverseRecord(char *code, char *oldCode, char *extra)
{
    if (!m_addrChain)
        return readRecord(m_officeMode ? 2 : 1, code, oldCode, extra);
    const auto &records = m_addrChain->records;
    if (m_addrNext >= records.size()) {
        code[0] = oldCode[0] = extra[0] = 0;
        if (m_addrChain->damaged) {
            m_prevKey[0] = 0;
            m_prevKeyLen = 0;
            m_failed = true;
        }
        m_atEnd = m_atEnd || m_addrChain->atEnd;
        return false;
    }
    const postal::ReverseRecord &r = records[m_addrNext++];
    std::memcpy(m_prevKey, m_addrChain->keys.data() + r.keyOffset, r.keyLength);
    m_prevKey[r.keyLength] = 0;
    m_prevKeyLen = r.keyLength;
    m_prevCountyLen = r.countyLength;
    m_blockPref = r.blockPref;
    m_atEnd = r.atEndAfter;
    std::memcpy(code, r.code, sizeof r.code);
    std::memcpy(oldCode, r.oldCode, sizeof r.oldCode);
    std::memcpy(extra, r.extra, sizeof r.extra);
    return true;
}

void CLookDic98::NextAddrRecord(char *out)
{
    out[0] = 0;
    if (m_atEnd || m_failed)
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
            if (at >= 0)
                start = SkipSpaces(SkipCompanyPrefix(start + at + 2));
        } else if (m_countyLen == 0) {
            start += m_addrChain ? m_prevCountyLen : CountyLength(m_prevKey);
        }
        keyStart = start;
        m_matchBudget = kMatchCallsPerRecord;
        // matchEnd tells the caller where the sub-address of the line handed
        // out begins: a record passed over must not leave its own behind.
        matchEnd = nullptr;
        const int r = MatchAddress(keyStart, m_searchAddr);
        const bool prefectureOk = prefIndex < 0 || prefIndex == m_blockPref;
        const char *extraText = m_kindJ ? extra : nullptr;
        if (r >= 256) {
            if (prefectureOk)
                ComposeLine(m_partialLine, kKeySize, code, oldCode, m_prevKey, extraText);
        } else if (r != 0 && prefectureOk) {
            ComposeLine(out, kWorkSize, code, oldCode, m_prevKey, extraText);
            m_found = true;
            return;
        }
    } while (!m_atEnd && !m_failed);
}

void CLookDic98::NextAddr(char *out)
{
    matchEnd = nullptr;
    out[0] = 0;
    if (!m_mapBase || m_failed)
        return;
    const Tables &t = tables();
    char *first = m_searchAddr + m_countyLen;
    const int c = charAt(first);
    if (c == 0 || c == t.question || c == t.star)
        return;
    char work[kWorkSize];
    NextAddrRecord(work);
    if (work[0]) {
        FormatLine(out, kLineSize, work);
        return;
    }
    if (m_found || m_failed)
        return;
    const int v = VariantChar(c);
    if (v < 0x100 || charLength(first) != 2)
        return;
    const char saved[2] = {first[0], first[1]};
    first[0] = char(v >> 8);
    first[1] = char(v & 0xFF);
    const int base = m_officeMode ? kOfficeChainBase : kAddressChainBase;
    m_shortRead = false;
    startReverseChain(ReadIndexEntry(base + KeyHash(first)));
    NextAddrRecord(work);
    if (work[0]) {
        FormatLine(out, kLineSize, work);
        return;
    }
    first[0] = saved[0];
    first[1] = saved[1];
}

void CLookDic98::Close()
{
    CloseFile();
}

int CLookDic98::MatchKey(const char *key, const char *search)
{
    copyBounded(m_prevKey, kKeySize, key ? key : "");
    m_prevKeyLen = int(std::strlen(m_prevKey));
    copyBounded(m_searchAddr, kKeySize, search ? search : "");
    m_countyLen = CountyLength(m_searchAddr);
    const char *start = m_prevKey;
    if (m_countyLen == 0)
        start += CountyLength(m_prevKey);
    keyStart = start;
    matchEnd = nullptr;
    m_matchBudget = kMatchCallsPerRecord;
    return MatchAddress(keyStart, m_searchAddr);
}
