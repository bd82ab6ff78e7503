// Checks on outside files before the canvas reads them.
#include "Classes/DesignEditor/Canvas/KTDEFileCheck.h"

#include "Platform/Foundation/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

bool KTDEFileCheck::isReadablePictureFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    // stat follows links: the target must be a regular file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode))
        return false;
    if (st.st_size > kMaxPictureFileBytes)
        return false;
    return QFileInfo(path).isReadable();
}

QString KTDEFileCheck::safeBaseName(const QString &name)
{
    return vp::safeBaseName(name);
}
