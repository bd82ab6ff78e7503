// A stored class of the test model: a generated base plus hand-written logic.
#pragma once

#include "PersonBase.h"

class Person : public PersonBase {
public:
    // A derived key next to the stored ones.
    QVariant valueForKey(const QString &key) const override;
    void awakeFromInsert() override;
    void awakeFromFetch() override;

    int fetchAwakenings = 0;
};
