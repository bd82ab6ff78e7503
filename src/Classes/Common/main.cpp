// Entry of the main program: logging first, then the application loop.
#include "KTLog/KTLogger.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VarnoPellik"));
    KTLogger::setup();
    QLabel window(QStringLiteral("VarnoPellik"));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
