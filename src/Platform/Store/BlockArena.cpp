#include "Platform/Store/BlockArena.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VP_ARENA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VP_ARENA_ASAN)
#define VP_ARENA_ASAN 1
#endif
#ifdef VP_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace vp {

namespace detail {

// The header at the start of each chunk. While an arena fills the chunk, the
// count holds Filling on top of the blocks freed since (so it cannot reach
// zero); when the arena leaves the chunk it takes Filling off and adds the
// blocks it placed. Whoever brings the count to zero gives the chunk back.
struct ArenaChunk {
    std::atomic<std::int64_t> live;
};

} // namespace detail

namespace {

using Chunk = detail::ArenaChunk;

constexpr std::size_t ChunkSize = BlockArena::ChunkSize;
// Blocks are placed at multiples of 8 bytes (of 16 when asked for).
constexpr std::size_t Grain = 8;
constexpr std::size_t HeaderBytes = (sizeof(Chunk) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
constexpr std::int64_t Filling = std::int64_t(1) << 40;
// Chunks are carved from ranges of huge-page size, so that the memory a scan
// reads in sequence is mapped by few TLB entries.
constexpr std::size_t RangeAlign = 2 * 1024 * 1024;

std::size_t rounded(std::size_t bytes)
{
    return bytes ? (bytes + Grain - 1) & ~(Grain - 1) : Grain;
}

// The address range of every chunk, reserved once (only address space: pages
// are backed when first touched and given back with their chunk).
std::atomic<std::uintptr_t> g_begin{0};
std::atomic<std::uintptr_t> g_end{0};

struct Region {
    char *fresh = nullptr; // the first chunk never handed out
    char *end = nullptr;
    std::vector<char *> given; // chunks given back, reused first
    std::mutex lock;
    std::atomic<std::size_t> held{0};

    Region()
    {
        static_assert(ChunkSize % 4096 == 0 && RangeAlign % ChunkSize == 0, "chunks are whole pages of a range");
        // As much as the system grants, from 16 GB down.
        for (std::size_t size = std::size_t(16) << 30; size >= (std::size_t(256) << 20); size /= 4) {
            void *p = mmap(nullptr, size + RangeAlign, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                           -1, 0);
            if (p == MAP_FAILED)
                continue;
            const auto start = reinterpret_cast<std::uintptr_t>(p);
            const std::uintptr_t begin = (start + RangeAlign - 1) & ~std::uintptr_t(RangeAlign - 1);
            if (begin > start)
                munmap(p, begin - start);
            if (const std::uintptr_t tail = start + size + RangeAlign - (begin + size))
                munmap(reinterpret_cast<void *>(begin + size), tail);
            madvise(reinterpret_cast<void *>(begin), size, MADV_HUGEPAGE);
            fresh = reinterpret_cast<char *>(begin);
            end = fresh + size;
            g_begin.store(begin, std::memory_order_release);
            g_end.store(begin + size, std::memory_order_release);
            return;
        }
    }

    Chunk *take()
    {
        char *c = nullptr;
        {
            std::lock_guard<std::mutex> g(lock);
            if (!given.empty()) {
                c = given.back();
                given.pop_back();
            } else if (fresh < end) {
                c = fresh;
                fresh += ChunkSize;
            } else {
                return nullptr;
            }
        }
        held.fetch_add(ChunkSize, std::memory_order_relaxed);
#ifdef VP_ARENA_ASAN
        // Blocks are unpoisoned as they are placed.
        ASAN_POISON_MEMORY_REGION(c + HeaderBytes, ChunkSize - HeaderBytes);
        ASAN_UNPOISON_MEMORY_REGION(c, HeaderBytes);
        // The blocks in the chunk may hold the only pointers to heap memory.
        __lsan_register_root_region(c, ChunkSize);
#endif
        auto *chunk = new (c) Chunk;
        chunk->live.store(Filling, std::memory_order_relaxed);
        return chunk;
    }

    void give(Chunk *chunk)
    {
        char *c = reinterpret_cast<char *>(chunk);
        chunk->~Chunk();
#ifdef VP_ARENA_ASAN
        __lsan_unregister_root_region(c, ChunkSize);
        ASAN_POISON_MEMORY_REGION(c, ChunkSize);
#endif
        // The pages go back to the system now; the chunk's addresses stay ours.
        madvise(c, ChunkSize, MADV_DONTNEED);
        held.fetch_sub(ChunkSize, std::memory_order_relaxed);
        std::lock_guard<std::mutex> g(lock);
        try {
            given.push_back(c);
        } catch (const std::bad_alloc &) {
            // Out of memory for the list: only the chunk's addresses are lost.
        }
    }
};

// Made on first use and never destroyed: blocks may be freed by static
// destructors at exit.
Region &region()
{
    static Region *r = new Region;
    return *r;
}

Chunk *chunkOf(const void *block)
{
    return reinterpret_cast<Chunk *>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(ChunkSize - 1));
}

thread_local BlockArena *t_current = nullptr;

} // namespace

