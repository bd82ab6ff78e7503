#include "Classes/Common/KTFileTypeUtil.h"

#include <QFileInfo>

bool KTFileTypeUtil::isAfterV15VarnoContactFile(const QUrl &url)
{
    const QString ext = QFileInfo(url.path()).suffix();
    for (int v = 15; v <= 29; ++v)
        if (ext == QStringLiteral("vrb%1").arg(v))
            return true;
    return false;
}

QList<QUrl> KTFileTypeUtil::afterV15VarnoContactFiles(const QList<QUrl> &urls)
{
    QList<QUrl> out;
    for (const QUrl &u : urls)
        if (isAfterV15VarnoContactFile(u))
            out << u;
    return out;
}

QList<QUrl> KTFileTypeUtil::classicVarnoContactFiles(const QList<QUrl> &urls)
{
    QList<QUrl> out;
    for (const QUrl &u : urls)
        if (!isAfterV15VarnoContactFile(u))
            out << u;
    return out;
}
