#include "KTCommon/KTNumberUtil.h"

#include <QList>

bool KTNumberUtil::isOnlyNumber(const QString &text)
{
    // By code point, so digits outside the basic plane count as one character.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        if (!QChar::isDigit(static_cast<char32_t>(c)))
            return false;
    }
    return true;
}
