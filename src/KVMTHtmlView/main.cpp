// KVMTHtmlView MESSAGEID SOURCE PLACEMENT ANIMATION WIDTH HEIGHT HASWINDOWTITLE:
// the message window the command tool shows for one due service message. The
// user's answer goes to the result file; the status is 0 with a result, 1
// without one (too few arguments, or the window closed before an answer).
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTHtmlView/AppDelegate.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Foundation/QtTranslations.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QApplication>

namespace {

const vp::CommandLineUsage kUsage{
    "KVMTHtmlView",
    "MESSAGEID SOURCE PLACEMENT ANIMATION WIDTH HEIGHT HASWINDOWTITLE",
    "お知らせのページを一つ、お知らせのウインドウに表示する（更新ツールが起動する）。\n"
    "利用者の答えは、非公開の結果ファイルに書く。",
    {},
    "  0  答えがあった;  1  答えがない（引数が足りない、または先にウインドウが閉じられた）;\n"
    "  2  オプションの誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // The message's values are positional; a value never starts with "--".
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--"))
            return vp::usageError(kUsage, std::string("不明なオプション ") + argv[i]);
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    // The web page view shares its drawing context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVMTHtmlView"));
    vp::installQtTranslations(&app);
    QApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate;
    QObject::connect(&delegate, &AppDelegate::finished, &app, [](int status) { QCoreApplication::exit(status); });
    if (!delegate.applicationDidFinishLaunching(QCoreApplication::arguments().mid(1))) {
        KTLogger::flush();
        return 1;
    }
    const int status = app.exec();
    KTLogger::flush();
    return status;
}
