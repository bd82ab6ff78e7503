// A contact-list host over a test book: every contact of the book is shown
// (or the members of a chosen group), the selection is kept here, errors
// are recorded.
#pragma once

#include "ListTestBook.h"

#include "KTCMContactListHost.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"

#include <QApplication>

// Makes the one QApplication that widgets need. Later calls find qApp set and do nothing, so each
// fixture can call this first. The object is never deleted and lasts until the process ends.
inline void ensureApplication()
{
    // QApplication keeps references to argc and argv for its whole life, so these are static
    // rather than locals of the call.
    static int argc = 1;
    static char name[] = "ContactListTest";
    static char *argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

// Holds the book by reference, so the book must be declared before the host and outlive it.
struct TestHost : KTCMContactListHost {
    ListTestBook &book;
    QList<ContactXMLItem *> selection;
    QStringList errors;
    // Null means no filter: arrangedContacts() then returns the book's contacts that are not
    // deleted, in the book's order.
    GroupInfItem *group = nullptr;
    QString file = u"Test,file:///test.vrb29"_qs;
    // Counts calls and is never reset here, so a test compares it with an earlier value or with 0.
    int synchronized = 0;
    int view = 0;

    explicit TestHost(ListTestBook &b) : book(b) {}
    vp::ManagedObjectContext *managedObjectContext() override { return book.context.get(); }
    vp::UndoManager *undoManager() override { return book.context->undoManager(); }
    QList<ContactXMLItem *> arrangedContacts() override
    {
        QList<ContactXMLItem *> out;
        for (ContactXMLItem *c : book.contacts()) {
            if (!c->isDeleted() && (!group || KTCMGroupListUtil::contactBelongsToGroup(c, group)))
                out << c;
        }
        return out;
    }
    QList<ContactXMLItem *> selectedContacts() override { return selection; }
    void setSelectedContacts(const QList<ContactXMLItem *> &c) override { selection = c; }
    GroupInfItem *selectedGroup() override { return group; }
    QString fileID() override { return file; }
    void presentError(const QString &m) override { errors << m; }
    void synchronizeViews() override { ++synchronized; }
    int viewType() override { return view; }
    bool faxWithPhone = true;
    bool isDisplaysFaxWithPhone() override { return faxWithPhone; }
};
