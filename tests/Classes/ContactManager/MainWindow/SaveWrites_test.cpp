// What a save of the address-book window writes: a book made by another
// program leaves most contacts' lists of shown item kinds out, and its first
// save after one edit writes that contact alone, the lists every other
// contact shows coming back the same when the book is read again.
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "KTCMShownItemLists.h"

#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <array>
#include <map>

namespace {

using Lists = std::map<QString, std::array<QStringList, 3>>;

// Every contact's working lists of shown item kinds, by its identifier.
Lists shownLists(KTCMAddressBook *book)
{
    Lists out;
    for (ContactXMLItem *c : book->contacts())
        for (int loc = 0; loc < 3; ++loc)
            out[c->uniqueID()][size_t(loc)] = KTCMShownItemLists::currentDisplayAddressItemList(c, loc);
    return out;
}

// Counts what each save of the book's context writes.
struct SaveCounter {
    explicit SaveCounter(vp::ManagedObjectContext *context) : m_context(context)
    {
        m_token = context->notificationCenter().addObserver(
            QString::fromLatin1(vp::ManagedObjectContextDidSaveNotification), context, [this](const vp::Notification &n) {
                ++saves;
                const auto count = [&](const char *key) {
                    return n.userInfo.value(QString::fromLatin1(key)).value<QList<vp::ManagedObject *>>();
                };
                updated = count(vp::UpdatedObjectsKey);
                inserted = count(vp::InsertedObjectsKey).size();
            });
    }
    ~SaveCounter() { m_context->notificationCenter().removeObserver(m_token); }
    int saves = 0;
    QList<vp::ManagedObject *> updated;
    qsizetype inserted = 0;

private:
    vp::ManagedObjectContext *m_context;
    vp::ObserverToken m_token;
};

} // namespace

TEST(SaveWrites, TheFirstSaveOfABookMadeElsewhereWritesTheEditedContactsAlone)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Made.vrb29")), 18, 40);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    KTCMAddressBook *book = doc->addressBook();
    const QList<ContactXMLItem *> contacts = book->contacts();
    ASSERT_EQ(contacts.size(), 40);
    // The book leaves out the lists of most contacts' other address.
    const qsizetype absent = std::count_if(contacts.begin(), contacts.end(), [](ContactXMLItem *c) {
        return !c->primitiveValueForKey(QStringLiteral("etcContactItemsOrder")).isValid();
    });
    ASSERT_GE(absent, 20);

    // One value edited, and the lists of two contacts whose list is absent:
    // one given other kinds, one emptied.
    ContactXMLItem *edited = contacts[5];
    edited->setValueForKey(QStringLiteral("保存"), QStringLiteral("lastName"));
    std::vector<ContactXMLItem *> listed;
    for (ContactXMLItem *c : contacts)
        if (c != edited && !c->primitiveValueForKey(QStringLiteral("etcContactItemsOrder")).isValid())
            listed.push_back(c);
    ASSERT_GE(listed.size(), 2u);
    KTCMShownItemLists::setTmpDisplayAddressItemList(listed[0], 2, {QStringLiteral("url")});
    KTCMShownItemLists::setTmpDisplayAddressItemList(listed[1], 2, {});
    book->undoManager()->processEndOfEvent();
    const Lists before = shownLists(book);

    // Ctrl+S on the window.
    QMainWindow *window = doc->mainWindowController()->window();
    addSaveShortcut(window);
    QApplication::setActiveWindow(window);
    SaveCounter counter(book->managedObjectContext());
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(counter.saves, 1);
    EXPECT_EQ(counter.inserted, 0);
    QList<vp::ManagedObject *> contactsWritten;
    for (vp::ManagedObject *o : counter.updated)
        if (o->entity()->name() == ContactXMLItem::entityName())
            contactsWritten << o;
    const QSet<vp::ManagedObject *> expected {edited, listed[0], listed[1]};
    EXPECT_EQ(QSet<vp::ManagedObject *>(contactsWritten.begin(), contactsWritten.end()), expected);
    EXPECT_FALSE(doc->isDocumentEdited());

    // A second save with nothing changed writes no contact.
    counter.updated.clear();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(std::none_of(counter.updated.begin(), counter.updated.end(), [](vp::ManagedObject *o) {
        return o->entity()->name() == ContactXMLItem::entityName();
    }));
    closeAllDocumentsDiscardingChanges();

    // Read again, every contact shows the lists it showed, the edit kept.
    KTCMMainWindow *again = openWindow(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(shownLists(again->addressBook()), before);
    const QList<ContactXMLItem *> read = again->addressBook()->contacts();
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](ContactXMLItem *c) {
        return c->valueForKey(QStringLiteral("lastName")).toString() == QStringLiteral("保存");
    }));
    closeAllDocumentsDiscardingChanges();
}
