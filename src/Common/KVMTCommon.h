// Small helpers every program of the kit uses: the blocking HTTPS request,
// the kit's folder, file save/load/delete with error values, JSON text and
// form bodies, and the current time. They hold no state beyond two settings.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Net/HttpSession.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

// What a blocking request brought back: all three empty when the wait ran out.
struct KVMTServerResponse {
    std::optional<QByteArray> body;
    std::optional<vp::HttpResponse> response;
    vp::Error error;
};

class KVMTCommon {
public:
    KVMTCommon() = delete;

    // Sends the request and blocks until it ends or the wait limit passes
    // (requestWaitSeconds, 10 unless set). Only https URLs are sent; others
    // fail with the URL error "unsupported URL". Safe on the main thread.
    static KVMTServerResponse synchroServerRequestWithRequest(const vp::HttpRequest &request);
    static double requestWaitSeconds();
    static void setRequestWaitSeconds(double seconds);

    // Creates the folder and its missing parents; anything at the path is left.
    static vp::Error createDirectory(const QString &path);
    static vp::Error createParentDirectory(const QString &filePath);

    // The folder the kit's programs lie in, side by side, and the folder of
    // its configuration and product information (vp::Paths::kitProgramDirectory
    // and kitDataDirectory): VARNO_KIT_DIR when set (tests, relocated
    // installs), the installed kit's folders, else the running program's folder.
    static QString getExecutableDirectoryPath();
    static QString getBundleDirectoryPath();

    // True for an invalid or null value and for an empty text; blanks are text.
    static bool isNilOrEmptyString(const QVariant &value);

    static QDateTime getCurrentTimeGMT();
    // Now plus nine hours: its UTC reading shows Japan standard time.
    static QDateTime getCurrentTimeInJPN();

    // Hand-off and output files are the user's own: read and write for the owner.
    static QFileDevice::Permissions getOutputFileAttribute();

    // Writes UTF-8 text atomically, replacing any file there.
    static vp::Error saveFile(const QString &path, const QString &text);
    // Reads the whole file as UTF-8 into *text (empty for a missing file, which
    // is no error); with deleting set the file is removed afterwards.
    static vp::Error loadFile(QString *text, const QString &path, bool deleting);
    // Removes the file; a missing file is no error.
    static vp::Error deleteFile(const QString &path);

    // Pretty-printed JSON of a map or list; a value JSON cannot hold gives
    // empty text and no error.
    static vp::Error composeJson(QString *text, const QVariant &contents);

    // "key=value" pairs joined by "&"; each value encoded once, everything but
    // letters, marks and digits escaped.
    static QByteArray formatRequestParamsToData(const QList<QPair<QString, QString>> &params);
    // Every character but Unicode letters, marks and digits as %XX of its UTF-8 bytes.
    static QByteArray percentEncodeNonAlphanumeric(const QString &text);
};

// The kit's exception, turned into an error value where it is caught.
class KVMTException {
public:
    KVMTException(QString name, QString reason) : m_name(std::move(name)), m_reason(std::move(reason)) {}
    const QString &name() const { return m_name; }
    const QString &reason() const { return m_reason; }

    // Domain "NSExceptionDomain", code 1, "Name" and "Reason".
    vp::Error allocToError() const;
    static QVariant getUserInfoValue(const vp::Error &error, const QString &key);
    static QString getExceptionName(const vp::Error &error);
    static QString getExceptionReason(const vp::Error &error);

private:
    QString m_name;
    QString m_reason;
};
