// String tables (the ".strings" files of the bundle), in any encoding.
#include "FuzzSupport.h"

#include "Platform/Foundation/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)vp::StringTable::parse(fuzz::bytes(data, size));
    return 0;
}
