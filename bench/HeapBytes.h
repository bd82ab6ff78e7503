// Heap bytes in use, for the benchmarks' memory figures: malloc's, and the
// chunks store loads place their objects in (mapped, so mallinfo2 misses them).
#pragma once

#include "Platform/Store/BlockArena.h"

#include <malloc.h>

inline double heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd + vp::BlockArena::heldBytes());
}
