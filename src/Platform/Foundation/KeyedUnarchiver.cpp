// Keyed unarchiving: reads the platform's keyed-archive property lists back
// into QVariant values, decoding only allow-listed classes, within depth and
// object-count limits, refusing cycles, dangling references and fields of the
// wrong type.
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedArchiverPrivate.h"
#include "Platform/Foundation/LegacyUnarchiver.h"
#include "Platform/Foundation/StackGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <vector>

namespace vp {

using archive::coderError;

namespace {

// PlistUID is not one of Qt's built-in types, so the meta types themselves are compared instead of
// a built-in id.
bool isUID(const QVariant &v) { return v.metaType() == QMetaType::fromType<PlistUID>(); }

bool isData(const QVariant &v) { return v.metaType().id() == QMetaType::QByteArray; }

// A bool counts as a number here, so decodeInt64 and decodeDouble accept a boolean field, and
// decodeBool accepts an integer or a double.
bool isNumber(const QVariant &v)
{
    const int t = v.metaType().id();
    return t == QMetaType::LongLong || t == QMetaType::ULongLong || t == QMetaType::Double || t == QMetaType::Bool;
}

} // namespace

// The state of one decoding run. decodeRef and decodeIndex call each other down the object graph,
// and a registered coder re-enters them through decodeObject. Failure is carried in error and not
// thrown, so after each nested decode the code has to test error before it uses the result.
struct KeyedUnarchiver::Impl {
    // The object a registered coder is currently reading. Built-in classes get no frame, because
    // decodeBuiltIn receives their fields as an argument.
    struct Frame {
        QVariantMap fields;
        QString className;
    };

    Options options;
    QSet<QString> allowed;
    // Filled once before decoding starts and not changed afterwards; decodeIndex relies on this
    // when it holds a reference to an element while nested objects are decoded.
    QVariantList objects;
    std::vector<char> state; // 0 not decoded, 1 being decoded, 2 decoded
    // Results by object index, meaningful only where state is 2. An object referred to from
    // several places is decoded once and its value is returned again.
    std::vector<QVariant> cache;
    std::vector<Frame> frames;
    // Once set it stays set: decodeRef then returns at once, which unwinds the whole recursion.
    Error error;
    int depth = 0;

    // Keeps the first error, so the reason reported is the one nearest the cause and not a
    // follow-up from an outer level. It returns an invalid value so that a caller can fail and
    // return in one statement.
    QVariant fail(const QString &reason)
    {
        if (error.isNull())
            error = coderError(reason);
        return {};
    }

    // One listed name anywhere in the chain is enough. With "NSArray" allowed, a chain of
    // NSMutableArray, NSArray, NSObject passes on its second name; listing "NSObject" would admit
    // every class whose chain contains it.
    bool isAllowed(const QStringList &chain) const
    {
        if (!options.requiresSecureCoding)
            return true;
        for (const QString &c : chain)
            if (allowed.contains(c))
                return true;
        return false;
    }

    // Plain strings, numbers and data in "$objects" carry no "$class", so the class name they
    // stand for is supplied by decodeIndex and checked against the same allow-list.
    bool checkPlain(const QString &className)
    {
        if (isAllowed(archive::builtInChains().value(className)))
            return true;
        fail(QStringLiteral("the class \"%1\" is not allowed here").arg(className));
        return false;
    }

