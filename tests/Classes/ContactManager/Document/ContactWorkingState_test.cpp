// The working state that the search, the list and the card keep with each
// contact: search keys, the duplicate marker and the working lists of shown
// contact item kinds.
#include "ContactXMLItem.h"
#include "KTCMFetch.h"
#include "KTCMShownItemLists.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// Each test gets a fresh context over the latest model with no store added, so its contacts live
// in memory. The tests write contact attributes, read them back through the search-key and
// shown-item helpers, then change the attributes again. That shows whether a helper answers from
// the value it kept or from the stored one, and which call brings the two back in line.
class ContactWorkingState : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = KTCMContactListMigrationManager::latestManagedObjectModel();
        // A fatal failure in SetUp keeps the test body from running, so contact() isn't reached
        // without a context.
        ASSERT_TRUE(model);
        ctx = std::make_unique<vp::ManagedObjectContext>(model);
        vp::Clock::setFixed(QDateTime(QDate(2025, 6, 15), QTime(12, 0, 0), QTimeZone("Asia/Tokyo")));
    }
    // The fixed time is set through a static call and outlasts the fixture object. Without the
    // reset, later tests in the same process would still run at noon on 15 June 2025.
    void TearDown() override { vp::Clock::reset(); }
    ContactXMLItem *contact() { return ContactXMLItem::insertInManagedObjectContext(ctx.get()); }

    std::shared_ptr<const vp::ObjectModel> model;
    // Members are destroyed in reverse order, so the context goes before the fixture lets go of
    // the model.
    std::unique_ptr<vp::ManagedObjectContext> ctx;
};

TEST_F(ContactWorkingState, SearchKeysAreKeptUntilCleared)
{
    ContactXMLItem *c = contact();
    // The ideographic space after the last name drops out of the key, while the tab inside the
    // first name stays: the two parts give 山田太, tab, 郎.
    c->setLastName(QStringLiteral("山田\u3000"));
    c->setFirstName(QStringLiteral("太\t郎"));
    EXPECT_EQ(KTCMContactSearchKeys::compNameExcludeSpace(c), QStringLiteral("山田太\t郎"));
    c->setLastName(QStringLiteral("鈴木"));
    EXPECT_EQ(KTCMContactSearchKeys::compNameExcludeSpace(c), QStringLiteral("山田太\t郎")) << "cached until cleared";
    // Setting a name doesn't drop the kept key, so code that edits a name has to clear it before
    // the next search reads it.
    KTCMContactSearchKeys::clearExcludeSpaceNames(c);
    EXPECT_EQ(KTCMContactSearchKeys::compNameExcludeSpace(c), QStringLiteral("鈴木太\t郎"));

    // The null answer for a contact without an organization isn't kept: the name set next shows up
    // in the key with no clear call between. An ordinary space inside the name is dropped as well.
    EXPECT_TRUE(KTCMContactSearchKeys::organizationNameExcludeSpace(c).isNull());
    c->setOrganizationName(QStringLiteral("株式会社 ヴァルノ"));
    EXPECT_EQ(KTCMContactSearchKeys::organizationNameExcludeSpace(c), QStringLiteral("株式会社ヴァルノ"));
}