BlockArena::~BlockArena()
{
    for (Cursor &c : m_lanes)
        leave(c);
}

BlockArena::Scope::Scope(BlockArena *arena) : m_previous(std::exchange(t_current, arena)) {}

BlockArena::Scope::~Scope()
{
    t_current = m_previous;
}

void *BlockArena::allocate(std::size_t bytes, std::size_t alignment, Lane lane)
{
    if (BlockArena *a = t_current; a && bytes <= LargestBlock && alignment <= alignof(std::max_align_t))
        if (void *p = a->place(rounded(bytes), alignment < Grain ? Grain : alignment, a->m_lanes[lane]))
            return p;
    return ::operator new(bytes);
}

void BlockArena::deallocate(void *block, std::size_t bytes) noexcept
{
    if (!inChunk(block)) {
        ::operator delete(block);
        return;
    }
#ifdef VP_ARENA_ASAN
    ASAN_POISON_MEMORY_REGION(block, rounded(bytes));
#else
    (void)bytes;
#endif
    Chunk *c = chunkOf(block);
    if (c->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        region().give(c);
}

bool BlockArena::inChunk(const void *block)
{
    const auto a = reinterpret_cast<std::uintptr_t>(block);
    return a >= g_begin.load(std::memory_order_relaxed) && a < g_end.load(std::memory_order_relaxed);
}

std::size_t BlockArena::heldBytes()
{
    return region().held.load(std::memory_order_relaxed);
}

void *BlockArena::place(std::size_t bytes, std::size_t alignment, Cursor &cursor)
{
    const std::size_t skip = (alignment - reinterpret_cast<std::uintptr_t>(cursor.next) % alignment) % alignment;
    if (std::size_t(cursor.end - cursor.next) < skip + bytes) {
        if (m_exhausted)
            return nullptr;
        leave(cursor);
        cursor.chunk = region().take();
        if (!cursor.chunk) {
            m_exhausted = true;
            return nullptr;
        }
        // A fresh chunk's first block is aligned for anything.
        cursor.next = reinterpret_cast<char *>(cursor.chunk) + HeaderBytes;
        cursor.end = reinterpret_cast<char *>(cursor.chunk) + ChunkSize;
    } else {
        cursor.next += skip;
    }
    void *p = cursor.next;
    cursor.next += bytes;
    ++cursor.placed;
#ifdef VP_ARENA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
    return p;
}

void BlockArena::leave(Cursor &cursor)
{
    if (!cursor.chunk)
        return;
    const std::int64_t change = Filling - std::int64_t(cursor.placed);
    if (cursor.chunk->live.fetch_sub(change, std::memory_order_acq_rel) == change)
        region().give(cursor.chunk);
    cursor = Cursor();
}

} // namespace vp
