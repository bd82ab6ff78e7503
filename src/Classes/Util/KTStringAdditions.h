// Text helpers: collapsing runs of characters, and the cutting and escaping of
// the texts of QR-code contact data (MECARD and MEBKM formats).
#pragma once

#include <QString>

#include <functional>

namespace KTString {
// Copies the text, writing the replacement once for each maximal run of
// characters for which inSet answers true.
QString stringByReplacingEverySeriesOfCharactersFromSet(const QString &text,
                                                        const std::function<bool(QChar)> &inSet,
                                                        const QString &replacement);
// The same with the set given as the characters of a text.
QString stringByReplacingEverySeriesOfCharactersFromSet(const QString &text, const QString &set,
                                                        const QString &replacement);
// A backslash before every backslash, colon, semicolon and comma.
QString stringWithEscapedDocomoSpecialCharacters(const QString &text);
// The first n UTF-16 units when the text is longer.
QString stringWithMaxLength(const QString &text, qsizetype n);
// Cut first, then escaped: the answer may be longer than n.
QString stringWithDocomoEscapeAndMaxLength(const QString &text, qsizetype n);
} // namespace KTString
