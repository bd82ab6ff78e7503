// A small address book and a desktop address book in memory for the sync item
// tests: contacts made as the document makes them, persons in a memory store,
// and one sync round (pair by stored id, then by name; prepare every item;
// apply; keep the results through their archive for the next round).
#pragma once

#include "Classes/KTSync/KTSyncItem.h"
#include "Classes/KTSync/KTSyncItemList.h"
#include "Classes/KTSync/KTSyncResultArchive.h"

#include "Accessors/ContactXMLItem.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "KTCMContactDefaults.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QHash>

#include <gtest/gtest.h>

// A function, not the language's u8 literal prefix: the parentheses are needed, since u8 directly
// before a quote would be read as a prefix.
inline QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Plays the document for the sync items, which call newRecord and removeContact while they are
// applied. It owns both sides and the results of the last round, so calling syncRound again
// continues from the previous one. The tests steer the change dates through the clock.
class SyncBook : public KTSyncItemDocument {
public:
    explicit SyncBook(std::unique_ptr<vp::contacts::ContactsStore> store = vp::contacts::makeMemoryContactsStore())
        : m_model(KTCMContactListMigrationManager::latestManagedObjectModel()), m_ctx(m_model),
          m_store(std::move(store))
    {
    }

    vp::ManagedObjectContext &context() { return m_ctx; }
    vp::contacts::ContactsStore &store() { return *m_store; }

    // The index handed over is the number of contacts before the new one exists, so records are
    // numbered from 0 as long as none has been removed.
    ContactXMLItem *newRecord() override { return KTCMContactDefaults::newRecord(&m_ctx, int(contacts().size())); }
    void removeContact(ContactXMLItem *contact) override { m_ctx.deleteObject(contact); }

    ContactXMLItem *addContact(const char *last, const char *first)
    {
        ContactXMLItem *c = newRecord();
        c->setLastName(u8(last));
        c->setFirstName(u8(first));
        return c;
    }

    // Fetches anew on each call. A failed fetch looks like an empty book, and the pointers belong
    // to the context, so they must not be used after the contact is removed.
    QList<ContactXMLItem *> contacts() const
    {
        QList<ContactXMLItem *> out;
        auto all = m_ctx.executeFetchRequest(vp::FetchRequest(ContactXMLItem::entityName()));
        if (all)
            for (vp::ManagedObject *o : *all)
                if (auto *c = dynamic_cast<ContactXMLItem *>(o))
                    out << c;
        return out;
    }

    // Works on a copy and returns it with the unique id the store assigned. A caller who needs the
    // id must take the return value; its own variable stays without one.
    vp::contacts::Person addPerson(vp::contacts::Person p)
    {
        vp::Error error;
        EXPECT_TRUE(m_store->addPerson(p, &error)) << error.localizedDescription().toStdString();
        return p;
    }
    // A missing person fails the test and still returns an empty Person, so the caller can go on
    // without dereferencing nothing.
    vp::contacts::Person person(const QString &uniqueId) const
    {
        auto p = m_store->personForUniqueId(uniqueId);
        EXPECT_TRUE(p) << uniqueId.toStdString();
        return p.value_or(vp::contacts::Person());
    }
    void changePerson(vp::contacts::Person p)
    {
        vp::Error error;
        EXPECT_TRUE(m_store->changePerson(p, &error)) << error.localizedDescription().toStdString();
    }

