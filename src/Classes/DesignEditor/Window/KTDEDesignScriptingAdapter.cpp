// Scripted changes of a design's items, through the design's collections.
#include "Classes/DesignEditor/Window/KTDEDesignScriptingAdapter.h"

#include "Classes/DesignEditor/Document/KTDEDesignScripting.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Platform/Foundation/UndoManager.h"

#include <utility>

namespace {

using Failure = vp::ScriptableCollections::Failure;
using Error = vp::ScriptableCollections::Error;

// The item a property list describes, or the reason there is none.
KTDEObjectRef itemFrom(const QVariantMap &plist, std::optional<Error> *error)
{
    // The reader's own message goes to the script when there is one. The fixed sentence stands in
    // only when the reader gives no text, so a refused item carries a message either way.
    vp::Error e;
    KTDEObjectRef item = KTDEObjectPlist::itemFromPropertyList(plist, &e);
    if (!item)
        *error = Error{Failure::InvalidItem, e.localizedDescription().isEmpty()
                                                 ? QStringLiteral("The property list describes no design item.")
                                                 : e.localizedDescription()};
    return item;
}

// Runs one change of the item list as one undo step; a refusal is `failure`
// with the collection's message.
template <typename Change> std::optional<Error> asOneStep(KTDEDocument &design, Failure failure, Change change)
{
    // The group is closed before the result is looked at, so a refusal leaves by the same balanced
    // begin and end as a success. An early return between the two calls would leave the group open
    // and pull later edits into this undo step.
    vp::UndoManager *undo = design.undoManager();
    undo->beginUndoGrouping();
    QString message;
    const bool done = change(&message);
    undo->endUndoGrouping();
    // An empty result means success throughout this adapter; an Error in it means the change was
    // refused.
    if (done)
        return std::nullopt;
    return Error{failure, message};
}

// The same, for a change that takes the item a property list describes.
template <typename Change>
std::optional<Error> withItemAsOneStep(KTDEDocument &design, const QVariantMap &plist, Failure failure, Change change)
{
    // The property list is read before any undo group opens, so a list that describes no item
    // returns here without touching the design or its undo manager.
    std::optional<Error> error;
    const KTDEObjectRef item = itemFrom(plist, &error);
    if (!item)
        return error;
    return asOneStep(design, failure, [&](QString *m) { return change(item, m); });
}

// A specifier's end as the design's collections evaluate it: its key and the
// item it names (none when the index is outside the collection).
std::optional<KTDEDesignScripting::End> endFor(const KTDEDesignScripting &scripting,
                                               const std::optional<vp::ScriptableCollections::Specifier> &s)
{
    // Two cases stay apart here: no specifier gives no End at all, while a specifier with a bad
    // index gives an End with its key and a null object. With three items, index 2 names the last
    // one, and 3 or -1 gives the null object.
    if (!s)
        return std::nullopt;
    const QList<KTDEObjectRef> items = scripting.collection(s->key);
    KTDEObject *object = s->index >= 0 && s->index < items.size() ? items[s->index].get() : nullptr;
    return KTDEDesignScripting::End{s->key, object};
}

} // namespace

void KTDEDesignScriptingAdapter::registerAdapter()
{
    static bool registered = false;
    // std::exchange returns the old value while setting the flag, so the first call goes on to
    // register and later calls return at once.
    if (std::exchange(registered, true))
        return;
    vp::ScriptingService::registerAdapter([](vp::Document *document) -> std::unique_ptr<vp::ScriptableCollections> {
        // The factory is handed documents of other kinds too; a null adapter is the answer for
        // those that are not designs.
        auto *design = qobject_cast<KTDEDesignDocument *>(document);
        if (!design)
            return nullptr;
        // The adapter keeps a reference to the design, not a copy, so it must not outlive the
        // design document it was made from.
        return std::make_unique<KTDEDesignScriptingAdapter>(design->design());
    });
}

QStringList KTDEDesignScriptingAdapter::collectionKeys() const
{
    // Of these keys only "graphics" gets past the check in setItems with its new items; the other
    // five are passed on there with an empty list.
    return {QStringLiteral("graphics"),  QStringLiteral("rectangles"), QStringLiteral("circles"),
            QStringLiteral("lines"),     QStringLiteral("textAreas"),  QStringLiteral("images")};
}

