// The reach of a shown-contacts query: which of a contact's values it reads,
// and whether one query can only keep fewer contacts than another.
#include "KTCMShownContactsQuery.h"

#include "EMailItem.h"
#include "InstantMessageItem.h"
#include "ItemObject.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "SocialItem.h"
#include "URLItem.h"

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectModel.h"

namespace KTCMShownContactsQuery {

namespace {

using Expr = vp::Expression;
using Op = vp::Predicate::Operator;

// The composed names a contact makes from its own name attributes.
bool isComposedName(const QString &key)
{
    return key == QLatin1String("compName") || key == QLatin1String("compNamePronunciation")
        || key == QLatin1String("compNameNonSpace") || key == QLatin1String("compNamePronunciationNonSpace");
}

// A key path from the contact that starts at one of its own values and
// walks no collection: a stored attribute or a composed name, then text
// operations (ktZenkakuValue and the like) only.
bool isOwnTextPath(const Expr &e, const vp::EntityDescription &contact)
{
    if (e.type() != Expr::Type::KeyPath || !e.arguments().isEmpty())
        return false;
    const QStringList components = e.keyPath().split(QLatin1Char('.'));
    for (const QString &c : components)
        if (c.isEmpty() || c.startsWith(QLatin1Char('@')))
            return false;
    const QString &first = components.first();
    if (isComposedName(first))
        return true;
    const vp::AttributeDescription *a = contact.attribute(first);
    return a && !a->transient && a->type == vp::AttributeType::String;
}

bool readsOnlyOwn(const Expr &e, const vp::EntityDescription &contact)
{
    switch (e.type()) {
    case Expr::Type::Constant:
        return true;
    case Expr::Type::KeyPath: {
        if (!e.arguments().isEmpty())
            return false;
        const QString first = e.keyPath().section(QLatin1Char('.'), 0, 0);
        if (isComposedName(first))
            return true;
        const vp::AttributeDescription *a = contact.attribute(first);
        return a && !a->transient;
    }
    case Expr::Type::Aggregate:
        for (const Expr &element : e.arguments())
            if (!readsOnlyOwn(element, contact))
                return false;
        return true;
    default:
        // SELF, variables, subqueries and functions may read anything.
        return false;
    }
}

bool isSlotEntity(const vp::EntityDescription *entity)
{
    for (; entity; entity = entity->superentity())
        for (const QString &name : {PhoneItem::entityName(), EMailItem::entityName(), InstantMessageItem::entityName(),
                                    URLItem::entityName(), SocialItem::entityName()})
            if (entity->name() == name)
                return true;
    return false;
}

// Whether a key path from the contact may reach a slot record: it is
// followed relationship by relationship; it stops at a stored attribute
// (text operations follow) and at a composed name; any other key (a
// value the record works out, which may read anything) may.
bool pathReadsSlots(const QString &keyPath, const vp::EntityDescription &contact)
{
    const vp::EntityDescription *at = &contact;
    for (const QString &component : keyPath.split(QLatin1Char('.'))) {
        if (at == &contact && isComposedName(component))
            return false;
        if (at->attribute(component))
            return false;
        const vp::RelationshipDescription *r = at->relationship(component);
        if (!r || !r->destination || isSlotEntity(r->destination))
            return true;
        at = r->destination;
    }
    return false;
}

bool readsSlots(const Expr &e, const vp::EntityDescription &contact)
{
    switch (e.type()) {
    case Expr::Type::Constant:
        return false;
    case Expr::Type::KeyPath:
        return !e.arguments().isEmpty() || pathReadsSlots(e.keyPath(), contact);
    case Expr::Type::Aggregate:
        for (const Expr &element : e.arguments())
            if (readsSlots(element, contact))
                return true;
        return false;
    default:
        return true;
    }
}

// Whether each comparison of the query passes ok: TRUE, FALSE and no query
// have none; any other kind of predicate (a block) fails.
template <class Ok>
bool everyComparison(const vp::Predicate &query, const Ok &ok)
{
    if (query.isNull())
        return true;
    switch (query.kind()) {
    case vp::Predicate::Kind::True:
    case vp::Predicate::Kind::False:
        return true;
    case vp::Predicate::Kind::Comparison:
        return ok(query);
    case vp::Predicate::Kind::And:
    case vp::Predicate::Kind::Or:
    case vp::Predicate::Kind::Not:
        for (const vp::Predicate &p : query.subpredicates())
            if (!everyComparison(p, ok))
                return false;
        return true;
    default:
        return false;
    }
}

bool isText(const Expr &e)
{
    return e.type() == Expr::Type::Constant && e.constantValue().typeId() == QMetaType::QString;
}

// Whether a contact's text that passes narrow's comparison passes wide's.
bool comparisonNarrows(const vp::Predicate &narrow, const vp::Predicate &wide, const vp::EntityDescription &contact)
{
    if (narrow.comparisonOperator() != wide.comparisonOperator() || narrow.options() != wide.options()
        || narrow.modifier() != wide.modifier() || narrow.leftExpression().format() != wide.leftExpression().format())
        return false;
    if (narrow.rightExpression().format() == wide.rightExpression().format())
        return true;
    if (narrow.modifier() != vp::Predicate::Modifier::Direct || !isOwnTextPath(narrow.leftExpression(), contact)
        || !isText(narrow.rightExpression()) || !isText(wide.rightExpression()))
        return false;
    // The texts as the comparison compares them (PredicateEval folds both sides alike).
    const QString n = vp::foldForComparison(narrow.rightExpression().constantValue().toString(), narrow.options());
    const QString w = vp::foldForComparison(wide.rightExpression().constantValue().toString(), wide.options());
    switch (narrow.comparisonOperator()) {
    case Op::Contains:
        return n.contains(w);
    case Op::BeginsWith:
        return n.startsWith(w);
    case Op::EndsWith:
        return n.endsWith(w);
    default:
        return false;
    }
}

} // namespace

bool readsOnlyOwnValues(const vp::Predicate &query, const vp::EntityDescription &contact)
{
    return everyComparison(query, [&contact](const vp::Predicate &c) {
        return readsOnlyOwn(c.leftExpression(), contact) && readsOnlyOwn(c.rightExpression(), contact);
    });
}

bool readsSlotRecords(const vp::Predicate &query, const vp::EntityDescription &contact)
{
    return !everyComparison(query, [&contact](const vp::Predicate &c) {
        return !readsSlots(c.leftExpression(), contact) && !readsSlots(c.rightExpression(), contact);
    });
}

bool narrows(const vp::Predicate &narrow, const vp::Predicate &wide, const vp::EntityDescription &contact)
{
    // No query, or TRUEPREDICATE, keeps every contact; FALSEPREDICATE none.
    if (wide.isNull() || wide.kind() == vp::Predicate::Kind::True)
        return true;
    if (narrow.isNull())
        return false;
    if (narrow.kind() == vp::Predicate::Kind::False)
        return true;
    if (narrow.kind() != wide.kind())
        return false;
    switch (narrow.kind()) {
    case vp::Predicate::Kind::True:
    case vp::Predicate::Kind::False:
        return true;
    case vp::Predicate::Kind::Comparison:
        return comparisonNarrows(narrow, wide, contact);
    case vp::Predicate::Kind::And:
    case vp::Predicate::Kind::Or: {
        // Part by part: each part of narrow keeps no more than wide's.
        const QList<vp::Predicate> n = narrow.subpredicates(), w = wide.subpredicates();
        if (n.size() != w.size())
            return false;
        for (qsizetype i = 0; i < n.size(); ++i)
            if (!narrows(n[i], w[i], contact))
                return false;
        return true;
    }
    case vp::Predicate::Kind::Not: {
        // NOT a keeps fewer than NOT b when b keeps fewer than a.
        const QList<vp::Predicate> n = narrow.subpredicates(), w = wide.subpredicates();
        return n.size() == 1 && w.size() == 1 && narrows(w[0], n[0], contact);
    }
    default:
        return false;
    }
}

bool isSlotRecord(const vp::ManagedObject *object)
{
    if (!object)
        return false;
    // The slot records are the item records other than the joint names.
    // The answer is the object's class's, and all objects of an entity are
    // of one class: it is kept for the last few entities met, as a change
    // of a big book lists hundreds of thousands of records of a few kinds.
    struct Known {
        const vp::EntityDescription *entity = nullptr;
        QString name;
        bool slot = false;
    };
    thread_local Known known[8];
    thread_local int next = 0;
    const vp::EntityDescription *entity = object->entity();
    if (entity)
        for (const Known &k : known)
            if (k.entity == entity && k.name == entity->name())
                return k.slot;
    const bool slot = dynamic_cast<const ItemObject *>(object) && !dynamic_cast<const JointNameItem *>(object);
    if (entity) {
        known[next] = {entity, entity->name(), slot};
        next = (next + 1) % 8;
    }
    return slot;
}

bool onlySlotValuesChanged(const QVariantMap &change)
{
    if (!vp::changedObjects(change, vp::InsertedObjectsKey).isEmpty()
        || !vp::changedObjects(change, vp::DeletedObjectsKey).isEmpty())
        return false;
    const QList<vp::ManagedObject *> updated = vp::changedObjects(change, vp::UpdatedObjectsKey);
    for (const vp::ManagedObject *o : updated)
        if (!isSlotRecord(o))
            return false;
    return !updated.isEmpty();
}

} // namespace KTCMShownContactsQuery
