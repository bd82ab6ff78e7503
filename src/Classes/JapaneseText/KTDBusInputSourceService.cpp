// Input sources over D-Bus: IBus (engines, the global engine) or fcitx5 (input
// methods, the current input method group), mapped to KTInputSource.
#include "Classes/JapaneseText/KTDBusInputSourceService.h"

#include "Classes/JapaneseText/KTKeyScriptChanger.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Answers questions about keyboard input sources, and switches between them, through blocking
// D-Bus calls to IBus or fcitx5. The constructor tries IBus first, then fcitx5, and reads which
// members the framework's object offers, so that later calls can skip those it does not list.
// Replies are decoded into Entry values, makeSource turns these into KTInputSource objects, and a
// snapshot gathers them for the look-ups. Between calls the service remembers the last
// ASCII-capable source and a quiet period after a time-out.
const QString kDBusService = QStringLiteral("org.freedesktop.DBus");
const QString kDBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");

// This string is both the bus name and the interface name of the IBus object; connectTo uses it
// for both.
const QString kIBusService = QStringLiteral("org.freedesktop.IBus");
const QString kIBusPath = QStringLiteral("/org/freedesktop/IBus");
const QString kIBusEngineDescType = QStringLiteral("IBusEngineDesc");

const QString kFcitxService = QStringLiteral("org.fcitx.Fcitx5");
const QString kFcitxPath = QStringLiteral("/controller");
const QString kFcitxInterface = QStringLiteral("org.fcitx.Fcitx.Controller1");

// XKB layouts whose letters are not Latin: a keyboard with one of these does
// not type ASCII.
const QSet<QString> &nonLatinLayouts()
{
    // The codes must be lower case, because isASCIICapable lowers the layout before it looks here.
    // A layout that is not listed counts as Latin.
    static const QSet<QString> layouts = {
        QStringLiteral("af"), QStringLiteral("am"), QStringLiteral("ara"), QStringLiteral("bd"),
        QStringLiteral("bg"), QStringLiteral("bt"), QStringLiteral("by"), QStringLiteral("et"),
        QStringLiteral("ge"), QStringLiteral("gr"), QStringLiteral("il"), QStringLiteral("in"),
        QStringLiteral("iq"), QStringLiteral("ir"), QStringLiteral("kg"), QStringLiteral("kh"),
        QStringLiteral("kz"), QStringLiteral("la"), QStringLiteral("lk"), QStringLiteral("mk"),
        QStringLiteral("mm"), QStringLiteral("mn"), QStringLiteral("mv"), QStringLiteral("np"),
        QStringLiteral("pk"), QStringLiteral("rs"), QStringLiteral("ru"), QStringLiteral("sy"),
        QStringLiteral("th"), QStringLiteral("tj"), QStringLiteral("ua"),
    };
    return layouts;
}

// One engine or input method as the framework describes it.
struct Entry {
    // Becomes the source's identifier, and is sent back unchanged when the source is selected.
    QString name;
    // Kept as the framework writes it; makeSource reduces it with baseLanguage.
    QString language;
    QString layout; // the XKB layout of a keyboard layout entry
    bool isLayout = false;
};

// Loops because a variant may hold another variant, as when a property's value is itself sent as
// one.
QVariant unwrap(QVariant v)
{
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}

// QtDBus hands over a compound value it has not converted as a QDBusArgument, which must be read
// step by step.
bool isArgument(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<QDBusArgument>();
}

// The elements of a D-Bus array, each as a plain value, a QDBusVariant or a
// QDBusArgument (structures, nested arrays).
QVariantList readArray(const QVariant &value)
{
    const QVariant v = unwrap(value);
    // QtDBus converts arrays of strings and arrays of variants itself, so these two forms arrive
    // as ready lists; other arrays come as a QDBusArgument.
    if (v.metaType() == QMetaType::fromType<QStringList>()) {
        QVariantList out;
        for (const QString &s : v.toStringList())
            out.append(s);
        return out;
    }
    if (v.metaType() == QMetaType::fromType<QVariantList>())
        return v.toList();
    if (!isArgument(v))
        return {};
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(v);
    // beginArray may only be called on an array, so another type is answered with an empty list.
    if (arg.currentType() != QDBusArgument::ArrayType)
        return {};
    QVariantList out;
    arg.beginArray();
    // asVariant consumes one element at a time, which is what brings the loop to its end.
    while (!arg.atEnd())
        out.append(arg.asVariant());
    arg.endArray();
    return out;
}