    // One round: pairs, prepares (with the merge box set as given), applies.
    // Returns the items as the confirmation would have shown them.
    QList<KTSyncItemPtr> syncRound(bool merge = false)
    {
        QList<KTSyncItemPtr> items;
        auto people = m_store->people();
        EXPECT_TRUE(people.ok());
        QList<vp::contacts::Person> persons = people.ok() ? people.value() : QList<vp::contacts::Person>();
        // Ids already paired, so that two contacts of the same name cannot claim one person.
        QSet<QString> used;
        for (ContactXMLItem *c : contacts()) {
            std::optional<vp::contacts::Person> partner;
            for (const vp::contacts::Person &p : persons) {
                if (used.contains(p.uniqueId))
                    continue;
                // A contact with a stored id pairs by that id or not at all, even if a namesake
                // exists. Names count only for a contact that was never linked, and then only
                // against persons without a result from the last round.
                if ((!c->abUniqueId().isEmpty() && c->abUniqueId() == p.uniqueId) ||
                    (c->abUniqueId().isEmpty() && !m_results.contains(p.uniqueId) && c->names().compName() == p.name())) {
                    partner = p;
                    break;
                }
            }
            auto item = std::make_shared<KTSyncItem>();
            if (partner)
                used.insert(partner->uniqueId);
            item->setItemAbperson(c, partner);
            // Without a partner the contact's stored id still finds the last result. That result
            // is what marks it as a leftover whose person has gone.
            const QString id = partner ? partner->uniqueId : c->abUniqueId();
            item->setLastSyncResult(m_results.value(id));
            items << item;
        }
        // Persons nobody claimed. One with a last result has lost its contact; one without is new.
        for (const vp::contacts::Person &p : persons) {
            if (used.contains(p.uniqueId))
                continue;
            auto item = std::make_shared<KTSyncItem>();
            item->setItemAbperson(nullptr, p);
            item->setLastSyncResult(m_results.value(p.uniqueId));
            items << item;
        }
        // All items are decided before the first one is applied, so no decision sees a write made
        // in the same round.
        for (const KTSyncItemPtr &item : items) {
            const bool both = item->contactXMLItem() && item->abPerson();
            if (both)
                item->setSyncType(KTSyncItem::Update);
            else if (item->lastSyncResult() && !item->isChangedSinceLastSyncResult())
                item->setSyncType(KTSyncItem::Remove);
            else
                item->setSyncType(KTSyncItem::Add);
            item->setIsMergeContacts(merge);
            item->buildSyncListForDataSource();
        }
        QList<KTSyncResultPtr> results;
        for (const KTSyncItemPtr &item : items) {
            vp::Error error;
            bool ok = true;
            switch (item->syncType()) {
            case KTSyncItem::Update:
                ok = item->syncTargetItem(*m_store, &error);
                break;
            case KTSyncItem::Add:
                ok = item->addTargetItem(*m_store, *this, &error);
                break;
            case KTSyncItem::Remove:
                ok = item->removeTargetItem(*m_store, *this, &error);
                // Continues the loop over the items, not just past the switch, so no result is
                // kept for a removed pair and the next round does not know its id.
                continue;
            }
            EXPECT_TRUE(ok) << error.localizedDescription().toStdString();
            results << item->syncResult();
        }
        // The results go through their stored form, as the book keeps them.
        auto data = KTSyncResultArchive::archivedData(results);
        EXPECT_TRUE(data.ok());
        auto back = KTSyncResultArchive::resultsFromData(data.value());
        EXPECT_TRUE(back.ok());
        // Replaces the whole table: a pair that took no part in this round is forgotten.
        m_results.clear();
        if (back.ok())
            for (const KTSyncResultPtr &r : back.value())
                m_results.insert(r->abUniqueId(), r);
        return items;
    }

private:
    // Must stay in front of the context, which is constructed from it; members are initialized in
    // the order of their declaration.
    std::shared_ptr<const vp::ObjectModel> m_model;
    vp::ManagedObjectContext m_ctx;
    std::unique_ptr<vp::contacts::ContactsStore> m_store;
    QHash<QString, KTSyncResultPtr> m_results;
};

// The values of one location's slots of a kind, slot 1 upward, up to the first
// empty value.
inline QStringList slotValues(const vp::ManagedObject *object, const char *valueFormat, int count)
{
    QStringList out;
    for (int s = 1; s <= count; ++s) {
        const QString v = object->valueForKey(QString::fromLatin1(valueFormat).arg(s)).toString();
        if (v.isEmpty())
            break;
        out << v;
    }
    return out;
}

// Keeps the order of the entries and shows empty values, unlike slotValues, which stops at a gap.
// Only useful for plain values: a map such as an address comes out as an empty text.
inline QStringList entryTexts(const vp::contacts::MultiValue &values)
{
    QStringList out;
    for (const vp::contacts::MultiValueEntry &e : values.entries())
        out << e.value.toString();
    return out;
}
