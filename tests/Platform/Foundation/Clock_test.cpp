/*
 * Checks the replaceable clock, the conversions between dates and second counts, and the seeded
 * random source. The clock setting and the shared random source are process-wide, so tests put
 * them back when done.
 */
#include "Platform/Foundation/Clock.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

using vp::Clock;
using vp::RandomSource;

namespace {

// The reset runs after each test, even one that stops early, so a test may end with its clock
// setting still in place.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::reset(); }
};

TEST_F(ClockTest, FixedOffsetAndReset)
{
    // Set in Tokyo time on purpose: now() must return the same instant, but expressed in UTC.
    const QDateTime fixed(QDate(2024, 3, 5), QTime(9, 3), QTimeZone("Asia/Tokyo"));
    Clock::setFixed(fixed);
    EXPECT_TRUE(Clock::isOverridden());
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::now().timeSpec(), Qt::UTC);
    // The step is in milliseconds and moves a fixed clock.
    Clock::advance(1500);
    EXPECT_EQ(Clock::now(), fixed.addMSecs(1500));

    // An offset replaces the fixed time and runs along with the real clock. The tolerance covers
    // the time between the two readings.
    Clock::setOffset(-86400000LL * 365);
    const qint64 diff = QDateTime::currentDateTimeUtc().msecsTo(Clock::now());
    EXPECT_NEAR(double(diff), -86400000.0 * 365, 5000.0);

    Clock::reset();
    EXPECT_FALSE(Clock::isOverridden());
    EXPECT_LE(std::abs(QDateTime::currentDateTimeUtc().msecsTo(Clock::now())), 5000);
}

TEST_F(ClockTest, SourceAndScopedOverride)
{
    int calls = 0;
    const QDateTime base = QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Each now() calls the source once. The value after the scope is the third, not a later one,
    // so the override didn't consult the source.
    Clock::setSource([&] { return base.addSecs(++calls); });
    EXPECT_EQ(Clock::now(), base.addSecs(1));
    EXPECT_EQ(Clock::now(), base.addSecs(2));
    {
        Clock::Override scoped(base.addYears(10));
        EXPECT_EQ(Clock::now(), base.addYears(10));
    }
    EXPECT_EQ(Clock::now(), base.addSecs(3)) << "the earlier setting comes back after the scope";
}

TEST(ReferenceDate, ConvertsBothWays)
{
    const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_DOUBLE_EQ(vp::timeIntervalSinceReferenceDate(ref), 0.0);
    // 1970 to 2000 is 31 years with 8 leap days: 11323 days of 86400 seconds.
    EXPECT_DOUBLE_EQ(vp::timeIntervalSince1970(ref), 978307200.0);
    EXPECT_EQ(vp::dateWithTimeIntervalSinceReferenceDate(-1.5), ref.addMSecs(-1500));
    EXPECT_EQ(vp::dateWithTimeIntervalSince1970(0), QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()));
    // NaN has no date and gives an invalid one.
    EXPECT_FALSE(vp::dateWithTimeIntervalSince1970(std::nan("")).isValid());
}

TEST(RandomSource, SeededSequencesRepeat)
{
    RandomSource a(1234), b(1234), c(99);
    std::vector<quint64> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.next64());
        sb.push_back(b.next64());
        sc.push_back(c.next64());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);

    // Setting the same seed again restarts the shared sequence from its beginning.
    RandomSource::setSharedSeed(7);
    const QString first = RandomSource::shared().uuidString();
    RandomSource::setSharedSeed(7);
    EXPECT_EQ(RandomSource::shared().uuidString(), first);
    RandomSource::resetShared();
}

TEST(RandomSource, RangesAndForms)
{
    RandomSource r(42);
    QSet<qint64> seen;
    for (int i = 0; i < 2000; ++i) {
        const qint64 v = r.bounded(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const double u = r.unitInterval();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_LT(r.uniform(10), 10u);
    }
    // The upper bound is excluded, so the values are -3 to 2, and 2000 draws are expected to hit
    // all six.
    EXPECT_EQ(seen.size(), 6);
    // An empty range returns its bound, and uniform(0) returns zero.
    EXPECT_EQ(r.bounded(5, 5), 5);
    EXPECT_EQ(r.uniform(0), 0u);
    EXPECT_EQ(r.bytes(13).size(), 13);
    EXPECT_TRUE(r.bytes(0).isEmpty());

    // The fixed 4 is the UUID version for random ones, and 8, 9, A or B marks the variant. Only
    // upper case passes.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    const QString u = r.uuidString();
    EXPECT_TRUE(uuid.match(u).hasMatch()) << qPrintable(u);
}

} // namespace
