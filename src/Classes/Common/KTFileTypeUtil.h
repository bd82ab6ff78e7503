// Address-book files by extension: the persistent-store formats ("vrb15" to
// "vrb29", exact letter case) and the classic ones.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class KTFileTypeUtil {
public:
    static bool isAfterV15VarnoContactFile(const QUrl &url);
    static QList<QUrl> afterV15VarnoContactFiles(const QList<QUrl> &urls);
    static QList<QUrl> classicVarnoContactFiles(const QList<QUrl> &urls);
};
