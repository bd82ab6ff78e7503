#include "KTOperation/KTOperationAPIUtil.h"

#include "Platform/Foundation/Clock.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "../KTCommon/TestEnvironment.h"

namespace {

const QRegularExpression kUUIDForm(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

TEST(KTOperationAPIUtil, ActiveTimeTable)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    const struct {
        qint64 elapsedMs;
        const char *text;
    } cases[] = {{500, "00:00:00"},          {3725900, "01:02:05"},      {359999000, "99:59:59"},
                 {360000000, "99:59:59"},    {400000000, "99:59:59"},    {-5000, "00:00:00"},
                 {86399000, "23:59:59"},     {90061000, "25:01:01"}};
    for (const auto &c : cases) {
        vp::Clock::Override now(start.addMSecs(c.elapsedMs));
        EXPECT_EQ(KTOperationAPIUtil::activeTime(start), QString::fromLatin1(c.text)) << c.elapsedMs;
    }
    EXPECT_EQ(KTOperationAPIUtil::activeTime(QDateTime()), QStringLiteral("00:00:00"));
}

TEST(KTOperationAPIUtil, HardwareIdentifierIsStableAndHidesTheMachineId)
{
    QTemporaryDir dir;
    const QString id = dir.filePath(QStringLiteral("machine-id"));
    {
        QFile f(id);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789abcdef0123456789abcdef\n");
    }
    const QString first = KTOperationAPIUtil::hardwareUUIDFromFiles({dir.filePath(QStringLiteral("none")), id});
    EXPECT_TRUE(kUUIDForm.match(first).hasMatch()) << qPrintable(first);
    EXPECT_EQ(KTOperationAPIUtil::hardwareUUIDFromFiles({id}), first);
    EXPECT_FALSE(QString(first).remove(QLatin1Char('-')).contains(QStringLiteral("0123456789ABCDEF")));
}

TEST(KTOperationAPIUtil, UnreadableIdentifierFallsBackToAFreshRandomUUID)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an identifier");
    }
    const QString a = KTOperationAPIUtil::hardwareUUIDFromFiles({bad, dir.filePath(QStringLiteral("missing"))});
    const QString b = KTOperationAPIUtil::hardwareUUIDFromFiles({bad});
    EXPECT_TRUE(kUUIDForm.match(a).hasMatch()) << qPrintable(a);
    EXPECT_NE(a, b);
    const QString machine = KTOperationAPIUtil::hardwareUUID();
    EXPECT_TRUE(kUUIDForm.match(machine).hasMatch()) << qPrintable(machine);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
