// The start panel over a temporary home folder: which found files are listed
// (backups, hidden files and folders, old formats, Application Support, any
// case of extension), the walk's bounds (symbolic-link loops, overlapping
// roots), the lists' order, the rows' texts and previews, and the window
// driven as a user does: pages slide in, a row opens with Return or a double
// click, the page's button waits for the way back.
#include "KTStartPanel/KTFilePathUtil.h"
#include "KTStartPanel/KTPushTransition.h"
#include "KTStartPanel/KTStartPanel.h"
#include "KTStartPanel/KTStartPanelDocumentSearch.h"
#include "KTStartPanel/KTStartPanelFileList.h"
#include "KTStartPanel/KTStartPanelManagerViewController.h"
#include "KTStartPanel/KTStartPanelViewController.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "DesignFixture.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace KTStartPanelFileList;

// Paths print as text in failures.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Makes the missing parent folders and a one-byte file. A failed ASSERT returns from this helper
// only, so the calling test runs on without the file.
void touch(const QString &path, const QDateTime &modified = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
    // The byte has to reach the disk before the time is set: written later, when the file closes,
    // it would replace the chosen time with the current one.
    f.flush();
    if (modified.isValid())
        f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A home folder of its own for each test, found through $HOME as the program finds it.
class StartPanelHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toLocal8Bit());
        // Both of these settings go through static calls, so they also reach the panels a test
        // creates later. With a duration of 0 a test can check a page's place and the buttons
        // right after the click.
        KTStartPanelDocumentSearch::setRootsOverride({m_home.path()});
        KTPushAnimator::setDuration(0);
    }
    void TearDown() override
    {
        // The override outlives the fixture object. Left in place, it would still name this test's
        // folder, which m_home deletes when the fixture goes.
        KTStartPanelDocumentSearch::setRootsOverride({});
        qputenv("HOME", m_oldHome);
    }
    QString path(const QString &relative) const { return m_home.path() + QLatin1Char('/') + relative; }
    // A real design (its store writes the thumbnail) copied to `relative`.
    QString design(const QString &relative)
    {
        // The design is built on the first call and then copied, so later tests in the same
        // process reuse it. The static folder keeps the source file alive until the process ends.
        static QString made;
        if (made.isEmpty()) {
            static QTemporaryDir keep;
            vp::initializeFonts();
            KTDEDocument document;
            DesignFixtures::fill(document, {});
            made = keep.path() + QStringLiteral("/made.vrd29");
            vp::Error error;
            EXPECT_TRUE(document.store().writeSafelyToURL(made, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
                << error.localizedDescription().toStdString();
        }
        QDir().mkpath(QFileInfo(path(relative)).path());
        // QFile::copy does not overwrite, so a test can use each relative path once; a second copy
        // to the same place fails here.
        EXPECT_TRUE(QFile::copy(made, path(relative)));
        return path(relative);
    }
    // Each test gets a new fixture object and with it a new, empty folder, removed after TearDown
    // has run.
    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

} // namespace

TEST_F(StartPanelHome, BackupHiddenAndFolderTests)
{
    // A backup is known by a "~$" or "_$" prefix or by a time stamp after the name. A stamp with
    // no name in front does not count, nor does one that is no real date, such as month 13 with
    // day 45.
    struct Case {
        const char *name;
        bool backup;
    } const names[] = {{"~$letters.vrb29", true},
                       {"_$letters.vrb29", true},
                       {"letters 2022-12-31 235959.vrb29", true},
                       {"letters.vrb29", false},
                       {"2022-12-31 235959.vrb29", false},
                       {"letters 2022-13-45 999999.vrb29", false}};
    // The test creates nothing under /x, so the answer has to come from the path's text.
    for (const Case &c : names)
        EXPECT_EQ(KTFilePathUtil::isBackupFile(QStringLiteral("/x/") + QString::fromUtf8(c.name)), c.backup) << c.name;
    EXPECT_EQ(KTFilePathUtil::backupFileSaveDateString(QStringLiteral("a 2022-12-31 235959")),
              QStringLiteral("2022-12-31 235959"));
    // This is the same rule seen from the other method: with nothing in front of the stamp there
    // is no save date to return.
    EXPECT_TRUE(KTFilePathUtil::backupFileSaveDateString(QStringLiteral("2022-12-31 235959")).isEmpty());

    touch(path(QStringLiteral("Documents/.secret/a.vrb29")));
    touch(path(QStringLiteral("Documents/a.vrb29")));
    touch(path(QStringLiteral("Documents/.b.vrb29")));
    // The file's own name has no leading dot here; the folder .secret above it is enough to hide
    // it.
    EXPECT_TRUE(KTFilePathUtil::isHiddenFile(path(QStringLiteral("Documents/.secret/a.vrb29"))));
    EXPECT_TRUE(KTFilePathUtil::isHiddenFile(path(QStringLiteral("Documents/.b.vrb29"))));
    EXPECT_FALSE(KTFilePathUtil::isHiddenFile(path(QStringLiteral("Documents/a.vrb29"))));
    // "Application Support" is also found inside a longer folder name, here "My Application
    // Supporters", so the match is not on the whole name.
    EXPECT_TRUE(KTFilePathUtil::isInApplicationSupportFolder(QStringLiteral("/h/My Application Supporters/x.vrd29")));
    EXPECT_FALSE(KTFilePathUtil::isInApplicationSupportFolder(QStringLiteral("/h/Documents/x.vrd29")));

    // The folder shows from the home folder on, joined by the separator.
    EXPECT_EQ(KTFilePathUtil::convertComponentsToDisplayForFilePath(path(QStringLiteral("Documents/a.vrb29"))),
              QStringLiteral("ホーム \u25B6\uFE0E Documents"));
    // The root has no folder names to join, so the result is empty rather than a lone separator.
    EXPECT_EQ(KTFilePathUtil::formatFilePathAddSeparator(QStringLiteral("/")), QString());
}

TEST_F(StartPanelHome, UnreadableFilesAreLeftOut)
{
    touch(path(QStringLiteral("ro.vrb29")));
    // The owner may still read the file. Only the write permission is missing, and the checks
    // below must fail for that reason alone.
    QFile(path(QStringLiteral("ro.vrb29"))).setPermissions(QFileDevice::ReadOwner);
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write every file";
    EXPECT_FALSE(KTFilePathUtil::isReadableAndWritableFilePath(path(QStringLiteral("ro.vrb29"))));
    // The extension is right, so this shows that isAddressFile also looks at the file's
    // permissions and not just at its name.
    EXPECT_FALSE(isAddressFile(path(QStringLiteral("ro.vrb29"))));
}

TEST_F(StartPanelHome, OnlyCurrentDocumentsThatAreNoBackupsAreListed)
{
    struct Case {
        const char *file;
        bool listed;
    } const files[] = {
        {"letters.vrb29", true},
        {"Upper.VRB29", true},  // extensions in any case
        {"Mixed.Vrd29", true},
        {"old.vrb9", false},
        {"~$letters.vrb29", false},
        {"letters 2022-12-31 235959.vrb29", false},
        {"card.vrd29", true},
        {"~$card.vrd29", false},  // a design's backup is no design of its own
        {"_$card.vrd29", false},
        {"card 2023-01-02 030405.vrd29", false},
        {"old.vrd14", false},
        {"Library/Application Support/VarnoPellik/cache.vrd29", false},
        {".hidden/inside.vrb29", false},
        {"notes.txt", false},
    };
    for (const Case &c : files)
        touch(path(QString::fromUtf8(c.file)));
    QStringList expected;
    // The search returns canonical paths, so the expected ones are made canonical too. Otherwise
    // the lists would differ wherever the temporary folder is itself reached through a symbolic
    // link.
    for (const Case &c : files)
        if (c.listed)
            expected << QFileInfo(path(QString::fromUtf8(c.file))).canonicalFilePath();
    QStringList listed;
    for (const char *ext : {kAddressFileExtension, kDesignFileExtension}) {
        // The extensions are compared as text, since comparing the two char pointers would compare
        // addresses.
        const Kind kind = QLatin1String(ext) == QLatin1String(kAddressFileExtension) ? Kind::AddressBook : Kind::Design;
        // The listing takes two steps: findFiles gathers the paths for one extension, and
        // filteredAndSorted reduces them to what the panel shows. The table above holds for both
        // steps together.
        listed << filteredAndSorted(kind, KTStartPanelDocumentSearch::findFiles({m_home.path()}, QLatin1String(ext)));
    }
    // Both lists are sorted because only their content matters here; the order has a test of its
    // own.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
}

TEST_F(StartPanelHome, TheWalkEndsOnLoopsAndListsEachFileOnce)
{
    touch(path(QStringLiteral("Documents/Cards/a.vrd29")));
    // A link back up the tree, a link to the same file, and a folder named like a document.
    ASSERT_TRUE(QFile::link(m_home.path(), path(QStringLiteral("Documents/Cards/loop"))));
    // The link is not listed under its own name. It resolves to Cards/a.vrd29, which is already in
    // the result.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Documents/Cards/a.vrd29")), path(QStringLiteral("Documents/same.vrd29"))));
    // Folder.vrd29 is walked like other folders and is not listed itself; only the file inside it
    // is.
    touch(path(QStringLiteral("Documents/Folder.vrd29/inner.vrd29")));
    // The roots overlap: the home folder and a folder inside it.
    const QStringList found = KTStartPanelDocumentSearch::findFiles(
        {m_home.path(), path(QStringLiteral("Documents")), path(QStringLiteral("Documents/Cards/loop"))},
        QStringLiteral("vrd"));
    // Two entries remain although a.vrd29 can be reached through its folder, the link beside it,
    // the loop and each of the three roots. Searching for "vrd" also finds ".vrd29", so the
    // version digits need not be given.
    QStringList expected{QFileInfo(path(QStringLiteral("Documents/Cards/a.vrd29"))).canonicalFilePath(),
                         QFileInfo(path(QStringLiteral("Documents/Folder.vrd29/inner.vrd29"))).canonicalFilePath()};
    QStringList sortedFound = found;
    sortedFound.sort();
    expected.sort();
    EXPECT_EQ(sortedFound, expected);

    // The bounds hold: a depth of 1 reads Documents (its link to a/ counts as a) but not Cards.
    KTStartPanelDocumentSearch::Limits shallow;
    // The root counts as depth 0, Documents as 1, and Cards and Folder.vrd29 as 2. So a.vrd29 is
    // found through the link same.vrd29 alone, and inner.vrd29 is not found.
    shallow.maxDepth = 1;
    EXPECT_EQ(KTStartPanelDocumentSearch::findFiles({m_home.path()}, QStringLiteral("vrd"), shallow),
              QStringList{QFileInfo(path(QStringLiteral("Documents/same.vrd29"))).canonicalFilePath()});
    // Depth 12 reaches both documents again, so a single result must come from the file limit.
    // Which of the two it is stays open.
    shallow.maxDepth = 12;
    shallow.maxFiles = 1;
    EXPECT_EQ(KTStartPanelDocumentSearch::findFiles({m_home.path()}, QStringLiteral("vrd"), shallow).size(), 1);
}

TEST_F(StartPanelHome, NewerFormatsFirstThenNewerFilesWithATotalOrder)
{
    // The files get fixed dates so that the order does not depend on how fast the test creates
    // them.
    const QDateTime base(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    touch(path(QStringLiteral("a.vrb29")), base);
    touch(path(QStringLiteral("b.vrb28")), base.addDays(30));
    touch(path(QStringLiteral("c.vrb29")), base.addDays(1));
    touch(path(QStringLiteral("d.vrb29")), base.addDays(1));
    const QString gone = path(QStringLiteral("gone.vrb29"));  // its date cannot be read
    QStringList input{path(QStringLiteral("b.vrb28")), gone, path(QStringLiteral("a.vrb29")),
                      path(QStringLiteral("d.vrb29")), path(QStringLiteral("c.vrb29"))};
    // The format number comes first: b is the newest file by 29 days, yet its 28 puts it last.
    // Among the 29s, c and d are a day newer than a. They share one date, and c goes first
    // although the input has d first. The file without a date follows the dated ones of its own
    // format but stays ahead of the older format.
    const QStringList expected{path(QStringLiteral("c.vrb29")), path(QStringLiteral("d.vrb29")),
                               path(QStringLiteral("a.vrb29")), gone, path(QStringLiteral("b.vrb28"))};
    EXPECT_EQ(sortedPaths(input), expected);
    // The same order from any starting order, also with many equal keys.
    std::reverse(input.begin(), input.end());
    EXPECT_EQ(sortedPaths(input), expected);
    QStringList many;
    // None of these files exists, so no date can tell them apart, and i % 3 gives each of the
    // formats 20, 21 and 22 a hundred names. If the comparison left two names equal, their
    // starting order could show through.
    for (int i = 0; i < 300; ++i)
        many << path(QStringLiteral("missing%1.vrb%2").arg(i).arg(20 + i % 3));
    QStringList shuffled = many;
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(sortedPaths(many), sortedPaths(shuffled));
}

TEST_F(StartPanelHome, RowsShowNameFolderJapanTimeAndTheDesignsThumbnail)
{
    const QString card = design(QStringLiteral("Documents/年賀状.vrd29"));
    QFile f(card);
    // ReadWrite keeps the file's content. WriteOnly would truncate the design and take its
    // thumbnail with it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2024, 12, 31), QTime(15, 30, 5), Qt::UTC), QFileDevice::FileModificationTime);
    f.close();
    touch(path(QStringLiteral("Documents/住所録.vrb29")));

    const KTStartPanelFileData row = KTStartPanelFileData::make(card);
    EXPECT_EQ(row.fileName, QStringLiteral("年賀状"));
    // The row keeps the path as it was given, while the name loses its folder and extension.
    EXPECT_EQ(row.filePath, card);
    EXPECT_EQ(row.displayFilePath, QStringLiteral("ホーム \u25B6\uFE0E Documents"));
    // Japan is nine hours ahead of UTC: 15:30:05 on 31 December 2024 becomes 00:30:05 on 1 January
    // 2025, so day, month and year change as well.
    EXPECT_EQ(row.formatDate_yyyyMMddHHmmss(), QStringLiteral("2025/01/01 00:30:05"));
    // This has to stop the test, because a null image has width and height 0 and would pass both
    // size checks below.
    ASSERT_FALSE(row.quickImage.isNull()) << "the design's stored thumbnail";
    EXPECT_LE(row.quickImage.width(), 600);
    EXPECT_LE(row.quickImage.height(), 800);
    // An address book keeps no thumbnail: its row shows the file's icon.
    EXPECT_TRUE(KTStartPanelFileData::make(path(QStringLiteral("Documents/住所録.vrb29"))).quickImage.isNull());
    // A file that went away leaves its fields empty.
    const KTStartPanelFileData gone = KTStartPanelFileData::make(path(QStringLiteral("gone.vrd29")));
    EXPECT_TRUE(gone.fileName.isEmpty());
    EXPECT_TRUE(gone.formatDate_yyyyMMddHHmmss().isEmpty());
}

namespace {
// Gives null when the panel has no window or when its central widget is of another class, so
// callers assert the result before relying on it.
KTStartPanelViewController *firstPage(KTStartPanel &panel)
{
    return panel.window() ? qobject_cast<KTStartPanelViewController *>(panel.window()->centralWidget()) : nullptr;
}
} // namespace

TEST_F(StartPanelHome, ADesignOpensFromTheListByReturnOrDoubleClick)
{
    const QString newer = design(QStringLiteral("Documents/new.vrd29"));
    design(QStringLiteral("Documents/~$new.vrd29"));
    // Format 17 is still listed, unlike the vrd14 file of the listing test. This file is written
    // last but comes second in the list, because the format number outranks the date.
    touch(path(QStringLiteral("Documents/old.vrd17")));
    KTStartPanel panel;
    QSignalSpy chosen(&panel, &KTStartPanel::fileSelected);
    panel.showStartPanel(KTStartPanel::FirstPage);
    KTStartPanelViewController *first = firstPage(panel);
    ASSERT_TRUE(first);
    auto *designButton = first->findChild<QPushButton *>(QStringLiteral("designButton"));
    QTest::mouseClick(designButton, Qt::LeftButton);
    auto *page = qobject_cast<KTStartPanelManagerViewController *>(first->presentedPage());
    ASSERT_TRUE(page);
    EXPECT_FALSE(designButton->isEnabled()) << "the page's button waits for the way back";
    EXPECT_EQ(page->geometry(), first->rect());
    // The search goes on after the page has appeared, so the list and both indicators are read
    // only once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 20000);
    EXPECT_FALSE(page->progressIndicator()->isVisible());
    EXPECT_FALSE(page->notFoundLabel()->isVisible());
    ASSERT_EQ(page->filePaths(), (QStringList{newer, path(QStringLiteral("Documents/old.vrd17"))}));

    QListView *table = page->tableView();
    // The first row is current without a click, which is why Return alone can open it.
    EXPECT_EQ(table->currentIndex().row(), 0);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), newer);

    // visualRect gives viewport coordinates, so the mouse events below go to the viewport and not
    // to the list view around it.
    const QRect second = table->visualRect(table->model()->index(1, 0));
    // A single click must choose nothing. After it and the double click the count is 2, one up
    // from the Return key; a click that opened the row would add one more.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), path(QStringLiteral("Documents/old.vrd17")));
    // Below the last row a double click opens nothing.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(10, table->viewport()->height() - 2));
    EXPECT_EQ(chosen.size(), 2);

    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("backButton")), Qt::LeftButton);
    EXPECT_TRUE(designButton->isEnabled());
    EXPECT_FALSE(first->presentedPage());
}

