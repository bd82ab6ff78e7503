// Region allocation for what a store load makes. A load makes hundreds of
// thousands of small blocks (the objects, their attribute and relationship
// blocks) that stay for as long as the book is open. An arena places them one
// after another in 64 KB chunks: one entity's objects and blocks lie together
// in load order, so that a scan over them reads memory nearly in sequence,
// and malloc's per-block header and rounding are gone.
//
// Each kind of block has a lane of its own (its own chunks): blocks that are
// replaced together (every attribute block of a migrated entity) then free
// whole chunks instead of leaving holes between blocks that stay.
//
// A chunk counts its live blocks and is given back when its last block goes,
// whichever thread frees it; chunks belong to no arena and no context, so
// blocks may outlive both. Chunks lie in one address range reserved once per
// process, so a block's chunk (or that it came from malloc) is found from its
// address alone: blocks from chunks and from malloc mix freely, and
// BlockArena::deallocate frees either. Blocks made outside a load (inserts,
// grown blocks, copies, snapshots) use malloc, so editing strands no space
// in chunks.
#pragma once

#include <cstddef>

namespace vp {

namespace detail {
struct ArenaChunk;
}

class BlockArena {
public:
    static constexpr std::size_t ChunkSize = 64 * 1024;
    // Larger blocks go to malloc: they would leave too much of a chunk unused.
    static constexpr std::size_t LargestBlock = 4096;
    // The lanes callers place their kinds of blocks in.
    enum Lane { ObjectLane, AttributeLane, RelationLane, LaneCount };

    BlockArena() = default;
    // Gives up the chunks being filled (freed once their blocks are gone).
    ~BlockArena();
    BlockArena(const BlockArena &) = delete;
    BlockArena &operator=(const BlockArena &) = delete;

    // While a scope is open, BlockArena::allocate on this thread places blocks
    // in its arena. Scopes nest; a null arena means malloc.
    class Scope {
    public:
        explicit Scope(BlockArena *arena);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        BlockArena *m_previous;
    };

    // Room for bytes at a multiple of alignment (at most that of any object;
    // at least 8): in the lane of the arena of the scope open on this thread,
    // else (no scope, a large block, no address range left) from operator new.
    static void *allocate(std::size_t bytes, std::size_t alignment, Lane lane);
    // Frees a block from allocate; bytes as given to it.
    static void deallocate(void *block, std::size_t bytes) noexcept;
    // Whether block lies in a chunk.
    static bool inChunk(const void *block);

    // Memory held in chunks (in use or partly filled), for memory figures.
    static std::size_t heldBytes();

private:
    // Where a lane places its next block.
    struct Cursor {
        detail::ArenaChunk *chunk = nullptr;
        char *next = nullptr;
        char *end = nullptr;
        unsigned placed = 0; // blocks placed in chunk
    };
    void *place(std::size_t bytes, std::size_t alignment, Cursor &cursor);
    static void leave(Cursor &cursor);

    Cursor m_lanes[LaneCount];
    bool m_exhausted = false; // no chunk could be had: malloc from then on
};

} // namespace vp
