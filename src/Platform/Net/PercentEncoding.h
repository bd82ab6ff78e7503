// Percent-encoding of URL parts: the characters a part may carry stay as they
// are, every other character is written as its UTF-8 bytes, each as "%" and
// two upper-case hexadecimal digits.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace vp {

// Characters RFC 3986 allows unescaped in a query besides letters and digits:
// - . _ ~ ! $ & ' ( ) * + , ; = : @ / ?
extern const QByteArray URLQueryAllowedCharacters;
// The same set without the characters that split a query into pairs or that
// servers read specially (& = + ; #), for one value inside a query.
extern const QByteArray URLQueryValueAllowedCharacters;

// Encodes text, keeping ASCII letters, digits and the characters in allowed.
QByteArray percentEncode(const QString &text, const QByteArray &allowed);

// The text as it may stand in a query as a whole.
QByteArray percentEncodeQuery(const QString &text);
// One query value (or key): the pair separators are escaped too.
QByteArray percentEncodeQueryValue(const QString &value);

// Decodes %XX escapes (invalid escapes stay as they are) and reads UTF-8.
QString percentDecode(const QByteArray &encoded);

// base + "?" + key=value pairs joined by "&", every key and value encoded on
// its own. A base that already has a query gets the pairs appended with "&".
QByteArray encodedURLWithQuery(const QByteArray &base, const QList<QPair<QString, QString>> &pairs);

} // namespace vp
