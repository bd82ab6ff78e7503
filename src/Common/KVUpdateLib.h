// The update query: the form body, the three scan modes of the update server
// and their XML replies, and the local update window with its choice.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>

class KVUpdateLib {
public:
    KVUpdateLib() = delete;

    // Every character but letters, marks and digits percent-encoded (UTF-8).
    static QString encodeUrl(const QString &text);
    // "ProductCode=…&Suite=…&DisplayVersion=…&ScanMode=n", each value encoded once.
    static QString createQuery(const QString &productCode, const QString &displayVersion, const QString &suite,
                               long scanMode);

    static vp::Error queryUpdate(const QString &url, const QString &productCode, const QString &displayVersion,
                                 const QString &suite, long scanMode, QByteArray *responseData);
    static vp::Error checkUpdate(const QString &url, const QString &productCode, const QString &displayVersion,
                                 const QString &suite, bool *isUpdate);
    static vp::Error checkUpdateInfo(const QString &url, const QString &productCode, const QString &displayVersion,
                                     const QString &suite, bool *hasInfo);
    static QString getUpdateInfoUrl(const QString &url, const QString &productCode, const QString &displayVersion,
                                    const QString &suite);
    static vp::Error getUpdateInfo(const QString &url, const QString &productCode, const QString &displayVersion,
                                   const QString &suite, QString *updateInfo);
    static vp::Error getUpdateUrl(const QString &url, const QString &productCode, const QString &displayVersion,
                                  const QString &suite, QString *updateUrl);
    // The whole check; *updateUrl stays null when there is no update or the user declined.
    static vp::Error checkAndGetUrl(const QString &url, const QString &productCode, const QString &displayVersion,
                                    const QString &suite, QString *updateUrl);

    // Runs the local update window with the window name and waits for it,
    // then reads (and deletes) its error and output files.
    static vp::Error showLocalWindow(const QString &windowName, QString *normalOutput, QString *errorOutput);
    // *doUpdate: the window's output read as 10.
    static vp::Error showUpdateInfo(bool *doUpdate, bool hasInfo);

    // The pause after the window quits before its files are read (0.5 s).
    static double windowSettleSeconds();
    static void setWindowSettleSeconds(double seconds);

    // The string value of the first element at rootName/childName of an XML
    // document; documents with a DTD (and so entities) are refused.
    static vp::Error valueAtPath(const QByteArray &xml, const QString &rootName, const QString &childName,
                                 QString *value, bool *found);
};
