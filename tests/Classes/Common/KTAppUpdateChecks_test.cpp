// The crash check (each crash reported once, by date, never before the first
// run), the new-version address and the notification clicks.
#include "Classes/Common/KTAppUpdateChecks.h"
#include "Classes/Common/KTCrashReporter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Leaves a report in the reports directory whose modification time is the given date. The
// assertions return from this helper alone, so after a failed one the calling test still runs on.
void writeReport(const QString &name, const QDateTime &when)
{
    QDir().mkpath(KTCrashReporter::reportsDirectory());
    QFile f(KTCrashReporter::reportsDirectory() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("signal: 11\n");
    f.close();
    // The file is reopened because its time can be set only through an open handle, and the
    // earlier close has already flushed the text. ReadWrite keeps the content, and no later write
    // moves the time again.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(AppUpdateChecks, CrashReportNamesAndTheNewVersionAddress)
{
    EXPECT_TRUE(KTAppUpdateChecks::isCurrentVersionNormalEditionAppClashLogName(QStringLiteral("VarnoPellik_2026-12-01.crash"), QStringLiteral("VarnoPellik")));
    // This name begins with the program's name too, but another letter follows it, so comparing
    // the beginning of the name alone would not be enough.
    EXPECT_FALSE(KTAppUpdateChecks::isCurrentVersionNormalEditionAppClashLogName(QStringLiteral("VarnoPellikM_2026-12-01.crash"), QStringLiteral("VarnoPellik")));
    EXPECT_FALSE(KTAppUpdateChecks::isCurrentVersionNormalEditionAppClashLogName(QStringLiteral("Other_2026.crash"), QStringLiteral("VarnoPellik")));
    EXPECT_EQ(KTAppUpdateChecks::newVersionPlistURL(QStringLiteral("https://c.invalid/VARNO29")),
              QStringLiteral("https://c.invalid/VARNO29/_server_newVersion.plist"));
    // However many slashes end the address, one or none, the result has a single one before the
    // file name. Here two become one.
    EXPECT_EQ(KTAppUpdateChecks::newVersionPlistURL(QStringLiteral("https://c.invalid/VARNO29//")),
              QStringLiteral("https://c.invalid/VARNO29/_server_newVersion.plist"));
}

TEST(AppUpdateChecks, EachCrashIsReportedOnceForTheNewest)
{
    QTemporaryDir state;
    qputenv("VARNO_STATE_HOME", state.path().toLocal8Bit());
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    const QDateTime firstRun = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    // This stored date is the threshold. A report three days older is passed over, while those one
    // and two days newer count.
    defaults.setObject(firstRun, QStringLiteral("LastCheckedCrashLogDate"));
    QList<QDateTime> reported;
    QStringList files;
    auto report = [&](const QDateTime &d, const QString &path) { reported << d; files << QFileInfo(path).fileName(); };

    // Before the first run: never reported.
    writeReport(QStringLiteral("VarnoPellik-1-1.crash"), firstRun.addDays(-3));
    EXPECT_FALSE(KTAppUpdateChecks::sendCrashLogIfNeed(report));
    // Two newer ones and one of another program: one report, for the newest.
    writeReport(QStringLiteral("VarnoPellik-2-2.crash"), firstRun.addDays(1));
    writeReport(QStringLiteral("VarnoPellik-3-3.crash"), firstRun.addDays(2));
    // At five days it is the newest of all, so a search that took the newest file before checking
    // the names would report the wrong one.
    writeReport(QStringLiteral("VarnoPellikM-4-4.crash"), firstRun.addDays(5));
    EXPECT_TRUE(KTAppUpdateChecks::sendCrashLogIfNeed(report));
    ASSERT_EQ(reported.size(), 1);
    // Whole seconds are compared, so the precision with which the file system keeps times does not
    // matter.
    EXPECT_EQ(reported.first().toSecsSinceEpoch(), firstRun.addDays(2).toSecsSinceEpoch());
    EXPECT_EQ(files, QStringList{QStringLiteral("VarnoPellik-3-3.crash")});
    // Nothing new: nothing sent again.
    EXPECT_FALSE(KTAppUpdateChecks::sendCrashLogIfNeed(report));
    EXPECT_EQ(reported.size(), 1);
    defaults.removeObjectForKey(QStringLiteral("LastCheckedCrashLogDate"));
    // The environment belongs to the whole process, and the folder it names goes away with this
    // test.
    qunsetenv("VARNO_STATE_HOME");
}

TEST(AppUpdateChecks, NotificationClicksOpenWebAddressesOnly)
{
    QList<QUrl> opened;
    auto open = [&](const QUrl &u) { opened << u; return true; };
    // The type and the address both decide. The last case has an address that opens under type 1,
    // but type 2 refuses it.
    const struct {
        int type;
        const char *url;
        bool opens;
    } cases[] = {{1, "https://www.tessaro.invalid/news", true}, {1, "http://www.tessaro.invalid/", true},
                 {1, "file:///etc/passwd", false},           {1, "javascript:alert(1)", false},
                 {1, "", false},                              {2, "https://www.tessaro.invalid/", false}};
    for (const auto &c : cases) {
        opened.clear();
        const QVariantMap info{{QStringLiteral("type"), c.type}, {QStringLiteral("url"), QString::fromLatin1(c.url)}};
        // The returned value and the number of opened addresses must agree, so a refusal that
        // still opened something would show.
        EXPECT_EQ(KTAppUpdateChecks::didActivateNotification(info, open), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.url;
    }
}
