#include "Platform/Foundation/StackGuard.h"

#include <pthread.h>

#include <cstdint>

namespace vp {

namespace {

// The lowest address of this thread's stack (it grows down), or 0 when unknown.
std::uintptr_t stackLimit()
{
    thread_local std::uintptr_t limit = [] {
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
