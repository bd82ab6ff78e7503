// The card's observation of its book.
#include "KTCMCardDataObserver.h"

#include "KTCMCardPanelController.h"
#include "KTCMCardSelectionFields.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <algorithm>

void KTCMCardDataObserver::observe(KTCMAddressBook *doc)
{
    // Each registration leaves the centre it was made on (the book's are
    // still there: the book goes after its card).
    m_observers.clear();
    m_doc = doc;
    if (!doc)
        return;
    vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
    auto refresh = [this](const vp::Notification &) { m_card.refreshWhenShown(); };
    m_observers.push_back(center.observe(QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), m_doc,
                                         [this](const vp::Notification &) { m_card.selectionDidChange(); }));
    m_observers.push_back(center.observe(QString::fromLatin1(KTCMAddContactXMLItemNotification), nullptr, refresh));
    m_observers.push_back(center.observe(QStringLiteral("KTCMSettingDidChange"), nullptr, refresh));
    // Undo and redo of a contact change always refresh the card.
    if (vp::UndoManager *undo = m_doc->undoManager()) {
        for (const char *name : {vp::UndoManagerDidUndoChangeNotification, vp::UndoManagerDidRedoChangeNotification})
            m_observers.push_back(undo->notificationCenter().observe(QString::fromLatin1(name), undo, refresh));
    }
    if (vp::ManagedObjectContext *context = m_doc->managedObjectContext())
        m_observers.push_back(context->notificationCenter().observe(
            QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), context,
            [this](const vp::Notification &n) { contactDataDidUpdate(n); }));
}

void KTCMCardDataObserver::contactDataDidUpdate(const vp::Notification &n)
{
    // Only changes of contacts concern the card (not of groups or settings).
    // The lists are read in place (a loop over a list itself would copy it).
    bool contactChanged = false;
    for (const char *key : {vp::InsertedObjectsKey, vp::UpdatedObjectsKey, vp::DeletedObjectsKey}) {
        const QList<vp::ManagedObject *> objects = vp::changedObjects(n.userInfo, key);
        contactChanged = std::any_of(objects.begin(), objects.end(), [](vp::ManagedObject *o) {
            return dynamic_cast<ContactXMLItem *>(o) != nullptr;
        });
        if (contactChanged)
            break;
    }
    if (!contactChanged)
        return;
    vp::UndoManager *undo = m_doc ? m_doc->undoManager() : nullptr;
    // While the user types in this window only the last update changes; an
    // undo, a redo or a change from elsewhere refreshes everything.
    QWidget *window = m_card.window();
    if (window && window->isActiveWindow() && undo && !undo->isUndoing() && !undo->isRedoing() &&
        m_card.lastEditedTextField()) {
        m_card.selectionFields().synchronizeUpdatedAtField();
        return;
    }
    m_card.refreshWhenShown();
}
