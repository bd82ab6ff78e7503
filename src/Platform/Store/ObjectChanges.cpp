// What changed in managed objects since their last save (see ObjectChanges.h).
#include "Platform/Store/ObjectChanges.h"

#include "Platform/Store/KeyValueCoding.h"

namespace vp {

// Compares an object's present values with those it had at its last save and returns the result as
// maps from property name to value. Both methods walk the entity's attributes and relationships by
// index and take the old side from the m_committed snapshot, falling back to the present value
// where the snapshot holds none. A newly inserted object has no saved side: its set values count
// as changes, and its committed values are an empty map.
QVariantMap ObjectChanges::changedValues(const ManagedObject &object)
{
    QVariantMap out;
    if (!object.entity())
        return out;
    const auto &attrs = object.entity()->attributes();
    const auto &rels = object.entity()->relationships();
    const ManagedObject::Relations &committedRels = committedRelations(object);
    for (size_t i = 0; i < attrs.size(); ++i) {
        const QVariant now = object.m_attributes.at(qsizetype(i));
        bool differs = object.m_inserted && now.isValid();
        // A missing saved value means the attribute is unchanged. A value changed from 5 to 6 and
        // back to 5 isn't reported either, but one whose type changed is, even if valuesEqual
        // would accept the pair.
        if (!object.m_inserted && object.m_committed)
            if (const QVariant *saved = object.m_committed->savedAttribute(int(i)))
                differs = !(saved->metaType() == now.metaType() && valuesEqual(*saved, now));
        if (differs)
            out.insert(attrs[i].name, now);
    }
    for (size_t i = 0; i < rels.size(); ++i) {
        const bool differs = object.m_inserted
            ? (object.m_relations[i].one || !object.m_relations[i].many.isEmpty())
            : (object.m_committed
               && (committedRels[i].one != object.m_relations[i].one
                   || committedRels[i].many != object.m_relations[i].many));
        if (differs)
            out.insert(rels[i].name, rels[i].toMany ? QVariant(objectValues(object.m_relations[i].many))
                                                    : objectValue(object.m_relations[i].one));
    }
    return out;
}

QVariantMap ObjectChanges::committedValuesForKeys(const ManagedObject &object, const QStringList &keys)
{
    QVariantMap out;
    // Keys that name no property are ignored, so the result can hold fewer entries than were asked
    // for.
    if (!object.entity() || object.m_inserted)
        return out;
    const auto &attrs = object.entity()->attributes();
    const auto &rels = object.entity()->relationships();
    const ManagedObject::Relations &rv = committedRelations(object);
    for (size_t i = 0; i < attrs.size(); ++i)
        if (keys.isEmpty() || keys.contains(attrs[i].name))
            out.insert(attrs[i].name, committedAttributeValue(object, int(i)));
    for (size_t i = 0; i < rels.size(); ++i)
        if (keys.isEmpty() || keys.contains(rels[i].name))
            out.insert(rels[i].name, rels[i].toMany ? QVariant(objectValues(rv[i].many)) : objectValue(rv[i].one));
    return out;
}

} // namespace vp