// The fields of a D-Bus structure, in order; empty when it is not one.
QVariantList readStruct(const QVariant &value)
{
    const QVariant v = unwrap(value);
    if (!isArgument(v))
        return {};
    // The argument is const so that beginStructure and endStructure resolve to their reading
    // overloads; the non-const ones are for writing.
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(v);
    if (arg.currentType() != QDBusArgument::StructureType)
        return {};
    QVariantList out;
    arg.beginStructure();
    while (!arg.atEnd())
        out.append(arg.asVariant());
    arg.endStructure();
    return out;
}

// A field that is absent or not a string reads as empty text, so the parsers can ask for a
// position without testing size and type. The index must not be negative.
QString stringField(const QVariantList &fields, int i)
{
    return i < fields.size() && fields[i].metaType() == QMetaType::fromType<QString>() ? fields[i].toString()
                                                                                        : QString();
}

// An IBus engine description: a serialized IBusEngineDesc, whose fields are
// its type name, attachments, then name, long name, description, language,
// licence, author, icon, layout, ... (later versions add fields at the end).
std::optional<Entry> ibusEntry(const QVariant &value)
{
    const QVariantList f = readStruct(value);
    // Index 9, the layout, is the last field used, so ten fields are the least that will do.
    // Further fields are ignored.
    if (f.size() < 10 || stringField(f, 0) != kIBusEngineDescType)
        return std::nullopt;
    Entry e;
    e.name = stringField(f, 2);
    if (e.name.isEmpty())
        return std::nullopt;
    e.language = stringField(f, 5);
    e.isLayout = e.name.startsWith(QLatin1String("xkb:"));
    e.layout = stringField(f, 9);
    // The layout is then taken from the name: "xkb:us::eng" split at the colons has "us" as part
    // 1.
    if (e.isLayout && (e.layout.isEmpty() || e.layout == QLatin1String("default")))
        e.layout = e.name.section(u':', 1, 1);
    return e;
}

// A fcitx5 input method: unique name, name, native name, icon, label,
// language code, configurable.
std::optional<Entry> fcitxEntry(const QVariant &value)
{
    // The size is not tested here: stringField gives an empty name for a value that is no
    // structure, and that rejects the entry.
    const QVariantList f = readStruct(value);
    Entry e;
    e.name = stringField(f, 0);
    if (e.name.isEmpty())
        return std::nullopt;
    e.language = stringField(f, 5);
    e.isLayout = e.name.startsWith(QLatin1String("keyboard-"));
    // The prefix "keyboard-" has 9 characters, and what follows the next hyphen is the layout's
    // variant: "keyboard-de-nodeadkeys" gives "de".
    if (e.isLayout)
        e.layout = e.name.mid(9).section(u'-', 0, 0);
    return e;
}

// Makes an entry from the name alone, for a method the framework mentions but does not describe.
// Its language stays empty, so copyInputSourceForLanguage cannot find it.
Entry fcitxEntryNamed(const QString &name)
{
    Entry e;
    e.name = name;
    e.isLayout = name.startsWith(QLatin1String("keyboard-"));
    if (e.isLayout)
        e.layout = name.mid(9).section(u'-', 0, 0);
    return e;
}

// "ja_JP", "ja-JP", "JA" and the three-letter "jpn" all give "ja".
QString baseLanguage(const QString &language)
{
    // The cuts follow one another, so "en_US.UTF-8" is already "en" after the first and the others
    // leave it alone.
    const QString base = language.section(u'_', 0, 0).section(u'-', 0, 0).section(u'.', 0, 0).trimmed().toLower();
    // A three-letter code that Qt does not know, or that has no two-letter form, is kept as it is.
    // Source languages and requested languages both pass through here, so they still compare
    // equal.
    if (base.size() == 3) {
        const QLocale::Language l = QLocale::codeToLanguage(base, QLocale::ISO639Part2);
        if (l != QLocale::AnyLanguage)
            if (const QString two = QLocale::languageToCode(l, QLocale::ISO639Part1); !two.isEmpty())
                return two;
    }
    return base;
}

// The part of an identifier that names the input method, shared by all its
// modes and layouts: "mozc-jp" and "mozc" give "mozc", "xkb:jp::jpn" gives
// "xkb", "keyboard-us" gives "keyboard".
QString bundleOf(const QString &name)
{
    // A name without a separator is its own bundle, so the end starts at the full length.
    qsizetype end = name.size();
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == u'-' || name[i] == u':') {
            end = i;
            break;
        }
    return name.left(end);
}

// Only keyboard layouts qualify. An input method is not ASCII-capable here, whatever modes it may
// have, and neither is a layout entry whose layout is unknown.
bool isASCIICapable(const Entry &e)
{
    return e.isLayout && !e.layout.isEmpty() && !nonLatinLayouts().contains(e.layout.toLower());
}

} // namespace

