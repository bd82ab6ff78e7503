// Reading the server's digest list.
#include "KVMTDownload/KVMTChecksumList.h"

#include <QList>

QUrl KVMTChecksumList::listUrlFor(const QUrl &download)
{
    // RemoveFilename keeps the trailing slash, so the list's name can be appended directly: the
    // path /kit/a.zip, with or without a query, becomes /kit/SHA256SUMS.
    QUrl list = download.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment);
    list.setPath(list.path() + QStringLiteral("SHA256SUMS"));
    return list;
}

QByteArray KVMTChecksumList::digestFor(const QByteArray &list, const QString &fileName)
{
    const QByteArray name = fileName.toUtf8();
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        const qsizetype space = line.indexOf(' ');
        // Exactly 64 characters must precede the first space. A blank line gives -1 and is
        // skipped, like a digest of another length.
        if (space != 64)
            continue;
        const QByteArray digest = line.left(64).toLower();
        bool hex = true;
        for (const char c : digest)
            hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        QByteArray rest = line.mid(space).trimmed();
        if (rest.startsWith('*'))
            rest.remove(0, 1);
        // Names compare byte for byte, case included, and the first matching line wins.
        if (hex && rest == name)
            return digest;
    }
    return {};
}
