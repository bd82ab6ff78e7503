// Without the address-book service on the session bus, opening the desktop's
// address book fails at once with a clear error instead of hanging.
#include "PrivateEds.h"

#include "Platform/Contacts/ContactsStore.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace vp::contacts;

TEST(MissingService, OpeningTheDesktopBookReportsTheMissingService)
{
    QTemporaryDir home;
    ASSERT_TRUE(PrivateEds::prepareEnvironment(home));
    vp::Error error;
    auto store = openDesktopContactsStore({}, 5, &error);
    EXPECT_FALSE(store);
    EXPECT_TRUE(error.is(QString::fromLatin1(ContactsErrorDomain), ContactsServiceUnavailable));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
}