struct KTDBusInputSourceService::Private {
    Options options;
    // Stays None until connectTo has succeeded; the has functions for current, list and select
    // answer false until then.
    Framework framework = Framework::None;
    // The key of the connection in Qt's registry. Empty means there is no connection to close.
    QString connectionName;
    QString service, path, interface;
    QSet<QString> members; // methods and properties the framework's object lists
    // While this is false, has() answers true for every member, and the call itself shows whether
    // it exists.
    bool introspected = false;
    QString lastASCII; // the last ASCII-capable source seen current or selected
    // Mutable because callOn is const yet starts the pause. A default-made timer has already
    // expired, so the first call goes through.
    mutable QDeadlineTimer quietUntil; // no calls before this, after a time-out

    QDBusConnection bus() const { return QDBusConnection(connectionName); }

    // True when the object offers the member, or when it could not tell.
    bool has(const QString &member) const { return !introspected || members.contains(member); }

    // No value means that the call failed or was held back by the pause. A call that succeeds
    // without returning anything gives an empty list, so callers that need a result must test for
    // both.
    std::optional<QVariantList> callOn(const QString &svc, const QString &objectPath, const QString &iface,
                                       const QString &method, const QVariantList &args) const
    {
        if (!quietUntil.hasExpired())
            return std::nullopt;
        QDBusMessage m = QDBusMessage::createMethodCall(svc, objectPath, iface, method);
        m.setArguments(args);
        // Asking about input sources must not start a framework that is not running.
        m.setAutoStartService(false);
        const QDBusMessage reply = bus().call(m, QDBus::Block, options.timeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return reply.arguments();
        // NoReply is the error of a call that ran out of time; other errors, such as an unknown
        // method, start no pause. Without it a hanging daemon could hold up one ibusSnapshot for
        // six calls, 1.8 seconds at 300 ms each.
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") && options.quietMs > 0)
            quietUntil = QDeadlineTimer(options.quietMs);
        return std::nullopt;
    }

    std::optional<QVariantList> call(const QString &method, const QVariantList &args = {}) const
    {
        return callOn(service, path, interface, method, args);
    }

    std::optional<QVariant> property(const QString &name) const
    {
        const auto r = callOn(service, path, kPropertiesInterface, QStringLiteral("Get"), {interface, name});
        if (!r || r->isEmpty())
            return std::nullopt;
        // Properties.Get wraps the value in a variant, which is removed here.
        return unwrap(r->first());
    }

    bool connectTo(const QString &address, Framework fw);
    bool introspect();

    bool hasCurrent() const;
    bool hasList() const;
    bool hasSelect() const;

    std::optional<Entry> ibusCurrent() const;
    std::optional<QList<Entry>> ibusList(const QString &prop, const QString &method) const;

    struct Snapshot {
        QList<KTInputSourceRef> sources; // enabled ones first, in the framework's order
        // The identifier of the current source, empty when unknown. It may name a source that is
        // not in the list.
        QString current;
    };
    Snapshot snapshot() const;
    Snapshot ibusSnapshot() const;
    Snapshot fcitxSnapshot() const;
    KTInputSourceRef makeSource(const Entry &e, bool enabled) const;
};

bool KTDBusInputSourceService::Private::connectTo(const QString &address, Framework fw)
{
    static QAtomicInt counter;
    // Qt identifies connections by name, so each attempt needs its own; the first is
    // "vp-input-sources-1". The atomic counter keeps names distinct across threads.
    const QString name = QStringLiteral("vp-input-sources-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
    const QDBusConnection c = QDBusConnection::connectToBus(address, name);
    if (!c.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    // This and the service, path and interface below must be set before the first call, because
    // bus(), callOn and introspect work from them.
    connectionName = name;
    if (fw == Framework::IBus) {
        service = kIBusService;
        path = kIBusPath;
        interface = kIBusService;
    } else {
        service = kFcitxService;
        path = kFcitxPath;
        interface = kFcitxInterface;
    }
    // The framework is there when the bus says its name has an owner, or, on
    // a bus that does not say (the IBus daemon is its own bus), when its
    // object answers.
    const auto owner = callOn(kDBusService, kDBusPath, kDBusService, QStringLiteral("NameHasOwner"), {service});
    // False also when the bus did not answer the question, which leaves the decision to
    // introspect.
    const bool owned = owner && !owner->isEmpty() && owner->first().toBool();
    // introspect stands first so that it runs in every case: with the operands exchanged, an owned
    // name would end the test early and members would stay empty.
    if (!introspect() && !owned) {
        QDBusConnection::disconnectFromBus(name);
        // Cleared so that the destructor does not close this connection a second time.
        connectionName.clear();
        return false;
    }
    // Set last, so a framework is reported only once it has been found to be there.
    framework = fw;
    return true;
}

// Learns which methods and properties the framework's object offers, so that
// provides() tells the truth about this version of the framework. False when
// the object did not answer.
bool KTDBusInputSourceService::Private::introspect()
{
    // Forgets what an earlier object listed, so that a failed answer leaves has() permissive
    // rather than out of date.
    introspected = false;
    members.clear();
    const auto r = callOn(service, path, kIntrospectableInterface, QStringLiteral("Introspect"), {});
    if (!r || r->isEmpty())
        return false;
    QXmlStreamReader xml(r->first().toString());
    bool inInterface = false, found = false;
    // Names are collected apart and taken over only after the whole document was read, so broken
    // XML cannot leave a partial member list.
    QSet<QString> seen;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            if (xml.name() == QLatin1String("interface")) {
                // The object lists several interfaces; only members of the framework's own one
                // count, or a like-named member of another would be taken for it.
                inInterface = name == interface;
                found = found || inInterface;
            } else if (inInterface && (xml.name() == QLatin1String("method") || xml.name() == QLatin1String("property"))) {
                seen.insert(name);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("interface")) {
            inInterface = false;
        }
    }
    // An answer that does not list the interface says nothing either way.
    if (xml.hasError() || !found)
        return true;
    members = seen;
    // From here on has() answers false for members that were not listed.
    introspected = true;
    return true;
}

bool KTDBusInputSourceService::Private::hasCurrent() const
{
    switch (framework) {
    case Framework::IBus:
        // One of the two is enough, since ibusCurrent tries the property and then the method.
        return has(QStringLiteral("GlobalEngine")) || has(QStringLiteral("GetGlobalEngine"));
    case Framework::Fcitx5:
        return has(QStringLiteral("CurrentInputMethod"));
    case Framework::None:
        break;
    }
    return false;
}

bool KTDBusInputSourceService::Private::hasList() const
{
    switch (framework) {
    case Framework::IBus:
        return has(QStringLiteral("Engines")) || has(QStringLiteral("ListEngines")) ||
               has(QStringLiteral("ActiveEngines")) || has(QStringLiteral("ListActiveEngines"));
    case Framework::Fcitx5:
        // The group information alone is enough for a list, because fcitxSnapshot can make entries
        // from the group's names.
        return has(QStringLiteral("AvailableInputMethods")) || has(QStringLiteral("InputMethodGroupInfo"));
    case Framework::None:
        break;
    }
    return false;
}

bool KTDBusInputSourceService::Private::hasSelect() const
{
    switch (framework) {
    case Framework::IBus:
        // These names must agree with the methods selectInputSource calls.
        return has(QStringLiteral("SetGlobalEngine"));
    case Framework::Fcitx5:
        return has(QStringLiteral("SetCurrentIM"));
    case Framework::None:
        break;
    }
    return false;
}

std::optional<Entry> KTDBusInputSourceService::Private::ibusCurrent() const
{
    std::optional<QVariant> v;
    if (has(QStringLiteral("GlobalEngine")))
        v = property(QStringLiteral("GlobalEngine"));
    // The method is asked when the property is not offered or could not be read.
    if (!v && has(QStringLiteral("GetGlobalEngine")))
        if (const auto r = call(QStringLiteral("GetGlobalEngine")); r && !r->isEmpty())
            v = r->first();
    if (!v)
        return std::nullopt;
    return ibusEntry(*v);
}

// No value means the daemon did not tell; an empty list means it told of no engines. ibusSnapshot
// needs the difference to decide which engines are enabled. Elements that are not engine
// descriptions are left out.
std::optional<QList<Entry>> KTDBusInputSourceService::Private::ibusList(const QString &prop, const QString &method) const
{
    std::optional<QVariant> v;
    if (has(prop))
        v = property(prop);
    if (!v && has(method))
        if (const auto r = call(method); r && !r->isEmpty())
            v = r->first();
    if (!v)
        return std::nullopt;
    QList<Entry> out;
    for (const QVariant &element : readArray(*v))
        if (const auto e = ibusEntry(element))
            out.append(*e);
    return out;
}

// Makes a new object at each call, so the same source from two snapshots must be compared by
// identifier, not by pointer.
KTInputSourceRef KTDBusInputSourceService::Private::makeSource(const Entry &e, bool enabled) const
{
    auto s = std::make_shared<KTInputSource>();
    s->identifier = e.name;
    QVariantMap &p = s->properties;
    p.insert(KTInputSourcePropertyID, e.name);
    p.insert(KTInputSourcePropertyBundleID, bundleOf(e.name));
    p.insert(KTInputSourcePropertyIsEnabled, enabled);
    // IBus switches to any engine it knows; fcitx5 only within the current group.
    p.insert(KTInputSourcePropertyIsSelectCapable,
             hasSelect() && (enabled || framework == Framework::IBus));
    p.insert(KTInputSourcePropertyIsASCIICapable, isASCIICapable(e));
    // Holds one base code or none; the look-ups that compare languages rely on the first element.
    QStringList languages;
    if (const QString base = baseLanguage(e.language); !base.isEmpty())
        languages.append(base);
    p.insert(KTInputSourcePropertyLanguages, languages);
    // A Japanese input method (not a plain keyboard layout) types kana.
    if (!e.isLayout && languages.contains(QLatin1String("ja")))
        p.insert(KTInputSourcePropertyInputMode, KTKeyScriptChanger::japaneseInputModeIdentifier());
    return s;
}

KTDBusInputSourceService::Private::Snapshot KTDBusInputSourceService::Private::ibusSnapshot() const
{
    Snapshot snap;
    const std::optional<Entry> current = hasCurrent() ? ibusCurrent() : std::nullopt;
    const auto active = ibusList(QStringLiteral("ActiveEngines"), QStringLiteral("ListActiveEngines"));
    const auto installed = ibusList(QStringLiteral("Engines"), QStringLiteral("ListEngines"));
    QSet<QString> listed;
    // The first mention of a name wins, and later ones are dropped along with their enabled flag.
    // The calls below must therefore go from enabled to merely installed.
    auto add = [&](const Entry &e, bool enabled) {
        if (listed.contains(e.name))
            return;
        listed.insert(e.name);
        snap.sources.append(makeSource(e, enabled));
    };
    if (current)
        snap.current = current->name;
    // Enabled: the active engines and the current one; all of them when the
    // daemon does not tell which are active.
    if (active)
        for (const Entry &e : *active)
            add(e, true);
    if (current)
        add(*current, true);
    // With "mozc-jp" active, "xkb:us::eng" current and both installed beside "anthy", the list is
    // "mozc-jp" and "xkb:us::eng" as enabled, then "anthy" as not enabled.
    if (installed)
        for (const Entry &e : *installed)
            add(e, !active);
    return snap;
}

KTDBusInputSourceService::Private::Snapshot KTDBusInputSourceService::Private::fcitxSnapshot() const
{
    Snapshot snap;
    if (hasCurrent())
        if (const auto r = call(QStringLiteral("CurrentInputMethod")); r && !r->isEmpty())
            snap.current = r->first().toString();

    QList<Entry> available;
    // Tells an empty answer from no answer; the last step below depends on it.
    bool haveAvailable = false;
    if (has(QStringLiteral("AvailableInputMethods")))
        if (const auto r = call(QStringLiteral("AvailableInputMethods")); r && !r->isEmpty()) {
            haveAvailable = true;
            for (const QVariant &element : readArray(r->first()))
                if (const auto e = fcitxEntry(element))
                    available.append(*e);
        }

    // The current group's input methods, in the group's order.
    std::optional<QStringList> group;
    // The group stays without a value when it cannot be learnt, and then all available methods
    // count as enabled. A group that was read but is empty enables none of them.
    if (has(QStringLiteral("InputMethodGroupInfo"))) {
        QString groupName;
        if (has(QStringLiteral("CurrentInputMethodGroup")))
            if (const auto r = call(QStringLiteral("CurrentInputMethodGroup")); r && !r->isEmpty())
                groupName = r->first().toString();
        if (!groupName.isEmpty())
            if (const auto r = call(QStringLiteral("InputMethodGroupInfo"), {groupName}); r && !r->isEmpty()) {
                // (layout, [(input method, layout)]), as two values or one structure.
                QVariant items = r->size() >= 2 ? r->at(1) : QVariant();
                if (r->size() == 1)
                    if (const QVariantList f = readStruct(r->first()); f.size() >= 2)
                        items = f[1];
                QStringList names;
                // Only the method's name, field 0 of each pair, is used; the layout beside it is
                // dropped.
                for (const QVariant &item : readArray(items))
                    if (const QString n = stringField(readStruct(item), 0); !n.isEmpty())
                        names.append(n);
                group = names;
            }
    }

    QSet<QString> listed;
    // As in ibusSnapshot, the first mention of a name decides its enabled flag, so the group must
    // be added before the available methods.
    auto add = [&](const Entry &e, bool enabled) {
        if (listed.contains(e.name))
            return;
        listed.insert(e.name);
        snap.sources.append(makeSource(e, enabled));
    };
    if (group) {
        // The group's order is kept. A method the group names but the available list lacks still
        // gets an entry, though without a language.
        for (const QString &name : *group) {
            auto it = std::find_if(available.cbegin(), available.cend(), [&](const Entry &e) { return e.name == name; });
            add(it != available.cend() ? *it : fcitxEntryNamed(name), true);
        }
    }
    for (const Entry &e : available)
        add(e, !group);
    // The current method is added by name only when one of the two lists could not be had. When
    // both are known they are taken as complete, and a current method outside them stays unlisted.
    if (!snap.current.isEmpty() && !listed.contains(snap.current) && (!haveAvailable || !group))
        add(fcitxEntryNamed(snap.current), true);
    return snap;
}

// Nothing is cached: each call asks the framework again, so a switch made by the user elsewhere is
// seen.
KTDBusInputSourceService::Private::Snapshot KTDBusInputSourceService::Private::snapshot() const
{
    switch (framework) {
    case Framework::IBus:
        return ibusSnapshot();
    case Framework::Fcitx5:
        return fcitxSnapshot();
    case Framework::None:
        break;
    }
    return {};
}

// ---------------------------------------------------------------------------

KTDBusInputSourceService::KTDBusInputSourceService()
    : KTDBusInputSourceService(Options())
{
}

// Ends with framework None when no framework answers. The object can still be used then: the
// queries give null or empty results and selecting fails.
KTDBusInputSourceService::KTDBusInputSourceService(const Options &options)
    : d(std::make_unique<Private>())
{
    d->options = options;
    // Zero and negative values are replaced because QtDBus reads -1 as its own default time-out,
    // far too long for a blocking call.
    if (d->options.timeoutMs <= 0)
        d->options.timeoutMs = 300;
    // Qt's D-Bus connections need the application object's event machinery.
    if (!QCoreApplication::instance())
        return;
    // A null address means "look in the environment", while an empty but non-null one switches
    // this framework off.
    const QString ibus = options.ibusAddress.isNull() ? ibusAddressFromEnvironment() : options.ibusAddress;
    if (!ibus.isEmpty() && d->connectTo(ibus, Framework::IBus))
        return;
    // Reached only when IBus was not found. The same rule for null and empty addresses holds here.
    const QString session = options.sessionAddress.isNull() ? sessionBusAddressFromEnvironment() : options.sessionAddress;
    if (!session.isEmpty())
        d->connectTo(session, Framework::Fcitx5);
}

KTDBusInputSourceService::~KTDBusInputSourceService()
{
    // At process exit the application object may be gone, and Qt's connection
    // registry with it: leave the connection to the exit then.
    if (!d->connectionName.isEmpty() && QCoreApplication::instance())
        QDBusConnection::disconnectFromBus(d->connectionName);
}

KTDBusInputSourceService::Framework KTDBusInputSourceService::framework() const
{
    return d->framework;
}

bool KTDBusInputSourceService::provides(Service service) const
{
    if (d->framework == Framework::None)
        return false;
    switch (service) {
    case CurrentKeyboardInputSource:
        return d->hasCurrent();
    case CurrentASCIICapableKeyboardInputSource:
        // A list is enough, because without a known current source the answer can still be an
        // enabled or installed layout.
        return d->hasCurrent() || d->hasList();
    case InputSourceForLanguage:
    case CreateInputSourceList:
        return d->hasList();
    case SelectInputSource:
        return d->hasSelect();
    // Properties are stored in the source object, so no member of the framework is needed.
    case GetInputSourceProperty:
        return true;
    }
    return false;
}

KTInputSourceRef KTDBusInputSourceService::copyCurrentKeyboardInputSource()
{
    if (!provides(CurrentKeyboardInputSource))
        return nullptr;
    KTInputSourceRef current;
    if (d->framework == Framework::IBus) {
        // The global engine describes itself, and counts as enabled.
        if (const auto e = d->ibusCurrent())
            current = d->makeSource(*e, true);
    } else {
        // fcitx5 reports just the current method's name, so its properties have to come from the
        // snapshot. IBus needs no list here, which saves calls.
        const Private::Snapshot snap = d->snapshot();
        for (const KTInputSourceRef &s : snap.sources)
            if (s->identifier == snap.current)
                current = s;
    }
    // Remembered so that copyCurrentASCIICapableKeyboardInputSource can return to this layout
    // after a switch to an input method.
    if (current && current->property(KTInputSourcePropertyIsASCIICapable).toBool())
        d->lastASCII = current->identifier;
    return current;
}

KTInputSourceRef KTDBusInputSourceService::copyCurrentASCIICapableKeyboardInputSource()
{
    if (!provides(CurrentASCIICapableKeyboardInputSource))
        return nullptr;
    // The choice goes from the current source, if it is ASCII-capable, to the last such source
    // seen, then the first enabled one, then an installed one.
    const Private::Snapshot snap = d->snapshot();
    auto ascii = [](const KTInputSourceRef &s) { return s->property(KTInputSourcePropertyIsASCIICapable).toBool(); };
    auto enabled = [](const KTInputSourceRef &s) { return s->property(KTInputSourcePropertyIsEnabled).toBool(); };
    KTInputSourceRef current, last, firstEnabled;
    for (const KTInputSourceRef &s : snap.sources) {
        if (s->identifier == snap.current)
            current = s;
        // The remembered source counts only while it is still enabled, so a layout removed since
        // then is not offered.
        if (!ascii(s) || !enabled(s))
            continue;
        if (s->identifier == d->lastASCII)
            last = s;
        if (!firstEnabled)
            firstEnabled = s;
    }
    if (current && ascii(current)) {
        d->lastASCII = current->identifier;
        return current;
    }
    if (last)
        return last;
    if (firstEnabled)
        return firstEnabled;
    // None enabled: an installed layout the framework can switch to, one for
    // the current source's language first (the keyboard it types on).
    const QStringList languages =
        current ? current->property(KTInputSourcePropertyLanguages).toStringList() : QStringList();
    KTInputSourceRef fallback;
    for (const KTInputSourceRef &s : snap.sources) {
        // For fcitx5 nothing gets past this test, since there only enabled sources can be selected
        // and no enabled one was ASCII-capable. The search matters for IBus.
        if (!ascii(s) || !s->property(KTInputSourcePropertyIsSelectCapable).toBool())
            continue;
        const QStringList own = s->property(KTInputSourcePropertyLanguages).toStringList();
        // With "mozc-jp" (ja) current and the layouts "xkb:us::eng" and "xkb:jp::jpn" merely
        // installed, this picks the second, since both languages are "ja". Without a match the
        // first layout is the fallback.
        if (!languages.isEmpty() && !own.isEmpty() && languages.first() == own.first())
            return s;
        if (!fallback)
            fallback = s;
    }
    return fallback;
}

KTInputSourceRef KTDBusInputSourceService::copyInputSourceForLanguage(const QString &language)
{
    if (!provides(InputSourceForLanguage))
        return nullptr;
    // Reduced in the same way as the sources' own languages, so "ja_JP" and "jpn" both match "ja".
    const QString wanted = baseLanguage(language);
    if (wanted.isEmpty())
        return nullptr;
    const Private::Snapshot snap = d->snapshot();
    // An input method of the language (the current one first) before a plain
    // keyboard layout of it: asked for "ja", answer Japanese input.
    KTInputSourceRef inputMethod, layout;
    for (const KTInputSourceRef &s : snap.sources) {
        if (!s->property(KTInputSourcePropertyIsEnabled).toBool() ||
            !s->property(KTInputSourcePropertyLanguages).toStringList().contains(wanted))
            continue;
        const bool isLayout = s->identifier.startsWith(QLatin1String("xkb:")) ||
                              s->identifier.startsWith(QLatin1String("keyboard-"));
        // A reference, so the assignment below fills whichever of the two candidates fits this
        // source.
        KTInputSourceRef &slot = isLayout ? layout : inputMethod;
        // The first match holds its place unless the current source turns up later in the list.
        if (!slot || s->identifier == snap.current)
            slot = s;
    }
    return inputMethod ? inputMethod : layout;
}

bool KTDBusInputSourceService::selectInputSource(const KTInputSourceRef &source)
{
    // The flag was fixed when the source was made, so a source from an older snapshot is judged by
    // the state of that time.
    if (!source || source->identifier.isEmpty() || !provides(SelectInputSource) ||
        !source->property(KTInputSourcePropertyIsSelectCapable).toBool())
        return false;
    const QString method = d->framework == Framework::IBus ? QStringLiteral("SetGlobalEngine")
                                                           : QStringLiteral("SetCurrentIM");
    // The reply carries nothing of use; having a value at all shows that the framework accepted
    // the call.
    if (!d->call(method, {source->identifier}))
        return false;
    // A selected layout is remembered at once, without waiting for it to be seen as current.
    if (source->property(KTInputSourcePropertyIsASCIICapable).toBool())
        d->lastASCII = source->identifier;
    return true;
}

QVariant KTDBusInputSourceService::inputSourceProperty(const KTInputSourceRef &source, const QString &key)
{
    // Reads the stored properties without a D-Bus call; a null source gives an invalid QVariant.
    return source ? source->property(key) : QVariant();
}

QList<KTInputSourceRef> KTDBusInputSourceService::createInputSourceList(const QVariantMap &filter,
                                                                        bool includeAllInstalled)
{
    if (!provides(CreateInputSourceList))
        return {};
    // The snapshot is passed on whole, with sources that are not enabled; narrowing it is left to
    // matchingSources.
    return matchingSources(d->snapshot().sources, filter, includeAllInstalled);
}

// ---------------------------------------------------------------------------

QString KTDBusInputSourceService::ibusAddressFromEnvironment()
{
    // An address set in the environment goes before the files the daemon writes.
    if (const QString env = qEnvironmentVariable("IBUS_ADDRESS"); !env.isEmpty())
        return env;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    QString machineId;
    for (const char *file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile f(QString::fromLatin1(file));
        if (f.open(QIODevice::ReadOnly)) {
            // A machine id has 32 hexadecimal digits, so 64 bytes hold it with its line end, which
            // trimmed removes. An empty file lets the loop try the next one.
            machineId = QString::fromLatin1(f.read(64)).trimmed();
            if (!machineId.isEmpty())
                break;
        }
    }
    const QStringList files = ibusAddressFiles(configHome, machineId, qEnvironmentVariable("DISPLAY"),
                                               qEnvironmentVariable("WAYLAND_DISPLAY"));
    // The files come in order of preference, Wayland before X; one that is missing or holds no
    // address is passed over.
    for (const QString &file : files)
        if (const QString address = ibusAddressFromFile(file); !address.isEmpty())
            return address;
    return {};
}

QString KTDBusInputSourceService::ibusAddressFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The file is a few short lines; anything much larger is not one.
    const QByteArray data = f.read(64 * 1024);
    for (const QByteArray &raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("IBUS_ADDRESS=")) {
            // "IBUS_ADDRESS=" has 13 characters. The cut is made by length because the address
            // contains further equals signs, as in "unix:path=".
            const QString address = QString::fromUtf8(line.mid(13)).trimmed();
            if (!address.isEmpty())
                return address;
        }
    }
    return {};
}

