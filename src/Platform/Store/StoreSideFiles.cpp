// What is at the names beside a store, looked at without opening them.
#include "Platform/Store/StoreSideFiles.h"

#include "Platform/Store/StoreErrors.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vp {

namespace {

// What the entry is, in the user's words.
QString kindOf(mode_t mode)
{
    // The link test can match only because the mode comes from lstat; stat would describe the
    // link's target. Regular files are filtered out by the caller, so what is left at the end is
    // named a device.
    if (S_ISLNK(mode))
        return QStringLiteral("リンク");
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダ");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    return QStringLiteral("デバイス");
}

} // namespace

QStringList storeSideFiles(const QString &path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

std::optional<Error> storeSideFileProblem(const QString &path)
{
    for (const QString &side : storeSideFiles(path)) {
        struct stat st {};
        // An lstat that fails for whatever reason counts as no file there.
        if (::lstat(QFile::encodeName(side).constData(), &st) != 0 || S_ISREG(st.st_mode))
            continue;
        // A single arg call fills all the markers at once, so a file name that itself contains
        // “%3” is not substituted. The message shows bare file names; the full paths go into the
        // error's user info.
        const QString message =
            QStringLiteral("“%1”を開けません。同じフォルダにある“%2”が通常のファイルではなく%3です。"
                           "“%2”を移動するか削除してから、もう一度開いてください。")
                .arg(QFileInfo(path).fileName(), QFileInfo(side).fileName(), kindOf(st.st_mode));
        return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::PersistentStoreOpen, message,
                     {{QString::fromLatin1(StoreFilePathKey), path},
                      {QString::fromLatin1(FilePathErrorKey), side}});
    }
    return std::nullopt;
}

} // namespace vp
