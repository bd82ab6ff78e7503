// Saved column assignments of the CSV import: the names a list may have,
// the file's content both ways (lists of older versions included), and the
// import panel saving a list, choosing it again the next time and refusing
// a damaged one.
#include "Classes/Exchange/KTCMAssignLists.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Keeps saved lists in a temporary folder of the test's own, so that the user's lists are neither
// read nor changed.
class AssignLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings left by an earlier test must not reach this one, since a panel picks up the
        // list used last.
        vp::UserDefaults::resetStandardUserDefaults();
        KTCMAssignLists::setFolder(m_dir.filePath(QStringLiteral("assign")));
        // Some tests write list files here directly with QFile, which does not create missing
        // folders.
        QDir().mkpath(KTCMAssignLists::folder());
    }
    // The folder is a static setting that outlives the fixture, while m_dir is deleted with it.
    void TearDown() override { KTCMAssignLists::setFolder({}); }
    // Two records of three columns in UTF-8, without a title row. The file is closed when f goes
    // out of scope, so its content is on disk before the caller hands the path to a panel.
    QString csv()
    {
        const QString path = m_dir.filePath(QStringLiteral("in.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("山田,太郎,100-0001\n佐藤,花子,100-0002\n").toUtf8());
        return path;
    }
    QTemporaryDir m_dir;
};

// Answers the next modal window with the given step.
void onNextModal(std::function<void(QWidget *)> step)
{
    // Call this before the code that opens the window: that call blocks in the window's own event
    // loop, and the timer fires there. It answers one window; with no modal window open at that
    // moment, the step is not run.
    QTimer::singleShot(0, [step] {
        if (QWidget *w = QApplication::activeModalWidget())
            step(w);
    });
}

TEST_F(AssignLists, NamesThatCannotNameAFileAreRefused)
{
    const struct {
        const char *name;
        bool valid;
    } cases[] = {{"年賀状用", true}, {"list 2", true}, {"", false}, {"  ", false}, {"a/b", false},
                 {"../up", false}, {".hidden", false}, {"a\\b", false}, {"x\ny", false}};
    for (const auto &c : cases) {
        // Saving has to refuse a bad name by itself, whether or not the caller asked isValidName
        // first, and a message comes exactly when it refuses.
        EXPECT_EQ(KTCMAssignLists::isValidName(QString::fromUtf8(c.name)), c.valid) << c.name;
        QString message;
        const bool saved = KTCMAssignLists::save(QString::fromUtf8(c.name), {{{QStringLiteral("lastName"), {1}}}, false},
                                                 &message);
        EXPECT_EQ(saved, c.valid) << c.name;
        EXPECT_EQ(message.isEmpty(), c.valid) << c.name;
    }
    // Nothing was written outside the folder.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("up"))));
    // "list 2" comes first although it was saved second, so the names do not come in the order of
    // saving. The refused names must not show up either.
    EXPECT_EQ(KTCMAssignLists::names(), (QStringList{QStringLiteral("list 2"), QStringLiteral("年賀状用")}));
}

TEST_F(AssignLists, ListsOfThisAndOfOlderVersionsRead)
{
    QString message;
    // The list holds what the old format below cannot: two columns under one key.
    ASSERT_TRUE(KTCMAssignLists::save(QStringLiteral("now"),
                                      {{{QStringLiteral("lastName"), {1}}, {QStringLiteral("homePhoneItems"), {3, 4}}}, true},
                                      &message));
    const auto now = KTCMAssignLists::load(QStringLiteral("now"));
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->skipFirstRecord);
    EXPECT_EQ(now->assignment.value(QStringLiteral("homePhoneItems")), (QList<int>{3, 4}));

    // An older version's list: one column a key, counted from 0, no version.
    const QString old = QDir(KTCMAssignLists::folder()).filePath(QStringLiteral("old"));
    // Here 0 is a real column, the first one, and not a sign for "unassigned": 0 has to load as 1,
    // and 1 as 2.
    ASSERT_TRUE(vp::KeyedArchiver::archiveToFile(
        old, QVariantMap{{QStringLiteral("lastName"), 0}, {QStringLiteral("firstName"), 1},
                         {QStringLiteral("CSV_FIRSTROW_CHECK"), 0}}));
    const auto converted = KTCMAssignLists::load(QStringLiteral("old"));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->assignment.value(QStringLiteral("lastName")), (QList<int>{1}));
    EXPECT_EQ(converted->assignment.value(QStringLiteral("firstName")), (QList<int>{2}));

    // Damaged or foreign files give nothing.
    for (const QByteArray &bytes : {QByteArray("not an archive"), QByteArray()}) {
        QFile f(QDir(KTCMAssignLists::folder()).filePath(QStringLiteral("bad")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Without closing, the bytes could still sit in the buffer and load would see an empty
        // file in both passes.
        f.close();
        EXPECT_FALSE(KTCMAssignLists::load(QStringLiteral("bad")));
    }
    EXPECT_FALSE(KTCMAssignLists::load(QStringLiteral("../now")));
}

TEST_F(AssignLists, ThePanelSavesAListAndChoosesItAgainNextTime)
{
    {
        // The block destroys this panel before the next one is made, so the next can know the list
        // only from what was stored.
        KTCMReadCSVPanel panel;
        panel.setReadCSVFilePath(csv());
        panel.assignColumn(1, QStringLiteral("lastName"));
        panel.assignColumn(2, QStringLiteral("firstName"));
        panel.assignColumn(3, QStringLiteral("officePostCode"));
        ASSERT_TRUE(panel.saveList(QStringLiteral("会社宛")));
        EXPECT_EQ(panel.chosenList(), QStringLiteral("会社宛"));
        // Nothing changed since the list was saved, so no question is expected and no answer is
        // queued.
        panel.run();
        EXPECT_EQ(panel.state(), KTCMReadCSVPanel::Run);
    }
    // The next import chooses the list used last, over the automatic assignment.
    KTCMReadCSVPanel again;
    again.setReadCSVFilePath(csv());
    EXPECT_EQ(again.chosenList(), QStringLiteral("会社宛"));
    // The automatic assignment would make column 3 the homePostCode, as the last test shows for
    // the same file; officePostCode therefore proves that the saved list won.
    EXPECT_EQ(again.assignDic().value(QStringLiteral("officePostCode")), (QList<int>{3}));

    // A changed list asks to be saved when the import runs; "保存" saves it.
    again.assignColumn(3, QStringLiteral("homePostCode"));
    // Queued before run(), which does not return until the question is answered.
    onNextModal([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_TRUE(box);
        // The button is found by its label, so a change of that wording in the panel must be made
        // here too.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == QStringLiteral("保存"))
                b->click();
    });
    again.run();
    EXPECT_EQ(again.state(), KTCMReadCSVPanel::Run);
    // Read back from the file, not from the panel, to show that the change was really stored.
    EXPECT_EQ(KTCMAssignLists::load(QStringLiteral("会社宛"))->assignment.value(QStringLiteral("homePostCode")),
              (QList<int>{3}));

    // Deleting asks first, then the list is gone.
    KTCMReadCSVPanel third;
    // Loading the file chooses the list used last, which gives deleteChosenList something to
    // delete.
    third.setReadCSVFilePath(csv());
    onNextModal([](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->button(QMessageBox::Ok)->click();
    });
    third.deleteChosenList();
    EXPECT_TRUE(KTCMAssignLists::names().isEmpty());
    EXPECT_TRUE(third.chosenList().isEmpty());
}

TEST_F(AssignLists, ADamagedListIsRefusedAndThePanelStaysUsable)
{
    QFile f(QDir(KTCMAssignLists::folder()).filePath(QStringLiteral("壊れた")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    // The garbage must be on disk before the panel reads the list.
    f.close();
    KTCMReadCSVPanel panel;
    panel.setReadCSVFilePath(csv());
    bool alerted = false;
    // Capturing by reference works because the box is answered while chooseList is still running,
    // with alerted in scope.
    onNextModal([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            alerted = true;
            box->accept();
        }
    });
    panel.chooseList(QStringLiteral("壊れた"));
    EXPECT_TRUE(alerted);
    EXPECT_TRUE(panel.chosenList().isEmpty());
    EXPECT_FALSE(panel.assignDic().isEmpty()) << "the automatic assignment stays";
}

TEST_F(AssignLists, TheAutoAssignButtonAssignsTheColumnsAgain)
{
    KTCMReadCSVPanel panel;
    panel.setReadCSVFilePath(csv());
    // Two records of a name, a given name and a postal code: the postal code
    // column is known by what it holds.
    EXPECT_EQ(panel.assignDic().value(QStringLiteral("homePostCode")), (QList<int>{3}));
    // Takes column 3 away from homePostCode, so the button has something to win back.
    panel.assignColumn(3, QStringLiteral("memoLine1"));
    panel.assignColumn(1, QStringLiteral("lastName"));
    // Found by object name, which must stay the same in the panel.
    auto *button = panel.findChild<QPushButton *>(QStringLiteral("KoumokuAutoAssign"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // mouseClick delivers its events before it returns, so the new assignment can be read at once.
    const KTCSV::Assignment a = panel.assignDic();
    EXPECT_EQ(a.value(QStringLiteral("homePostCode")), (QList<int>{3}));
    EXPECT_FALSE(a.contains(QStringLiteral("memoLine1")));
    EXPECT_FALSE(a.contains(QStringLiteral("lastName"))) << "the table is emptied first";
}

} // namespace
