// An option that a recipient automatic item and the sender block share: the
// recipient item's class (exact) with its own accessors, and the sender
// block's setting key; flags read as 1 or 0 and are written as yes for 1.
// Any other item reads -1 and is left unchanged.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>

namespace KTDESenderSharedOption {

struct Option {
    const char *recipientClass;
    qint64 (*read)(const KTDEObject &recipient);
    void (*write)(KTDEObject &recipient, qint64 value);
    const char *senderKey;
    bool isFlag;
};

qint64 valueFromItem(const Option &option, const KTDEObject *item);
void setValueForItem(const Option &option, KTDEObject *item, qint64 value);
// -1 when the items differ or there are none.
qint64 commonValue(const Option &option, const QList<KTDEObject *> &items);

// The same for the option at an index of a table (-1 and no write for an
// index outside it).
struct Table {
    const Option *options;
    int count;
    qint64 valueFromItem(int index, const KTDEObject *item) const;
    void setValueForItem(int index, KTDEObject *item, qint64 value) const;
    qint64 commonValue(int index, const QList<KTDEObject *> &items) const;
};

} // namespace KTDESenderSharedOption
