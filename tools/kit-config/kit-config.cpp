// kit-config: writes the kit configuration in its scrambled form ("KVMT.DAT")
// from a plain property list, after reading it back as the kit tool does, so
// a build never ships a configuration the tool would refuse.
#include "Common/KVCrypt.h"
#include "Common/KVMTDATFile.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Foundation/FileIO.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>

namespace {

const vp::CommandLineUsage kUsage{
    "kit-config",
    "PLAIN.plist OUT.DAT",
    "更新ツールの設定 PLAIN.plist をスクランブルして OUT.DAT（プログラムのデータの KVMT.DAT）\n"
    "に書き、更新ツールと同じように読み戻して確かめる。",
    {},
    "  0  書いた;  1  設定を読めない、足りない、または書けない;\n"
    "  2  引数の誤り\n"};

// Why the file could not be read, by its cause.
QString readFailure(const QString &path, const vp::FileIO::ReadResult &result)
{
    // A cause without a message of its own leaves the switch by a break and gets the general
    // sentence at the end.
    switch (result.status) {
    case vp::FileIO::ReadStatus::CannotOpen:
        // The system's error number tells a missing file from other open failures; lack of
        // permission is taken from Qt's own error code.
        if (result.errorNumber == ENOENT)
            return QStringLiteral("「%1」が見つかりません").arg(path);
        if (result.openError == QFileDevice::PermissionsError)
            return QStringLiteral("「%1」を読む権限がありません").arg(path);
        break;
    case vp::FileIO::ReadStatus::NotAFile:
        return QStringLiteral("「%1」はファイルではありません").arg(path);
    case vp::FileIO::ReadStatus::TooLarge:
        return QStringLiteral("「%1」は大きすぎて読めません").arg(path);
    default:
        break;
    }
    return QStringLiteral("「%1」を読めません").arg(path);
}

} // namespace

// The steps run from reading through checking to writing, and each failure returns at once, so
// OUT.DAT is not touched until the plain list has passed the check.
int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    QCoreApplication app(argc, argv);
    // Drops the program name, so index 0 is the plain list and index 1 the file to write.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &a : arguments)
        if (a.startsWith(QLatin1Char('-')))
            return vp::usageError(kUsage, "不明なオプション " + a.toStdString());
    if (arguments.size() != 2)
        return vp::usageError(kUsage);
    // At most 1 MiB (1,048,576 bytes) is asked for; a configuration is a small property list, and
    // a larger file is most likely the wrong one.
    const vp::FileIO::ReadResult plain = vp::FileIO::readWhole(arguments.at(0), 1024 * 1024);
    if (!plain.ok()) {
        std::fprintf(stderr, "kit-config: %s\n", readFailure(arguments.at(0), plain).toLocal8Bit().constData());
        return 1;
    }
    KVMTDATFile check;
    const vp::Error parsed = check.loadProc(plain.bytes);
    // Parsing alone is not enough: a well-formed list with an empty AppID or UpdateServerUrl is
    // refused too. The three cases share one message, which names the two values needed.
    if (!parsed.isNull() || check.appId().isEmpty() || check.updateServerUrl().isEmpty()) {
        std::fprintf(stderr, "kit-config: %s\n",
                     QStringLiteral("「%1」には AppID と UpdateServerUrl の値が要ります").arg(arguments.at(0)).toLocal8Bit().constData());
        return 1;
    }
    // The bytes go out as they were read, not rebuilt from the parsed object, so entries that the
    // check does not look at are carried along as well.
    const vp::Error written = KVCrypt::cryptAndSaveFileWithData(arguments.at(1), plain.bytes);
    if (!written.isNull()) {
        std::fprintf(stderr, "kit-config: %s\n", qPrintable(written.localizedDescription()));
        return 1;
    }
    return 0;
}
