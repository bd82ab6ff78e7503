#include "Classes/ContactManager/History/KTCMContact.h"

#include "ContactXML.h"
#include "HistoryItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

KTCMContact::RollOver KTCMContact::updateHistory(ContactXML *root, int currentYear, bool shiftRecords)
{
    vp::ManagedObjectContext *context = root ? root->managedObjectContext() : nullptr;
    if (!context || currentYear <= 0)
        return RollOver::Unchanged;
    const QString key = QStringLiteral("nowYear");
    const int stored = root->valueForKey(key).toInt();
    if (stored <= 0) {
        root->setValueForKey(currentYear, key);
        return RollOver::YearOnly;
    }
    if (currentYear <= stored)
        return RollOver::Unchanged;
    QList<vp::ManagedObject *> records;
    if (shiftRecords) {
        auto fetched = context->executeFetchRequest(vp::FetchRequest(HistoryItem::entityName()));
        if (!fetched.ok()) {
            qWarning("The greeting columns could not be read; the book keeps the year %d: %s", stored,
                     qPrintable(fetched.error().localizedDescription()));
            return RollOver::Failed;
        }
        records = fetched.value();
    }
    const int years = currentYear - stored;
    for (vp::ManagedObject *o : records)
        if (auto *record = dynamic_cast<HistoryItem *>(o); record && !record->isDeleted())
            record->shiftYears(years);
    root->setValueForKey(currentYear, key);
    return records.isEmpty() ? RollOver::YearOnly : RollOver::Shifted;
}

bool KTCMContact::isRollOverEnabled()
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    return etc.value(QStringLiteral("historyUpdate")).toInt() != 1;
}
