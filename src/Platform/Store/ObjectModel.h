// Object models described as data: entities with inheritance, typed
// attributes and relationships with inverses and delete rules. A model is
// read from a JSON description (one file per model version, kept in the
// resources as Models/<ModelName>/<version>.json) and is immutable once
// loaded, so contexts, stores and threads share it freely.
//
// Description format (every key but "name" is optional):
//
//   {
//     "name": "KTCoreContact",           model name
//     "version": 18,                      model version (integer)
//     "entities": [
//       {
//         "name": "ContactXMLItem",       entity name (= class name)
//         "parent": "AbstractThing",      parent entity (inheritance)
//         "abstract": false,              abstract entities have no objects of their own
//         "generate": true,               false: no generated base class
//         "attributes": [
//           { "name": "lastName", "type": "string" },
//           { "name": "printStatus", "type": "int16", "default": 0, "optional": false },
//           { "name": "photo", "type": "binary", "allowedClasses": ["NSArray", "NSString"] },
//           { "name": "uniqueID", "type": "string", "accessors": false },
//           { "name": "scratch", "type": "string", "transient": true }
//         ],
//         "relationships": [
//           { "name": "eventItems", "destination": "EventItem", "toMany": true,
//             "ordered": false, "inverse": "contactXMLItem", "deleteRule": "cascade" }
//         ]
//       }
//     ]
//   }
//
// Attribute types: string, int16, int32, int64, uint32, double, float,
// decimal, bool (or boolean), date, binary, transformable. Values are held
// as QVariant: QString; qint64 for every integer width; double for double,
// float and decimal; bool; QDateTime; QByteArray; any property-list value
// for transformable. nil is an invalid QVariant.
// Delete rules: "nullify" (the default), "cascade", "deny", "noAction".
// "allowedClasses" lists the keyed-archive classes a binary attribute may
// hold (see ArchivedValues::valueForKey). "accessors": false leaves an
// attribute out of the generated accessors (it stays reachable by key).
// "namesLast": true puts an attribute or relationship after the alphabetical
// ones in the generated name tables. Default dates are seconds since
// 2001-01-01 00:00:00 UTC; default byte blocks are base64 text.
//
// Generated classes (tools/modelgen, CMake function vp_generate_model in
// src/Platform/Store/ModelGen.cmake): _<Entity>.h/.cpp per entity, and
// <Model>ModelClasses.h declaring register<Model>ModelClasses().
#pragma once

#include "Platform/Foundation/Error.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace vp {

enum class AttributeType {
    String,
    Integer16,
    Integer32,
    Integer64,
    UInteger32,
    Double,
    Float,
    Decimal,
    Boolean,
    Date,
    Binary,
    Transformable,
};

enum class DeleteRule { Nullify, Cascade, Deny, NoAction };

class EntityDescription;
class ObjectModel;

class AttributeDescription {
public:
    QString name;
    AttributeType type = AttributeType::String;
    bool optional = true;
    bool transient = false;
    bool accessors = true;
    QVariant defaultValue;          // already converted to the attribute's type
    QStringList allowedClasses;     // keyed-archive allow-list of a binary attribute

    bool isInteger() const;
    bool isScalar() const;          // numbers and booleans
    // Converts a value to the attribute's stored form (integers to qint64 cut
    // to the width, float rounded to float precision, numbers to bool...).
    // Invalid stays invalid. Returns an invalid QVariant when the value cannot
    // be converted and sets *ok to false.
    QVariant coerce(const QVariant &value, bool *ok = nullptr) const;
};

class RelationshipDescription {
public:
    QString name;
    QString destinationName;
    QString inverseName;
    bool toMany = false;
    bool ordered = false;
    bool optional = true;
    DeleteRule deleteRule = DeleteRule::Nullify;

    const EntityDescription *destination = nullptr;       // resolved on load
    const RelationshipDescription *inverse = nullptr;     // resolved on load
    const EntityDescription *entity = nullptr;            // the entity that declares it
};

class EntityDescription {
public:
    const QString &name() const { return m_name; }
    bool isAbstract() const { return m_abstract; }
    bool generatesClass() const { return m_generate; }
    const EntityDescription *superentity() const { return m_super; }
    const std::vector<const EntityDescription *> &subentities() const { return m_subs; }
    const ObjectModel *model() const { return m_model; }
    // Position in the model's entity list.
    int index() const { return m_index; }

    // All attributes and relationships, inherited ones first, in declaration order.
    const std::vector<AttributeDescription> &attributes() const { return m_attributes; }
    const std::vector<RelationshipDescription> &relationships() const { return m_relationships; }
    // Only those declared by this entity (not inherited).
    int firstOwnAttribute() const { return m_firstOwnAttribute; }
    int firstOwnRelationship() const { return m_firstOwnRelationship; }

    // Index into attributes() / relationships(), or -1.
    int attributeIndex(const QString &name) const { return m_attributeIndex.value(name, -1); }
    int relationshipIndex(const QString &name) const { return m_relationshipIndex.value(name, -1); }
    const AttributeDescription *attribute(const QString &name) const;
    const RelationshipDescription *relationship(const QString &name) const;

    // This entity or one of its ancestors is `other`.
    bool isKindOfEntity(const EntityDescription *other) const;
    // This entity and every entity below it, depth first.
    std::vector<const EntityDescription *> selfAndDescendants() const;

private:
    friend class ObjectModel;
    QString m_name;
    QString m_parentName;
    bool m_abstract = false;
    bool m_generate = true;
    bool m_flattened = false;
    int m_index = 0;
    const ObjectModel *m_model = nullptr;
    const EntityDescription *m_super = nullptr;
    std::vector<const EntityDescription *> m_subs;
    std::vector<AttributeDescription> m_attributes;
    std::vector<RelationshipDescription> m_relationships;
    int m_firstOwnAttribute = 0;
    int m_firstOwnRelationship = 0;
    QHash<QString, int> m_attributeIndex;
    QHash<QString, int> m_relationshipIndex;
    // Declared only, before inheritance is resolved.
    std::vector<AttributeDescription> m_ownAttributes;
    std::vector<RelationshipDescription> m_ownRelationships;
};

class ObjectModel {
public:
    // Parses a description. Errors name the entity and property at fault.
    static Result<std::shared_ptr<const ObjectModel>> fromJson(const QByteArray &json);
    static Result<std::shared_ptr<const ObjectModel>> fromFile(const QString &path);
    // Models/<modelName>/<version>.json in the resource folders. Loaded models
    // are kept for the life of the process, so asking twice gives the same model.
    static Result<std::shared_ptr<const ObjectModel>> named(const QString &modelName, int version);
    // The versions of a model found in the resource folders, ascending.
    static QList<int> availableVersions(const QString &modelName);

    const QString &name() const { return m_name; }
    int version() const { return m_version; }
    const std::vector<std::unique_ptr<EntityDescription>> &entities() const { return m_entities; }
    const EntityDescription *entity(const QString &name) const;

    ObjectModel(const ObjectModel &) = delete;
    ObjectModel &operator=(const ObjectModel &) = delete;
    ~ObjectModel();

private:
    ObjectModel();
    QString m_name;
    int m_version = 1;
    std::vector<std::unique_ptr<EntityDescription>> m_entities;
    QHash<QString, EntityDescription *> m_byName;
};

QString attributeTypeName(AttributeType type);
// Parses a type name of the description; false when unknown.
bool attributeTypeFromName(const QString &name, AttributeType *type);

} // namespace vp
