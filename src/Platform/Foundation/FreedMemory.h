// How the process's allocator hands back what is freed.
#pragma once

namespace vp {

// Has the allocator merge small freed chunks as they are freed, from now on
// (glibc; elsewhere nothing). glibc otherwise keeps them unmerged and merges
// all of them at once when a big request or free comes: after a big book's
// objects were freed, one such merge held a thread for a tenth of a second,
// and a window's thread freeing a chunk of the same heap waited for it. Safe
// to call more than once.
void mergeFreedMemoryAsFreed();

} // namespace vp
