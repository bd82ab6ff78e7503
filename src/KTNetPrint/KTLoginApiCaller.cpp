// The login form post.
#include "KTNetPrint/KTLoginApiCaller.h"

#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintPost.h"

namespace {

bool keptAsIs(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    switch (category) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other:
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit: case QChar::Number_Letter: case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

QByteArray encodedValue(const QString &value)
{
    QByteArray out;
    for (const char32_t c : value.toUcs4()) {
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        if (keptAsIs(c)) {
            out += utf8;
            continue;
        }
        for (const char byte : utf8)
            out += '%' + QByteArray::number(quint8(byte), 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

} // namespace

QByteArray KTLoginApiCaller::createQueryWithDictionary(const QList<QPair<QString, QString>> &fields)
{
    QList<QByteArray> pairs;
    for (const auto &[name, value] : fields)
        pairs.append(name.toUtf8() + '=' + encodedValue(value));
    return pairs.join('&');
}

void KTLoginApiCaller::callLoginApiWithLoginIdPasswordCertKey(const QString &loginId, const QString &password,
                                                             const QString &certKey, SuccessCallBack success,
                                                             ErrorCallBack error)
{
    const QUrl url = KTNetPrintConfig::loginURL();
    // Without a configured service nothing is sent: the placeholder
    // address is not even looked up.
    if (!KTNetPrintConfig::isServiceConfigured() || !KTNetPrintConfig::isAllowedServiceURL(url, true)) {
        error(vp::urlError(vp::URLErrorUnsupportedURL, url), std::nullopt);
        return;
    }
    vp::HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArray("application/x-www-form-urlencoded")});
    request.body = createQueryWithDictionary({{QStringLiteral("login_id"), loginId},
                                              {QStringLiteral("password"), password},
                                              {QStringLiteral("certkey"), certKey}});
    KTNetPrintPost(request, std::move(success), std::move(error));
}
