// Keyed archives (and the older form they fall back to), with the
// property-list allow-list and the deepest nesting callers may ask for.
#include "FuzzSupport.h"

#include "Platform/Foundation/KeyedArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const vp::KeyedUnarchiver::Options options = [] {
        vp::KeyedUnarchiver::Options o;
        o.allowedClasses = vp::KeyedUnarchiver::propertyListClasses();
        o.maxDepth = 1000;
        return o;
    }();
    (void)vp::KeyedUnarchiver::unarchivedObject(fuzz::bytes(data, size), options);
    return 0;
}
