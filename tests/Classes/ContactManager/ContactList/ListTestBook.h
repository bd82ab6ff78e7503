// Address books for the contact-list tests: a generated book in memory, or
// contacts made one by one with the fields a test names.
#pragma once

#include "AddressBookFixture.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"

#include <QVariantMap>

#include <memory>
#include <vector>

struct ListTestBook {
    std::unique_ptr<vp::ManagedObjectContext> context;
    vp::UndoManager undo;

    explicit ListTestBook(int contacts = 0, quint32 seed = 1)
        : context(std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel()))
    {
        undo.setGroupsByEvent(false);
        if (contacts > 0) {
            AddressBookFixture::Options o;
            o.contacts = contacts;
            o.seed = seed;
            o.history = false;
            AddressBookFixture::fill(*context, o);
        } else {
            context->insertNewObject(QStringLiteral("ContactXML"));
        }
        context->processPendingChanges();
    }
    // Changes from now on are recorded for undo (in groups the test opens).
    void recordUndo() { context->setUndoManager(&undo); }
    ~ListTestBook() { context->setUndoManager(nullptr); }

    std::vector<ContactXMLItem *> contacts() const
    {
        std::vector<ContactXMLItem *> out;
        for (vp::ManagedObject *o : context->fetch(QStringLiteral("ContactXMLItem")))
            out.push_back(static_cast<ContactXMLItem *>(o));
        return out;
    }
    ContactXMLItem *add(const QVariantMap &values)
    {
        auto *c = context->insertNewObject<ContactXMLItem>(QStringLiteral("ContactXMLItem"));
        for (auto it = values.begin(); it != values.end(); ++it)
            c->setValueForKey(it.value(), it.key());
        KTCMContactSearchKeys::updateFilterFieldValue(c);
        return c;
    }
};