    // The single way from a reference to a value, and the place where range, cycle, depth and
    // stack checks are made. An invalid result means either nil or failure; only error tells them
    // apart.
    QVariant decodeRef(const QVariant &ref, KeyedUnarchiver &self)
    {
        if (!error.isNull())
            return {};
        if (!isUID(ref))
            return fail(QStringLiteral("an object reference is not a UID"));
        const quint64 index = ref.value<PlistUID>().value;
        // Index 0 is "$null", so nil is returned before the depth check and costs no level.
        if (index == 0)
            return {};
        if (index >= quint64(objects.size()))
            return fail(QStringLiteral("object reference %1 out of range").arg(index));
        // This test comes before the depth check, so an object that is already decoded can be
        // referred to from any depth.
        if (state[index] == 2)
            return cache[index];
        // The object is still being decoded further up the call chain. If the array at index 1
        // lists UID 1 as an element, the outer call has set state[1] to 1, and the inner call
        // stops here instead of recursing without end.
        if (state[index] == 1)
            return fail(QStringLiteral("object %1 refers to itself").arg(index));
        // depth counts the objects now being decoded. With maxDepth 1 the root array is entered at
        // depth 0, but a string inside it is reached at depth 1 and fails; only nil elements would
        // pass.
        if (depth >= options.maxDepth)
            return fail(QStringLiteral("objects nested deeper than %1 levels").arg(options.maxDepth));
        // The level limit alone does not bound stack use, since the stack size depends on the
        // thread and a registered coder may use large frames of its own.
        if (!hasStackSpace())
            return fail(QStringLiteral("objects nested too deep for this thread's stack"));
        // Must be set before decodeIndex runs, otherwise a cycle would not be noticed.
        state[index] = 1;
        ++depth;
        QVariant v = decodeIndex(index, self);
        --depth;
        // A coder or container may have returned a partial value after a failure; it is neither
        // cached nor passed on.
        if (!error.isNull())
            return {};
        state[index] = 2;
        cache[index] = v;
        return v;
    }

    // Decodes one entry of "$objects": plain values are returned as they are once their class is
    // allowed, and a dict is handed to the decoder of its class. It is called only by decodeRef,
    // which has already checked the index and marked the object as in progress.
    QVariant decodeIndex(quint64 index, KeyedUnarchiver &self)
    {
        const QVariant &o = objects.at(qsizetype(index));
        switch (o.metaType().id()) {
        case QMetaType::QString:
            // The text "$null" means nil at whatever index it stands, and needs no permission from
            // the allow-list.
            if (o.toString() == QLatin1String("$null"))
                return {};
            if (!checkPlain(QStringLiteral("NSString")))
                return {};
            return o;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            if (!checkPlain(QStringLiteral("NSNumber")))
                return {};
            return o;
        case QMetaType::QByteArray:
            if (!checkPlain(QStringLiteral("NSData")))
                return {};
            return o;
        case QMetaType::QVariantMap:
            break;
        default:
            return fail(QStringLiteral("object %1 is not an archived object").arg(index));
        }
        const QVariantMap fields = o.toMap();
        const QVariant classRef = fields.value(QStringLiteral("$class"));
        if (!isUID(classRef))
            return fail(QStringLiteral("object %1 has no class").arg(index));
        const quint64 ci = classRef.value<PlistUID>().value;
        // Index 0 is "$null" and cannot be a class entry. The class entry is read directly and not
        // through decodeRef, so it uses no level of depth.
        if (ci == 0 || ci >= quint64(objects.size()))
            return fail(QStringLiteral("class reference %1 out of range").arg(ci));
        const QVariant classEntry = objects.at(qsizetype(ci));
        // toMap() on a value of another type gives an empty map, so name is then invalid and the
        // test below reports the entry.
        const QVariant name = classEntry.toMap().value(QStringLiteral("$classname"));
        if (classEntry.metaType().id() != QMetaType::QVariantMap || name.metaType().id() != QMetaType::QString)
            return fail(QStringLiteral("class entry %1 has no class name").arg(ci));
        const QString className = name.toString();

        // Registered classes take precedence, so a module can replace a built-in decoder.
        if (const auto coder = archive::classForName(className); coder && coder->decode) {
            // The chain comes from the registered coder. The "$classes" list inside the archive is
            // not consulted, so what the data says about its superclasses has no effect on what is
            // allowed.
            if (!isAllowed(coder->classes))
                return fail(QStringLiteral("the class \"%1\" is not allowed here").arg(className));
            // From here the decode operations read this object's fields. Nested objects with
            // registered coders push their own frames, and the pop after the call makes the outer
            // object current again.
            frames.push_back({fields, className});
            QVariant v = coder->decode(self);
            frames.pop_back();
            if (!error.isNull())
                return {};
            return v;
        }
        const auto chain = archive::builtInChains().constFind(className);
        // An unknown class is refused even with secure coding off, because there is no decoder to
        // run.
        if (chain == archive::builtInChains().constEnd())
            return fail(QStringLiteral("the class \"%1\" cannot be decoded").arg(className));
        if (!isAllowed(*chain))
            return fail(QStringLiteral("the class \"%1\" is not allowed here").arg(className));
        return decodeBuiltIn(className, fields, self);
    }