TEST_F(StartPanelHome, NothingFoundShowsTheLabel)
{
    KTStartPanel panel;
    panel.showStartPanel(KTStartPanel::FirstPage);
    // The home folder is empty in this test, so the address book search has nothing to find.
    QTest::mouseClick(firstPage(panel)->findChild<QPushButton *>(QStringLiteral("addressButton")), Qt::LeftButton);
    auto *page = qobject_cast<KTStartPanelManagerViewController *>(firstPage(panel)->presentedPage());
    ASSERT_TRUE(page);
    // The label is checked after the search has ended, since an empty list before that does not
    // yet mean that nothing was found.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 20000);
    EXPECT_TRUE(page->notFoundLabel()->isVisible());
    EXPECT_FALSE(page->progressIndicator()->isVisible());
    EXPECT_EQ(page->tableView()->model()->rowCount(), 0);
}

TEST_F(StartPanelHome, DisplayTypesClosingAndTheUpdateButton)
{
    KTStartPanel panel;
    QSignalSpy closed(&panel, &KTStartPanel::windowClosed);
    panel.closeStartPanel();
    EXPECT_EQ(closed.size(), 0) << "no panel, nothing to close";

    // A new panel on the design list; the print-order page likewise.
    panel.showStartPanel(KTStartPanel::DesignPage);
    ASSERT_TRUE(firstPage(panel));
    // The list is presented on top of the first page, which stays the window's central widget, so
    // the way back works as it does after a click.
    EXPECT_TRUE(qobject_cast<KTStartPanelManagerViewController *>(firstPage(panel)->presentedPage()));
    panel.closeStartPanel();
    EXPECT_EQ(closed.size(), 1);
    // The closed window is deleted through a deferred delete event. No event loop runs here to
    // deliver it, so it is sent by hand; only then does window() become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel.window());
    panel.showStartPanel(KTStartPanel::PrintOrderPage);
    ASSERT_TRUE(firstPage(panel)->presentedPage());
    EXPECT_EQ(firstPage(panel)->presentedPage()->objectName(), QStringLiteral("KTNetPrintViewController"));
    // Closing the window directly, as its title bar would, must give the same signal as
    // closeStartPanel, and give it once.
    panel.window()->close();
    EXPECT_EQ(closed.size(), 2);
    // The old window has to be gone before the next call, which is meant to create a new panel and
    // not to find this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A panel shown on its first page stays there when asked for the design list.
    panel.showStartPanel(KTStartPanel::FirstPage);
    panel.showStartPanel(KTStartPanel::DesignPage);
    EXPECT_FALSE(firstPage(panel)->presentedPage());

    // The update button follows "NewVersionRelease" at each redraw.
    QPushButton *update = firstPage(panel)->updateButton();
    // Ending on false leaves the setting switched off when the test is over.
    for (bool flag : {true, false}) {
        vp::UserDefaults::standard().setBool(flag, QStringLiteral("NewVersionRelease"));
        // grab() paints the widget at once, so the button is brought up to date without waiting
        // for a paint event.
        firstPage(panel)->grab();
        EXPECT_EQ(update->isVisibleTo(firstPage(panel)), flag);
    }
    panel.closeStartPanel();
}
