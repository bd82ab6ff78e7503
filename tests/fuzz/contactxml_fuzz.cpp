// XML address format documents: any input gives contacts or a refusal within
// the limits; the contacts read, written again, read back as as many contacts.
// The books have a root with greeting categories, so the greeting-history
// items are read too.
#include "FuzzSupport.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"

namespace {

void addRoot(vp::ManagedObjectContext &context)
{
    auto *root = context.insertNewObject<ContactXML>(ContactXML::entityName());
    root->setValueForKey(2024, QStringLiteral("nowYear"));
    KTCMHistoryDataManager::createMasterTables(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext context(model);
    addRoot(context);
    KTContactXML xml;
    xml.setManagedObjectContext(&context);
    QList<ContactXMLItem *> made;
    QString message;
    if (!xml.importFromContactXML(fuzz::bytes(data, size), &made, &message))
        return 0;
    vp::ManagedObjectContext again(model);
    addRoot(again);
    KTContactXML back;
    back.setManagedObjectContext(&again);
    QList<ContactXMLItem *> read;
    if (!back.importFromContactXML(xml.exportToContactXML().toUtf8(), &read, &message))
        fuzz::failed(QStringLiteral("a written document does not read back: %1").arg(message));
    if (read.size() != made.size())
        fuzz::failed(QStringLiteral("a written document reads back as another number of contacts"));
    return 0;
}
