// The server's list of SHA-256 digests beside a download: "SHA256SUMS" in the
// same folder of the same https server, one "<hex>  <name>" line per file
// (the form sha256sum writes; a "*" before the name is allowed).
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class KVMTChecksumList {
public:
    KVMTChecksumList() = delete;
    // The list's address for a download's address.
    static QUrl listUrlFor(const QUrl &download);
    // The lowercase digest the list gives for the file name, or an empty array.
    static QByteArray digestFor(const QByteArray &list, const QString &fileName);
};
