// Loading and checking object-model descriptions.
#include "Platform/Store/ObjectModel.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileNames.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Store/AttributeValues.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/StoreErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vp {

namespace {

// Builds object models from JSON and converts attribute values to the types a model declares.
// Control runs from named, which looks in a cache shared under a mutex, through fromFile to
// fromJson, which reads the entities and then links parents, flattens inherited properties, and
// resolves destinations and inverses in that order. A finished model is handed out as shared and
// const, and its entities refer to each other by plain pointers that stay good as long as the
// model lives. The coerce method serves both the defaults in the JSON and values set on objects
// later.
struct TypeName {
    const char *name;
    AttributeType type;
};

// Order matters where a type has two names: attributeTypeName returns the first match, so Boolean
// is written as "bool" although "boolean" is read as well.
const TypeName kTypeNames[] = {
    {"string", AttributeType::String},       {"int16", AttributeType::Integer16},
    {"int32", AttributeType::Integer32},     {"int64", AttributeType::Integer64},
    {"uint32", AttributeType::UInteger32},   {"double", AttributeType::Double},
    {"float", AttributeType::Float},         {"decimal", AttributeType::Decimal},
    {"bool", AttributeType::Boolean},        {"boolean", AttributeType::Boolean},
    {"date", AttributeType::Date},           {"binary", AttributeType::Binary},
    {"transformable", AttributeType::Transformable},
};

Error modelError(const QString &message)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::InvalidModel,
                 QStringLiteral("The object model is not valid: %1").arg(message));
}

