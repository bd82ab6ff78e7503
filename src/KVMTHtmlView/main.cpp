// KVMTHtmlView MESSAGEID SOURCE PLACEMENT ANIMATION WIDTH HEIGHT HASWINDOWTITLE:
// the message window the command tool shows for one due service message. The
// user's answer goes to the result file; the status is 0 with a result, 1
// without one (too few arguments, or the window closed before an answer).
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTHtmlView/AppDelegate.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    // The web page view shares its drawing context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVMTHtmlView"));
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
