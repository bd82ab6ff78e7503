// The sync run's log: its two sections, the codes it ignores, the heading
// of the shortened fields followed directly by the checker's report, and an
// empty text when nothing was logged.
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/KTSync/KTSyncLog.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"

#include <gtest/gtest.h>

namespace {

// Only codes 0 and 1 have a section. addLogLogCode drops the other codes tried here, and logFormat
// puts section 0 before section 1.
TEST(SyncLog, SectionsTakeOnlyTheirCodesAndEndEachTextWithALineBreak)
{
    KTSyncLog log;
    log.initLog(0);
    EXPECT_TRUE(log.logFormat().isEmpty());
    // A heading is written only for a section that holds entries, so ignored codes must leave the
    // whole text empty, not a lone heading.
    for (qint64 code : {2, -1, 7})
        log.addLogLogCode(QStringLiteral("x"), code);
    EXPECT_TRUE(log.logFormat().isEmpty());
    log.addLogLogCode(QStringLiteral("一行目"), 1);
    log.addLogLogCode(QStringLiteral("二行目"), 1);
    EXPECT_EQ(log.section(1), QStringLiteral("一行目\n二行目\n"));
    EXPECT_EQ(log.logFormat(), vp::localizedString(QStringLiteral("sync error maxlength msg")) + log.section(1));
    // Section 0 comes first with its heading by direction, then its closing line.
    log.addLogLogCode(QStringLiteral("山田"), 0);
    const QString expected = vp::localizedString(QStringLiteral("sync error search match msg")) +
                             QStringLiteral("山田\n") +
                             vp::localizedString(QStringLiteral("sync error search match msg2")) + QStringLiteral("\n");
    // Only the start is compared, because the two entries logged under code 1 still follow section
    // 0.
    EXPECT_TRUE(log.logFormat().startsWith(expected));
    // initLog must also clear the old entries. Its argument picks the heading: 1 gives msg_1 where
    // 0 gave msg.
    log.initLog(1);
    EXPECT_TRUE(log.logFormat().isEmpty());
    log.addLogLogCode(QStringLiteral("山田"), 0);
    EXPECT_TRUE(log.logFormat().startsWith(vp::localizedString(QStringLiteral("sync error search match msg_1"))));
}

TEST(SyncLog, OverLongFieldsAreShortenedAndReported)
{
    KTCMAddressBook book;
    book.makeEmpty();
    book.setupAfterLoad();
    KTSyncLog log;
    log.initLog(0);
    // A two-character surname fits, so logMaxLength returns false and adds no heading.
    ContactXMLItem *fine = KTCMContactDefaults::newRecord(book.managedObjectContext(), 0);
    fine->setValueForKey(QStringLiteral("山田"), QStringLiteral("lastName"));
    EXPECT_FALSE(log.logMaxLength(book.managedObjectContext()));
    EXPECT_TRUE(log.logFormat().isEmpty());
    ContactXMLItem *c = KTCMContactDefaults::newRecord(book.managedObjectContext(), 1);
    // Twenty characters exceed the limit of 15. logMaxLength cuts the stored record itself, so
    // lastName() returns the cut text afterwards.
    c->setValueForKey(QString(20, u'長'), QStringLiteral("lastName"));
    EXPECT_TRUE(log.logMaxLength(book.managedObjectContext()));
    EXPECT_EQ(c->lastName(), QString(15, u'長'));
    const QString heading = vp::localizedString(QStringLiteral("sync error maxlength msg"));
    ASSERT_TRUE(log.logFormat().startsWith(heading));
    // Skipping the heading makes sure the shortened name is found in the report.
    EXPECT_TRUE(log.logFormat().mid(heading.size()).contains(QString(15, u'長')));
    EXPECT_TRUE(log.logFormat().endsWith(QLatin1Char('\n')));
}

} // namespace
