// A postal dictionary file mapped into memory, and the forward index of its
// code chains.
//
// The look-up service keeps its two dictionaries mapped for the whole run
// (keep()): every engine that opens a kept file while it is unchanged on disk
// shares its mapping and the index of each chain already searched, instead of
// mapping the file and walking the chain's records again per look-up. A kept
// file that was replaced (another inode, size or time stamp) is mapped again.
// Any other file is mapped for one search only, as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace postal {

// One record of a forward chain as a search reads it: the codes, the block's
// prefecture number and the key's Shift_JIS bytes in the chain's key arena.
struct ForwardRecord {
    char code[12];
    char oldCode[8];
    uint8_t blockPref;
    uint32_t keyOffset;
    uint16_t keyLength;
    uint16_t countyLength; // of an address key: the county part a search skips
};

// The records of one chain in file order, and whether the chain ended on
// damaged data (the search then ends as failed after the last record). The
// record numbers ordered by code and by old code let a search find the
// records whose code begins with its digits without reading every record.
struct ForwardChain {
    std::vector<ForwardRecord> records;
    std::string keys;
    bool damaged = false;
    std::vector<uint32_t> byCode, byOldCode;
};

// One record of a reverse (address or office) chain as a search reads it,
// and whether the read left the reader at the end of the file.
struct ReverseRecord {
    char code[12];
    char oldCode[8];
    char extra[8];
    uint8_t blockPref;
    bool atEndAfter;
    uint32_t keyOffset;
    uint16_t keyLength;
    uint16_t countyLength; // of an address key: the county part a search skips
};

// The records of one reverse chain in file order, and how reading it ended:
// on damaged data, and at the end of the file.
struct ReverseChain {
    std::vector<ReverseRecord> records;
    std::string keys;
    bool damaged = false;
    bool atEnd = false;
};

class DictionaryFile {
public:
    static constexpr int kForwardChains = 100;   // one per first two code digits

    // Maps the file for one user; null when it is not a readable, non-empty
    // regular file. A kept file comes from the shared mapping.
    static std::shared_ptr<DictionaryFile> open(const char *path);
    // From now on the file at path is mapped once and shared (see above).
    static void keep(const std::string &path);

    ~DictionaryFile();
    DictionaryFile(const DictionaryFile &) = delete;
    DictionaryFile &operator=(const DictionaryFile &) = delete;

    const uint8_t *data() const { return m_data; }
    uint64_t size() const { return m_size; }

    // The index of forward chain number chain (0..99), made by build the first
    // time it is asked for; null for a number out of range.
    const ForwardChain *forwardChain(int chain, const std::function<void(ForwardChain &)> &build);
    // The index of the reverse chain that starts at firstBlock and follows
    // link number linkOffset, made by build the first time it is asked for.
    const ReverseChain *reverseChain(uint32_t firstBlock, int linkOffset,
                                     const std::function<void(ReverseChain &)> &build);

private:
    DictionaryFile(const uint8_t *data, uint64_t size) : m_data(data), m_size(size) {}
    static std::shared_ptr<DictionaryFile> map(const char *path);

    const uint8_t *m_data;
    uint64_t m_size;
    std::mutex m_mutex;
    std::unique_ptr<ForwardChain> m_chains[kForwardChains];
    std::map<std::pair<uint32_t, int>, std::unique_ptr<ReverseChain>> m_reverseChains;
};

} // namespace postal
