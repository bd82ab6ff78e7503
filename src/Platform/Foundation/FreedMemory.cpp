#include "Platform/Foundation/FreedMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vp {

void mergeFreedMemoryAsFreed()
{
#ifdef M_MXFAST
    // No fast bins: a chunk that is freed merges with its free neighbours
    // at once, so no later call has a backlog to merge.
    static const bool merged = mallopt(M_MXFAST, 0) == 1;
    (void)merged;
#endif
}

} // namespace vp
