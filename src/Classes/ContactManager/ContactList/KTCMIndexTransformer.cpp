// Positions shown from 1.
#include "KTCMIndexTransformer.h"

// Adds one to a valid position, so 4 gives 5, while -3 gives 0.
QVariant KTCMIndexTransformer::transformedValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const qint64 n = value.toLongLong();
    return n < 0 ? qint64(0) : n + 1;
}
