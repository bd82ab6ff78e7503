// A stored class without a generated base.
#pragma once

#include "Platform/Store/ManagedObject.h"

class Legacy : public vp::ManagedObject {
public:
    QString memo() const { return valueForKey(QStringLiteral("memo")).toString(); }
};
