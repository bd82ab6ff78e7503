// The progress displays and the small windows of a sync: the panel's scale,
// notifications without a value, one registration per driver, the badge of
// a group heading, the log window's copy button and the folder choice.
#include "KTCMSyncConfirmViewController.h"
#include "KTCMSyncProgress.h"
#include "KTCMSyncSelectFolderWindowController.h"
#include "KTSyncLogWindowController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/KTSync/KTSyncAddressBook.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Plays the part of a running sync: the driver is the notification's sender, which is how the
// panel tells its own driver from another, and info carries the optional value.
void post(KTSyncAddressBook *driver, const QVariantMap &info)
{
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMSyncProgressShouldUpdateNotification), driver, info);
}

TEST(SyncProgress, ThePanelScalesToItsMaximumAndFollowsOneDriver)
{
    KTCMSyncProgressPanelController panel;
    panel.setMinValue(0);
    panel.setMaxValue(250);
    panel.setProgress(125);
    // 125 of 250 is half. Comparing with the bar's own maximum keeps the test independent of the
    // bar's internal scale.
    EXPECT_EQ(panel.progressBar()->value(), panel.progressBar()->maximum() / 2);

    KTSyncAddressBook first, second;
    // Taken as a baseline because the center is shared by the whole process and may already have
    // observers for this name.
    const qsizetype before = vp::NotificationCenter::defaultCenter().observerCount(
        QString::fromLatin1(KTCMSyncProgressShouldUpdateNotification));
    panel.setMaxValue(100);
    panel.setSyncAddressBook(&first);
    // Setting the same driver twice must still leave one registration, so the count below is
    // before + 1 and not before + 2.
    panel.setSyncAddressBook(&first);
    EXPECT_EQ(vp::NotificationCenter::defaultCenter().observerCount(
                  QString::fromLatin1(KTCMSyncProgressShouldUpdateNotification)),
              before + 1);
    post(&first, {{QStringLiteral("value"), QVariant::fromValue(40.0f)}});
    const int at40 = panel.progressBar()->value();
    // Multiplied before dividing, since 40 / 100 alone would be 0 in whole numbers.
    EXPECT_EQ(at40, panel.progressBar()->maximum() * 40 / 100);
    post(&first, {}); // without a value nothing moves
    EXPECT_EQ(panel.progressBar()->value(), at40);
    panel.setSyncAddressBook(&second);
    // The panel now follows second, so 90 from first must leave the bar at 40.
    post(&first, {{QStringLiteral("value"), QVariant::fromValue(90.0f)}});
    EXPECT_EQ(panel.progressBar()->value(), at40);
    post(&second, {{QStringLiteral("value"), QVariant::fromValue(100.0f)}});
    EXPECT_EQ(panel.progressBar()->value(), panel.progressBar()->maximum());
}

TEST(SyncProgress, TheCountBadgeGrowsWithItsDigitsAndEndsBeforeTheEdge)
{
    const QRect heading(0, 0, 300, 24);
    // One digit gives 20 and three digits give 34; zero is still drawn as one digit, so it gets 20
    // too.
    for (const auto &[count, width] : {std::pair<qint64, int>{7, 20}, {120, 34}, {0, 20}}) {
        const QRect badge = KTCMSyncRecordOutlineView::countBadgeRect(heading, count);
        // The badge ends at 285, so it starts at 265 for width 20 and at 251 for width 34.
        // QRect::right() would give 284, as it is left + width - 1.
        EXPECT_EQ(badge.width(), width) << count;
        EXPECT_EQ(badge.left() + badge.width(), 300 - 15) << count;
    }
}

TEST(SyncProgress, TheLogWindowCopiesOnlyAText)
{
    KTSyncLogWindowController window;
    // The clipboard is shared, so it gets a known text first; only then can the test tell that
    // copying an empty log left it alone.
    QApplication::clipboard()->setText(QStringLiteral("前の内容"));
    window.setLogText(QString());
    window.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("前の内容"));
    window.setLogText(QStringLiteral("1：山田：姓；"));
    window.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1：山田：姓；"));
}

TEST(SyncProgress, TheFolderWindowAnswersTheChosenFolderOrNone)
{
    KTCMAddressBook book;
    book.makeEmpty();
    book.setupAfterLoad();
    QList<GroupInfItem *> folders;
    // All three folders carry the same name, so the right answer can come only from the chosen
    // position and not from the name.
    for (int i = 0; i < 3; ++i) {
        GroupInfItem *f = KTCMGroupListUtil::newFolderGroup(book.managedObjectContext());
        f->setGroupName(QStringLiteral("友人"));
        folders << f;
    }
    ContactXMLItem *c = KTCMContactDefaults::newRecord(book.managedObjectContext(), 0);
    c->setValueForKey(QStringLiteral("山田"), QStringLiteral("lastName"));
    for (const bool ungroup : {false, true}) {
        KTCMSyncSelectFolderWindowController window;
        window.setContactXMLItem(c);
        window.setFolders(folders);
        // run() does not return until the window is answered, so the choice is queued beforehand
        // and carried out once the window's event loop runs.
        QTimer::singleShot(0, &window, [&window, ungroup] {
            window.folderPopUp()->setCurrentIndex(2);
            (ungroup ? window.ungroupButton() : window.okButton())->click();
        });
        GroupInfItem *answer = window.run();
        // Index 2 is chosen in both passes. Ungroup must answer null even so, while OK gives the
        // third folder.
        EXPECT_EQ(answer, ungroup ? nullptr : folders.at(2));
        EXPECT_EQ(window.nameField()->text(), QStringLiteral("山田"));
    }
}

} // namespace
