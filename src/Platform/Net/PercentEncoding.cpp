// Percent-encoding of URL parts.
#include "Platform/Net/PercentEncoding.h"

namespace vp {

const QByteArray URLQueryAllowedCharacters = QByteArrayLiteral("-._~!$&'()*+,;=:@/?");
const QByteArray URLQueryValueAllowedCharacters = QByteArrayLiteral("-._~!$'()*,:@/?");

namespace {

bool isAsciiAlnum(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QByteArray percentEncode(const QString &text, const QByteArray &allowed)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (isAsciiAlnum(c) || (c < 0x80 && allowed.contains(ch))) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0x0F]);
        }
    }
    return out;
}

QByteArray percentEncodeQuery(const QString &text)
{
    return percentEncode(text, URLQueryAllowedCharacters);
}

QByteArray percentEncodeQueryValue(const QString &value)
{
    return percentEncode(value, URLQueryValueAllowedCharacters);
}

QString percentDecode(const QByteArray &encoded)
{
    QByteArray out;
    out.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const int hi = hexValue(encoded[i + 1]);
            const int lo = hexValue(encoded[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.append(char((hi << 4) | lo));
                i += 2;
                continue;
            }
        }
        out.append(encoded[i]);
    }
    return QString::fromUtf8(out);
}

QByteArray encodedURLWithQuery(const QByteArray &base, const QList<QPair<QString, QString>> &pairs)
{
    QByteArray out = base;
    bool first = !base.contains('?');
    for (const auto &pair : pairs) {
        out.append(first ? '?' : '&');
        first = false;
        out.append(percentEncodeQueryValue(pair.first));
        out.append('=');
        out.append(percentEncodeQueryValue(pair.second));
    }
    return out;
}

} // namespace vp
