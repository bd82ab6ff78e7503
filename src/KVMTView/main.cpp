// KVMTView NAME[,PARAMETERS]: the local update window the command tool shows
// when a newer build exists; the user's choice goes to the hand-off file.
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTView/LocalWindowController.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVMTView"));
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
