// What the contact list needs of the address-book window it sits in: the
// book's context and undo manager, the contacts of the selected group, the
// shared selection and a few document answers. The main window implements
// it; tests implement it over a bare context.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class ContactXML;
class ContactXMLItem;
class GroupInfItem;
namespace vp {
class ManagedObjectContext;
class UndoManager;
} // namespace vp

class KTCMContactListHost {
public:
    virtual ~KTCMContactListHost() = default;

    virtual vp::ManagedObjectContext *managedObjectContext() = 0;
    virtual vp::UndoManager *undoManager() = 0;
    // The contacts of the selected group after its filter (any order).
    virtual QList<ContactXMLItem *> arrangedContacts() = 0;
    // While a big book's list fills in steps, arrangedContacts gives the part
    // the list holds so far, and the window's selection keeps the contacts
    // whose rows have not come yet.
    virtual bool isFilling() { return false; }
    // While the book's contacts are still being read after its window showed.
    virtual bool isLoadingContacts() { return false; }
    virtual QList<ContactXMLItem *> selectedContacts() = 0;
    virtual void setSelectedContacts(const QList<ContactXMLItem *> &contacts) = 0;

    virtual GroupInfItem *selectedGroup() { return nullptr; }
    // The selected group is the window's search.
    bool isSearchShown();
    // Shows the all-contacts group (a new contact would not be shown in the
    // group selected: a smart, search or duplicates group).
    virtual void selectAllContactsGroup() {}
    // A new contact is about to be added: the shown history view's event
    // filter is switched off (inside the add's undo step), so the contact shows.
    virtual void disableEventFilter() {}
    // The document the list's notifications name as their object.
    virtual const void *document() { return nullptr; }
    // The identifier pasted payloads carry ("display name,file URL").
    virtual QString fileID() = 0;
    // Display name of the document, for the vCard file of a drag.
    virtual QString displayName() { return QStringLiteral("連絡先"); }
    // The display-item option: fax columns are shown beside their phone columns.
    virtual bool isDisplaysFaxWithPhone() { return true; }
    // View type 0..5 of the view selector.
    virtual int viewType() { return 0; }
    // The column title of an identifier.
    virtual QString itemNameFromIdentifier(const QString &identifier) { return identifier; }
    // The list shows changes of the card at once (the card panel refreshes).
    virtual void synchronizeViews() {}
    // Holds the book's arranged-contacts notices until the hold is let go
    // (KTCMBookViewState::holdArrangedChanges); none by default.
    virtual std::shared_ptr<void> holdArrangedChanges() { return {}; }
    // Shows an error to the user (a sheet of the window); tests record it.
    virtual void presentError(const QString &message) = 0;
    // Stored column widths by identifier (the list window status).
    virtual QMap<QString, int> columnWidths() { return m_widths; }
    virtual void setColumnWidths(const QMap<QString, int> &widths) { m_widths = widths; }

private:
    QMap<QString, int> m_widths;
};
