// A newcomer's first steps on what the target "runtime" built (scripts/run.sh
// builds that target alone), with a fresh home and the resources found as
// the program finds them, not named by the environment: the first start
// installs the fonts, the wizard looks a postal code up, the template
// selector offers the shipped address sides offline and one of them opens,
// and a card is printed from it, one per addressee.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTQuickStartWindowController.h"
#include "Classes/Common/KTUserDefaultsUtil.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kBuild = QStringLiteral(VP_BINARY_DIR);

// The environment of a program started on a home of its own, without the
// variables that would point it at resources or a kit elsewhere.
QProcessEnvironment freshEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"VARNO_RESOURCES", "VARNO_KIT_DIR", "VARNO_PLUGIN_PATH", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("VARNO_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("VARNO_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("VARNO_STATE_HOME"), home + QStringLiteral("/state"));
    env.insert(QStringLiteral("VARNO_DOCUMENTS"), home + QStringLiteral("/documents"));
    env.insert(QStringLiteral("VARNO_NO_UPDATER"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs a built tool to its end; its output on failure.
QString runTool(const QString &name, const QStringList &arguments, const QString &home)
{
    QProcess tool;
    tool.setProcessEnvironment(freshEnvironment(home));
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(kBuild + QStringLiteral("/bin/") + name, arguments);
    if (!tool.waitForFinished(300000))
        return name + QStringLiteral(" did not end");
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return name + QStringLiteral(" failed: ") + QString::fromUtf8(tool.readAll());
    return {};
}

QStringList fontsUnder(const QString &folder)
{
    QStringList fonts;
    QDirIterator it(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        fonts << QFileInfo(it.next()).fileName();
    return fonts;
}

// Runs step on every turn of the event loop until it answers true.
void untilDone(std::function<bool()> step, int turns = 4000)
{
    QTimer::singleShot(5, [step, turns] {
        if (!step() && turns > 0)
            untilDone(step, turns - 1);
    });
}

class Book : public vp::Document {
public:
    bool readFromFile(const QString &path, const QString &, vp::Error *) override { return QFile::exists(path); }
    bool writeToFile(const QString &path, const QString &, SaveOperation, vp::Error *) override
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }
};

class Delegate : public KTAppDelegate {
protected:
    void showStartPanel(int) override {}
    void checkNewVersionRelease() override {}
};

struct Chosen : KTTemplateSelectorWindowDelegate {
    QStringList designs;
    void readDesignDocument(const QString &path, bool) override { designs.append(path); }
    void openWhitePaper(bool) override {}
};

// The modal messages that come up while a step runs: their texts, each answered.
class Messages {
public:
    Messages()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                texts << box->text() + QLatin1Char(' ') + box->informativeText();
            dialog->accept();
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace

// The program's first start on a fresh home unpacks its font package into
// the user's font folder and says nothing of a failure.
TEST(FirstSteps, TheFirstStartInstallsTheFonts)
{
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment env = freshEnvironment(home.path());
    env.insert(QStringLiteral("VARNO_FIRST_WINDOW_MARKER"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(kBuild + QStringLiteral("/bin/VarnoPellik"));
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
    QByteArray output;
    QStringList fonts;
    // Ends when the window shows and the fonts are in place, at a failure, or
    // when the program stops; the deadline only bounds a hang.
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        output += program.readAll();
        fonts = fontsUnder(home.path());
        if (output.contains("VARNO_FIRST_WINDOW_EXPOSED") && fonts.size() >= 2)
            break;
        if (output.contains(vp::localizedString(QStringLiteral("Font installation was failed")).toUtf8()))
            break;
    }
    output += program.readAll();
    program.kill();
    program.waitForFinished();
    const QString shown = QString::fromUtf8(output);
    EXPECT_TRUE(shown.contains(QLatin1String("VARNO_FIRST_WINDOW_EXPOSED"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(vp::localizedString(QStringLiteral("Font installation was failed")))) << shown.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("ipam.ttf"))) << fonts.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("ipag.ttf"))) << fonts.join(QLatin1Char(' ')).toStdString();
}

// The wizard's 次へ leads to the sender sheet, whose 〒→住所 button fills the
// address from the shipped postal dictionary, and 住所→〒 the code.
TEST(FirstSteps, TheWizardLooksUpAPostalCode)
{
    vp::UserDefaults::resetStandardUserDefaults();
    vp::DocumentController::resetShared();
    Delegate delegate;
    auto *controller = new KTDocumentController;
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"), [] { return new Book; });
    controller->setupCtrl(&delegate);
    KTUserDefaultsUtil::createDefaultUserDefaults();
    delegate.awakeFromNib();
    KTQuickStartWindowController *wizard = KTQuickStartWindowController::shared();
    wizard->setupBeforeOpeningWindow();
    wizard->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard->window()));
    QCoreApplication::processEvents();
    auto *next = wizard->window()->findChild<QPushButton *>(QStringLiteral("startNext"));
    ASSERT_TRUE(next);
    QTest::mouseClick(next, Qt::LeftButton);
    KTCMSettingWindowController *settings = wizard->settingWindowController();
    ASSERT_NE(settings, nullptr);
    QLineEdit *zip = settings->field(QStringLiteral("PostCode"));
    QLineEdit *address = settings->field(QStringLiteral("Address1"));
    Messages messages;
    zip->setFocus();
    QTest::keyClicks(zip, QStringLiteral("0600042"));
    auto *toAddress = settings->window()->findChild<QPushButton *>(QStringLiteral("PostCodeToAddress"));
    ASSERT_TRUE(toAddress);
    QTest::mouseClick(toAddress, Qt::LeftButton);
    EXPECT_EQ(address->text(), QStringLiteral("北海道札幌市中央区大通西"));
    EXPECT_EQ(zip->text(), QStringLiteral("060-0042"));

    zip->selectAll();
    QTest::keyClick(zip, Qt::Key_Delete);
    auto *toCode = settings->window()->findChild<QPushButton *>(QStringLiteral("AddressToPostCodeButton"));
    ASSERT_TRUE(toCode);
    QTest::mouseClick(toCode, Qt::LeftButton);
    EXPECT_TRUE(zip->text().startsWith(QStringLiteral("060-"))) << zip->text().toStdString();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
    wizard->window()->hide();
    KTQuickStartWindowController::releaseShared();
    vp::DocumentController::resetShared();
}

