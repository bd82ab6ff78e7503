// The print service's login check: a form post of the login ID, password
// and certificate key to the service's login address. The blocks run on the
// network thread; the HTTP status is not looked at here.
#pragma once

#include "KTNetPrint/KTNetPrintPost.h"

#include "Platform/Net/HttpSession.h"

#include <QList>
#include <QPair>
#include <QString>

class KTLoginApiCaller {
public:
    using SuccessCallBack = KTNetPrintSuccessCallBack;
    using ErrorCallBack = KTNetPrintErrorCallBack;

    // A null value is sent as the empty string. An address that is not
    // https fails with URLErrorUnsupportedURL through the error block.
    static void callLoginApiWithLoginIdPasswordCertKey(const QString &loginId, const QString &password,
                                                       const QString &certKey, SuccessCallBack success,
                                                       ErrorCallBack error);
    // name=value pairs joined by "&"; in each value every character that is
    // not a letter, mark or digit becomes %XX for each of its UTF-8 bytes.
    static QByteArray createQueryWithDictionary(const QList<QPair<QString, QString>> &fields);
};
