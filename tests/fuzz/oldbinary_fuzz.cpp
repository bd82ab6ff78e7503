// Binary address books of the earlier releases: any input reads into at most
// as many contacts as its index has entries, or is refused with a message.
#include "FuzzSupport.h"

#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Store/ManagedObjectContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext context(model);
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    const QByteArray file = fuzz::bytes(data, size);
    if (!converter.VarnoToContactInfWithData(file)) {
        if (converter.errorMessage().isEmpty())
            fuzz::failed(QStringLiteral("a refused file has no message"));
        return 0;
    }
    // Every record takes at least its 8-byte head.
    if (converter.contacts().size() > file.size() / 8)
        fuzz::failed(QStringLiteral("more contacts than the file can hold"));
    return 0;
}
