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

#include <cstddef>
#include <cstdint>
#include <memory>

namespace postal {
class DictionaryFile;
struct ForwardChain;
struct ReverseChain;
}

class CLookDic98 {
public:
    static constexpr int kKeySize = 300;      // key, search and partial-line buffers
    static constexpr int kCodeSize = 8;       // searched digits (at most 7) and NUL
    static constexpr int kLineSize = 256;     // a result line and its NUL
    static constexpr int kWorkSize = 320;     // line before formatting
    static constexpr int kPrefectureCount = 47;
    static constexpr int kAddressChainBase = 100;
    static constexpr int kOfficeChainBase = 356;
    // Matcher calls one record may make: the wildcard and parenthesis branches
    // recurse, and a hostile key or search must not make that exponential.
    static constexpr int kMatchCallsPerRecord = 20000;

    explicit CLookDic98(bool officeMode);
    virtual ~CLookDic98();
    CLookDic98(const CLookDic98 &) = delete;
    CLookDic98 &operator=(const CLookDic98 &) = delete;

    // Reading the mapped file.
    virtual void Seek(int64_t position);
    virtual uint32_t ReadIndexEntry(int index);
    virtual uint32_t ReadLong();
    virtual void ReadBytes(uint8_t *destination, int count);
    virtual void UnreadByte();
    virtual uint8_t ReadByte();
    // Appends the record's own characters to key (which holds length bytes,
    // the part taken over from the previous key); false when the key is not
    // valid Shift_JIS or would not fit.
    virtual bool ReadKey(char *key, int &length);
    // code: at least 12 bytes, oldCode: at least 8 bytes.
    virtual void ReadCodes(char *code, char *oldCode);
    // destination: at least 6 bytes.
    virtual void ReadExtraNumber(char *destination);
    virtual int CountyLength(const char *text);
    virtual int KeyHash(const char *text);
    virtual bool OpenFile(const char *path);
    virtual void CloseFile();
    virtual void NextAddrRecord(char *out);   // out: kWorkSize bytes
    virtual void NextZipRecord(char *out);    // out: kWorkSize bytes
    // The counterpart of a character (other kana script or paired variant), or -1.
    virtual int VariantChar(int character);
    // destination: capacity bytes; extra may be null.
    virtual void ComposeLine(char *destination, int capacity, const char *code, const char *oldCode,
                             const char *key, const char *extra);
    virtual int FindText(const char *text, const char *part);
    virtual const char *SkipSpaces(const char *text);
    virtual const char *SkipCompanyPrefix(const char *text);
    virtual bool CheckMagic();
    virtual bool OpenZip(const char *path, const char *digits);
    virtual void Close();
    virtual void NextZip(char *out);          // out: kLineSize bytes
    virtual bool OpenAddr(const char *path, const char *text);
    virtual void NextAddr(char *out);         // out: kLineSize bytes

    // Address rules of the matcher (each works on NUL-terminated Shift_JIS
    // through cursors that it moves).
    int PrefectureLength(const char *text);
    static int DigitValue(int character);
    static long long ParseNumber(const char *&cursor);
    int SkipToken(const char *&cursor);
    static int MatchUnitWord(const char *&cursor);
    static bool SkipSmallKe(const char *&cursor);
    static int SkipDirectionSuffix(const char *&keyCursor, const char *&searchCursor);
    static bool CharEquivalent(int keyCharacter, int searchCharacter);
    bool CompareNumbers(const char *&keyCursor, const char *&searchCursor);
    int CompareUnits(const char *&keyCursor, const char *&searchCursor);
    int CompareChars(const char *&keyCursor, const char *&searchCursor);
    int MatchAddress(const char *keyPosition, const char *searchPosition);
    // Copies a result line into destination (capacity bytes), writing the
    // numbers of Hokkaido and Towada keys in full-width digits.
    static void FormatLine(char *destination, int capacity, const char *line);

    // Runs the matcher of one dictionary key against a searched address (after
    // its prefecture) exactly as a reverse search does for each record, with
    // the engine's current pass and best length; for tools and tests.
    int MatchKey(const char *key, const char *search);

    // What the look-up service reads after a line of a reverse search.
    const char *searchAddr() const { return m_searchAddr; }
    const char *partialLine() const { return m_partialLine; }
    // Byte offsets into searchAddr(), or -1 for none.
    int matchEndOffset() const { return matchEnd ? int(matchEnd - m_searchAddr) : -1; }
    int restPosOffset() const { return restPos ? int(restPos - m_searchAddr) : -1; }
    void setSecondPass(bool on) { secondPass = on; }
    bool isKindJ() const { return m_kindJ; }
    bool isOpen() const { return m_mapBase != nullptr; }

    // Prefecture name of a block's number in Shift_JIS, or "" above 46.
    static const char *PrefectureName(int number);

protected:
    bool readFailed() const { return m_failed; }

    const uint8_t *m_mapBase = nullptr;
    uint64_t m_mapLength = 0;
    int64_t m_readPos = 0;
    bool m_atEnd = false;
    uint32_t m_nextBlock = 0;
    char m_prevKey[kKeySize] = {};
    uint8_t m_sharedCount = 0;
    char m_searchCode[kCodeSize] = {};
    char m_searchAddr[kKeySize] = {};
    uint8_t m_blockPref = 0;
    int m_countyLen = 0;
    bool m_kindJ = false;
    bool m_found = false;
    char m_partialLine[kKeySize] = {};
    bool m_officeMode = false;

    // Match state of the address rules.
    int prefIndex = -1;
    bool secondPass = false;
    int bestLength = 0;
    const char *keyStart = nullptr;
    const char *matchEnd = nullptr;
    const char *restPos = nullptr;
    const char *altPos = nullptr;
    bool lastWasNumber = false;

private:
    // Reads the next record of the current chain: its key into m_prevKey
    // (which keeps it for the record after), and its code fields; false at
    // the end of the chain or on a damaged record.
    bool readRecord(int linkOffset, char *code, char *oldCode, char *extra);
    void startChain(uint32_t firstBlock);
    // Clears the state of the last search and opens and checks the file;
    // false (and the search marked failed) when it cannot be read.
    bool beginSearch(const char *path);
    void tail(const char *d, const char *searchCursor, int &result);

    // Builds the index of the forward chain that starts at m_nextBlock by
    // reading its records as a search would.
    void indexForwardChain(postal::ForwardChain &chain);
    // Starts the reverse chain at firstBlock (as startChain does) and finds
    // or makes its index, leaving the reader's state as a search starting
    // the chain would have it.
    void startReverseChain(uint32_t firstBlock);
    void indexReverseChain(postal::ReverseChain &chain);
    // The next record of the reverse chain, from its index, with the reader's
    // state as readRecord would leave it.
    bool nextReverseRecord(char *code, char *oldCode, char *extra);

    std::shared_ptr<postal::DictionaryFile> m_file;
    const postal::ForwardChain *m_zipChain = nullptr;   // the forward search's chain
    size_t m_zipNext = 0;                               // its next record
    const postal::ReverseChain *m_addrChain = nullptr;  // the reverse search's chain
    size_t m_addrNext = 0;                              // its next record
    int m_prevKeyLen = 0;
    int m_prevCountyLen = 0; // CountyLength of m_prevKey, when read from a chain
    bool m_failed = false;       // damaged data: the search hands out nothing more
    bool m_shortRead = false;    // a read found fewer bytes than it asked for
    int64_t m_budget = 0;        // bytes a chain may still read
    int m_matchBudget = 0;       // matcher calls a record may still make
};
