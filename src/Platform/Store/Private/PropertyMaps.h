// Internal: where the properties of objects of one entity go in another
// model version's entity of the same name, worked out once per pair of
// entities (not per object) for the migration helpers.
#pragma once

#include "Platform/Store/ObjectModel.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vp {

// Indexes by source index: the destination's index of the property of the
// same name, -1 for a property the destination lacks (or a relationship
// whose to-many-ness differs).
struct PropertyMap {
    std::vector<int> attributes;
    std::vector<int> relationships;
    // Every property maps to the same index and none is added: values and
    // links stay where they are.
    bool sameAttributes = false;
    bool sameRelationships = false;
};

class PropertyMaps {
public:
    const PropertyMap &of(const EntityDescription *from, const EntityDescription *to)
    {
        auto &slot = m_maps[{from, to}];
        if (!slot) {
            slot = std::make_unique<PropertyMap>();
            bool same = from->attributes().size() == to->attributes().size();
            for (const AttributeDescription &a : from->attributes()) {
                slot->attributes.push_back(to->attribute(a.name) ? to->attributeIndex(a.name) : -1);
                same = same && slot->attributes.back() == int(slot->attributes.size() - 1);
            }
            slot->sameAttributes = same;
            same = from->relationships().size() == to->relationships().size();
            for (const RelationshipDescription &r : from->relationships()) {
                const RelationshipDescription *dr = to->relationship(r.name);
                slot->relationships.push_back(dr && dr->toMany == r.toMany ? to->relationshipIndex(r.name) : -1);
                same = same && slot->relationships.back() == int(slot->relationships.size() - 1);
            }
            slot->sameRelationships = same;
        }
        return *slot;
    }

private:
    std::map<std::pair<const EntityDescription *, const EntityDescription *>, std::unique_ptr<PropertyMap>> m_maps;
};

} // namespace vp