QStringList KTDBusInputSourceService::ibusAddressFiles(const QString &configHome, const QString &machineId,
                                                       const QString &display, const QString &waylandDisplay)
{
    // Both parts go into every file name, so without either there is nothing to try.
    if (machineId.isEmpty() || configHome.isEmpty())
        return {};
    const QString dir = configHome + QStringLiteral("/ibus/bus/");
    QStringList out;
    // WAYLAND_DISPLAY may be an absolute socket path, which cannot form part of a file name.
    if (!waylandDisplay.isEmpty() && !waylandDisplay.contains(u'/'))
        out.append(dir + machineId + QStringLiteral("-unix-") + waylandDisplay);
    // An X display "host:number.screen"; the daemon names the file after the
    // host ("unix" when local) and the display number.
    const QString x = display.isEmpty() ? QStringLiteral(":0.0") : display;
    // The last colon is taken, so that colons in the host part stay with the host.
    const qsizetype colon = x.lastIndexOf(u':');
    if (colon >= 0) {
        QString host = x.left(colon);
        if (host.isEmpty())
            host = QStringLiteral("unix");
        // ":0.0" has an empty host and the number "0.0", cut to "0", so the name ends in
        // "-unix-0"; "localhost:10.0" ends in "-localhost-10".
        const QString number = x.mid(colon + 1).section(u'.', 0, 0);
        // A slash in either part would make the path lead into another directory.
        if (!number.isEmpty() && !host.contains(u'/') && !number.contains(u'/'))
            out.append(dir + machineId + u'-' + host + u'-' + number);
    }
    return out;
}

QString KTDBusInputSourceService::sessionBusAddressFromEnvironment()
{
    if (const QString env = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); !env.isEmpty())
        return env;
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty()) {
        const QString socket = runtime + QStringLiteral("/bus");
        // The socket is tested first, so that without one the address is empty and the constructor
        // does not try to connect.
        if (QFileInfo::exists(socket))
            return QStringLiteral("unix:path=") + socket;
    }
    return {};
}
