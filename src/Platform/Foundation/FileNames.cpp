// The safe file-name check.
#include "Platform/Foundation/FileNames.h"

namespace vp {

bool isSafeFileName(QStringView name)
{
    constexpr qsizetype MostNameBytes = 255;
    // A UTF-16 unit takes at most three bytes: most names need no counting.
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.'))
        || (name.size() * 3 > MostNameBytes && name.toUtf8().size() > MostNameBytes))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Below U+0080 the control characters are U+0000 to U+001F and U+007F.
        if (u == u'/' || u == u'\\' || u < 0x20 || u == 0x7F || (u >= 0x80 && c.category() == QChar::Other_Control))
            return false;
    }
    return true;
}

QString safeBaseName(const QString &path)
{
    const QString base = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return isSafeFileName(base) ? base : QString();
}

} // namespace vp
