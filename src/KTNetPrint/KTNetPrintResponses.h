// The print service's parsed answers: the login check, the authentication
// and an order upload. A field is null when the answer lacks it; an answer
// that is no XML or has another root keeps every default (result false).
#pragma once

#include <QByteArray>
#include <QString>

class KTLoginApiResponse {
public:
    explicit KTLoginApiResponse(const QByteArray &xml);
    // The "result" text read as an integer is 0 (a text that starts with
    // no number reads as 0 too).
    bool result = false;
    QString error_code;
    QString certKey;
    QString l_name;
    QString f_name;
    QString email;
};

class KTNetPrintAuthApiResponse {
public:
    explicit KTNetPrintAuthApiResponse(const QByteArray &xml);
    bool result = false; // "result" is exactly "OK"
    QString dataUrl;
    QString errorCode;
};

class KTNetPrintOrderApiResponse {
public:
    explicit KTNetPrintOrderApiResponse(const QByteArray &xml);
    bool result = false; // "result" is exactly "OK"
    QString orderUrl;
    QString errorCode;
};
