// Greeting column identifiers and templates.
#include "KTCMGreetingColumnTemplates.h"

#include <QRegularExpression>

namespace KTCMGreetingColumnTemplates {

namespace {
const QStringList &builtInKeys()
{
    static const QStringList keys = {u"CardNY"_qs, u"MailNY"_qs, u"CardHS"_qs, u"MailHS"_qs, u"CardETC"_qs,
                                     u"MailETC"_qs};
    return keys;
}
} // namespace

std::optional<QString> categoryTypeIdentifier(qint64 priority)
{
    if (priority > 999)
        return QStringLiteral("Custom%1").arg(priority - 999);
    if (priority >= 0 && priority < builtInKeys().size())
        return builtInKeys().at(int(priority));
    return std::nullopt;
}

QStringList categoryTemplates(qint64 priority)
{
    const std::optional<QString> part = categoryTypeIdentifier(priority);
    if (!part)
        return {};
    if (priority > 999) {
        const QString n = QString::number(priority - 999);
        return {u"greetingSentCustom"_qs + n + u"%@"_qs, u"greetingReceivedCustom"_qs + n + u"%@"_qs,
                u"greetingSentCustom%@Memo"_qs + n, u"greetingReceivedCustom%@Memo"_qs + n};
    }
    return {u"greetingSent"_qs + *part + u"%@"_qs, u"greetingReceived"_qs + *part + u"%@"_qs,
            u"greetingSent"_qs + *part + u"%@Memo"_qs, u"greetingReceived"_qs + *part + u"%@Memo"_qs};
}

QString identifierWithTemplate(const QString &templ, int baseYear, int year)
{
    const QString part = year < baseYear ? QString::asprintf("-%02d", baseYear - year)
                                         : QString::asprintf("+%02d", year - baseYear);
    QString out = templ;
    return out.replace(QLatin1String("%@"), part);
}

QString repairedDefaultIdentifier(const QString &identifier)
{
    // A well-formed identifier has a category part before its year part, so
    // the side directly followed by a sign and two digits marks the old form.
    static const QRegularExpression broken(QStringLiteral("^greeting(Sent|Received)([+-][0-9]{2})(.+)$"));
    const QRegularExpressionMatch m = broken.match(identifier);
    if (!m.hasMatch())
        return identifier;
    return u"greeting"_qs + m.captured(1) + *categoryTypeIdentifier(0) + m.captured(2);
}

} // namespace KTCMGreetingColumnTemplates
