// Entry of the main program.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VarnoPellik"));
    QLabel window(QStringLiteral("VarnoPellik"));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
