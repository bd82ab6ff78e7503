// The updater's windows (the save panel, the progress window and the done
// alert) driven as a user drives them, against a loopback https server.
#include "KVMTDownload/KVMTDownloadWindow.h"
#include "KVMTDownload/KVMTFileDownload.h"
#include "Platform/Foundation/QtTranslations.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "Common/KitTestEnvironment.h"
#include "KTCommon/TestEnvironment.h"

namespace {

class Recorder : public KVMTFileDownloadDelegate {
public:
    void didFinishFileDownload(int resultCode) override { results.push_back(resultCode); }
    std::vector<int> results;
};

// The window, with the file manager left out: the folder it would show is kept.
class Window : public KVMTDownloadWindow {
public:
    void openFolder(const QString &path) override { opened = path; }
    QString opened;
};

// What the user saw of the modal windows while answering them.
struct Seen {
    QString cancelTitle;
    int barValue = -1, barMaximum = -1;
    QString alertText;
};

// Answers each modal window as a user does: the save panel gets the file
// name typed and Return, the alert a click on its button.
void answerModalWindows(const QString &fileName, Window *window, Seen *seen)
{
    auto *poll = new QTimer(qApp);
    auto answered = std::make_shared<QPointer<QWidget>>();
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // The completion list that typing a path opens takes the keys first:
        // Escape closes it, and Return then saves.
        if (modal && modal == *answered) {
            if (QWidget *completions = QApplication::activePopupWidget()) {
                QTest::keyClick(completions, Qt::Key_Escape);
                if (auto *name = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    QTest::keyClick(name, Qt::Key_Return);
            }
            return;
        }
        if (!modal)
            return;
        if (auto *panel = qobject_cast<QFileDialog *>(modal)) {
            if (auto *buttons = panel->findChild<QDialogButtonBox *>())
                if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
                    seen->cancelTitle = cancel->text();
            auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            *answered = panel;
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, fileName);
            QTest::keyClick(name, Qt::Key_Return);
        } else if (auto *alert = qobject_cast<QMessageBox *>(modal)) {
            if (QProgressBar *bar = window->window() ? window->window()->findChild<QProgressBar *>() : nullptr) {
                seen->barValue = bar->value();
                seen->barMaximum = bar->maximum();
            }
            *answered = alert;
            seen->alertText = alert->text();
            if (!alert->buttons().isEmpty())
                QTest::mouseClick(alert->buttons().constFirst(), Qt::LeftButton);
            poll->deleteLater();
        }
    });
    poll->start(20);
}

TEST(UpdaterWindow, SavePanelInJapaneseAndTheBarFullBehindTheDoneAlert)
{
    testing_https::LoopbackHttpsServer server;
    ASSERT_TRUE(server.isListening());
    // A size that is no whole number of kibibytes: the bar must still fill.
    const QByteArray body(300 * 1024 + 123, 'd');
    server.handler = [&](const QByteArray &target) {
        testing_https::Reply r;
        if (target.endsWith("SHA256SUMS"))
            r.body = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + "  varno_2.0_amd64.deb\n";
        else
            r.body = body;
        return r;
    };
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("varno_2.0_amd64.deb"));
    Recorder recorder;
    Window window;
    Seen seen;
    KVMTFileDownload download(server.baseURL() + QStringLiteral("/pool/varno_2.0_amd64.deb"), QString(),
                              QStringLiteral("アップデート"), QStringLiteral("ダウンロードしています"), &recorder, &window);
    window.setDownload(&download);
    answerModalWindows(target, &window, &seen);
    QTimer::singleShot(0, &download, &KVMTFileDownload::startDownload);
    ASSERT_TRUE(testing_https::waitUntil([&] { return !recorder.results.empty(); }, 60000));

    EXPECT_EQ(recorder.results, std::vector<int>{KVMTDownloadDone});
    EXPECT_EQ(kit_test::readFile(target), body);
    // Qt's own texts are in Japanese: the panel's cancel button.
    EXPECT_EQ(seen.cancelTitle, QStringLiteral("キャンセル"));
    // The done alert shows over a full bar, not one step short of it.
    EXPECT_FALSE(seen.alertText.isEmpty());
    EXPECT_GT(seen.barMaximum, 0);
    EXPECT_EQ(seen.barValue, seen.barMaximum);
    EXPECT_EQ(window.opened, folder.path());
}

TEST(UpdaterWindow, TheBarShowsTheShareOfTheFileWritten)
{
    Window window;
    window.showDownloadingWindow(QStringLiteral("アップデート"), QStringLiteral("…"));
    auto *bar = window.window()->findChild<QProgressBar *>();
    ASSERT_NE(bar, nullptr);
    struct Case {
        qint64 written, expected;
        int percent; // -1: no value, the bar just moves
    };
    // Sizes below a kibibyte, odd sizes, and more than an int counts.
    for (const Case &c : {Case{0, 500, 0}, Case{250, 500, 50}, Case{500, 500, 100}, Case{67072, 80896, 82},
                          Case{80896, 80896, 100}, Case{qint64(3) << 32, qint64(6) << 32, 50},
                          Case{qint64(6) << 32, qint64(6) << 32, 100}, Case{700, 500, 100}, Case{10, 0, -1},
                          Case{10, -1, -1}}) {
        SCOPED_TRACE(c.written);
        window.updateProgress(c.written, c.expected);
        if (c.percent < 0) {
            EXPECT_EQ(bar->maximum(), 0);
        } else {
            ASSERT_GT(bar->maximum(), 0);
            EXPECT_EQ(bar->value() * 100 / bar->maximum(), c.percent);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    kit_test::applyEnvironment();
    QApplication app(argc, argv);
    // The updater installs Qt's translations as every program with windows does.
    if (!vp::installQtTranslations(&app))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
