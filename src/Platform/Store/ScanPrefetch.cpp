// Scan hints: each object's memory is asked for in the order a read walks
// it, a step further ahead for each step before it is needed.
#include "Platform/Store/ScanPrefetch.h"

#include "ContextAccess.h"

namespace vp {

void prefetchAttributeScanAhead(const ManagedObject *next, const ManagedObject *second, const ManagedObject *fourth,
                                const ManagedObject *sixth, int attribute)
{
    // Only read: the accessor is the store's own, which hands out the values to change them too.
    const auto any = [](const ManagedObject *o) { return const_cast<ManagedObject *>(o); };
    if (sixth) {
        __builtin_prefetch(sixth);
        __builtin_prefetch(reinterpret_cast<const char *>(sixth) + 64);
    }
    if (fourth)
        ContextAccess::attributes(any(fourth)).prefetchCell(attribute);
    if (second)
        ContextAccess::attributes(any(second)).prefetchEntry(attribute);
    if (next)
        ContextAccess::attributes(any(next)).prefetchText(attribute);
}

} // namespace vp
