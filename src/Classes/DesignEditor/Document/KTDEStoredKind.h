// Stored kinds that other parts of the design side add (the automatic
// recipient and sender items, QR codes, single-field items): each names its
// item class and entity, fills its kind row from an item and builds an item
// from a row. The store's own kinds (text, date, comment, picture, shape,
// group, mask) are built in; a registered kind is written and read the same way.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/Error.h"

#include <QString>
#include <functional>

namespace vp {
class ManagedObject;
}

struct KTDEStoredKind {
    QString className;  // exact item class, e.g. "KTDEAutoAddress"
    QString entity;     // kind row entity, e.g. "ReceiverAddressItem"
    bool lockable = false;
    // Fills the kind row (already linked to its index row). False with an
    // error fails the save.
    std::function<bool(const KTDEObject &item, vp::ManagedObject &row, vp::Error *error)> write;
    // A new item from the row, or nullptr with an error.
    std::function<KTDEObjectRef(const vp::ManagedObject &row, vp::Error *error)> read;
};

namespace KTDEStoredKinds {
// Registers (or replaces) a kind, by class name.
void registerKind(const KTDEStoredKind &kind);
const KTDEStoredKind *kindForClass(const QString &className);
const KTDEStoredKind *kindForEntity(const QString &entity);
}
