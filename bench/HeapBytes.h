// Heap bytes in use, for the benchmarks' memory figures: malloc's, and the
// chunks store loads place their objects in (mapped, so mallinfo2 misses them).
#pragma once

#include "Platform/Store/BlockArena.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline double heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd + vp::BlockArena::heldBytes());
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline double statusBytes(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb * 1024;
}

// Gives freed memory back and starts a new resident high-water mark; returns
// the resident size it starts from.
inline double startPeak()
{
    malloc_trim(0);
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return statusBytes("VmRSS");
}
