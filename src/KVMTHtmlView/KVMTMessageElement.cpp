// Reading the message window's launch arguments.
#include "KVMTHtmlView/KVMTMessageElement.h"

#include "Common/KVMTLog/KVMTLogger.h"

#include <cstdlib>

namespace {

qsizetype skipWhiteSpace(const QString &text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

bool isDigit(const QString &text, qsizetype at)
{
    return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
}

} // namespace

std::optional<KVMTMessageElement> KVMTMessageElement::fromArguments(const QStringList &arguments, QSizeF screenSize)
{
    if (arguments.size() < 7) {
        KVMTSystemLog(QStringLiteral("Invalid arguments"));
        return std::nullopt;
    }
    KVMTMessageElement element;
    element.messageId = arguments.at(0);
    element.source = arguments.at(1);
    element.potisionType = arguments.at(2);
    element.width = float(decimalValue(arguments.at(4)));
    element.height = float(decimalValue(arguments.at(5)));
    element.hasWindowTitle = boolValue(arguments.at(6));
    element.setDisplayPotision(screenSize);
    element.setAnimationType(arguments.at(3));
    return element;
}

void KVMTMessageElement::setAnimationType(const QString &type)
{
    KVMTLogInfo(QStringLiteral("type=%1").arg(type));
    animation = 0;
    if (type == QLatin1String("none"))
        animation = 0;
    else if (type == QLatin1String("fadeIn"))
        animation = 1;
    KVMTLogInfo(QStringLiteral("animation=%1").arg(animation));
}

void KVMTMessageElement::setDisplayPotision(QSizeF screenSize)
{
    const double W = screenSize.width(), H = screenSize.height();
    const double w = width, h = height;
    KVMTLogDebug(QStringLiteral("mainScreen: width=%1,height=%2").arg(W, 0, 'f', 6).arg(H, 0, 'f', 6));
    double x = 0, y = 0;
    if (potisionType == QLatin1String("center")) {
        x = (W - w) * 0.5;
        y = (H - h) * 0.5;
    } else if (potisionType == QLatin1String("leftTop")) {
        y = H - h;
    } else if (potisionType == QLatin1String("rightTop")) {
        x = W - w;
        y = H - h;
    } else if (potisionType == QLatin1String("rightBottom")) {
        x = W - w;
    }
    placement = QPointF(x, y);
    KVMTLogInfo(QStringLiteral("type=%1").arg(potisionType));
    KVMTLogInfo(QStringLiteral("x=%1,y=%2").arg(x, 0, 'f', 6).arg(y, 0, 'f', 6));
}

double KVMTMessageElement::decimalValue(const QString &text)
{
    qsizetype at = skipWhiteSpace(text, 0);
    const qsizetype start = at;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
        ++at;
    const qsizetype digitsAt = at;
    while (isDigit(text, at))
        ++at;
    bool digits = at > digitsAt;
    if (at < text.size() && text.at(at) == QLatin1Char('.')) {
        const qsizetype fractionAt = ++at;
        while (isDigit(text, at))
            ++at;
        digits = digits || at > fractionAt;
    }
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it.
    if (at < text.size() && (text.at(at) == QLatin1Char('e') || text.at(at) == QLatin1Char('E'))) {
        qsizetype e = at + 1;
        if (e < text.size() && (text.at(e) == QLatin1Char('+') || text.at(e) == QLatin1Char('-')))
            ++e;
        if (isDigit(text, e)) {
            while (isDigit(text, e))
                ++e;
            at = e;
        }
    }
    // Only ASCII digits, signs, a point and an exponent are left: any C reading does.
    const QByteArray number = text.mid(start, at - start).toLatin1();
    return std::strtod(number.constData(), nullptr);
}

bool KVMTMessageElement::boolValue(const QString &text)
{
    qsizetype at = skipWhiteSpace(text, 0);
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
        ++at;
    while (at < text.size() && text.at(at) == QLatin1Char('0'))
        ++at;
    if (at >= text.size())
        return false;
    const QChar c = text.at(at);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
        || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}
