// The reader of a mapped postal dictionary file. Every length and offset read
// from the file is checked before use; see the header for what a damaged file
// does.
#include "Classes/JapaneseText/PostalDictionaryReader.h"
#include "Classes/JapaneseText/PostalDictionaryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace postal {
namespace {

constexpr char kMagicJ[] = "MorvekZJDic";
constexpr char kMagicT[] = "MorvekZTDic";
constexpr int kMagicLength = 11;

} // namespace

DictionaryReader::~DictionaryReader() = default;

void DictionaryReader::Seek(int64_t position)
{
    const auto length = int64_t(m_mapLength);
    if (position < 0)
        position = length;
    m_readPos = std::min(position, length);
    atEnd = position >= length;
}

uint32_t DictionaryReader::ReadIndexEntry(int index)
{
    Seek(kHeaderSize + 4 * int64_t(index));
    return ReadLong();
}

uint32_t DictionaryReader::ReadLong()
{
    uint8_t b[4];
    ReadBytes(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void DictionaryReader::ReadBytes(uint8_t *destination, int count)
{
    if (count <= 0)
        return;
    m_budget -= count;
    if (m_budget < 0) {
        // The chain has read more than the whole file: it loops or its blocks
        // overlap. End the search.
        failed = true;
        atEnd = true;
        shortRead = true;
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
        shortRead = true;
    }
    m_readPos = length;
    atEnd = true;
}

void DictionaryReader::UnreadByte()
{
    if (m_readPos > 0)
        --m_readPos;
    if (m_readPos < int64_t(m_mapLength))
        atEnd = false;
}

uint8_t DictionaryReader::ReadByte()
{
    uint8_t b = 0;
    ReadBytes(&b, 1);
    return b;
}

bool DictionaryReader::ReadKey(char *key, int &length)
{
    // The key's characters are taken straight from the mapping: two bytes per
    // character while the bytes are a lead byte and its trail byte, up to the
    // first byte below 0x80, which is left for the codes.
    if (!m_mapBase) {
        shortRead = atEnd = true;
        return false;
    }
    const auto end = int64_t(m_mapLength);
    int64_t pos = m_readPos;
    while (pos < end && m_mapBase[pos] >= 0x80) {
        const uint8_t b = m_mapBase[pos];
        if (pos + 1 >= end) {
            shortRead = true;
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
    if (m_budget < 0 || shortRead || pos >= end) {
        // A key that runs to the end of the file has no codes after it.
        failed = m_budget < 0;
        atEnd = true;
        shortRead = true;
        return false;
    }
    return true;
}

void DictionaryReader::ReadCodes(char *code, char *oldCode)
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

void DictionaryReader::ReadExtraNumber(char *destination)
{
    uint8_t b[2];
    ReadBytes(b, 2);
    std::snprintf(destination, 6, "%u", unsigned(b[0]) | (unsigned(b[1]) << 8));
}

bool DictionaryReader::OpenFile(const char *path)
{
    CloseFile();
    m_readPos = 0;
    atEnd = false;
    m_file = postal::DictionaryFile::open(path);
    if (!m_file)
        return false;
    m_mapBase = m_file->data();
    m_mapLength = m_file->size();
    m_budget = int64_t(m_mapLength) + kHeaderSize;
    return true;
}

void DictionaryReader::CloseFile()
{
    m_file.reset();
    m_mapBase = nullptr;
    m_mapLength = 0;
}

bool DictionaryReader::CheckMagic()
{
    uint8_t magic[kMagicLength];
    shortRead = false;
    ReadBytes(magic, kMagicLength);
    if (shortRead)
        return false;
    m_kindJ = std::memcmp(magic, kMagicJ, kMagicLength) == 0;
    return m_kindJ || std::memcmp(magic, kMagicT, kMagicLength) == 0;
}

void DictionaryReader::restartBudget()
{
    m_budget = int64_t(m_mapLength) + kHeaderSize;
}

} // namespace postal
