// make_blank_design OUTPUT
// Writes the blank design the program opens for a new design: an empty
// postcard (100 x 148 mm) in the current design format.
#include "Classes/DesignEditor/KTDEDocument.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // A build step never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        const bool help = args.size() == 2 && args.at(1) == QLatin1String("--help");
        std::fprintf(help ? stdout : stderr, "usage: make_blank_design OUTPUT\n");
        return help ? 0 : 2;
    }
    if (QFileInfo::exists(args.at(1))) {
        std::fprintf(stderr, "make_blank_design: %s exists already\n", qPrintable(args.at(1)));
        return 2;
    }
    KTDEDocument document;
    document.undoManager()->disableUndoRegistration();
    document.setLayoutSize(QSizeF(100, 148));
    document.undoManager()->enableUndoRegistration();
    vp::Error error;
    const QString typeName = KTDEDocumentFile::currentVersionDocumentTypeName();
    if (!document.writeSafelyToURL(args.at(1), typeName, KTDESaveOperation::SaveAs, &error)) {
        std::fprintf(stderr, "make_blank_design: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    return 0;
}
