// The reader of a mapped postal dictionary file: opens and checks the file,
// moves through it and decodes the pieces of a record (index entries, links,
// key characters, packed codes, extra numbers).
//
// The file is never trusted: every read is bounded by the mapped length, a
// key by its buffer, and the bytes one chain may read by the file's length.
// What a read met is left in atEnd (the reader stands at the end of the
// file), shortRead (a read found fewer bytes than it asked for) and failed
// (damaged data: the search hands out nothing more), which the engine that
// walks the chains checks and resets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace postal {

class DictionaryFile;

class DictionaryReader {
public:
    static constexpr int kHeaderSize = 256;
    static constexpr int kKeySize = 300;      // a key's buffer, its NUL included

    DictionaryReader() = default;
    ~DictionaryReader();
    DictionaryReader(const DictionaryReader &) = delete;
    DictionaryReader &operator=(const DictionaryReader &) = delete;

    // Maps the file (once per run, shared with other readers); false when it
    // cannot be read.
    bool OpenFile(const char *path);
    void CloseFile();
    // Reads the kind mark at the reader's position: true for either kind of
    // dictionary (isKindJ() then says which).
    bool CheckMagic();

    void Seek(int64_t position);
    uint32_t ReadIndexEntry(int index);
    uint32_t ReadLong();
    void ReadBytes(uint8_t *destination, int count);
    void UnreadByte();
    uint8_t ReadByte();
    // Appends the record's own characters to key (which holds length bytes,
    // the part taken over from the previous key); false when the key is not
    // valid Shift_JIS or would not fit.
    bool ReadKey(char *key, int &length);
    // code: at least 12 bytes, oldCode: at least 8 bytes.
    void ReadCodes(char *code, char *oldCode);
    // destination: at least 6 bytes.
    void ReadExtraNumber(char *destination);

    // A new chain may read the whole file once more: blocks of one chain never
    // overlap, so a sound chain reads at most that.
    void restartBudget();

    bool isOpen() const { return m_mapBase != nullptr; }
    bool isKindJ() const { return m_kindJ; }
    // The mapped file, shared by the readers of one run; null when closed.
    DictionaryFile *file() const { return m_file.get(); }

    bool atEnd = false;
    bool failed = false;
    bool shortRead = false;

private:
    std::shared_ptr<DictionaryFile> m_file;
    const uint8_t *m_mapBase = nullptr;
    uint64_t m_mapLength = 0;
    int64_t m_readPos = 0;
    int64_t m_budget = 0;        // bytes the chain may still read
    bool m_kindJ = false;
};

} // namespace postal