QList<QVariantMap> KTDEDesignScriptingAdapter::items(const QString &key) const
{
    QList<QVariantMap> out;
    for (const KTDEObjectRef &item : KTDEDesignScripting(m_design).collection(key))
        out << item->propertyListRepresentation();
    return out;
}

vp::ScriptableCollections::Result KTDEDesignScriptingAdapter::setItems(const QString &key,
                                                                        const QList<QVariantMap> &plists)
{
    // Items are gathered here first and handed over together, so one bad property list anywhere in
    // the input ends the call before the design is changed.
    QList<KTDEObjectRef> made;
    // The filtered collections refuse before any item is read.
    if (key != QLatin1String("graphics"))
        return asOneStep(m_design, Failure::NotSupported,
                         [&](QString *m) { return KTDEDesignScripting(m_design).setCollection(key, {}, m); });
    for (const QVariantMap &plist : plists) {
        std::optional<Error> error;
        KTDEObjectRef item = itemFrom(plist, &error);
        if (!item)
            return error;
        made << item;
    }
    // Replacing the whole list is a single change inside one group, so one undo brings back the
    // former items however many were set.
    return asOneStep(m_design, Failure::NotSupported,
                     [&](QString *m) { return KTDEDesignScripting(m_design).setCollection(key, made, m); });
}

vp::ScriptableCollections::Result KTDEDesignScriptingAdapter::add(const QString &key, const QVariantMap &plist)
{
    // An addition has no index that could be out of range, so a refusal by the collection is
    // reported as an invalid item. The insert and replace calls report theirs as a range failure
    // instead.
    return withItemAsOneStep(m_design, plist, Failure::InvalidItem, [&](const KTDEObjectRef &item, QString *m) {
        return KTDEDesignScripting(m_design).addIn(key, item, m);
    });
}

vp::ScriptableCollections::Result KTDEDesignScriptingAdapter::insert(const QString &key, qsizetype index,
                                                                      const QVariantMap &plist)
{
    // Failure::Range covers only a refusal by insertIn. A property list that cannot be read is
    // still reported as InvalidItem, because withItemAsOneStep returns that error before this
    // lambda runs.
    return withItemAsOneStep(m_design, plist, Failure::Range, [&](const KTDEObjectRef &item, QString *m) {
        return KTDEDesignScripting(m_design).insertIn(key, item, index, m);
    });
}

vp::ScriptableCollections::Result KTDEDesignScriptingAdapter::remove(const QString &key, qsizetype index)
{
    // No item is read for a removal, so this goes to asOneStep directly; the index is passed on
    // unchecked and removeFrom decides whether it is valid.
    return asOneStep(m_design, Failure::Range,
                     [&](QString *m) { return KTDEDesignScripting(m_design).removeFrom(key, index, m); });
}

vp::ScriptableCollections::Result KTDEDesignScriptingAdapter::replace(const QString &key, qsizetype index,
                                                                       const QVariantMap &plist)
{
    // The new item is built before the old one is touched, so an unreadable property list leaves
    // the item at this index in place.
    return withItemAsOneStep(m_design, plist, Failure::Range, [&](const KTDEObjectRef &item, QString *m) {
        return KTDEDesignScripting(m_design).replaceIn(key, item, index, m);
    });
}

vp::ScriptableCollections::Indexes KTDEDesignScriptingAdapter::rangeIndexes(const QString &key,
                                                                             const std::optional<Specifier> &start,
                                                                             const std::optional<Specifier> &end) const
{
    // One scripting object resolves both ends and the range. Either end may be absent, and it is
    // then passed on as absent rather than as an end with a null object.
    const KTDEDesignScripting scripting(m_design);
    return scripting.rangeIndices(key, endFor(scripting, start), endFor(scripting, end));
}

vp::ScriptableCollections::Indexes KTDEDesignScriptingAdapter::relativeIndexes(const QString &key,
                                                                                const Specifier &base,
                                                                                bool after) const
{
    const KTDEDesignScripting scripting(m_design);
    // The base is always given here, so endFor always returns an End, though its object is null
    // when the index lies outside the base's collection.
    return scripting.relativeIndices(key, endFor(scripting, base), after);
}