    // A field holding either an inline value or a reference to one.
    QVariant inlineOrRef(const QVariantMap &fields, const QString &key, KeyedUnarchiver &self)
    {
        const QVariant v = fields.value(key);
        // A referenced value passes through checkPlain or its own class check; an inline one is
        // covered by the check already made on the enclosing class.
        return isUID(v) ? decodeRef(v, self) : v;
    }

    // The caller has already checked that className is allowed. Containers decode their elements
    // through decodeRef, so every element is subject to the same checks and limits.
    QVariant decodeBuiltIn(const QString &className, const QVariantMap &fields, KeyedUnarchiver &self)
    {
        if (className == QLatin1String("NSArray") || className == QLatin1String("NSMutableArray")) {
            const QVariant refs = fields.value(QStringLiteral("NS.objects"));
            if (refs.metaType().id() != QMetaType::QVariantList)
                return fail(QStringLiteral("an array without NS.objects"));
            const QVariantList list = refs.toList();
            QVariantList out;
            out.reserve(list.size());
            for (const QVariant &r : list) {
                QVariant e = decodeRef(r, self);
                if (!error.isNull())
                    return {};
                // A nil element is kept as an invalid QVariant, so the list has as many elements
                // as NS.objects and positions do not shift.
                out << e;
            }
            return out;
        }
        if (className == QLatin1String("NSSet") || className == QLatin1String("NSMutableSet")) {
            const QVariant refs = fields.value(QStringLiteral("NS.objects"));
            if (refs.metaType().id() != QMetaType::QVariantList)
                return fail(QStringLiteral("a set without NS.objects"));
            QSet<QString> out;
            for (const QVariant &r : refs.toList()) {
                const QVariant e = decodeRef(r, self);
                if (!error.isNull())
                    return {};
                // Nil is refused here too, since an invalid value is not a string. Equal strings
                // collapse into one member.
                if (e.metaType().id() != QMetaType::QString)
                    return fail(QStringLiteral("a set member is not a string"));
                out.insert(e.toString());
            }
            return QVariant::fromValue(out);
        }
        if (className == QLatin1String("NSDictionary") || className == QLatin1String("NSMutableDictionary")) {
            const QVariant keys = fields.value(QStringLiteral("NS.keys"));
            const QVariant values = fields.value(QStringLiteral("NS.objects"));
            if (keys.metaType().id() != QMetaType::QVariantList || values.metaType().id() != QMetaType::QVariantList)
                return fail(QStringLiteral("a dictionary without NS.keys and NS.objects"));
            const QVariantList k = keys.toList(), v = values.toList();
            // Keys and values are paired by position, so both lists must have the same length
            // before the loop indexes them together.
            if (k.size() != v.size())
                return fail(QStringLiteral("a dictionary with %1 keys and %2 values").arg(k.size()).arg(v.size()));
            QVariantMap out;
            for (qsizetype i = 0; i < k.size(); ++i) {
                const QVariant key = decodeRef(k.at(i), self);
                if (!error.isNull())
                    return {};
                if (key.metaType().id() != QMetaType::QString)
                    return fail(QStringLiteral("a dictionary key is not a string"));
                QVariant value = decodeRef(v.at(i), self);
                if (!error.isNull())
                    return {};
                // If two keys decode to the same string, the later pair replaces the earlier one.
                // A nil value stays in the map as an invalid QVariant.
                out.insert(key.toString(), value);
            }
            return out;
        }
        if (className == QLatin1String("NSDate")) {
            const QVariant t = fields.value(QStringLiteral("NS.time"));
            const int type = t.metaType().id();
            // A whole number of seconds may be stored as an integer, so both kinds are accepted;
            // other numeric types are refused.
            if (type != QMetaType::Double && type != QMetaType::LongLong)
                return fail(QStringLiteral("a date without NS.time"));
            const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(t.toDouble());
            if (!date)
                return fail(QStringLiteral("a date out of range"));
            return *date;
        }
        if (className == QLatin1String("NSData") || className == QLatin1String("NSMutableData")) {
            const QVariant b = inlineOrRef(fields, QStringLiteral("NS.data"), self);
            if (!error.isNull())
                return {};
            if (b.metaType().id() != QMetaType::QByteArray)
                return fail(QStringLiteral("data without NS.data"));
            return b;
        }
        if (className == QLatin1String("NSString") || className == QLatin1String("NSMutableString")) {
            const QVariant s = inlineOrRef(fields, QStringLiteral("NS.string"), self);
            if (!error.isNull())
                return {};
            if (s.metaType().id() != QMetaType::QString)
                return fail(QStringLiteral("a string without NS.string"));
            return s;
        }
        // NSNull is an object of its own and must stay distinct from nil, which is an invalid
        // QVariant.
        if (className == QLatin1String("NSNull"))
            return KeyedArchiver::nullValue();
        return fail(QStringLiteral("the class \"%1\" cannot be decoded").arg(className));
    }

