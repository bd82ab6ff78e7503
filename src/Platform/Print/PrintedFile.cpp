// Copying a drawn print file into the file that replaces its target.
#include "Platform/Print/PrintedFile.h"

#include <QFile>
#include <QSaveFile>

namespace vp {

QString copyPrintedFile(const QString &from, QSaveFile &out)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    for (QByteArray block = in.read(1 << 20); !block.isEmpty(); block = in.read(1 << 20))
        if (out.write(block) != block.size())
            return out.errorString();
    return in.error() == QFileDevice::NoError ? QString() : in.errorString();
}

} // namespace vp
