// The start-up benchmark's yardstick: a bare Qt widget program that shows one
// window and marks its first exposure the way the program does.
#include "Platform/UI/FirstExposeMarker.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vp::FirstExposeMarker::installIfAsked();
    QLabel window(QStringLiteral("VarnoPellik"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