    // Outside a coder there is no frame, so the lookups see an empty map and behave as for a
    // missing key. The reference points into frames and may dangle once another frame is pushed,
    // so callers copy the field out before decoding further.
    const QVariantMap &fields() const
    {
        static const QVariantMap empty;
        return frames.empty() ? empty : frames.back().fields;
    }

    // The field of the current object under key when accepts() takes it; an
    // invalid value when there is no such field, and an invalid value with
    // decoding failed ("... is not <what>") when the field is of another kind.
    QVariant scalarField(const QString &key, bool (*accepts)(const QVariant &), const char *what)
    {
        const QVariant v = fields().value(key);
        if (!v.isValid())
            return {};
        if (!accepts(v)) {
            const QString className = frames.empty() ? QString() : frames.back().className;
            return fail(QStringLiteral("the field \"%1\" of %2 is not %3").arg(key, className, QString::fromLatin1(what)));
        }
        return v;
    }
};

// Private: an instance is created only inside unarchivedObject, and coders receive it by reference
// for the length of one run.
KeyedUnarchiver::KeyedUnarchiver() : d(std::make_unique<Impl>()) {}
KeyedUnarchiver::~KeyedUnarchiver() = default;

QStringList KeyedUnarchiver::propertyListClasses()
{
    return {QStringLiteral("NSString"), QStringLiteral("NSNumber"), QStringLiteral("NSDate"), QStringLiteral("NSData"),
            QStringLiteral("NSArray"), QStringLiteral("NSDictionary"), QStringLiteral("NSNull")};
}

Result<QVariant> KeyedUnarchiver::unarchivedObject(const QByteArray &data, const QStringList &allowedClasses)
{
    // The other options keep their defaults: secure coding on, 64 levels, 100000 objects and the
    // key "root".
    Options o;
    o.allowedClasses = allowedClasses;
    return unarchivedObject(data, o);
}

Result<QVariant> KeyedUnarchiver::unarchivedObjectFromFile(const QString &path, const Options &options)
{
    const FileIO::ReadResult whole = FileIO::readWhole(path);
    // A file that cannot be opened is reported as a permission error if it exists and as missing
    // if it does not. A file that opens but cannot be read through gets the general read error
    // below.
    if (whole.status == FileIO::ReadStatus::CannotOpen)
        return Error(QString::fromLatin1(CocoaErrorDomain),
                     QFileInfo::exists(path) ? FileReadNoPermissionError : FileNoSuchFileError,
                     QStringLiteral("The file \"%1\" couldn't be opened.").arg(QFileInfo(path).fileName()),
                     {{QString::fromLatin1(FilePathErrorKey), path}});
    if (!whole.ok())
        return Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError,
                     QStringLiteral("ファイル“%1”を読み込めません: %2").arg(QFileInfo(path).fileName(), FileIO::readProblem(whole)),
                     {{QString::fromLatin1(FilePathErrorKey), path}});
    return unarchivedObject(whole.bytes, options);
}

