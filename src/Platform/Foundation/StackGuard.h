// How much of the calling thread's stack is left. Recursive readers of
// outside data (archives, property lists, predicates) check it at every
// level and stop with an error before the stack runs out, whatever the
// thread's stack size (a worker thread may have only 512 KiB).
#pragma once

#include <cstddef>

namespace vp {

// The stack a reader keeps free below its deepest level, for the calls it
// still makes there (the error message, the library calls).
inline constexpr std::size_t StackReserve = 160 * 1024;

// True while more than reserve bytes of this thread's stack remain.
bool hasStackSpace(std::size_t reserve = StackReserve);

} // namespace vp
