// Entry of the main program: logging first, then the application loop.
#include "KTLog/KTLogger.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    // The font-name mapping must be in place before Qt builds its font database.
    vp::initializeFonts();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VarnoPellik"));
    KTLogger::setup();
    QLabel window(QStringLiteral("VarnoPellik"));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
