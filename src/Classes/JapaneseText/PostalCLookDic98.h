// The postal dictionary engine: forward (postal code to addresses) and reverse
// (address or office name to postal codes) look-ups over a memory-mapped
// dictionary file of front-coded records in chains of blocks.
//
// One engine serves one search: construct, open, call the next operation until
// it hands out an empty line, close, destroy. All text is Shift_JIS (code page
// 932) and every result line is a NUL-terminated string of at most 255 bytes:
// code, tab, old code, tab, prefecture, tab, key [, tab, extra].
//
// The file comes from a download and is never trusted: every read is bounded
// by the mapped length, keys are bounded by their buffers, a chain link must
// point forward in the file (so a chain cannot loop), a chain may read at most
// the file's length (so overlapping blocks cannot make it quadratic) and a
// record whose bytes are not valid ends the search. Such a search simply
// hands out no further lines.
#pragma once

#include "Classes/JapaneseText/PostalAddressMatcher.h"
#include "Classes/JapaneseText/PostalDictionaryReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace postal {
struct ForwardChain;
struct ReverseChain;
}

class CLookDic98 {
public:
    static constexpr int kKeySize = postal::DictionaryReader::kKeySize; // key, search and partial-line buffers
    static constexpr int kCodeSize = 8;       // searched digits (at most 7) and NUL
    static constexpr int kLineSize = 256;     // a result line and its NUL
    static constexpr int kWorkSize = 320;     // line before formatting
    static constexpr int kAddressChainBase = 100;
    static constexpr int kOfficeChainBase = 356;

    explicit CLookDic98(bool officeMode);
    virtual ~CLookDic98();
    CLookDic98(const CLookDic98 &) = delete;
    CLookDic98 &operator=(const CLookDic98 &) = delete;

    // The engine's parts: the reader of the mapped file and the address rules
    // with the match state of the current search.
    postal::DictionaryReader &reader() { return m_reader; }
    postal::AddressMatcher &matcher() { return m_matcher; }

    virtual int KeyHash(const char *text);
    virtual void CloseFile();
    virtual void NextAddrRecord(char *out);   // out: kWorkSize bytes
    virtual void NextZipRecord(char *out);    // out: kWorkSize bytes
    // destination: capacity bytes; extra may be null.
    virtual void ComposeLine(char *destination, int capacity, const char *code, const char *oldCode,
                             const char *key, const char *extra);
    virtual int FindText(const char *text, const char *part);
    virtual const char *SkipSpaces(const char *text);
    virtual const char *SkipCompanyPrefix(const char *text);
    virtual bool OpenZip(const char *path, const char *digits);
    virtual void Close();
    virtual void NextZip(char *out);          // out: kLineSize bytes
    virtual bool OpenAddr(const char *path, const char *text);
    virtual void NextAddr(char *out);         // out: kLineSize bytes

    // Runs the matcher of one dictionary key against a searched address (after
    // its prefecture) exactly as a reverse search does for each record, with
    // the engine's current pass and best length; for tools and tests.
    int MatchKey(const char *key, const char *search);

    // What the look-up service reads after a line of a reverse search.
    const char *searchAddr() const { return m_searchAddr; }
    const char *partialLine() const { return m_partialLine; }
    // Byte offsets into searchAddr(), or -1 for none.
    int matchEndOffset() const { return m_matcher.matchEnd ? int(m_matcher.matchEnd - m_searchAddr) : -1; }
    int restPosOffset() const { return m_matcher.restPos ? int(m_matcher.restPos - m_searchAddr) : -1; }
    void setSecondPass(bool on) { m_matcher.secondPass = on; }
    bool isKindJ() const { return m_reader.isKindJ(); }
    bool isOpen() const { return m_reader.isOpen(); }

protected:
    uint32_t m_nextBlock = 0;
    char m_prevKey[kKeySize] = {};
    uint8_t m_sharedCount = 0;
    char m_searchCode[kCodeSize] = {};
    char m_searchAddr[kKeySize] = {};
    uint8_t m_blockPref = 0;
    int m_countyLen = 0;
    bool m_found = false;
    char m_partialLine[kKeySize] = {};
    bool m_officeMode = false;

private:
    // Reads the next record of the current chain: its key into m_prevKey
    // (which keeps it for the record after), and its code fields; false at
    // the end of the chain or on a damaged record.
    bool readRecord(int linkOffset, char *code, char *oldCode, char *extra);
    void startChain(uint32_t firstBlock);
    // Clears the state of the last search and opens and checks the file;
    // false (and the search marked failed) when it cannot be read.
    bool beginSearch(const char *path);

    // Builds the index of the forward chain that starts at m_nextBlock by
    // reading its records as a search would.
    void indexForwardChain(postal::ForwardChain &chain);
    // The records of the forward chain whose code (old code for five digits
    // or fewer) begins with the searched digits.
    void findZipMatches();
    // Starts the reverse chain at firstBlock (as startChain does) and finds
    // or makes its index, leaving the reader's state as a search starting
    // the chain would have it.
    void startReverseChain(uint32_t firstBlock);
    void indexReverseChain(postal::ReverseChain &chain);
    // The next record of the reverse chain, from its index, with the reader's
    // state as readRecord would leave it.
    bool nextReverseRecord(char *code, char *oldCode, char *extra);

    postal::DictionaryReader m_reader;
    postal::AddressMatcher m_matcher;
    const postal::ForwardChain *m_zipChain = nullptr;   // the forward search's chain
    std::vector<uint32_t> m_zipMatches;                 // its matching records, in file order
    size_t m_zipNext = 0;                               // the next of them
    const postal::ReverseChain *m_addrChain = nullptr;  // the reverse search's chain
    size_t m_addrNext = 0;                              // its next record
    int m_prevKeyLen = 0;
    int m_prevCountyLen = 0; // CountyLength of m_prevKey, when read from a chain
};
