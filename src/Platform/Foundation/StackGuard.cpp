#include "Platform/Foundation/StackGuard.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

// The C library's record of where the main thread's stack began.
extern "C" void *__libc_stack_end;

namespace vp {

namespace {

// The lowest address the main thread's stack may grow down to, or 0 when
// there is no limit. It grows from the top the kernel gave it as far as the
// stack-size limit, which also counts the program's arguments and
// environment above the start; the kernel keeps those within a quarter of
// the limit, so three quarters below the start are always the stack's own.
// pthread_getattr_np would find the same by reading the whole memory map of
// the process, which with the program's many libraries takes milliseconds.
std::uintptr_t mainThreadStackLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    const auto start = reinterpret_cast<std::uintptr_t>(__libc_stack_end);
    const std::uintptr_t room = limit.rlim_cur - limit.rlim_cur / 4;
    return start > room ? start - room : 0;
}

// The lowest address of this thread's stack (it grows down), or 0 when unknown.
std::uintptr_t stackLimit()
{
    thread_local std::uintptr_t limit = [] {
        if (getpid() == gettid())
            if (const std::uintptr_t low = mainThreadStackLimit())
                return low;
        std::uintptr_t low = 0;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void *addr = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attr, &addr, &size) == 0)
                low = reinterpret_cast<std::uintptr_t>(addr);
            pthread_attr_destroy(&attr);
        }
        return low;
    }();
    return limit;
}

} // namespace

bool hasStackSpace(std::size_t reserve)
{
    const std::uintptr_t low = stackLimit();
    if (low == 0)
        return true;
    // The frame address, not a local's: under AddressSanitizer locals may
    // live on a separate fake stack.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return here > low && here - low > reserve;
}

} // namespace vp
