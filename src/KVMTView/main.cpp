// KVMTView NAME[,PARAMETERS]: the local update window the command tool shows
// when a newer build exists; the user's choice goes to the hand-off file.
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTView/LocalWindowController.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Foundation/QtTranslations.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QApplication>

namespace {

const vp::CommandLineUsage kUsage{
    "KVMTView",
    "NAME[,PARAMETERS]",
    "新しい版があるとき、更新のウインドウ NAME を（コンマ区切りのパラメータとともに）\n"
    "表示する。利用者の選択は、非公開の受け渡しファイルに書く。",
    {},
    "  0  選択があった;  1  表示するウインドウがない、または選ばずに閉じられた;\n"
    "  2  オプションの誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--"))
            return vp::usageError(kUsage, std::string("不明なオプション ") + argv[i]);
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVMTView"));
    vp::installQtTranslations(&app);
    KVMTLogger::setup();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        KVMTLogInfo(QStringLiteral("Invalid arguments"));
        KTLogger::flush();
        return 1;
    }
    LocalWindowController controller;
    // A window it cannot show ends the program without a result: no update chosen.
    if (!controller.showLocalWindow(arguments.first().split(QLatin1Char(',')))) {
        KTLogger::flush();
        return 1;
    }
    const int status = app.exec();
    KTLogger::flush();
    return status;
}