// Names of entities and properties become identifiers in generated code and
// in store layouts: letters, digits and underscores, not starting with a
// digit or an underscore.
bool isIdentifier(const QString &name)
{
    // Qt's isLetter also accepts letters outside ASCII, hence the extra test against 0x80:
    // "name_2" passes, while "é", "2nd" and "_name" don't.
    if (name.isEmpty() || !(name[0].isLetter() && name[0].unicode() < 0x80))
        return false;
    for (QChar c : name)
        if (c.unicode() >= 0x80 || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// Keeps the low bits instead of reporting an overflow: 70000 as int16 becomes 4464, and -1 as
// uint32 becomes 4294967295.
qint64 cutToWidth(qint64 v, AttributeType type)
{
    switch (type) {
    case AttributeType::Integer16:
        return qint16(v);
    case AttributeType::Integer32:
        return qint32(v);
    case AttributeType::UInteger32:
        return quint32(v);
    default:
        return v;
    }
}

} // namespace

QString attributeTypeName(AttributeType type)
{
    for (const auto &t : kTypeNames)
        if (t.type == type)
            return QString::fromLatin1(t.name);
    return QStringLiteral("string");
}

// Names must match exactly, case included. On failure *type keeps the value it had.
bool attributeTypeFromName(const QString &name, AttributeType *type)
{
    for (const auto &t : kTypeNames) {
        if (name == QLatin1String(t.name)) {
            *type = t.type;
            return true;
        }
    }
    return false;
}

bool AttributeDescription::isInteger() const
{
    return type == AttributeType::Integer16 || type == AttributeType::Integer32
        || type == AttributeType::Integer64 || type == AttributeType::UInteger32;
}

bool AttributeDescription::isScalar() const
{
    return isInteger() || type == AttributeType::Double || type == AttributeType::Float
        || type == AttributeType::Decimal || type == AttributeType::Boolean;
}

// Turns a value into the form in which this attribute keeps it, or reports through ok that it
// doesn't fit. Failure and "no value" both return an invalid QVariant, so a caller that must tell
// them apart has to pass ok, which may otherwise be null.
QVariant AttributeDescription::coerce(const QVariant &value, bool *ok) const
{
    if (ok)
        *ok = true;
    // No value is acceptable for each type and leaves ok true; whether the attribute is optional
    // isn't looked at here.
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr)
        return QVariant();
    auto fail = [&]() {
        if (ok)
            *ok = false;
        return QVariant();
    };
    const int id = value.metaType().id();
    switch (type) {
    case AttributeType::String:
        if (id == QMetaType::QString)
            return value;
        // Qt would convert bytes and numbers to text without complaint, so they are turned away
        // before canConvert is asked.
        if (id == QMetaType::QByteArray || isNumber(value))
            return fail();
        return value.canConvert<QString>() ? QVariant(value.toString()) : fail();
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::UInteger32: {
        // Strings are let through and parsed further down: "12" gives 12, while "abc" makes the
        // conversion fail.
        if (!isNumber(value) && id != QMetaType::QString)
            return fail();
        bool good = false;
        qint64 v = 0;
        if (id == QMetaType::Double || id == QMetaType::Float) {
            // A fraction is cut toward zero, so 3.9 gives 3 and -3.9 gives -3. The upper limit is
            // 2^63, one more than the largest qint64, so it is itself excluded; the lower limit,
            // -2^63, is a valid qint64 and stays allowed.
            const double d = value.toDouble();
            // Outside the 64-bit range the conversion is undefined: such a
            // number is no integer of any width.
            if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
                return fail();
            v = qint64(d);
            good = true;
        } else if (id == QMetaType::ULongLong) {
            v = qint64(value.toULongLong(&good));
        } else {
            v = value.toLongLong(&good);
        }
        if (!good)
            return fail();
        // Integer attributes of each width are held as qint64, so values of one attribute share a
        // type. ObjectChanges relies on that when it compares types before values.
        return QVariant(qint64(cutToWidth(v, type)));
    }
    case AttributeType::Double:
    case AttributeType::Decimal:
    case AttributeType::Float: {
        if (!isNumber(value) && id != QMetaType::QString)
            return fail();
        bool good = false;
        double d = value.toDouble(&good);
        if (!good)
            return fail();
        // Going through float drops the digits a float can't keep, so 0.1 is held as about
        // 0.100000001. The value in memory then equals what a float field gives back.
        if (type == AttributeType::Float)
            d = double(float(d));
        return QVariant(d);
    }
    // A number counts as true unless it is zero. Strings are refused, "true" and "1" among them.
    case AttributeType::Boolean:
        if (id == QMetaType::Bool)
            return value;
        if (isNumber(value))
            return QVariant(value.toDouble() != 0.0);
        return fail();
    case AttributeType::Date:
        // An invalid QDateTime counts as no value and not as an error: the result is empty and ok
        // stays true.
        if (id == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? value : QVariant();
        return fail();
    case AttributeType::Binary:
        if (id == QMetaType::QByteArray)
            return value;
        return fail();
    case AttributeType::Transformable:
        return value;
    }
    return fail();
}

// The pointer leads into the entity's own vector, so it must not outlive the model. An unknown
// name gives null.
const AttributeDescription *EntityDescription::attribute(const QString &name) const
{
    const int i = attributeIndex(name);
    return i < 0 ? nullptr : &m_attributes[size_t(i)];
}

const RelationshipDescription *EntityDescription::relationship(const QString &name) const
{
    const int i = relationshipIndex(name);
    return i < 0 ? nullptr : &m_relationships[size_t(i)];
}

// An entity is a kind of itself. The comparison is by address, so both descriptions must come from
// the same loaded model; equal names in two models don't match.
bool EntityDescription::isKindOfEntity(const EntityDescription *other) const
{
    for (const EntityDescription *e = this; e; e = e->m_super)
        if (e == other)
            return true;
    return false;
}

// Each entity comes before its descendants, one branch at a time: if A has the children B and D,
// and B has the child C, the result is A, B, C, D. Abstract entities are included.
std::vector<const EntityDescription *> EntityDescription::selfAndDescendants() const
{
    std::vector<const EntityDescription *> out{this};
    for (const EntityDescription *sub : m_subs) {
        auto more = sub->selfAndDescendants();
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

ObjectModel::ObjectModel() = default;
ObjectModel::~ObjectModel() = default;

const EntityDescription *ObjectModel::entity(const QString &name) const
{
    return m_byName.value(name, nullptr);
}

namespace {

// Dates and binary data have no JSON type of their own and are decoded here, because coerce would
// refuse the number or string that stands for them. A date default of 86400 means 2001-01-02 00:00
// UTC. The remaining types go through coerce, so a default follows the same rules as a value set
// later. A missing default and an explicit null both mean no value.
QVariant jsonDefault(const QJsonValue &v, const AttributeDescription &a, bool *ok)
{
    *ok = true;
    if (v.isUndefined() || v.isNull())
        return QVariant();
    if (a.type == AttributeType::Date) {
        // A default date is given in seconds since 2001-01-01 00:00:00 UTC.
        if (!v.isDouble()) {
            *ok = false;
            return QVariant();
        }
        const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(v.toDouble());
        if (!date) {
            *ok = false;
            return QVariant();
        }
        return QVariant(*date);
    }
    if (a.type == AttributeType::Binary) {
        if (!v.isString()) {
            *ok = false;
            return QVariant();
        }
        return QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
    }
    return a.coerce(v.toVariant(), ok);
}

} // namespace

// Works in passes, since an entity may name another that is declared further down. Each pass needs
// the ones before it: flattening needs the parent links and would never end on a cycle, the name
// indexes need the flattened lists, and inverses need destinations and indexes. The first error
// found ends the load, and the half-built model is dropped.
Result<std::shared_ptr<const ObjectModel>> ObjectModel::fromJson(const QByteArray &json)
{
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    if (doc.isNull() || !doc.isObject())
        return modelError(QStringLiteral("not a JSON object (%1)").arg(perr.errorString()));
    const QJsonObject root = doc.object();

    std::shared_ptr<ObjectModel> model(new ObjectModel);
    model->m_name = root.value(QStringLiteral("name")).toString();
    if (model->m_name.isEmpty())
        return modelError(QStringLiteral("the model has no name"));
    // A model that gives no version counts as version 1, which named compares with the version
    // asked for.
    model->m_version = root.value(QStringLiteral("version")).toInt(1);

    // A missing or mistyped list reads as an empty array, so a model without entities still loads.
    const QJsonArray entities = root.value(QStringLiteral("entities")).toArray();
    for (const QJsonValue &ev : entities) {
        const QJsonObject eo = ev.toObject();
        auto entity = std::make_unique<EntityDescription>();
        entity->m_name = eo.value(QStringLiteral("name")).toString();
        if (!isIdentifier(entity->m_name))
            return modelError(QStringLiteral("“%1” is not a valid entity name").arg(entity->m_name));
        if (model->m_byName.contains(entity->m_name))
            return modelError(QStringLiteral("entity %1 is declared twice").arg(entity->m_name));
        entity->m_parentName = eo.value(QStringLiteral("parent")).toString();
        entity->m_abstract = eo.value(QStringLiteral("abstract")).toBool(false);
        entity->m_generate = eo.value(QStringLiteral("generate")).toBool(true);
        // A plain pointer back to the owner: the model owns its entities, and a shared pointer
        // here would keep both alive forever.
        entity->m_model = model.get();

        for (const QJsonValue &av : eo.value(QStringLiteral("attributes")).toArray()) {
            const QJsonObject ao = av.toObject();
            AttributeDescription a;
            a.name = ao.value(QStringLiteral("name")).toString();
            const QString where = entity->m_name + QLatin1Char('.') + a.name;
            if (!isIdentifier(a.name))
                return modelError(QStringLiteral("“%1” is not a valid attribute name").arg(where));
            // The type is required, as a missing one reads as an empty name that matches nothing.
            // It must be known before the default below is read, because jsonDefault decides by
            // it.
            if (!attributeTypeFromName(ao.value(QStringLiteral("type")).toString(), &a.type))
                return modelError(QStringLiteral("%1 has an unknown type").arg(where));
            a.optional = ao.value(QStringLiteral("optional")).toBool(true);
            a.transient = ao.value(QStringLiteral("transient")).toBool(false);
            a.accessors = ao.value(QStringLiteral("accessors")).toBool(true);
            for (const QJsonValue &c : ao.value(QStringLiteral("allowedClasses")).toArray())
                a.allowedClasses << c.toString();
            bool ok = true;
            a.defaultValue = jsonDefault(ao.value(QStringLiteral("default")), a, &ok);
            if (!ok)
                return modelError(QStringLiteral("%1 has a default of the wrong type").arg(where));
            entity->m_ownAttributes.push_back(std::move(a));
        }
        for (const QJsonValue &rv : eo.value(QStringLiteral("relationships")).toArray()) {
            const QJsonObject ro = rv.toObject();
            RelationshipDescription r;
            r.name = ro.value(QStringLiteral("name")).toString();
            const QString where = entity->m_name + QLatin1Char('.') + r.name;
            if (!isIdentifier(r.name))
                return modelError(QStringLiteral("“%1” is not a valid relationship name").arg(where));
            r.destinationName = ro.value(QStringLiteral("destination")).toString();
            r.inverseName = ro.value(QStringLiteral("inverse")).toString();
            r.toMany = ro.value(QStringLiteral("toMany")).toBool(false);
            r.ordered = ro.value(QStringLiteral("ordered")).toBool(false);
            r.optional = ro.value(QStringLiteral("optional")).toBool(true);
            // A missing rule means nullify; a misspelled one is an error, so a typing mistake
            // can't quietly change what a delete does.
            const QString rule = ro.value(QStringLiteral("deleteRule")).toString(QStringLiteral("nullify"));
            if (rule == QLatin1String("nullify"))
                r.deleteRule = DeleteRule::Nullify;
            else if (rule == QLatin1String("cascade"))
                r.deleteRule = DeleteRule::Cascade;
            else if (rule == QLatin1String("deny"))
                r.deleteRule = DeleteRule::Deny;
            else if (rule == QLatin1String("noAction"))
                r.deleteRule = DeleteRule::NoAction;
            else
                return modelError(QStringLiteral("%1 has an unknown delete rule").arg(where));
            if (r.ordered && !r.toMany)
                return modelError(QStringLiteral("%1 is ordered but not to-many").arg(where));
            entity->m_ownRelationships.push_back(std::move(r));
        }
        // The index is the entity's position in m_entities, so it is taken before the push_back.
        entity->m_index = int(model->m_entities.size());
        // The map keeps the plain address. It stays valid when the vector grows, since that moves
        // the unique_ptr and not the entity it owns.
        model->m_byName.insert(entity->m_name, entity.get());
        model->m_entities.push_back(std::move(entity));
    }

    // Parents.
    for (auto &e : model->m_entities) {
        if (e->m_parentName.isEmpty())
            continue;
        EntityDescription *parent = model->m_byName.value(e->m_parentName, nullptr);
        if (!parent)
            return modelError(QStringLiteral("%1 names the unknown parent %2").arg(e->m_name, e->m_parentName));
        e->m_super = parent;
        parent->m_subs.push_back(e.get());
    }
    // Cycles in the inheritance.
    for (auto &e : model->m_entities) {
        // Among n entities a sound chain has at most n - 1 ancestors, so a longer walk must be
        // going round. If A and B name each other as parent, the walk from A counts B, A, B and
        // stops at 3, which is more than 2. The later walks along m_super rely on this check to
        // come to an end.
        int depth = 0;
        for (const EntityDescription *p = e->m_super; p; p = p->m_super)
            if (++depth > int(model->m_entities.size()))
                return modelError(QStringLiteral("%1 inherits from itself").arg(e->m_name));
    }
    // Flatten inherited properties, parents first.
    std::function<void(EntityDescription *)> flatten = [&](EntityDescription *e) {
        // The recursion may have handled a parent before the outer loop reaches it; without this
        // test its own properties would be appended twice.
        if (e->m_flattened)
            return;
        e->m_flattened = true;
        if (e->m_super) {
            auto *parent = const_cast<EntityDescription *>(e->m_super);
            flatten(parent);
            // Inherited properties come first and in the parent's order, so an index found in the
            // parent selects the same property in each descendant. With three attributes in the
            // parent, the child's own begin at index 3, which m_firstOwnAttribute records.
            e->m_attributes = parent->m_attributes;
            e->m_relationships = parent->m_relationships;
        }
        e->m_firstOwnAttribute = int(e->m_attributes.size());
        e->m_firstOwnRelationship = int(e->m_relationships.size());
        for (const auto &a : e->m_ownAttributes)
            e->m_attributes.push_back(a);
        for (const auto &r : e->m_ownRelationships)
            e->m_relationships.push_back(r);
    };
    for (auto &e : model->m_entities)
        flatten(e.get());
    for (auto &e : model->m_entities) {
        // An object keeps its attribute values in a block of bounded size.
        if (qsizetype(e->m_attributes.size()) > AttributeValues::MaxCount)
            return modelError(QStringLiteral("entity %1 has more than %2 attributes").arg(e->m_name).arg(AttributeValues::MaxCount));
        for (size_t i = 0; i < e->m_attributes.size(); ++i) {
            const QString &n = e->m_attributes[i].name;
            // The list already holds the inherited attributes, so this also refuses an entity that
            // declares an attribute of one of its ancestors again.
            if (e->m_attributeIndex.contains(n))
                return modelError(QStringLiteral("%1.%2 is declared twice").arg(e->m_name, n));
            e->m_attributeIndex.insert(n, int(i));
        }
        for (size_t i = 0; i < e->m_relationships.size(); ++i) {
            const QString &n = e->m_relationships[i].name;
            // Attributes and relationships share one set of names, because valueForKey takes one
            // key for both and would find the attribute first.
            if (e->m_relationshipIndex.contains(n) || e->m_attributeIndex.contains(n))
                return modelError(QStringLiteral("%1.%2 is declared twice").arg(e->m_name, n));
            e->m_relationshipIndex.insert(n, int(i));
        }
    }
    // Destinations and inverses.
    for (auto &e : model->m_entities) {
        // Flattening copied the relationships, so each entity has its own copies and each copy
        // gets its destination here.
        for (auto &r : e->m_relationships) {
            const QString where = e->m_name + QLatin1Char('.') + r.name;
            r.destination = model->m_byName.value(r.destinationName, nullptr);
            if (!r.destination)
                return modelError(QStringLiteral("%1 points to the unknown entity %2").arg(where, r.destinationName));
            if (!r.entity) {
                // The declaring entity: the topmost ancestor that holds the relationship.
                const EntityDescription *decl = e.get();
                // If A declares a relationship that B inherits and C inherits from B, the walk
                // from C ends at A. It reads the ancestors' name indexes, which is why those are
                // filled for all entities beforehand.
                while (decl->m_super && decl->m_super->m_relationshipIndex.contains(r.name))
                    decl = decl->m_super;
                r.entity = decl;
            }
        }
    }
    // A loop of its own, because the match reads the destination of the inverse, which may belong
    // to an entity that the loop above reaches late.
    for (auto &e : model->m_entities) {
        for (auto &r : e->m_relationships) {
            // A relationship may do without an inverse; its inverse pointer is then not set here.
            if (r.inverseName.isEmpty())
                continue;
            const QString where = e->m_name + QLatin1Char('.') + r.name;
            const RelationshipDescription *inv = r.destination->relationship(r.inverseName);
            if (!inv)
                return modelError(QStringLiteral("%1 names the unknown inverse %2").arg(where, r.inverseName));
            // Both sides must name each other. The entity test accepts either direction of
            // kinship, because r may be an inherited copy: if Folder.items and Item.folder are
            // inverses and SmartFolder inherits from Folder, the copy in SmartFolder meets an
            // inverse whose destination is Folder, and that still matches.
            if (inv->inverseName != r.name
                || !(e->isKindOfEntity(inv->destination) || inv->destination->isKindOfEntity(e.get())))
                return modelError(QStringLiteral("%1 and its inverse %2 do not match").arg(where, r.inverseName));
            // Points into the destination's vector of relationships, so those vectors must not
            // grow or be reordered from here on.
            r.inverse = inv;
        }
    }
    return std::shared_ptr<const ObjectModel>(std::move(model));
}

// A file that can't be opened gets an error code made from the reason, while one that fails during
// reading gets the general read error. The path goes along in the error's details. Errors in the
// content come from fromJson and don't name the file.
Result<std::shared_ptr<const ObjectModel>> ObjectModel::fromFile(const QString &path)
{
    const FileIO::ReadResult whole = FileIO::readWhole(path);
    if (!whole.ok())
        return Error(QString::fromLatin1(CocoaErrorDomain),
                     whole.status == FileIO::ReadStatus::CannotOpen ? fileErrorCode(whole.openError) : FileReadUnknownError,
                     QStringLiteral("オブジェクトモデル“%1”を読み込めません: %2").arg(path, FileIO::readProblem(whole)),
                     {{QString::fromLatin1(FilePathErrorKey), path}});
    return fromJson(whole.bytes);
}

namespace {

// A static inside a function is made on first use, so the mutex and the cache below are ready even
// for a caller that runs during start-up.
QMutex &cacheMutex()
{
    static QMutex m;
    return m;
}

// Keyed by name and version, so several versions of one model can be loaded side by side. Entries
// are not removed, which keeps a model and its entity pointers valid while the cache exists.
std::map<std::pair<QString, int>, std::shared_ptr<const ObjectModel>> &modelCache()
{
    static std::map<std::pair<QString, int>, std::shared_ptr<const ObjectModel>> cache;
    return cache;
}

} // namespace

// Hands out one shared model for each name and version. That matters beyond speed, since entities
// are compared by address and two loads of the same file would not match.
Result<std::shared_ptr<const ObjectModel>> ObjectModel::named(const QString &modelName, int version)
{
    // The name becomes part of a path below, so it is checked before it is used.
    if (!isSafeFileName(modelName))
        return modelError(QStringLiteral("bad model name"));
    // Held during the load as well, so two threads that ask for the same model at once get the
    // same one. Other callers of named wait meanwhile.
    QMutexLocker lock(&cacheMutex());
    auto it = modelCache().find({modelName, version});
    if (it != modelCache().end())
        return it->second;
    const QString rel = QStringLiteral("Models/%1/%2.json").arg(modelName).arg(version);
    const QString path = Paths::findResource(rel);
    if (path.isEmpty())
        return Error(QString::fromLatin1(CocoaErrorDomain), FileNoSuchFileError,
                     QStringLiteral("The object model %1 version %2 is not in the resources.").arg(modelName).arg(version));
    auto model = fromFile(path);
    if (!model)
        return model;
    // The name and version inside the file must agree with its path: a copy of 1.json saved as
    // 2.json with its version left at 1 is refused. Failed loads don't reach the cache, so a later
    // call tries again.
    if ((*model)->name() != modelName || (*model)->version() != version)
        return modelError(QStringLiteral("%1 describes %2 version %3").arg(path, (*model)->name()).arg((*model)->version()));
    modelCache()[{modelName, version}] = *model;
    return model;
}

// Goes by file names alone and doesn't open the files, so a version listed here can still fail to
// load. A bad model name or a missing folder adds nothing.
QList<int> ObjectModel::availableVersions(const QString &modelName)
{
    QList<int> out;
    if (!isSafeFileName(modelName))
        return out;
    for (const QString &dir : Paths::resourceDirectories()) {
        QDir d(dir + QStringLiteral("/Models/") + modelName);
        for (const QString &f : d.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            bool ok = false;
            // Cutting the five characters of ".json" leaves the number: "12.json" gives 12, and
            // "draft.json" is skipped. A version found in several resource directories is listed
            // once.
            const int v = f.chopped(5).toInt(&ok);
            if (ok && !out.contains(v))
                out << v;
        }
    }
    // Sorted as numbers, so version 10 comes after 9.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vp
