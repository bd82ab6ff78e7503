// RowSteps: a step is a tag byte (its kind, and a link's relationship when
// small), then a pointer, then keys as variable-length numbers: most keys and
// relationship indexes take one to three bytes instead of eight.
#include "RowSteps.h"

#include <cstring>

namespace vp {

namespace {

// A link's relationship index rides in the tag when it is below this.
constexpr qint64 TagRelationships = 63;

// Zigzag, then seven bits a byte: a damaged file's keys may be anything.
unsigned char *putNumber(unsigned char *p, qint64 value)
{
    // Zigzag folds the sign into the lowest bit so that small negatives stay short too: -1 becomes
    // 1 and 1 becomes 2. Values from -64 to 63 take one byte. 64 becomes 128 and takes two, 0x80
    // then 0x01. A full 64-bit value takes ten, the length LongestStep allows for each key.
    quint64 v = (quint64(value) << 1) ^ quint64(value >> 63);
    while (v >= 0x80) {
        *p++ = static_cast<unsigned char>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<unsigned char>(v);
    return p;
}

const unsigned char *getNumber(const unsigned char *p, qint64 *value)
{
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *p++;
        v |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    *value = qint64(v >> 1) ^ -qint64(v & 1);
    return p;
}

unsigned char *putPointer(unsigned char *p, const void *pointer)
{
    // Copied bytewise because a pointer follows a one-byte tag and so may lie at any alignment.
    std::memcpy(p, &pointer, sizeof pointer);
    return p + sizeof pointer;
}

const unsigned char *getPointer(const unsigned char *p, const void **pointer)
{
    std::memcpy(pointer, p, sizeof *pointer);
    return p + sizeof *pointer;
}

} // namespace

RowSteps::~RowSteps()
{
    for (unsigned char *block : m_blocks)
        if (block)
            BlockArena::deallocate(block, BlockBytes);
}

void RowSteps::append(const Step &step)
{
    // A step never spans two blocks: a new block starts as soon as the longest possible step might
    // not fit, so decode needs no check for a block's end.
    if (m_blocks.empty() || m_used.back() + LongestStep > BlockBytes) {
        // The caller may have a scope of its own open, as DetachedRows::object does; this one puts
        // the block in the steps' arena.
        const BlockArena::Scope placed(&m_arena);
        m_blocks.push_back(static_cast<unsigned char *>(BlockArena::allocate(BlockBytes, 8, BlockArena::ObjectLane)));
        m_used.push_back(0);
    }
    unsigned char *const start = m_blocks.back() + m_used.back();
    unsigned char *p = start;
    // The tag's low two bits hold the kind, the upper six the index plus one, with zero meaning
    // that the index follows as a number. A link with index 4 gets (5 << 2) | 2 = 22; index 62 is
    // the last that fits.
    const bool smallRelationship = step.kind == Kind::Link && step.a >= 0 && step.a < TagRelationships;
    *p++ = static_cast<unsigned char>(quint8(step.kind) | (smallRelationship ? quint8(step.a + 1) << 2 : 0));
    switch (step.kind) {
    case Kind::Object:
        p = putPointer(p, step.what);
        break;
    case Kind::Existing:
        p = putPointer(p, step.what);
        p = putNumber(p, step.a);
        break;
    case Kind::Link:
        if (!smallRelationship)
            p = putNumber(p, step.a);
        p = putNumber(p, step.b);
        break;
    case Kind::Member:
        p = putPointer(p, step.what);
        p = putNumber(p, step.a);
        p = putNumber(p, step.b);
        break;
    }
    m_used.back() = quint16(m_used.back() + (p - start));
}

namespace {

// The step at p; where the next one starts.
const unsigned char *decode(const unsigned char *p, RowSteps::Step *step)
{
    using Kind = RowSteps::Kind;
    const unsigned char tag = *p++;
    *step = RowSteps::Step();
    // Two bits hold just the four kinds there are now.
    step->kind = Kind(tag & 3);
    switch (step->kind) {
    case Kind::Object:
        p = getPointer(p, &step->what);
        break;
    case Kind::Existing:
        p = getPointer(p, &step->what);
        p = getNumber(p, &step->a);
        break;
    case Kind::Link:
        if (tag >> 2)
            step->a = (tag >> 2) - 1;
        else
            p = getNumber(p, &step->a);
        p = getNumber(p, &step->b);
        break;
    case Kind::Member:
        p = getPointer(p, &step->what);
        p = getNumber(p, &step->a);
        p = getNumber(p, &step->b);
        break;
    }
    return p;
}

} // namespace

bool RowSteps::read(Reader *reader) const
{
    if (!reader->started) {
        // From here on the reader keeps its own place, so a walk must not go on once take has
        // given back the block it stands in.
        reader->block = m_takeBlock;
        reader->offset = m_takeOffset;
        reader->started = true;
    }
    while (reader->block < m_blocks.size() && reader->offset >= m_used[reader->block]) {
        ++reader->block;
        reader->offset = 0;
    }
    if (reader->block >= m_blocks.size())
        return false;
    const unsigned char *const start = m_blocks[reader->block] + reader->offset;
    reader->offset += size_t(decode(start, &reader->step) - start);
    return true;
}

bool RowSteps::take(Step *step)
{
    // Appending has to be over before take runs out: the last block is given back too, while
    // append writes into the last block.
    while (m_takeBlock < m_blocks.size() && m_takeOffset >= m_used[m_takeBlock]) {
        BlockArena::deallocate(m_blocks[m_takeBlock], BlockBytes);
        // Null tells the destructor that this block is gone already.
        m_blocks[m_takeBlock] = nullptr;
        ++m_takeBlock;
        m_takeOffset = 0;
    }
    if (m_takeBlock >= m_blocks.size())
        return false;
    const unsigned char *const start = m_blocks[m_takeBlock] + m_takeOffset;
    m_takeOffset += size_t(decode(start, step) - start);
    return true;
}

} // namespace vp
