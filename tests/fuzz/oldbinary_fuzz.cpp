// Binary address books of the earlier releases: any input reads into at most
// as many contacts as its index has entries and no more groups than a book
// may hold, or is refused with a message and nothing made.
#include "FuzzSupport.h"

#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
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
        if (!context.fetch(ContactXMLItem::entityName()).isEmpty() || !context.fetch(GroupInfItem::entityName()).isEmpty())
            fuzz::failed(QStringLiteral("a refused file made contacts or groups"));
        return 0;
    }
    // Every record takes at least its 8-byte head and marker, none shared.
    if (converter.contacts().size() > file.size() / 12)
        fuzz::failed(QStringLiteral("more contacts than the file can hold"));
    if (context.fetch(GroupInfItem::entityName()).size() > KTCMGroupLimit::maxGroupCount())
        fuzz::failed(QStringLiteral("more groups than a book may hold"));
    return 0;
}
