// Checks on files that reach the canvas from outside (drops, the clipboard,
// promised files): only regular files of a bounded size are read, so a FIFO
// or device never blocks the window and a huge file is never loaded.
#pragma once
#include <QString>

class KTDEFileCheck {
public:
    // Largest picture file read (bytes).
    static constexpr qint64 kMaxPictureFileBytes = qint64(200) * 1024 * 1024;
    // A regular file (links followed), readable, not above the size cap.
    static bool isReadablePictureFile(const QString &path);
    // A promised file's name reduced to its base name; empty when nothing
    // safe is left ("..", ".", empty, or a name with a separator or NUL).
    static QString safeBaseName(const QString &name);
};
