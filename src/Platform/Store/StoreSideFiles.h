// The files SQLite opens beside a store ("-journal", "-wal", "-shm"). They
// are looked at before the store itself is opened: SQLite's own open of a
// journal follows a link and waits on a FIFO, so whoever can write the
// store's folder could hang every open or lead it to a file elsewhere.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

// The names SQLite uses beside the store at path.
QStringList storeSideFiles(const QString &path);

// An error naming the first side file that is there and is not a regular file
// (a FIFO, a folder, a link, a device), as lstat sees it: nothing is followed
// or opened, so the check never blocks. None when each is a regular file or
// absent.
std::optional<Error> storeSideFileProblem(const QString &path);

} // namespace vp
