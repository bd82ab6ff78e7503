// KVMTUpdate: the updater. Takes the installer address from the hand-off
// file the command tool left, downloads it behind a progress window, checks
// its SHA-256 against the server's list and shows its folder; then it quits.
#include "Common/KVMTCommon.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTDownload/KVMTDownloadWindow.h"
#include "KVMTDownload/KVMTFileDownload.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/QtTranslations.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QApplication>
#include <QTimer>

namespace {

class AppDelegate : public KVMTFileDownloadDelegate {
public:
    void didFinishFileDownload(int resultCode) override
    {
        KVMTLogInfo(QStringLiteral("didFinishFileDownload:resultCode=%1").arg(resultCode));
        m_resultCode = resultCode;
        terminateApplication();
    }
    void terminateApplication()
    {
        KVMTLogInfo(QStringLiteral("terminateApplication"));
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
    int resultCode() const { return m_resultCode; }

private:
    int m_resultCode = 1;
};

const vp::CommandLineUsage kUsage{
    "KVMTUpdate",
    "",
    "更新プログラム: 更新ツールが非公開の受け渡しファイルに残したアドレスからインストーラを\n"
    "ダウンロードし、その SHA-256 をサーバの SHA256SUMS の一覧と照らし合わせて、保存した\n"
    "フォルダを表示する。インストールも実行もしない。",
    {},
    "  0  ダウンロードして確認した;  1  ダウンロードするものがない、またはダウンロードに失敗した;\n"
    "  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    if (argc > 1)
        return vp::usageError(kUsage, std::string("不明な引数 ") + argv[1]);
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVMTUpdate"));
    vp::installQtTranslations(&app);
    KVMTLogger::setup();
    const QString text = KVMTUpdateCombinationFile::loadFile();
    if (KVMTCommon::isNilOrEmptyString(text)) {
        // Nothing to download: quit rather than wait for a user who sees no window.
        KVMTSystemLog(QStringLiteral("KVMTUpdateCombinationFile is invalid data. (empty)"));
        KTLogger::flush();
        return 1;
    }
    const QString address = text.section(QLatin1Char('\n'), 0, 0);
    KVMTLogInfo(QStringLiteral("Download URL : %1").arg(address));
    AppDelegate delegate;
    KVMTDownloadWindow window;
    KVMTFileDownload fileDownload(address, QString(), vp::localizedString(QStringLiteral("KVMTUpdateLabel")),
                                  vp::localizedString(QStringLiteral("KVMTUpdateingLabel")), &delegate, &window);
    window.setDownload(&fileDownload);
    QTimer::singleShot(0, &fileDownload, &KVMTFileDownload::startDownload);
    app.exec();
    KTLogger::flush();
    return delegate.resultCode() == KVMTDownloadDone ? 0 : delegate.resultCode();
}
