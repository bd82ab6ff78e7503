// What changed in a managed object since its last save, and its values as
// last saved (or fetched): the object keeps the saved values of what changed
// in its snapshot; these read it.
#pragma once

#include "Platform/Store/ManagedObject.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace vp {

struct ContextAccess;

class ObjectChanges {
public:
    ObjectChanges() = delete;

    // The values of changed attributes and relationships since the last save.
    static QVariantMap changedValues(const ManagedObject &object);
    // The values as last saved (or fetched); all keys when keys is empty.
    static QVariantMap committedValuesForKeys(const ManagedObject &object, const QStringList &keys = {});

private:
    friend struct ContextAccess;

    // Attribute index as last saved (as it is now when unchanged since).
    static QVariant committedAttributeValue(const ManagedObject &object, int index)
    {
        if (object.m_committed)
            if (const QVariant *saved = object.m_committed->savedAttribute(index))
                return *saved;
        return object.m_attributes.at(index);
    }
    static const ManagedObject::Relations &committedRelations(const ManagedObject &object)
    {
        const ManagedObject::Relations *saved = object.m_committed ? object.m_committed->savedRelations() : nullptr;
        return saved ? *saved : object.m_relations;
    }
};

} // namespace vp
