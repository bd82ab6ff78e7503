// Keyed archiving: turns a QVariant tree (and values of registered classes)
// into the platform's keyed-archive property list.
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedArchiverPrivate.h"

#include <QHash>
#include <QMutex>
#include <QReadWriteLock>
#include <QTimeZone>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <cstring>
#include <vector>

namespace vp {

namespace archive {

// The code picks the description: CoderReadCorruptError gives the reading text, and other codes
// give the writing text. The specific reason travels beside it in the user info, so callers pass a
// short lower-case phrase and not a full sentence.
Error coderError(const QString &reason, long code)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), code,
                 code == CoderReadCorruptError
                     ? QStringLiteral("The data couldn't be read because it isn't in the correct format.")
                     : QStringLiteral("The data couldn't be written."),
                 {{QString::fromLatin1(LocalizedFailureReasonKey), reason}});
}

// Each chain runs from the class itself up to NSObject, the order in which "$classes" lists it. A
// name that is not in the table gives an empty list through value(), so a class passed to
// builtInObject needs an entry here.
const QHash<QString, QStringList> &builtInChains()
{
    static const QHash<QString, QStringList> chains = {
        {QStringLiteral("NSString"), {QStringLiteral("NSString"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableString"),
         {QStringLiteral("NSMutableString"), QStringLiteral("NSString"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSNumber"), {QStringLiteral("NSNumber"), QStringLiteral("NSValue"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSDate"), {QStringLiteral("NSDate"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSData"), {QStringLiteral("NSData"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableData"),
         {QStringLiteral("NSMutableData"), QStringLiteral("NSData"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSArray"), {QStringLiteral("NSArray"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableArray"),
         {QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSDictionary"), {QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableDictionary"),
         {QStringLiteral("NSMutableDictionary"), QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSNull"), {QStringLiteral("NSNull"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSSet"), {QStringLiteral("NSSet"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableSet"), {QStringLiteral("NSMutableSet"), QStringLiteral("NSSet"), QStringLiteral("NSObject")}},
    };
    return chains;
}

namespace {
// Two indexes over the same shared entries, one by class name and one by meta type id. The lock
// covers both, so they are read and changed only while it is held.
struct Registry {
    QReadWriteLock lock;
    QHash<QString, std::shared_ptr<const ArchiveClass>> byName;
    QHash<int, std::shared_ptr<const ArchiveClass>> byType;
};

Registry &registry()
{
    // Built on first use, so a registration made while other static objects are being set up still
    // finds a constructed registry.
    static Registry r;
    return r;
}
} // namespace

// The shared pointer is copied under the lock, so the caller's entry stays alive and unchanged
// even if the name is registered again later. Null when the name is unknown.
std::shared_ptr<const ArchiveClass> classForName(const QString &name)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.byName.value(name);
}

std::shared_ptr<const ArchiveClass> classForType(int metaTypeId)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.byType.value(metaTypeId);
}

// Entries are stored as const and read without the lock once handed out, so the class chain is
// completed on a private copy before it is published. With className "A", an empty chain becomes
// {"A", "NSObject"}, and {"B", "NSObject"} becomes {"A", "B", "NSObject"}. Registering a name
// again replaces its entry.
bool registerEntry(const ArchiveClass &entry)
{
    if (entry.className.isEmpty())
        return false;
    auto e = std::make_shared<ArchiveClass>(entry);
    if (e->classes.isEmpty())
        e->classes = QStringList{e->className, QStringLiteral("NSObject")};
    else if (e->classes.first() != e->className)
        e->classes.prepend(e->className);
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    r.byName.insert(e->className, e);
    // Id 0 is Qt's unknown type. Such an entry can be found by name, but no value leads to it
    // through classForType.
    if (e->metaTypeId != 0)
        r.byType.insert(e->metaTypeId, e);
    return true;
}

} // namespace archive

using archive::coderError;

namespace {

constexpr int MaxEncodeDepth = PropertyList::MaxDepth;

// The wrapper type keeps a reference into "$objects" distinct from an ordinary integer in the
// property list.
QVariant uid(quint64 v) { return QVariant::fromValue(PlistUID{v}); }

} // namespace

struct KeyedArchiver::Impl {
    // References are positions in this list, so entries are appended or filled in, never moved or
    // removed. Slot 0 holds "$null", which makes index 0 mean nil.
    std::vector<QVariant> objects{QVariant(QStringLiteral("$null"))};
    QHash<QString, quint64> classes;
    QHash<QByteArray, quint64> scalars;
    // The dict of the object being encoded; the bottom one is "$top".
    std::vector<QVariantMap> stack{QVariantMap()};
    Error error;
    int depth = 0;
    bool finished = false;

    // Keeps the first error. Later ones are usually consequences of it as the recursion unwinds,
    // and would hide the cause.
    void fail(const Error &e)
    {
        if (error.isNull())
            error = e;
    }

    quint64 add(QVariant v)
    {
        const quint64 i = objects.size();
        objects.push_back(std::move(v));
        return i;
    }

    // Stores equal scalars once. The key starts with a letter for the type, so values that look
    // alike stay apart: signed 1 is "i1", the string "1" is "s1" and true is "b1".
    quint64 scalar(const QByteArray &key, const QVariant &v)
    {
        auto it = scalars.constFind(key);
        if (it != scalars.constEnd())
            return it.value();
        const quint64 i = add(v);
        scalars.insert(key, i);
        return i;
    }

    // One class description serves all objects of a class. The lookup is by name alone, so the
    // chain passed the first time is the one the archive keeps.
    quint64 classRef(const QString &name, const QStringList &chain)
    {
        auto it = classes.constFind(name);
        if (it != classes.constEnd())
            return it.value();
        QVariantList names;
        for (const QString &c : chain)
            names << c;
        const quint64 i = add(QVariantMap{{QStringLiteral("$classname"), name}, {QStringLiteral("$classes"), names}});
        classes.insert(name, i);
        return i;
    }

    quint64 builtInObject(const QString &className, QVariantMap fields)
    {
        fields.insert(QStringLiteral("$class"), uid(classRef(className, archive::builtInChains().value(className))));
        return add(fields);
    }

    // Encodes a value and returns its index in "$objects" (0 for nil).
    quint64 ref(const QVariant &v, KeyedArchiver &self)
    {
        // After a failure nothing more is encoded. The 0 returned here looks like nil, but it
        // never reaches an archive because finishedPropertyList() refuses once an error is set.
        if (!error.isNull())
            return 0;
        if (!v.isValid())
            return 0;
        if (depth >= MaxEncodeDepth) {
            fail(coderError(QStringLiteral("objects nested too deeply"), FileWriteUnknownError));
            return 0;
        }
        switch (PropertyList::integerKind(v)) {
        case PropertyList::IntegerKind::Signed:
            return scalar("i" + QByteArray::number(v.toLongLong()), qint64(v.toLongLong()));
        case PropertyList::IntegerKind::Unsigned:
            return scalar("u" + QByteArray::number(v.toULongLong()), v.toULongLong());
        case PropertyList::IntegerKind::None:
            break;
        }
        const int type = v.metaType().id();
        switch (type) {
        case QMetaType::QString:
            return scalar("s" + v.toString().toUtf8(), v.toString());
        case QMetaType::Bool:
            return scalar(v.toBool() ? "b1" : "b0", v.toBool());
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // The key holds the bits of the double, so 0.0 and -0.0 keep separate entries. A float
            // is widened first: 0.5f shares the entry of 0.5, while 0.1f and 0.1 differ.
            QByteArray key("d");
            key.append(reinterpret_cast<const char *>(&d), sizeof d);
            return scalar(key, d);
        }
        case QMetaType::QByteArray:
            return add(v.toByteArray());
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            // A plain date becomes midnight UTC, so the archive does not depend on the time zone
            // of the machine.
            const QDateTime dt = type == QMetaType::QDate ? v.toDate().startOfDay(Qt::UTC) : v.toDateTime();
            if (!dt.isValid()) {
                fail(coderError(QStringLiteral("an invalid date cannot be archived"), FileWriteUnknownError));
                return 0;
            }
            return builtInObject(QStringLiteral("NSDate"), {{QStringLiteral("NS.time"), PropertyList::toReferenceTime(dt)}});
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            // Elements are added before the array itself. As the root of a new archive, ["a", "a"]
            // gives "a" at 1, the NSArray class at 2 and the array at 3, with both elements
            // referring to 1.
            const QVariantList list = v.toList();
            QVariantList refs;
            refs.reserve(list.size());
            ++depth;
            for (const QVariant &e : list)
                refs << uid(ref(e, self));
            --depth;
            return builtInObject(QStringLiteral("NSArray"), {{QStringLiteral("NS.objects"), refs}});
        }
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: {
            // A hash is copied into a sorted map, so its iteration order does not show in the
            // archive.
            QVariantMap m;
            if (type == QMetaType::QVariantHash) {
                const QVariantHash h = v.toHash();
                for (auto it = h.begin(); it != h.end(); ++it)
                    m.insert(it.key(), it.value());
            } else {
                m = v.toMap();
            }
            QVariantList keys, values;
            ++depth;
            // Keys and values are parallel lists: position n in one belongs to position n in the
            // other. {"a": 1, "b": 1} in a new archive gives keys 1 and 3, and values 2 and 2.
            for (auto it = m.begin(); it != m.end(); ++it) {
                keys << uid(ref(it.key(), self));
                values << uid(ref(it.value(), self));
            }
            --depth;
            return builtInObject(QStringLiteral("NSDictionary"),
                                 {{QStringLiteral("NS.keys"), keys}, {QStringLiteral("NS.objects"), values}});
        }
        default:
            break;
        }
        // The id of this type is known only at run time, so it cannot be a case of the switch
        // above.
        if (type == QMetaType::fromType<QSet<QString>>().id()) {
            QStringList members = v.value<QSet<QString>>().values();
            members.sort(); // the same set gives the same archive
            QVariantList refs;
            ++depth;
            for (const QString &e : members)
                refs << uid(ref(e, self));
            --depth;
            return builtInObject(QStringLiteral("NSSet"), {{QStringLiteral("NS.objects"), refs}});
        }
        if (KeyedArchiver::isNullValue(v))
            return builtInObject(QStringLiteral("NSNull"), {});
        const auto coder = archive::classForType(type);
        if (!coder || !coder->encode) {
            fail(coderError(QStringLiteral("a value of type %1 cannot be archived").arg(QString::fromLatin1(v.typeName())),
                            FileWriteUnknownError));
            return 0;
        }
        // Reserves the slot before the members are encoded, so the object comes ahead of them in
        // the list. It is filled in later by index, since a reference into the vector could dangle
        // when members are appended.
        const quint64 index = add(QVariant());
        stack.emplace_back();
        ++depth;
        // The encoder calls back into this archiver, and its encode calls write to the dict just
        // pushed. Nested objects come through ref() again, each with a dict of its own.
        const bool ok = coder->encode(v, self);
        --depth;
        // The dict is popped before ok is tested, so the stack is balanced on failure too.
        QVariantMap fields = std::move(stack.back());
        stack.pop_back();
        if (!ok) {
            // Takes effect only if the encoder or a nested value has not already reported a more
            // exact error.
            fail(coderError(QStringLiteral("the value of class %1 could not be archived").arg(coder->className),
                            FileWriteUnknownError));
            return 0;
        }
        // Set after the encoder has run, so a field it stored under "$class" cannot replace the
        // real class.
        fields.insert(QStringLiteral("$class"), uid(classRef(coder->className, coder->classes)));
        objects[index] = fields;
        return index;
    }
};

KeyedArchiver::KeyedArchiver() : d(std::make_unique<Impl>()) {}
KeyedArchiver::~KeyedArchiver() = default;

// The value is encoded before stack.back() is taken, because nested objects push onto the stack
// and may reallocate it. A nil value still writes its key, with reference 0.
void KeyedArchiver::encodeObject(const QVariant &value, const QString &key)
{
    const quint64 r = d->ref(value, *this);
    d->stack.back().insert(key, uid(r));
}

// This and the next three store the value directly in the current dict, without an entry in
// "$objects".
void KeyedArchiver::encodeBool(bool value, const QString &key) { d->stack.back().insert(key, value); }
void KeyedArchiver::encodeInt64(qint64 value, const QString &key) { d->stack.back().insert(key, value); }
void KeyedArchiver::encodeDouble(double value, const QString &key) { d->stack.back().insert(key, value); }
void KeyedArchiver::encodeBytes(const QByteArray &bytes, const QString &key) { d->stack.back().insert(key, bytes); }

void KeyedArchiver::failWithError(const Error &error) { d->fail(error); }
bool KeyedArchiver::failed() const { return !d->error.isNull(); }
const Error &KeyedArchiver::error() const { return d->error; }

Result<QVariant> KeyedArchiver::finishedPropertyList()
{
    if (failed())
        return d->error;
    // The order must be kept, as the references are positions in this list.
    QVariantList objects;
    objects.reserve(qsizetype(d->objects.size()));
    for (const QVariant &o : d->objects)
        objects << o;
    return QVariant(QVariantMap{
        {QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
        {QStringLiteral("$version"), qint64(100000)},
        {QStringLiteral("$objects"), objects},
        {QStringLiteral("$top"), d->stack.front()},
    });
}

Result<QByteArray> KeyedArchiver::finishEncoding(PropertyList::Format format)
{
    Result<QVariant> top = finishedPropertyList();
    if (!top.ok())
        return top.error();
    return PropertyList::write(*top, format);
}

Result<QByteArray> KeyedArchiver::archivedData(const QVariant &root, PropertyList::Format format)
{
    KeyedArchiver a;
    a.encodeObject(root, QStringLiteral("root"));
    return a.finishEncoding(format);
}

bool KeyedArchiver::archiveToFile(const QString &path, const QVariant &root, Error *error, PropertyList::Format format)
{
    KeyedArchiver a;
    a.encodeObject(root, QStringLiteral("root"));
    // Encoding is finished before the file is touched, so a value that cannot be archived leaves
    // path alone.
    Result<QVariant> top = a.finishedPropertyList();
    if (!top.ok())
        return setError(error, top.error());
    return PropertyList::writeFile(path, *top, format, error);
}

bool KeyedArchiver::registerClass(const ArchiveClass &entry) { return archive::registerEntry(entry); }

std::shared_ptr<const ArchiveClass> KeyedArchiver::registeredClass(const QString &className)
{
    return archive::classForName(className);
}

// A valid variant holding nullptr, archived as an NSNull object. An invalid variant is nil instead
// and becomes reference 0.
QVariant KeyedArchiver::nullValue() { return QVariant::fromValue(nullptr); }

bool KeyedArchiver::isNullValue(const QVariant &value)
{
    // Compares the type, since QVariant::isNull() is also true for an invalid variant.
    return value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

} // namespace vp
