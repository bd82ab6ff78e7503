// A contact's history as dictionaries and back.
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"

#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"

#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QSet>

#include <algorithm>

QVariantMap KTCMHistoryDataManager::historyDictionaryForContactXMLItem(const ContactXMLItem *contact)
{
    QVariantMap out;
    if (!contact)
        return out;
    for (const QString &entity : KTCMHistoryItemUtil::historyEntities()) {
        QVariantList items;
        for (const vp::ManagedObject *item :
             contact->toMany(KTCMHistoryItemUtil::contactRelationshipForEntity(entity))) {
            if (!item->isDeleted())
                items << KTCMHistoryItemUtil::dictionaryToCopy(item);
        }
        out.insert(entity, items);
    }
    return out;
}

QList<vp::ManagedObject *> KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(const QVariantMap &history,
                                                                                      ContactXMLItem *contact)
{
    QList<vp::ManagedObject *> made;
    if (!contact)
        return made;
    for (const QString &entity : KTCMHistoryItemUtil::historyEntities()) {
        for (const QVariant &v : history.value(entity).toList()) {
            if (v.typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap d = v.toMap();
            // The kind is the list's, whatever the dictionary says.
            d.insert(KTCMHistoryItemUtil::ClassNameKey, entity);
            vp::ManagedObject *item = KTCMHistoryItemUtil::objectFromDictionary(d, contact);
            if (!item)
                continue;
            if (entity == QLatin1String("HistoryGreetingItem")) {
                const QString name = d.value(KTCMHistoryItemUtil::CategoryNameKey).toString();
                if (vp::ManagedObject *cat = greetingCategoryNamed(contact->managedObjectContext(), name))
                    item->setToOne(QStringLiteral("historyGreetingCategory"), cat);
            }
            made << item;
        }
    }
    return made;
}

QList<vp::ManagedObject *> KTCMHistoryDataManager::fillHistoryContactXMLItem(ContactXMLItem *contact, int currentYear)
{
    QList<vp::ManagedObject *> made;
    vp::ManagedObjectContext *context = contact ? contact->managedObjectContext() : nullptr;
    if (!context)
        return made;
    const QList<vp::ManagedObject *> roots = context->fetch(QStringLiteral("HistoryGreeting"));
    if (roots.isEmpty())
        return made;
    QList<vp::ManagedObject *> categories;
    for (vp::ManagedObject *cat : roots.first()->toMany(QStringLiteral("historyGreetingCategories")))
        if (!cat->isDeleted())
            categories << cat;
    int shown = roots.first()->valueForKey(QStringLiteral("numberOfYearsToShow")).toInt();
    if (shown <= 0)
        shown = 6;
    const int next = currentYear + 1;
    const int years = std::max(0, std::min({shown, currentYear - 1988, next - 1989}));
    // What the contact has already: (year, category).
    QSet<QPair<int, const vp::ManagedObject *>> have;
    for (const vp::ManagedObject *item : contact->toMany(QStringLiteral("historyGreetingItems")))
        if (!item->isDeleted())
            have.insert({item->valueForKey(QStringLiteral("year")).toInt(),
                         item->toOne(QStringLiteral("historyGreetingCategory"))});
    for (int y = next; y > next - years; --y) {
        for (vp::ManagedObject *cat : categories) {
            if (have.contains({y, cat}))
                continue;
            vp::ManagedObject *item = context->insertNewObject(QStringLiteral("HistoryGreetingItem"));
            if (!item)
                return made;
            item->setValueForKey(y, QStringLiteral("year"));
            item->setValueForKey(0, QStringLiteral("sent"));
            item->setValueForKey(0, QStringLiteral("recieved"));
            item->setToOne(QStringLiteral("historyGreetingCategory"), cat);
            item->setToOne(QStringLiteral("contactXMLItem"), contact);
            made << item;
        }
    }
    return made;
}

vp::ManagedObject *KTCMHistoryDataManager::greetingCategoryForNumber(vp::ManagedObjectContext *context, int number)
{
    if (!context)
        return nullptr;
    vp::ManagedObject *found = nullptr;
    qint64 order = 0;
    // A later category (by order number) with the same number wins.
    for (vp::ManagedObject *cat : context->fetch(QStringLiteral("HistoryGreetingCategory"))) {
        if (cat->isDeleted() || cat->valueForKey(QStringLiteral("priorityForEditing")).toInt() != number)
            continue;
        const qint64 o = cat->valueForKey(QStringLiteral("orderNumber")).toLongLong();
        if (!found || o >= order) {
            found = cat;
            order = o;
        }
    }
    return found;
}

vp::ManagedObject *KTCMHistoryDataManager::greetingCategoryNamed(vp::ManagedObjectContext *context,
                                                                const QString &name)
{
    if (!context || name.isEmpty())
        return nullptr;
    int highest = 999;
    qint64 lastOrder = -1;
    for (vp::ManagedObject *cat : context->fetch(QStringLiteral("HistoryGreetingCategory"))) {
        if (cat->isDeleted())
            continue;
        if (cat->valueForKey(QStringLiteral("name")).toString() == name)
            return cat;
        highest = std::max(highest, cat->valueForKey(QStringLiteral("priorityForEditing")).toInt());
        lastOrder = std::max(lastOrder, cat->valueForKey(QStringLiteral("orderNumber")).toLongLong());
    }
    vp::ManagedObject *cat = context->insertNewObject(QStringLiteral("HistoryGreetingCategory"));
    if (!cat)
        return nullptr;
    cat->setValueForKey(name, QStringLiteral("name"));
    cat->setValueForKey(highest + 1, QStringLiteral("priorityForEditing"));
    cat->setValueForKey(lastOrder + 1, QStringLiteral("orderNumber"));
    cat->setValueForKey(true, QStringLiteral("isUserDefined"));
    cat->setValueForKey(true, QStringLiteral("display"));
    const QList<vp::ManagedObject *> roots = context->fetch(QStringLiteral("HistoryGreeting"));
    if (!roots.isEmpty())
        cat->setToOne(QStringLiteral("historyGreeting"), roots.first());
    return cat;
}

QString KTCMHistoryDataManager::customGreetingCategoryNameFromNumberString(const QString &number,
                                                                         vp::ManagedObjectContext *context)
{
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (!ok || n <= 0 || n > 1'000'000)
        return {};
    vp::ManagedObject *cat = greetingCategoryForNumber(context, n + 999);
    return cat ? cat->valueForKey(QStringLiteral("name")).toString() : QString();
}

int KTCMHistoryDataManager::getYearFromIdentifier(const QString &identifier, int currentYear)
{
    if (identifier.startsWith(QLatin1String("greeting"))) {
        if (identifier.size() < 3)
            return currentYear;
        bool ok = false;
        const int offset = identifier.right(3).toInt(&ok);
        return currentYear + (ok ? offset : 0);
    }
    if (identifier.startsWith(QLatin1String("rireki"))) {
        // The legacy slots: next year, this year, then one to four years back.
        const QStringView slot = QStringView(identifier).mid(6);
        if (slot.startsWith(QLatin1String("Next")))
            return currentYear + 1;
        if (slot.startsWith(QLatin1String("Now")))
            return currentYear;
        if (!slot.isEmpty() && slot.front() >= QLatin1Char('1') && slot.front() <= QLatin1Char('4'))
            return currentYear - (slot.front().unicode() - '0');
    }
    return 0;
}
