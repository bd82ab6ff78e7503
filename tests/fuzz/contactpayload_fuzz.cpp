// The contact pasteboard payload from other programs: any input gives the
// entries or an error, never a crash.
#include "FuzzSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto entries = KTCMContactPayload::decode(fuzz::bytes(data, size));
    if (entries.ok() && entries->size() > KTCMContactPayload::MaxEntries)
        fuzz::failed(QStringLiteral("more entries than the limit"));
    return 0;
}
