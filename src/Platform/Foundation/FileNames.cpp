// The safe file-name check.
#include "Platform/Foundation/FileNames.h"

namespace vp {

bool isSafeFileName(const QString &name)
{
    constexpr qsizetype MostNameBytes = 255;
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')) || name.toUtf8().size() > MostNameBytes)
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString safeBaseName(const QString &path)
{
    const QString base = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return isSafeFileName(base) ? base : QString();
}

} // namespace vp