// The filter forms answer for a contact that keeps none, through a rule
// too; once kept they stay until refreshed, and a refresh keeps none on a
// contact that had none.
TEST_F(ContactWorkingState, FilterFormsAnswerBeforeTheyAreKept)
{
    ContactXMLItem *c = contact();
    c->setLastNamePronunciation(QStringLiteral("やまだ"));
    c->setOrganizationName(QStringLiteral("ヴァルノ商事"));
    const QString reading = KTCMContactSearchKeys::lastNamePronunciationFilter(c);
    EXPECT_FALSE(reading.isEmpty());
    EXPECT_FALSE(KTCMContactSearchKeys::organizationNameFilter(c).isEmpty());
    // The contact is unsaved and keeps no filter form yet, so the fetch has to cover pending
    // objects and the rule has to work the form out from the reading.
    auto found = KTCMFetch::fetchAll<ContactXMLItem>(
        ctx.get(), 0, {}, {}, vp::Predicate::format(QStringLiteral("lastNamePronunciationFilter == '%1'").arg(reading)));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, QList<ContactXMLItem *>{c});

    KTCMContactSearchKeys::refreshFilterFieldValue(c);
    c->setLastNamePronunciation(QStringLiteral("すずき"));
    const QString suzuki = KTCMContactSearchKeys::lastNamePronunciationFilter(c);
    EXPECT_NE(suzuki, reading) << "a refresh keeps nothing on a contact that kept nothing";

    // Unlike a refresh, an update starts keeping the form even where none was kept, here the one
    // for すずき. From then on a new reading shows only after a refresh.
    KTCMContactSearchKeys::updateFilterFieldValue(c);
    c->setLastNamePronunciation(QStringLiteral("たなか"));
    EXPECT_EQ(KTCMContactSearchKeys::lastNamePronunciationFilter(c), suzuki) << "kept until refreshed";
    KTCMContactSearchKeys::refreshFilterFieldValue(c);
    EXPECT_NE(KTCMContactSearchKeys::lastNamePronunciationFilter(c), suzuki);
    // Clearing the reading has to replace the kept form with null. Otherwise the contact would
    // still be found by its former reading, たなか.
    c->setLastNamePronunciation(QString());
    KTCMContactSearchKeys::refreshFilterFieldValue(c);
    EXPECT_TRUE(KTCMContactSearchKeys::lastNamePronunciationFilter(c).isNull()) << "none without a reading";
}

TEST_F(ContactWorkingState, ShownContactItemLists)
{
    ContactXMLItem *c = contact();
    ContactShownItems::setDisplayAddressItemList(*c, 0, QStringList{QStringLiteral("email")});
    // The first addition starts the working list from the stored one, so email comes before phone.
    // Adding phone a second time changes nothing.
    KTCMShownItemLists::addTmpDisplayAddressItem(c, 0, QStringLiteral("phone"));
    KTCMShownItemLists::addTmpDisplayAddressItem(c, 0, QStringLiteral("phone"));
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0), (QStringList{QStringLiteral("email"), QStringLiteral("phone")}));
    c->setDefaultPrintTargetLocation(QStringLiteral("自宅"));
    // The kind of item list picks the location. officeEMailItems goes to list 1 although the
    // default location is 自宅, while phoneItems names no location and goes to that default, list 0.
    KTCMShownItemLists::addDisplayAddressItem(c, QStringLiteral("officeEMailItems"), QStringLiteral("email"));
    KTCMShownItemLists::addDisplayAddressItem(c, QStringLiteral("phoneItems"), QStringLiteral("url"));
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(c, 1), QStringList{QStringLiteral("email")});
    EXPECT_TRUE(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0).contains(QStringLiteral("url")));
    // Additions so far changed the working lists alone; this writes them back to the contact's
    // stored lists.
    KTCMShownItemLists::reflectDisplayAddressItemList(c);
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*c, 0), KTCMShownItemLists::tmpDisplayAddressItemList(c, 0));
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*c, 1), QStringList{QStringLiteral("email")});

    vp::UndoManager undo;
    // The undo manager is attached after the setup above, so the undo below takes back the
    // exchange and not the earlier additions.
    ctx->setUndoManager(&undo);
    const QStringList home = KTCMShownItemLists::tmpDisplayAddressItemList(c, 0), office = KTCMShownItemLists::tmpDisplayAddressItemList(c, 1);
    undo.beginUndoGrouping();
    // Before the exchange, list 0 holds email, phone and url, and list 1 holds email. The exchange
    // also writes the stored lists, with no reflect call needed.
    KTCMShownItemLists::swapContactItemsOrderWithLocationForLocation(c, QStringLiteral("自宅"), QStringLiteral("会社"));
    undo.endUndoGrouping();
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0), office);
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*c, 0), office);
    undo.undo();
    // Undo has to bring back the working list too, or the card would go on showing the exchanged
    // order.
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0), home);

    // A contact whose working lists were never read exchanges them too.
    ContactXMLItem *unread = contact();
    ContactShownItems::setDisplayAddressItemList(*unread, 0, QStringList{QStringLiteral("url")});
    ContactShownItems::setDisplayAddressItemList(*unread, 1, QStringList{QStringLiteral("im"), QStringLiteral("phone")});
    // With no working list read yet, this answers from the stored list.
    EXPECT_EQ(KTCMShownItemLists::currentDisplayAddressItemList(unread, 1), (QStringList{QStringLiteral("im"), QStringLiteral("phone")}));
    KTCMShownItemLists::swapContactItemsOrderWithLocationForLocation(unread, QStringLiteral("自宅"), QStringLiteral("会社"));
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(unread, 0), (QStringList{QStringLiteral("im"), QStringLiteral("phone")}));
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(unread, 1), QStringList{QStringLiteral("url")});
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*unread, 0), KTCMShownItemLists::tmpDisplayAddressItemList(unread, 0));
    // undo is a local and dies before the fixture's context, so the context must let go of it
    // here.
    ctx->setUndoManager(nullptr);

    // A stored list in another form (not an archive) reads as empty.
    c->setEtcContactItemsOrder(QByteArray("not an archive"));
    EXPECT_TRUE(ContactShownItems::displayAddressItemList(*c, 2).isEmpty());
}

