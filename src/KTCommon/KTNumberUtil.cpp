// Digit test over Unicode's decimal-digit category.
#include "KTCommon/KTNumberUtil.h"

#include <QChar>
#include <QList>

bool KTNumberUtil::isOnlyNumber(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    for (uint c : codePoints) {
        if (QChar::category(char32_t(c)) != QChar::Number_DecimalDigit)
            return false;
    }
    return true;
}
