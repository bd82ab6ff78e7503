// The in-memory store keeps the same contract as the desktop's: ids given on
// add, memberships that follow deletions, each person once across groups, and
// errors for records that are not there.
#include "Platform/Contacts/ContactsStore.h"

#include <gtest/gtest.h>

using namespace vp::contacts;

namespace {

// The one phone entry is there so that a test can see an entry receive its identifier on add.
Person named(const char *last)
{
    Person p;
    p.lastName = QString::fromUtf8(last);
    p.phones.add(QStringLiteral("03"), {});
    return p;
}

TEST(MemoryStore, GroupsMembersAndTheOwnerCard)
{
    auto store = makeMemoryContactsStore();
    Person a = named("青木"), b = named("馬場"), c = named("千葉");
    ASSERT_TRUE(store->addPerson(a));
    ASSERT_TRUE(store->addPerson(b));
    ASSERT_TRUE(store->addPerson(c));
    EXPECT_FALSE(a.uniqueId.isEmpty());
    EXPECT_FALSE(a.phones.at(0).identifier.isEmpty());
    const QString g1 = store->addGroup(QStringLiteral("友人"));
    const QString g2 = store->addGroup(QStringLiteral("仕事"));
    ASSERT_TRUE(store->addMember(g1, a.uniqueId));
    ASSERT_TRUE(store->addMember(g2, a.uniqueId));
    ASSERT_TRUE(store->addMember(g2, c.uniqueId));
    // Joining again counts as success, not as an error.
    ASSERT_TRUE(store->addMember(g2, c.uniqueId)); // a member joins once

    auto both = store->peopleInGroups({g1, g2});
    ASSERT_TRUE(both);
    // The first person is in both groups and the third in one, which makes two people, in the
    // order they were added.
    ASSERT_EQ(both->size(), 2);
    EXPECT_EQ(both->at(0).uniqueId, a.uniqueId);
    EXPECT_EQ(both->at(1).uniqueId, c.uniqueId);
    // An empty list of groups means no filter, so all three people come back.
    EXPECT_EQ(store->peopleInGroups({})->size(), 3);
    // A name without a group is left out of the answer instead of making the call fail.
    EXPECT_EQ(store->groupsByNames({QStringLiteral("仕事"), QStringLiteral("なし")})->size(), 1);

    EXPECT_TRUE(store->meUniqueId().isEmpty());
    ASSERT_TRUE(store->setMeUniqueId(b.uniqueId));
    EXPECT_EQ(store->me()->lastName, QStringLiteral("馬場"));

    ASSERT_TRUE(store->removePerson(c.uniqueId));
    // Removing the third person also takes them out of the group, leaving the first as its only
    // member.
    EXPECT_EQ(store->groupsByNames({QStringLiteral("仕事")})->first().memberIds, QStringList{a.uniqueId});
    ASSERT_TRUE(store->removePerson(b.uniqueId));
    EXPECT_TRUE(store->meUniqueId().isEmpty()); // the owner card went with its person
}

TEST(MemoryStore, RecordsThatAreNotThereAreErrors)
{
    auto store = makeMemoryContactsStore();
    Person ghost = named("幽霊");
    // Setting an id by hand makes the person look stored, so the change has to fail on the lookup
    // and not for lack of an id.
    ghost.uniqueId = QStringLiteral("nobody");
    vp::Error error;
    EXPECT_FALSE(store->changePerson(ghost, &error));
    EXPECT_TRUE(error.is(QString::fromLatin1(ContactsErrorDomain), ContactsNoSuchRecord));
    EXPECT_FALSE(store->removePerson(QStringLiteral("nobody")));
    // Neither the group nor the person exists, and the call must not create either.
    EXPECT_FALSE(store->addMember(QStringLiteral("no group"), QStringLiteral("nobody")));
    EXPECT_FALSE(store->setMeUniqueId(QStringLiteral("nobody")));
}

} // namespace
