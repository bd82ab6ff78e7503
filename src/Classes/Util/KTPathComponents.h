// Parts of a path text: the last component, its extension and the folder above.
#pragma once

#include <QString>

namespace KTPath {

// The last component ("b.vrb29" of "/a/b.vrb29"), trailing separators ignored.
inline QString lastComponent(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// The extension of the last component without its point; empty when none
// (a leading point, as in ".profile", starts no extension).
inline QString extension(const QString &path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

// The path without its last component ("." for a bare name, "/" for the root).
inline QString deletingLastComponent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

} // namespace KTPath
