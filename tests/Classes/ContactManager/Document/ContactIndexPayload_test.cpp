// The identity list of a contact drag: it names the dragged contacts
// themselves, in drag order, whatever order a list showed them in.
#include "KTCMContactIndexPayload.h"

#include "BookTestSupport.h"

#include "ContactXMLItem.h"

#include <gtest/gtest.h>

TEST(ContactIndexPayload, NamesTheDraggedContactsByIdentity)
{
    BookEnvironment env;
    KTCMAddressBook book;
    book.makeEmpty();
    book.setupAfterLoad();
    QList<ContactXMLItem *> c;
    for (int i = 0; i < 4; ++i)
        c << book.addRecord();
    const QVariantList payload = KTCMContactIndexPayload::forContacts({c[3], c[1]});
    ASSERT_TRUE(KTCMContactIndexPayload::isContactPayload(payload));
    EXPECT_EQ(payload.size(), 3);
    // Found in any candidate order, in the drag's order.
    EXPECT_EQ(KTCMContactIndexPayload::contactsIn(payload, {c[0], c[1], c[2], c[3]}),
              (QList<ContactXMLItem *>{c[3], c[1]}));
    EXPECT_EQ(KTCMContactIndexPayload::contactsIn(payload, {c[1]}), QList<ContactXMLItem *>{c[1]});
    // Row numbers (an older list's form) and other markers name nobody.
    EXPECT_TRUE(KTCMContactIndexPayload::contactsIn({QStringLiteral("contact"), 0, 1}, c).isEmpty());
    EXPECT_TRUE(KTCMContactIndexPayload::contactsIn({QStringLiteral("group"), c[0]->uniqueID()}, c).isEmpty());
    EXPECT_TRUE(KTCMContactIndexPayload::contactsIn({}, c).isEmpty());
    // A contact deleted meanwhile is left out.
    book.deleteContacts({c[3]});
    EXPECT_EQ(KTCMContactIndexPayload::contactsIn(payload, c), QList<ContactXMLItem *>{c[1]});
}