Result<QVariant> KeyedUnarchiver::unarchivedObject(const QByteArray &data, const Options &options)
{
    // Values stored by earlier releases may be in the older, non-keyed form:
    // every reader of archives falls back to it with the same limits.
    if (LegacyUnarchiver::isLegacyArchive(data)) {
        LegacyUnarchiver::Options legacy;
        legacy.allowedClasses = options.allowedClasses;
        legacy.requiresSecureCoding = options.requiresSecureCoding;
        legacy.maxDepth = options.maxDepth;
        legacy.maxObjects = options.maxObjects;
        return LegacyUnarchiver::unarchivedObject(data, legacy);
    }
    Result<QVariant> plist = PropertyList::read(data);
    if (!plist.ok()) {
        // The error is rebuilt with the same domain and code so that the parser's reason can be
        // added under UnderlyingErrorKey.
        Error e = coderError(QStringLiteral("not a property list: %1").arg(plist.error().localizedFailureReason()));
        QVariantMap info = e.userInfo();
        info.insert(QString::fromLatin1(UnderlyingErrorKey), plist.error().localizedFailureReason());
        return Error(e.domain(), e.code(), {}, info);
    }
    const QVariantMap top = plist->toMap();
    if (plist->metaType().id() != QMetaType::QVariantMap
        || top.value(QStringLiteral("$archiver")).toString() != QLatin1String("NSKeyedArchiver"))
        return coderError(QStringLiteral("not a keyed archive"));
    const QVariant objects = top.value(QStringLiteral("$objects"));
    const QVariant topDict = top.value(QStringLiteral("$top"));
    if (objects.metaType().id() != QMetaType::QVariantList || topDict.metaType().id() != QMetaType::QVariantMap)
        return coderError(QStringLiteral("a keyed archive without $objects or $top"));
    const QVariant version = top.value(QStringLiteral("$version"));
    // A missing "$version" is accepted. When present, only its type is checked, not its number.
    if (version.isValid() && version.metaType().id() != QMetaType::LongLong)
        return coderError(QStringLiteral("a keyed archive with a bad $version"));

    KeyedUnarchiver u;
    Impl &d = *u.d;
    d.options = options;
    // Decoding recurses once per level; beyond 1000 levels the stack could run out.
    d.options.maxDepth = qBound(1, options.maxDepth, 1000);
    d.allowed = QSet<QString>(options.allowedClasses.begin(), options.allowedClasses.end());
    d.objects = objects.toList();
    // Checked before anything is decoded. "$null" and class entries count too: with a limit of 3,
    // an archive of "$null", one object and its class entry just passes.
    if (d.objects.size() > qMax(1, options.maxObjects))
        return coderError(QStringLiteral("the archive holds %1 objects, more than the limit of %2")
                              .arg(d.objects.size())
                              .arg(options.maxObjects));
    // state and cache run parallel to objects, so the one range check in decodeRef covers all
    // three.
    d.state.assign(size_t(d.objects.size()), 0);
    d.cache.resize(size_t(d.objects.size()));

    const QVariant root = topDict.toMap().value(options.rootKey);
    // A missing root key has its own code, CoderValueNotFoundError, so callers can tell it from a
    // corrupt archive.
    if (!root.isValid())
        return Error(QString::fromLatin1(CocoaErrorDomain), CoderValueNotFoundError,
                     QStringLiteral("The data couldn't be read because it is missing."),
                     {{QString::fromLatin1(LocalizedFailureReasonKey),
                       QStringLiteral("no value for the key \"%1\"").arg(options.rootKey)}});
    QVariant v = d.decodeRef(root, u);
    if (!d.error.isNull())
        return d.error;
    // A root that refers to "$null" is a success holding an invalid QVariant, not an error.
    return v;
}

