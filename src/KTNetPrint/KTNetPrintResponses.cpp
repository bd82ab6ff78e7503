// The three answer documents over one XML reader.
#include "KTNetPrint/KTNetPrintResponses.h"

#include "KTNetPrint/KTNetPrintXmlAnswer.h"

namespace {

// The leading integer of a text, 0 when it starts with no number.
long long leadingInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128)
        ++end;
    bool ok = false;
    const long long value = t.left(end).toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

KTLoginApiResponse::KTLoginApiResponse(const QByteArray &xml)
{
    const auto children = KTNetPrintReadXmlAnswer(xml, QStringLiteral("LoginStatusResponse"));
    if (!children)
        return;
    const auto take = [&](const char *name, QString &field) {
        const auto it = children->constFind(QString::fromLatin1(name));
        if (it != children->constEnd())
            field = *it;
    };
    const auto result = children->constFind(QStringLiteral("result"));
    if (result != children->constEnd())
        this->result = leadingInteger(*result) == 0;
    take("error_code", error_code);
    take("certkey", certKey);
    take("l_name", l_name);
    take("f_name", f_name);
    take("email", email);
}

KTNetPrintAuthApiResponse::KTNetPrintAuthApiResponse(const QByteArray &xml)
{
    const auto children = KTNetPrintReadXmlAnswer(xml, QStringLiteral("response"));
    if (!children)
        return;
    result = children->value(QStringLiteral("result")) == QLatin1String("OK");
    if (children->contains(QStringLiteral("dataurl")))
        dataUrl = children->value(QStringLiteral("dataurl"));
    if (children->contains(QStringLiteral("errorcode")))
        errorCode = children->value(QStringLiteral("errorcode"));
}

KTNetPrintOrderApiResponse::KTNetPrintOrderApiResponse(const QByteArray &xml)
{
    const auto children = KTNetPrintReadXmlAnswer(xml, QStringLiteral("response"));
    if (!children)
        return;
    result = children->value(QStringLiteral("result")) == QLatin1String("OK");
    if (children->contains(QStringLiteral("orderurl")))
        orderUrl = children->value(QStringLiteral("orderurl"));
    if (children->contains(QStringLiteral("errorcode")))
        errorCode = children->value(QStringLiteral("errorcode"));
}
