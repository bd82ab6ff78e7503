// The older non-keyed archive stream.
#include "FuzzSupport.h"

#include "Platform/Foundation/LegacyUnarchiver.h"

// Decodes each input with options built once on the first call and drops the result, so a refused
// input is as good as an accepted one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const vp::LegacyUnarchiver::Options options = [] {
        vp::LegacyUnarchiver::Options o;
        o.allowedClasses = vp::LegacyUnarchiver::propertyListClasses();
        o.maxDepth = 1000;
        return o;
    }();
    (void)vp::LegacyUnarchiver::unarchivedObject(fuzz::bytes(data, size), options);
    return 0;
}