// Also true for a field that refers to "$null", where decodeObject returns an invalid value; this
// is how a coder tells a stored nil from a missing key.
bool KeyedUnarchiver::containsValueForKey(const QString &key) const { return d->fields().contains(key); }

QVariant KeyedUnarchiver::decodeObject(const QString &key)
{
    const QVariant v = d->fields().value(key);
    if (!v.isValid())
        return {};
    // A scalar stored inline is refused here; such fields are read with decodeBool, decodeInt64,
    // decodeDouble or decodeBytes.
    if (!isUID(v))
        return d->fail(QStringLiteral("the field \"%1\" of %2 is not an object").arg(key, currentClassName()));
    return d->decodeRef(v, *this);
}

// Looks only at the raw entry: no state changes, no class is checked and no error is recorded, so
// a coder may call it first and still decode the field normally.
qsizetype KeyedUnarchiver::countOfElementsForKey(const QString &key) const
{
    const QVariant ref = d->fields().value(key);
    if (!isUID(ref))
        return -1;
    const quint64 index = ref.value<PlistUID>().value;
    if (index == 0 || index >= quint64(d->objects.size()))
        return -1;
    const QVariant elements = d->objects.at(qsizetype(index)).toMap().value(QStringLiteral("NS.objects"));
    return elements.metaType().id() == QMetaType::QVariantList ? elements.toList().size() : -1;
}

bool KeyedUnarchiver::decodeBool(const QString &key)
{
    const QVariant v = d->scalarField(key, isNumber, "a boolean");
    // Any non-zero number is true, so an integer 2 or a double 0.5 reads as true.
    return v.isValid() && v.toDouble() != 0;
}

qint64 KeyedUnarchiver::decodeInt64(const QString &key)
{
    const QVariant v = d->scalarField(key, isNumber, "a number");
    if (!v.isValid())
        return 0;
    if (v.metaType().id() == QMetaType::Double) {
        const double x = v.toDouble();
        // Converting a double outside the range of qint64 is undefined in C++. The bound lies just
        // under 2^63, about 9.223e18, so 9.3e18 fails here, as do infinities and NaN.
        if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) {
            d->fail(QStringLiteral("the field \"%1\" of %2 is out of range").arg(key, currentClassName()));
            return 0;
        }
        // The fraction is cut off toward zero: 3.9 gives 3 and -3.9 gives -3.
        return qint64(x);
    }
    return v.toLongLong();
}

double KeyedUnarchiver::decodeDouble(const QString &key)
{
    const QVariant v = d->scalarField(key, isNumber, "a number");
    // Integers are converted, and beyond 2^53 they may be rounded.
    return v.isValid() ? v.toDouble() : 0;
}

QByteArray KeyedUnarchiver::decodeBytes(const QString &key)
{
    const QVariant v = d->scalarField(key, isData, "data");
    return v.isValid() ? v.toByteArray() : QByteArray();
}

QString KeyedUnarchiver::decodeString(const QString &key)
{
    const QVariant v = decodeObject(key);
    // Nil and a missing key both give a null string without an error; only failed() shows whether
    // something went wrong.
    if (!v.isValid() || failed())
        return {};
    if (v.metaType().id() != QMetaType::QString) {
        d->fail(QStringLiteral("the field \"%1\" of %2 is not a string").arg(key, currentClassName()));
        return {};
    }
    return v.toString();
}

QString KeyedUnarchiver::currentClassName() const
{
    return d->frames.empty() ? QString() : d->frames.back().className;
}

void KeyedUnarchiver::failWithError(const Error &error)
{
    // As in Impl::fail, the first error stays. A null error is replaced by a general one, because
    // storing it would leave failed() false and decoding would carry on.
    if (d->error.isNull())
        d->error = error.isNull() ? coderError(QStringLiteral("decoding failed")) : error;
}

void KeyedUnarchiver::failWithReason(const QString &reason) { d->fail(reason); }
bool KeyedUnarchiver::failed() const { return !d->error.isNull(); }
const Error &KeyedUnarchiver::error() const { return d->error; }

} // namespace vp