TEST_F(ContactWorkingState, ContactsStoringTheSameOrderKeepListsOfTheirOwn)
{
    // More distinct orders than a thread keeps, read in turns, so kept lists
    // are both reused and replaced.
    const QList<QStringList> orders{
        {QStringLiteral("phone"), QStringLiteral("email")}, {QStringLiteral("email")},
        {QStringLiteral("url"), QStringLiteral("phone")},   {QStringLiteral("social")},
        {QStringLiteral("im"), QStringLiteral("email")},    {},
    };
    QList<ContactXMLItem *> contacts;
    // Six orders over eighteen contacts: contacts i, i + 6 and i + 12 store the same one.
    // Neighbours differ, so reading in turn keeps switching between orders.
    for (int i = 0; i < 3 * orders.size(); ++i) {
        contacts << contact();
        ContactShownItems::setDisplayAddressItemList(*contacts.last(), 0, orders[i % orders.size()]);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < contacts.size(); ++i) {
            EXPECT_EQ(ContactShownItems::displayAddressItemList(*contacts[i], 0), orders[i % orders.size()]) << i;
            EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(contacts[i], 0), orders[i % orders.size()]) << i;
        }

    // Changing one contact's working list leaves the others storing the same order alone.
    ContactXMLItem *first = contacts[0], *twin = contacts[orders.size()];
    KTCMShownItemLists::addTmpDisplayAddressItem(first, 0, QStringLiteral("social"));
    KTCMShownItemLists::removeTmpDisplayAddressItem(first, 0, QStringLiteral("phone"));
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(first, 0), (QStringList{QStringLiteral("email"), QStringLiteral("social")}));
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(twin, 0), orders[0]);
    // A new contact that stores nothing gets an empty list, not one left over from an earlier
    // read.
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(contact(), 0), QStringList());
    KTCMShownItemLists::reflectDisplayAddressItemList(first);
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*first, 0), (QStringList{QStringLiteral("email"), QStringLiteral("social")}));
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*twin, 0), orders[0]);
}

TEST_F(ContactWorkingState, DuplicateMarkerAnswersUnderTheStoredAttributesKey)
{
    // The transient duplicate marker answers under a stored attribute's key.
    ContactXMLItem *storedOnly = contact();
    // This value sits in the stored attribute alone. The rule below uses the same key but must not
    // match it, since the marker set through the search keys is what answers there.
    storedOnly->setPrimitiveValueForKey(QStringLiteral("重複"), QStringLiteral("duplicateName"));
    ContactXMLItem *marked = contact();
    KTCMContactSearchKeys::setDuplicateName(marked, QStringLiteral("重複"));
    auto found = KTCMFetch::fetchAll<ContactXMLItem>(ctx.get(), 0, {}, {},
                                                     vp::Predicate::format(QStringLiteral("duplicateName == '重複'")));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, QList<ContactXMLItem *>{marked});
}

} // namespace
