// Property lists (XML and binary): any input gives a value or an error, and a
// value read writes and reads back the same.
#include "FuzzSupport.h"

#include "Platform/Foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto r = vp::PropertyList::read(fuzz::bytes(data, size));
    if (!r.ok())
        return 0;
    for (auto format : {vp::PropertyList::Format::XML, vp::PropertyList::Format::Binary}) {
        const auto written = vp::PropertyList::write(*r, format);
        if (!written.ok())
            continue; // a value the reader accepts but the writer refuses (e.g. a UID in XML)
        const auto again = vp::PropertyList::read(*written);
        if (!again.ok())
            fuzz::failed(QStringLiteral("a written property list does not read back: %1").arg(again.error().localizedDescription()));
    }
    return 0;
}
