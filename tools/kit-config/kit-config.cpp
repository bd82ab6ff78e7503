// kit-config: writes the kit configuration in its scrambled form ("KVMT.DAT")
// from a plain property list, after reading it back as the kit tool does, so
// a build never ships a configuration the tool would refuse.
#include "Common/KVCrypt.h"
#include "Common/KVMTDATFile.h"
#include "Platform/Foundation/FileIO.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2 || arguments.contains(QStringLiteral("--help"))) {
        std::printf("Usage: kit-config PLAIN.plist OUT.DAT\n"
                    "  scrambles the kit configuration PLAIN.plist into OUT.DAT\n");
        return arguments.contains(QStringLiteral("--help")) ? 0 : 2;
    }
    const vp::FileIO::ReadResult plain = vp::FileIO::readWhole(arguments.at(0), 1024 * 1024);
    if (!plain.ok()) {
        std::fprintf(stderr, "kit-config: cannot read %s\n", qPrintable(arguments.at(0)));
        return 1;
    }
    KVMTDATFile check;
    const vp::Error parsed = check.loadProc(plain.bytes);
    if (!parsed.isNull() || check.appId().isEmpty() || check.updateServerUrl().isEmpty()) {
        std::fprintf(stderr, "kit-config: %s needs the texts AppID and UpdateServerUrl\n", qPrintable(arguments.at(0)));
        return 1;
    }
    const vp::Error written = KVCrypt::cryptAndSaveFileWithData(arguments.at(1), plain.bytes);
    if (!written.isNull()) {
        std::fprintf(stderr, "kit-config: %s\n", qPrintable(written.localizedDescription()));
        return 1;
    }
    return 0;
}
