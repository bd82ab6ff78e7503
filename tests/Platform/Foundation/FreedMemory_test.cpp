// Small chunks freed after the allocator was told to merge them as they are
// freed wait in no fast bin for a later merge.
#include "Platform/Foundation/FreedMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {

TEST(FreedMemory, SmallFreedChunksWaitInNoFastBin)
{
#ifndef M_MXFAST
    GTEST_SKIP() << "this allocator has no fast bins";
#else
    vp::mergeFreedMemoryAsFreed();
    vp::mergeFreedMemoryAsFreed(); // again: no harm
    // Every other one freed, so that none merges with a free neighbour
    // and, past the per-thread cache, each would go to a fast bin.
    std::vector<std::unique_ptr<char[]>> chunks;
    for (int i = 0; i < 20000; ++i)
        chunks.emplace_back(new char[40]);
    for (std::size_t i = 0; i < chunks.size(); i += 2)
        chunks[i].reset();
    EXPECT_EQ(mallinfo2().fsmblks, 0u);
#endif
}

} // namespace
