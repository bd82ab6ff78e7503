// The list's "index" column shows a contact's 0-based position as a 1-based
// number: nothing stays nothing, a negative position shows 0.
#pragma once

#include <QVariant>

class KTCMIndexTransformer {
public:
    static QVariant transformedValue(const QVariant &value);
};