// Without a content server the selector shows the shipped address sides with
// their own thumbnails; 宛名面（縦） opens from the program's files, and
// design-render prints a card from it for each addressee of a book that
// book-exchange read from a CSV file.
TEST(FirstSteps, TheShippedAddressSideOpensOfflineAndPrintsACardPerAddressee)
{
    KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
    config->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
    config->setVersion(QStringLiteral("VARNO29"));
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("年賀状宛名面"));
    QString thumbnail, status;
    Messages messages;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
        QAbstractItemModel *model = view->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            if (index.data().toString() != QStringLiteral("宛名面（縦）") || index.data(KTThumbnailIsHeaderRole).toBool())
                continue;
            view->scrollTo(index);
            view->viewport()->repaint();
            thumbnail = index.data(KTThumbnailImagePathRole).toString();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            break;
        }
        auto *label = selector->findChild<QLabel *>(QStringLiteral("statusLabel"));
        status = label && label->isVisible() ? label->text() : QString();
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:")), Qt::LeftButton);
        return true;
    });
    const int result = selector->runModal();
    KTTemplateSelectorWindowController::releaseShared();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(status, vp::localizedString(QStringLiteral("KTTemplateSelectorOffline")));
    EXPECT_TRUE(thumbnail.endsWith(QStringLiteral("address/postcard-vertical.png"))) << thumbnail.toStdString();
    EXPECT_FALSE(QImage(thumbnail).isNull()) << thumbnail.toStdString();
    ASSERT_EQ(result, KTTemplateSelectorWindowController::ResultDesign);
    ASSERT_EQ(chosen.designs.size(), 1);
    const QString design = chosen.designs.first();
    ASSERT_TRUE(QFileInfo(design).isFile()) << design.toStdString();

    QTemporaryDir home;
    const QString csv = home.filePath(QStringLiteral("contacts.csv"));
    const QString book = home.filePath(QStringLiteral("住所録.vrb29"));
    const QString pdf = home.filePath(QStringLiteral("cards.pdf"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("姓,名,自宅〒,自宅住所1\r\n山田,太郎,100-0001,東京都千代田区千代田1-1\r\n"
                              "佐藤,花子,530-0001,大阪府大阪市北区梅田1-1\r\n")
                   .toUtf8());
    file.close();
    ASSERT_EQ(runTool(QStringLiteral("book-exchange"),
                      {QStringLiteral("import"), csv, book, QStringLiteral("--format"), QStringLiteral("csv"),
                       QStringLiteral("--encoding"), QStringLiteral("UTF-8")},
                      home.path()),
              QString());
    ASSERT_EQ(runTool(QStringLiteral("design-render"), {design, book, pdf}, home.path()), QString());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAll()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAll()).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(printed.contains(QStringLiteral("山田"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("佐藤"))) << printed.toStdString();
}

// A fresh home of the test's own; the resources as the program finds them.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    for (const char *name : {"VARNO_RESOURCES", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("VARNO_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("VARNO_STATE_HOME", (home.path() + QStringLiteral("/state")).toLocal8Bit());
    qputenv("VARNO_DOCUMENTS", (home.path() + QStringLiteral("/documents")).toLocal8Bit());
    qputenv("VARNO_NO_UPDATER", "1");
    vp::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
