// The D-Bus input-source backend against fake IBus and fcitx5 services on
// private buses started by the test.
#include "../../Platform/UI/PrivateBus.h"
#include "Classes/JapaneseText/KTDBusInputSourceService.h"
#include "Classes/JapaneseText/KTKeyScriptChanger.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// ---- wire types the fakes send ----------------------------------------------

// A serialized IBus engine description.
struct FakeEngineDesc {
    // Only the members the tests vary; the streaming operator fills the rest of the structure with
    // fixed values.
    QString name, language, layout;
};

// Receivers read this structure by position, so the order must not change: the type name and an
// attachment map come first, then the name third, the language sixth and the layout tenth. The
// empty strings hold the places of members no test looks at; dropping one would change the D-Bus
// signature.
QDBusArgument &operator<<(QDBusArgument &arg, const FakeEngineDesc &e)
{
    arg.beginStructure();
    arg << QStringLiteral("IBusEngineDesc") << QVariantMap();
    arg << e.name << (e.name + QStringLiteral(" (long)")) << QStringLiteral("description") << e.language
        << QStringLiteral("GPL") << QStringLiteral("author") << QStringLiteral("icon") << e.layout << 0u
        << QString() << QString() << QString() << QString() << QString() << QStringLiteral("1.0") << QString()
        << QString();
    arg.endStructure();
    return arg;
}

// qDBusRegisterMetaType demands a reading operator as well, but the fakes only send this type, so
// nothing is extracted.
const QDBusArgument &operator>>(const QDBusArgument &arg, FakeEngineDesc &)
{
    return arg;
}

// A fcitx5 input method entry.
struct FakeIM {
    // The name doubles as unique name, display name and native name when the entry is sent.
    QString name, language;
};

// Six strings and a boolean, in the order the controller's entries have. The label is the first
// two letters of the name, so "mozc" is labelled "mo".
QDBusArgument &operator<<(QDBusArgument &arg, const FakeIM &im)
{
    arg.beginStructure();
    arg << im.name << im.name << im.name << QStringLiteral("icon") << im.name.left(2) << im.language << false;
    arg.endStructure();
    return arg;
}

// Present only because registration needs the pair of operators; no test receives this type.
const QDBusArgument &operator>>(const QDBusArgument &arg, FakeIM &)
{
    return arg;
}

// One (input method, layout) item of a fcitx5 group.
struct FakeGroupItem {
    QString name, layout;
};

// The group reply is an array of these string pairs, so each item must be a structure of its own.
QDBusArgument &operator<<(QDBusArgument &arg, const FakeGroupItem &item)
{
    arg.beginStructure();
    arg << item.name << item.layout;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, FakeGroupItem &)
{
    return arg;
}

} // namespace

// googletest finds PrintTo by argument-dependent lookup, so the overloads have to live in the
// namespace of QString, which is configurable in Qt builds.
QT_BEGIN_NAMESPACE
// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
QT_END_NAMESPACE

Q_DECLARE_METATYPE(FakeEngineDesc)
Q_DECLARE_METATYPE(FakeIM)
Q_DECLARE_METATYPE(FakeGroupItem)

namespace {

// ---- a fake framework object ------------------------------------------------

// An object on a bus whose methods and properties are handlers the test sets.
// A handler answering nothing makes the call fail with an error. It serves its
// calls on a thread of its own, since the backend's calls block the main one.
class FakeObject : public QDBusVirtualObject {
public:
    using Handler = std::function<std::optional<QVariantList>(const QVariantList &)>;

    // Connection names are process-wide in QtDBus, and connecting again under a used name would
    // return the existing connection. Building the name from the object's address gives each
    // living fake its own connection, even when two sit on the same bus.
    FakeObject(QString busAddress, QString service, QString path, QString interface)
        : m_service(std::move(service)), m_path(std::move(path)), m_interface(std::move(interface)),
          m_connectionName(QStringLiteral("fake-%1").arg(quintptr(this)))
    {
        // The object moves to the running thread before it is registered, because QtDBus delivers
        // calls on the thread the object belongs to. Left on the main thread, it could not answer
        // while a test blocks there in a call.
        m_thread.start();
        moveToThread(&m_thread);
        QDBusConnection c = QDBusConnection::connectToBus(busAddress, m_connectionName);
        // The service name is claimed last, so whoever sees the name finds the object already in
        // place. A failure at any step leaves m_registered false.
        m_registered = c.isConnected() && c.registerVirtualObject(m_path, this, QDBusConnection::SingleNode) &&
                       c.registerService(m_service);
    }

    ~FakeObject() override
    {
        // Refers to the connection opened in the constructor by its name; it does not open another
        // one.
        QDBusConnection c(m_connectionName);
        c.unregisterService(m_service);
        c.unregisterObject(m_path);
        QDBusConnection::disconnectFromBus(m_connectionName);
        // The thread must have ended before the members go, since handlers run on it and a QThread
        // may not be destroyed while running.
        m_thread.quit();
        m_thread.wait();
    }

    bool registered() const { return m_registered; }

    // Handlers are looked up on the fake's own thread while tests set them from the main one,
    // hence the lock. Setting a name again replaces its handler.
    void setMethod(const QString &name, Handler h)
    {
        QMutexLocker lock(&m_mutex);
        m_methods[name] = std::move(h);
    }
    void setProperty(const QString &name, Handler h)
    {
        QMutexLocker lock(&m_mutex);
        m_properties[name] = std::move(h);
    }
    // Erases the name from both maps, so a caller need not know which kind it was; an unknown name
    // is ignored. The member disappears from the introspection data too, and later calls to it get
    // UnknownMethod.
    void remove(const QString &name)
    {
        QMutexLocker lock(&m_mutex);
        m_methods.erase(name);
        m_properties.erase(name);
    }
    // Never answers a call (introspection still works).
    void setSilent(bool on) { m_silent = on; }

    // Lists just the names that currently have handlers, without argument signatures, so a client
    // can learn what is offered without calling it. It takes m_mutex itself and must not be called
    // with that lock held.
    QString introspect(const QString &) const override
    {
        QMutexLocker lock(&m_mutex);
        QString xml = QStringLiteral("<interface name=\"%1\">").arg(m_interface);
        for (const auto &[name, h] : m_methods)
            xml += QStringLiteral("<method name=\"%1\"/>").arg(name);
        for (const auto &[name, h] : m_properties)
            xml += QStringLiteral("<property name=\"%1\" type=\"v\" access=\"read\"/>").arg(name);
        return xml + QStringLiteral("</interface>");
    }

    // Calls received, answered or not.
    int received() const { return m_received; }

    // Runs on the fake's thread. A call is counted first, then dropped if silent, answered as
    // introspection, or passed to a property or method handler; what the handler returned decides
    // between a reply and an error.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        ++m_received;
        // Returning true tells QtDBus that the message is dealt with, so no error goes back and
        // the caller waits out its time-out. The check precedes the others, so an Introspect call
        // arriving here stays unanswered as well.
        if (m_silent)
            return true;
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable") &&
            message.member() == QLatin1String("Introspect")) {
            connection.send(message.createReply(QStringLiteral("<node>") + introspect(m_path) + QStringLiteral("</node>")));
            return true;
        }
        std::optional<QVariantList> reply;
        // Keeps two failures apart: a handler that declined gives Failed, while a name without a
        // handler gives UnknownMethod.
        bool known = false;
        {
            // The handler itself runs under this lock, so it must not call setMethod, setProperty,
            // remove or introspect on the same object: the mutex is not recursive and the thread
            // would block itself. Sending the reply happens after the lock is released.
            QMutexLocker lock(&m_mutex);
            const QVariantList args = message.arguments();
            // Only Get for this object's own interface is served. GetAll or Set matches neither
            // branch and ends as UnknownMethod.
            if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
                message.member() == QLatin1String("Get") && args.size() == 2 && args[0].toString() == m_interface) {
                if (auto it = m_properties.find(args[1].toString()); it != m_properties.end()) {
                    known = true;
                    // Get replies with a variant, so the handler's first value is wrapped in one.
                    // An empty list leaves reply unset and counts as a failure, unlike for
                    // methods, where it is a valid answer without arguments.
                    if (auto value = it->second({}); value && !value->isEmpty())
                        reply = QVariantList{QVariant::fromValue(QDBusVariant(value->first()))};
                }
            } else if (message.interface().isEmpty() || message.interface() == m_interface) {
                // D-Bus lets a caller leave the interface out, so an empty one is matched by
                // member name alone.
                if (auto it = m_methods.find(message.member()); it != m_methods.end()) {
                    known = true;
                    reply = it->second(args);
                }
            }
        }
        // Tests whether there is an answer, not whether it has content: a setter returns an
        // engaged but empty list and gets a normal, empty reply.
        if (reply)
            connection.send(message.createReply(*reply));
        else
            connection.send(message.createErrorReply(
                known ? QStringLiteral("org.freedesktop.DBus.Error.Failed")
                      : QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                QStringLiteral("not here")));
        return true;
    }

private:
    QString m_service, m_path, m_interface, m_connectionName;
    bool m_registered = false;
    // Written by the test and read on the serving thread, as the counter below is the other way
    // round, so both are atomic.
    std::atomic<bool> m_silent = false;
    std::atomic<int> m_received = 0;
    // Guards the two handler maps; mutable because introspect() is const.
    mutable QMutex m_mutex;
    std::map<QString, Handler> m_methods, m_properties;
    // Being the last member it is destroyed first, which is allowed only because the destructor
    // has already stopped it.
    QThread m_thread;
};

// ---- the fake frameworks ----------------------------------------------------

// The state of a fake framework, shared with its handlers.
struct FrameworkState {
    // Guards both members below: handlers use them on the fake's thread while the test reads them
    // on the main one.
    QMutex mutex;
    QString current;
    // The selections a client made and the fake accepted, oldest first. A refused request leaves
    // no entry.
    QStringList selections;

    QString getCurrent()
    {
        QMutexLocker lock(&mutex);
        return current;
    }
    // Changes the current source behind the client's back, as a user switching by hand would, and
    // so adds nothing to selections.
    void setCurrent(const QString &name)
    {
        QMutexLocker lock(&mutex);
        current = name;
    }
    QStringList getSelections()
    {
        QMutexLocker lock(&mutex);
        return selections;
    }
};

const QList<FakeEngineDesc> kEngines = {
    {QStringLiteral("xkb:jp::jpn"), QStringLiteral("ja"), QStringLiteral("jp")},
    {QStringLiteral("xkb:us::eng"), QStringLiteral("en"), QStringLiteral("us")},
    {QStringLiteral("xkb:ru::rus"), QStringLiteral("ru"), QStringLiteral("ru")},
    {QStringLiteral("mozc-jp"), QStringLiteral("ja"), QStringLiteral("default")},
    {QStringLiteral("anthy"), QStringLiteral("jpn"), QStringLiteral("jp")}, // three-letter code
};

// IBus as a daemon of today (properties) or of old (List* and GetGlobalEngine).
struct FakeIBus {
    // Connects and registers while the members are being initialized, before any handler exists.
    // Clients must therefore be created only after the constructor has finished.
    FakeObject object;
    // Shared because the handlers stored in object keep their own reference, and object, declared
    // earlier, outlives this member during destruction.
    std::shared_ptr<FrameworkState> state = std::make_shared<FrameworkState>();

    FakeIBus(const QString &address, QStringList active, const QString &current, bool legacy)
        : object(address, QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"),
                 QStringLiteral("org.freedesktop.IBus"))
    {
        state->current = current;
        // The handlers capture this copy and not the fake itself, so they depend only on the
        // shared state.
        auto st = state;
        // Looks a name up in kEngines. Unknown names give nothing, which the callers turn into a
        // skipped entry or an error reply.
        auto desc = [](const QString &name) -> std::optional<FakeEngineDesc> {
            for (const FakeEngineDesc &e : kEngines)
                if (e.name == name)
                    return e;
            return std::nullopt;
        };
        // The engines named, in that order; all of them without names.
        auto list = [desc](const QStringList &names) {
            // Each engine is stored as a variant, so the list goes over the bus as an array of
            // variants, not as an array of structures.
            QVariantList out;
            if (names.isEmpty())
                for (const FakeEngineDesc &e : kEngines)
                    out.append(QVariant::fromValue(e));
            for (const QString &name : names)
                if (const auto e = desc(name))
                    out.append(QVariant::fromValue(*e));
            return out;
        };
        const QVariantList all = list({});
        // An empty list of names means all engines to list(), so no active engines has to be
        // handled here; otherwise all five would be reported as enabled.
        const QVariantList activeList = active.isEmpty() ? QVariantList() : list(active);
        // Looks at the state on each call, so a later SetGlobalEngine or setCurrent shows at once.
        // As a method result the engine arrives in one variant; as a property, handleMessage wraps
        // it once more and it arrives in two.
        auto global = [st, desc]() -> std::optional<QVariant> {
            const auto e = desc(st->getCurrent());
            if (!e)
                return std::nullopt;
            return QVariant::fromValue(QDBusVariant(QVariant::fromValue(*e)));
        };
        if (legacy) {
            object.setMethod(QStringLiteral("ListEngines"), [all](const QVariantList &) {
                // The explicit QVariant makes the whole list one reply argument. Spread out, the
                // five engines would become five separate arguments.
                return std::optional<QVariantList>(QVariantList{QVariant(all)});
            });
            object.setMethod(QStringLiteral("ListActiveEngines"), [activeList](const QVariantList &) {
                return std::optional<QVariantList>(QVariantList{QVariant(activeList)});
            });
            object.setMethod(QStringLiteral("GetGlobalEngine"), [global](const QVariantList &) -> std::optional<QVariantList> {
                if (auto g = global())
                    return QVariantList{*g};
                return std::nullopt;
            });
        } else {
            object.setProperty(QStringLiteral("Engines"), [all](const QVariantList &) {
                return std::optional<QVariantList>(QVariantList{QVariant(all)});
            });
            object.setProperty(QStringLiteral("ActiveEngines"), [activeList](const QVariantList &) {
                return std::optional<QVariantList>(QVariantList{QVariant(activeList)});
            });
            object.setProperty(QStringLiteral("GlobalEngine"), [global](const QVariantList &) -> std::optional<QVariantList> {
                if (auto g = global())
                    return QVariantList{*g};
                return std::nullopt;
            });
        }
        // Offered in both modes. A wrong argument count or an unknown engine is answered with an
        // error and changes nothing, while an installed engine is accepted even if it is not among
        // the active ones.
        object.setMethod(QStringLiteral("SetGlobalEngine"), [st, desc](const QVariantList &args) -> std::optional<QVariantList> {
            if (args.size() != 1 || !desc(args[0].toString()))
                return std::nullopt;
            // Held over both updates so that a reader never sees one without the other. The
            // members are written directly because setCurrent() would lock the same mutex again.
            QMutexLocker lock(&st->mutex);
            st->current = args[0].toString();
            st->selections.append(st->current);
            return QVariantList{};
        });
    }
};

// The same mix as the IBus list: three plain layouts, here prefixed with "keyboard-", and two
// Japanese input methods.
const QList<FakeIM> kInputMethods = {
    {QStringLiteral("keyboard-jp"), QStringLiteral("ja")}, {QStringLiteral("keyboard-us"), QStringLiteral("en")},
    {QStringLiteral("keyboard-ru"), QStringLiteral("ru")}, {QStringLiteral("mozc"), QStringLiteral("ja")},
    {QStringLiteral("anthy"), QStringLiteral("ja")},
};

struct FakeFcitx {
    // Registered before its handlers are set, as in the IBus fake, so the service under test has
    // to be created after this object is complete.
    FakeObject object;
    std::shared_ptr<FrameworkState> state = std::make_shared<FrameworkState>();

    FakeFcitx(const QString &address, const QStringList &group, const QString &current)
        : object(address, QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                 QStringLiteral("org.fcitx.Fcitx.Controller1"))
    {
        state->current = current;
        auto st = state;
        object.setMethod(QStringLiteral("CurrentInputMethod"), [st](const QVariantList &) {
            return std::optional<QVariantList>(QVariantList{st->getCurrent()});
        });
        object.setMethod(QStringLiteral("AvailableInputMethods"), [](const QVariantList &) {
            return std::optional<QVariantList>(QVariantList{QVariant::fromValue(kInputMethods)});
        });
        object.setMethod(QStringLiteral("CurrentInputMethodGroup"), [](const QVariantList &) {
            return std::optional<QVariantList>(QVariantList{QStringLiteral("Default")});
        });
        // Answers for the one group that CurrentInputMethodGroup names and refuses others. The
        // reply has two arguments, the group's layout and the array of its items in the order
        // given to the constructor.
        object.setMethod(QStringLiteral("InputMethodGroupInfo"), [group](const QVariantList &args) -> std::optional<QVariantList> {
            if (args.size() != 1 || args[0].toString() != QLatin1String("Default"))
                return std::nullopt;
            QList<FakeGroupItem> items;
            for (const QString &name : group)
                items.append({name, QStringLiteral("jp")});
            return QVariantList{QStringLiteral("jp"), QVariant::fromValue(items)};
        });
        // Accepts any name, even one that is not in the group. A test that sees no such selection
        // recorded therefore knows that the service itself held the request back.
        object.setMethod(QStringLiteral("SetCurrentIM"), [st](const QVariantList &args) -> std::optional<QVariantList> {
            if (args.size() != 1)
                return std::nullopt;
            QMutexLocker lock(&st->mutex);
            st->current = args[0].toString();
            st->selections.append(st->current);
            return QVariantList{};
        });
    }
};

// ---- fixture ------------------------------------------------------------------

QStringList identifiers(const QList<KTInputSourceRef> &sources)
{
    // Keeps the order of the sources, which the comparisons depend on. The entries must not be
    // null.
    QStringList out;
    for (const KTInputSourceRef &s : sources)
        out.append(s->identifier);
    return out;
}

// A missing source becomes a readable value, so a failed lookup is reported as a mismatch and not
// as a crash on a null pointer.
QString idOf(const KTInputSourceRef &s)
{
    return s ? s->identifier : QStringLiteral("<none>");
}

class DBusInputSource : public ::testing::Test {
protected:
    // Inherited by the parameterized suite, so it can run more than once in a process; the
    // existing application object is then kept and the repeated registrations do no harm.
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
        // must outlast this function.
        static int argc = 1;
        static char arg0[] = "DBusInputSource_test";
        static char *argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        // QtDBus can only marshal custom types it has been told about. The list types are
        // registered where a reply carries a typed array; IBus engines travel as single variants
        // and need no list type.
        qDBusRegisterMetaType<FakeEngineDesc>();
        qDBusRegisterMetaType<FakeIM>();
        qDBusRegisterMetaType<QList<FakeIM>>();
        qDBusRegisterMetaType<FakeGroupItem>();
        qDBusRegisterMetaType<QList<FakeGroupItem>>();
    }

    // Both addresses are set explicitly, so the framework running on the developer's own desktop
    // does not get into the result. fcitxOnly() does the same the other way round.
    static KTDBusInputSourceService::Options ibusOnly(const QString &address)
    {
        KTDBusInputSourceService::Options o;
        o.ibusAddress = address;
        o.sessionAddress = QStringLiteral("");
        return o;
    }
    static KTDBusInputSourceService::Options fcitxOnly(const QString &address)
    {
        KTDBusInputSourceService::Options o;
        o.ibusAddress = QStringLiteral("");
        o.sessionAddress = address;
        return o;
    }
};

// A running private bus named var, or the test is skipped.
#define START_BUS(var)                                                                                                 \
    auto var = std::make_unique<PrivateBus>();                                                                         \
    if (var->address().isEmpty())                                                                                      \
    GTEST_SKIP() << "dbus-daemon cannot start here"

// ---- IBus -----------------------------------------------------------------------

class DBusInputSourceIBus : public DBusInputSource, public ::testing::WithParamInterface<bool> {};

TEST_P(DBusInputSourceIBus, MapsEnginesToInputSources)
{
    // Skipping returns from the enclosing function, so the macro belongs directly in the test
    // body. Declared first, the bus also outlives the fake and the service that use it.
    START_BUS(bus);
    FakeIBus ibus(bus->address(), {QStringLiteral("mozc-jp"), QStringLiteral("xkb:jp::jpn")}, QStringLiteral("mozc-jp"),
                  GetParam());
    ASSERT_TRUE(ibus.object.registered());
    KTDBusInputSourceService svc(ibusOnly(bus->address()));
    ASSERT_EQ(svc.framework(), KTDBusInputSourceService::Framework::IBus);
    for (auto s : {KTInputSourceService::CurrentKeyboardInputSource,
                   KTInputSourceService::CurrentASCIICapableKeyboardInputSource,
                   KTInputSourceService::InputSourceForLanguage, KTInputSourceService::SelectInputSource,
                   KTInputSourceService::GetInputSourceProperty, KTInputSourceService::CreateInputSourceList})
        EXPECT_TRUE(svc.provides(s)) << s;

    const KTInputSourceRef current = svc.copyCurrentKeyboardInputSource();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->identifier, QStringLiteral("mozc-jp"));

    // What the service must derive from an engine's name, language and place in the active list.
    // In these rows the bundle is the name up to its first ':' or '-', so "mozc-jp" gives "mozc"
    // and "xkb:us::eng" gives "xkb". The three-letter "jpn" of anthy must come out as "ja", and
    // the Russian layout is not ASCII capable.
    struct Row {
        const char *id;
        bool ascii, enabled, inputMode;
        const char *bundle, *language;
    };
    const Row rows[] = {
        {"mozc-jp", false, true, true, "mozc", "ja"},     {"xkb:jp::jpn", true, true, false, "xkb", "ja"},
        {"xkb:us::eng", true, false, false, "xkb", "en"}, {"xkb:ru::rus", false, false, false, "xkb", "ru"},
        {"anthy", false, false, true, "anthy", "ja"},
    };
    // The second argument asks for installed sources too, hence all five; with false, further
    // down, only the two active ones are returned.
    const QList<KTInputSourceRef> all = svc.createInputSourceList({}, true);
    ASSERT_EQ(all.size(), 5);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id);
        auto it = std::find_if(all.cbegin(), all.cend(), [&](const KTInputSourceRef &s) {
            return s->identifier == QLatin1String(row.id);
        });
        ASSERT_NE(it, all.cend());
        const KTInputSourceRef &s = *it;
        EXPECT_EQ(svc.inputSourceProperty(s, KTInputSourcePropertyID).toString(), QLatin1String(row.id));
        EXPECT_EQ(svc.inputSourceProperty(s, KTInputSourcePropertyIsASCIICapable).toBool(), row.ascii);
        EXPECT_EQ(svc.inputSourceProperty(s, KTInputSourcePropertyIsEnabled).toBool(), row.enabled);
        // IBus switches to any engine it has, enabled or not.
        EXPECT_TRUE(svc.inputSourceProperty(s, KTInputSourcePropertyIsSelectCapable).toBool());
        EXPECT_EQ(svc.inputSourceProperty(s, KTInputSourcePropertyBundleID).toString(), QLatin1String(row.bundle));
        EXPECT_EQ(svc.inputSourceProperty(s, KTInputSourcePropertyLanguages).toStringList(),
                  QStringList{QLatin1String(row.language)});
        // Only input methods have an input mode. For a plain layout the property is an invalid
        // variant.
        EXPECT_EQ(svc.inputSourceProperty(s, KTInputSourcePropertyInputMode).isValid(), row.inputMode);
    }

    // The order is that of the daemon's active list, not the order in which the engines are
    // installed.
    EXPECT_EQ(identifiers(svc.createInputSourceList({}, false)),
              (QStringList{QStringLiteral("mozc-jp"), QStringLiteral("xkb:jp::jpn")}));
    // A source has to match each of these properties. The enabled Japanese layout fails on the
    // bundle, which leaves the input method alone.
    const QVariantMap japaneseMode = {
        {KTInputSourcePropertyBundleID, QStringLiteral("mozc")},
        {KTInputSourcePropertyInputMode, KTKeyScriptChanger::japaneseInputModeIdentifier()},
        {KTInputSourcePropertyIsSelectCapable, true},
        {KTInputSourcePropertyIsEnabled, true},
    };
    EXPECT_EQ(identifiers(svc.createInputSourceList(japaneseMode, false)), QStringList{QStringLiteral("mozc-jp")});
    EXPECT_EQ(idOf(svc.copyInputSourceForLanguage(QStringLiteral("ja"))), QStringLiteral("mozc-jp"));
    // The region is ignored in the match: "ja_JP" finds the same source as "ja".
    EXPECT_EQ(idOf(svc.copyInputSourceForLanguage(QStringLiteral("ja_JP"))), QStringLiteral("mozc-jp"));
    EXPECT_EQ(idOf(svc.copyInputSourceForLanguage(QStringLiteral("en"))), QStringLiteral("<none>")); // not enabled
    // The current engine is an input method and so not ASCII capable; the answer is the enabled
    // Latin layout.
    EXPECT_EQ(idOf(svc.copyCurrentASCIICapableKeyboardInputSource()), QStringLiteral("xkb:jp::jpn"));
}

TEST_P(DBusInputSourceIBus, SelectsTheGlobalEngine)
{
    START_BUS(bus);
    FakeIBus ibus(bus->address(), {QStringLiteral("mozc-jp"), QStringLiteral("xkb:jp::jpn")}, QStringLiteral("mozc-jp"),
                  GetParam());
    KTDBusInputSourceService svc(ibusOnly(bus->address()));
    ASSERT_TRUE(svc.isConnected());

    const KTInputSourceRef ascii = svc.copyCurrentASCIICapableKeyboardInputSource();
    ASSERT_TRUE(ascii);
    EXPECT_TRUE(svc.selectInputSource(ascii));
    // Looks at the daemon's state first and then asks the service, so both the request sent and
    // the answer read back are checked.
    EXPECT_EQ(ibus.state->getCurrent(), QStringLiteral("xkb:jp::jpn"));
    EXPECT_EQ(idOf(svc.copyCurrentKeyboardInputSource()), QStringLiteral("xkb:jp::jpn"));
    // With a layout current, the source for Japanese is still the input method.
    EXPECT_EQ(idOf(svc.copyInputSourceForLanguage(QStringLiteral("ja"))), QStringLiteral("mozc-jp"));

    // Sources the daemon refuses, or that cannot be selected, report failure.
    auto unknown = std::make_shared<KTInputSource>();
    unknown->identifier = QStringLiteral("no-such-engine");
    // Marked as selectable so that the request really goes to the daemon, whose error reply must
    // come back as false.
    unknown->properties = {{KTInputSourcePropertyIsSelectCapable, true}};
    EXPECT_FALSE(svc.selectInputSource(unknown));
    // A copy, so that clearing the flag leaves the shared source untouched. The daemon would
    // accept this engine, so the refusal has to come from the service.
    auto locked = std::make_shared<KTInputSource>(*ascii);
    locked->properties[KTInputSourcePropertyIsSelectCapable] = false;
    EXPECT_FALSE(svc.selectInputSource(locked));
    EXPECT_FALSE(svc.selectInputSource(nullptr));
    // One entry only. Had the locked source been sent, its identifier would appear here a second
    // time.
    EXPECT_EQ(ibus.state->getSelections(), QStringList{QStringLiteral("xkb:jp::jpn")});
}

// The parameter is the fake's legacy flag, so each test of this suite runs once against properties
// and once against the List methods.
INSTANTIATE_TEST_SUITE_P(PropertiesAndLegacyMethods, DBusInputSourceIBus, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Legacy" : "Properties"; });

TEST_F(DBusInputSource, KeyScriptChangerSwitchesToRomanAndBackOverIBus)
{
    START_BUS(bus);
    FakeIBus ibus(bus->address(), {QStringLiteral("mozc-jp"), QStringLiteral("xkb:jp::jpn")}, QStringLiteral("mozc-jp"),
                  false);
    auto svc = std::make_shared<KTDBusInputSourceService>(ibusOnly(bus->address()));
    ASSERT_TRUE(svc->isConnected());
    // The input source service is shared by the whole process, so it is put back at the end. Only
    // EXPECT checks follow, which do not leave the test early and skip that step.
    const auto previous = KTKeyScriptChanger::inputSourceService();
    KTKeyScriptChanger::setInputSourceService(svc);
    // A key script remembered by an earlier test would otherwise be what restoreKeyScript()
    // returns to.
    KTKeyScriptChanger::resetRememberedKeyScript();

    // Nothing remembered: the switch to roman remembers Japanese input.
    KTKeyScriptChanger::changeKeyScriptToRoman();
    EXPECT_EQ(ibus.state->getCurrent(), QStringLiteral("xkb:jp::jpn"));
    KTKeyScriptChanger::restoreKeyScript();
    EXPECT_EQ(ibus.state->getCurrent(), QStringLiteral("mozc-jp"));
    EXPECT_TRUE(KTKeyScriptChanger::isCurrentInputSourceGoogleIME());

    // Starting from the layout: store, switch (already roman), restore.
    ibus.state->setCurrent(QStringLiteral("xkb:jp::jpn"));
    KTKeyScriptChanger::storeCurrentKeyScript();
    // Roman input is already current, so the switch must not overwrite what was stored just
    // before.
    KTKeyScriptChanger::changeKeyScriptToRoman();
    KTKeyScriptChanger::restoreKeyScript();
    EXPECT_EQ(ibus.state->getCurrent(), QStringLiteral("xkb:jp::jpn"));
    // Restoring uses up the remembered key script, so a second restore has nothing to return to.
    EXPECT_FALSE(KTKeyScriptChanger::hasRememberedKeyScript());

    KTKeyScriptChanger::setInputSourceService(previous);
}

TEST_F(DBusInputSource, ASCIICapableSourceFallsBackSensibly)
{
    // The two blocks share the bus but not the fake: the first one must be gone, and the service
    // name free, before the second can claim it.
    START_BUS(bus);
    {
        // The last ASCII-capable source seen current wins over the first enabled one.
        FakeIBus ibus(bus->address(),
                      {QStringLiteral("mozc-jp"), QStringLiteral("xkb:us::eng"), QStringLiteral("xkb:jp::jpn")},
                      QStringLiteral("xkb:jp::jpn"), false);
        KTDBusInputSourceService svc(ibusOnly(bus->address()));
        // This query is what makes the service remember the layout: it sees an ASCII-capable
        // source as current.
        EXPECT_EQ(idOf(svc.copyCurrentASCIICapableKeyboardInputSource()), QStringLiteral("xkb:jp::jpn"));
        ibus.state->setCurrent(QStringLiteral("mozc-jp"));
        EXPECT_EQ(idOf(svc.copyCurrentASCIICapableKeyboardInputSource()), QStringLiteral("xkb:jp::jpn"));
        // The memory belongs to the service object. A new one has seen only the input method as
        // current, so it takes the first enabled layout, which is the US one.
        KTDBusInputSourceService fresh(ibusOnly(bus->address()));
        EXPECT_EQ(idOf(fresh.copyCurrentASCIICapableKeyboardInputSource()), QStringLiteral("xkb:us::eng"));
    }
    {
        // No layout enabled: an installed one of the current engine's language.
        FakeIBus ibus(bus->address(), {QStringLiteral("mozc-jp")}, QStringLiteral("mozc-jp"), false);
        KTDBusInputSourceService svc(ibusOnly(bus->address()));
        // The US layout is installed as well, but the current engine is Japanese, so the Japanese
        // layout is chosen. It is not enabled, yet IBus can still be switched to it.
        const KTInputSourceRef ascii = svc.copyCurrentASCIICapableKeyboardInputSource();
        EXPECT_EQ(idOf(ascii), QStringLiteral("xkb:jp::jpn"));
        EXPECT_TRUE(svc.selectInputSource(ascii));
        EXPECT_EQ(ibus.state->getCurrent(), QStringLiteral("xkb:jp::jpn"));
    }
}

TEST_F(DBusInputSource, ProvidesOnlyWhatTheDaemonOffers)
{
    START_BUS(bus);
    FakeIBus ibus(bus->address(), {QStringLiteral("mozc-jp"), QStringLiteral("xkb:jp::jpn")}, QStringLiteral("mozc-jp"),
                  false);
    // The method goes before the service is created, and a new service is created after the next
    // removal, so the test does not ask an existing one to notice the change.
    ibus.object.remove(QStringLiteral("SetGlobalEngine"));
    KTDBusInputSourceService svc(ibusOnly(bus->address()));
    ASSERT_TRUE(svc.isConnected());
    EXPECT_FALSE(svc.provides(KTInputSourceService::SelectInputSource));
    EXPECT_TRUE(svc.provides(KTInputSourceService::CurrentKeyboardInputSource));
    const KTInputSourceRef current = svc.copyCurrentKeyboardInputSource();
    ASSERT_TRUE(current);
    // Without a way to select, the sources themselves say so too, and not just provides().
    EXPECT_FALSE(current->property(KTInputSourcePropertyIsSelectCapable).toBool());
    EXPECT_FALSE(svc.selectInputSource(svc.copyCurrentASCIICapableKeyboardInputSource()));
    EXPECT_EQ(ibus.state->getCurrent(), QStringLiteral("mozc-jp"));

    ibus.object.remove(QStringLiteral("GlobalEngine"));
    KTDBusInputSourceService noCurrent(ibusOnly(bus->address()));
    EXPECT_FALSE(noCurrent.provides(KTInputSourceService::CurrentKeyboardInputSource));
    EXPECT_FALSE(noCurrent.copyCurrentKeyboardInputSource());
    // One missing member takes away only what depends on it; listing still works.
    EXPECT_TRUE(noCurrent.provides(KTInputSourceService::CreateInputSourceList));
}

TEST_F(DBusInputSource, MalformedOrMissingAnswersGiveNothing)
{
    START_BUS(bus);
    FakeObject ibus(bus->address(), QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"),
                    QStringLiteral("org.freedesktop.IBus"));
    // Wrong shapes: a plain name for the engine, names for the engine list,
    // a structure of the wrong type.
    ibus.setProperty(QStringLiteral("GlobalEngine"), [](const QVariantList &) {
        // The reply is well-formed D-Bus but carries a string where an engine structure belongs,
        // so the service has to check the type before it reads any member.
        return std::optional<QVariantList>(QVariantList{QStringLiteral("mozc-jp")});
    });
    ibus.setProperty(QStringLiteral("Engines"), [](const QVariantList &) {
        return std::optional<QVariantList>(QVariantList{QStringList{QStringLiteral("mozc-jp")}});
    });
    ibus.setProperty(QStringLiteral("ActiveEngines"), [](const QVariantList &) {
        return std::optional<QVariantList>(QVariantList{QVariant::fromValue(kInputMethods)});
    });
    ibus.setMethod(QStringLiteral("SetGlobalEngine"), [](const QVariantList &) { return std::nullopt; });
    ASSERT_TRUE(ibus.registered());
    KTDBusInputSourceService svc(ibusOnly(bus->address()));
    // Bad data does not count as a lost connection: the service stays connected and gives empty
    // results.
    ASSERT_TRUE(svc.isConnected());
    EXPECT_FALSE(svc.copyCurrentKeyboardInputSource());
    EXPECT_FALSE(svc.copyCurrentASCIICapableKeyboardInputSource());
    EXPECT_FALSE(svc.copyInputSourceForLanguage(QStringLiteral("ja")));
    EXPECT_TRUE(svc.createInputSourceList({}, true).isEmpty());

    // A daemon that never answers: a call gives up after its time-out, and
    // the ones after it are not even sent while the daemon is left alone.
    ibus.setSilent(true);
    // Built on the same bus and object, which from here on leaves each call unanswered.
    KTDBusInputSourceService::Options quick = ibusOnly(bus->address());
    // Short, so that waiting for the one time-out costs the test little.
    quick.timeoutMs = 50;
    // An hour in milliseconds, 3,600,000, far longer than the test runs, so the quiet period
    // cannot end between two calls.
    quick.quietMs = 60 * 60 * 1000;
    KTDBusInputSourceService silent(quick);
    ASSERT_TRUE(silent.isConnected());
    // Taken after construction, so calls made while connecting are not counted. The equality at
    // the end shows that none of the three requests below reached the daemon.
    const int sent = ibus.received();
    EXPECT_FALSE(silent.copyCurrentKeyboardInputSource());
    EXPECT_TRUE(silent.createInputSourceList({}, true).isEmpty());
    // Made by hand because a silent daemon cannot supply one. It is marked selectable so that the
    // flag is not the reason for the refusal.
    auto layout = std::make_shared<KTInputSource>();
    layout->identifier = QStringLiteral("xkb:jp::jpn");
    layout->properties = {{KTInputSourcePropertyIsSelectCapable, true}};
    EXPECT_FALSE(silent.selectInputSource(layout));
    EXPECT_EQ(ibus.received(), sent);

    // Without the quiet period every call is tried again.
    quick.quietMs = 0;
    KTDBusInputSourceService retrying(quick);
    const int before = ibus.received();
    EXPECT_FALSE(retrying.copyCurrentKeyboardInputSource());
    EXPECT_FALSE(retrying.copyCurrentKeyboardInputSource());
    // At least one message per query. The bound is open above because a query may send more than
    // one.
    EXPECT_GE(ibus.received(), before + 2);
}

// ---- fcitx5 -----------------------------------------------------------------------

TEST_F(DBusInputSource, MapsFcitxInputMethodsAndSelects)
{
    START_BUS(bus);
    // The layout stands before the input method in this group, the reverse of the IBus tests, so a
    // lookup by language that merely took the first match would be caught.
    FakeFcitx fcitx(bus->address(), {QStringLiteral("keyboard-jp"), QStringLiteral("mozc")}, QStringLiteral("mozc"));
    ASSERT_TRUE(fcitx.object.registered());
    KTDBusInputSourceService svc(fcitxOnly(bus->address()));
    ASSERT_EQ(svc.framework(), KTDBusInputSourceService::Framework::Fcitx5);

    const KTInputSourceRef current = svc.copyCurrentKeyboardInputSource();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->identifier, QStringLiteral("mozc"));
    EXPECT_EQ(current->property(KTInputSourcePropertyBundleID).toString(), QStringLiteral("mozc"));
    EXPECT_EQ(current->property(KTInputSourcePropertyInputMode).toString(),
              KTKeyScriptChanger::japaneseInputModeIdentifier());
    EXPECT_FALSE(current->property(KTInputSourcePropertyIsASCIICapable).toBool());

    EXPECT_EQ(identifiers(svc.createInputSourceList({}, false)),
              (QStringList{QStringLiteral("keyboard-jp"), QStringLiteral("mozc")}));
    const QList<KTInputSourceRef> all = svc.createInputSourceList({}, true);
    EXPECT_EQ(all.size(), 5);
    // The filter runs over the installed methods, not just the group, so the US layout appears as
    // well; the Russian one fails the test for ASCII.
    EXPECT_EQ(identifiers(svc.createInputSourceList({{KTInputSourcePropertyIsASCIICapable, true}}, true)),
              (QStringList{QStringLiteral("keyboard-jp"), QStringLiteral("keyboard-us")}));

    const KTInputSourceRef ascii = svc.copyCurrentASCIICapableKeyboardInputSource();
    EXPECT_EQ(idOf(ascii), QStringLiteral("keyboard-jp"));
    EXPECT_TRUE(svc.selectInputSource(ascii));
    EXPECT_EQ(fcitx.state->getCurrent(), QStringLiteral("keyboard-jp"));
    // Although the layout comes first in the group and is current, the input method is preferred
    // for Japanese.
    EXPECT_EQ(idOf(svc.copyInputSourceForLanguage(QStringLiteral("ja"))), QStringLiteral("mozc"));

    // Input methods outside the current group cannot be selected.
    const QList<KTInputSourceRef> anthy = svc.createInputSourceList({{KTInputSourcePropertyID, QStringLiteral("anthy")}}, true);
    // Asking by identifier finds the method outside the group, because the second argument
    // includes what is not enabled.
    ASSERT_EQ(anthy.size(), 1);
    EXPECT_FALSE(anthy.first()->property(KTInputSourcePropertyIsEnabled).toBool());
    EXPECT_FALSE(svc.selectInputSource(anthy.first()));
    // The fake takes any name, so the single entry proves that the request for anthy was never
    // sent.
    EXPECT_EQ(fcitx.state->getSelections(), QStringList{QStringLiteral("keyboard-jp")});
}

// ---- choosing the framework ------------------------------------------------------

TEST_F(DBusInputSource, PrefersIBusThenFcitxThenNothing)
{
    // Two separate buses, as on a desktop where IBus runs a bus of its own beside the session bus.
    START_BUS(ibusBus);
    START_BUS(sessionBus);
    FakeFcitx fcitx(sessionBus->address(), {QStringLiteral("keyboard-jp"), QStringLiteral("mozc")},
                    QStringLiteral("mozc"));
    KTDBusInputSourceService::Options both;
    both.ibusAddress = ibusBus->address();
    both.sessionAddress = sessionBus->address();
    {
        // A bus without the IBus daemon on it: fcitx5 answers.
        KTDBusInputSourceService svc(both);
        EXPECT_EQ(svc.framework(), KTDBusInputSourceService::Framework::Fcitx5);
    }
    {
        FakeIBus ibus(ibusBus->address(), {QStringLiteral("mozc-jp")}, QStringLiteral("mozc-jp"), false);
        // A new service for each situation: both options are the same as above, and only the
        // presence of the daemon differs.
        KTDBusInputSourceService svc(both);
        EXPECT_EQ(svc.framework(), KTDBusInputSourceService::Framework::IBus);
        EXPECT_EQ(idOf(svc.copyCurrentKeyboardInputSource()), QStringLiteral("mozc-jp"));
    }

    QTemporaryDir dir;
    KTDBusInputSourceService::Options none;
    // A socket path inside a new, empty directory, so that connecting is certain to fail.
    none.ibusAddress = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-socket"));
    none.sessionAddress = ibusBus->address(); // a bus with neither framework
    // The IBus fake lived only in the block above, so the bus used as session bus here has lost
    // its service name again.
    KTDBusInputSourceService svc(none);
    EXPECT_EQ(svc.framework(), KTDBusInputSourceService::Framework::None);
    for (auto s : {KTInputSourceService::CurrentKeyboardInputSource, KTInputSourceService::SelectInputSource,
                   KTInputSourceService::GetInputSourceProperty, KTInputSourceService::CreateInputSourceList})
        EXPECT_FALSE(svc.provides(s)) << s;
    // Without a framework the queries must still be callable and answer with null or an empty
    // list.
    EXPECT_FALSE(svc.copyCurrentKeyboardInputSource());
    EXPECT_FALSE(svc.copyCurrentASCIICapableKeyboardInputSource());
    EXPECT_TRUE(svc.createInputSourceList({}, true).isEmpty());

    KTDBusInputSourceService::Options off;
    off.ibusAddress = QStringLiteral("");
    off.sessionAddress = QStringLiteral("");
    EXPECT_FALSE(KTDBusInputSourceService(off).isConnected());
}

TEST_F(DBusInputSource, SystemServiceIsNullWithoutFramework)
{
    QTemporaryDir dir;
    // systemService() takes no options, so its search is steered through the environment. Both
    // variables point to sockets that do not exist, which hides any real framework on the machine.
    qputenv("IBUS_ADDRESS", QByteArray("unix:path=") + dir.filePath(QStringLiteral("none")).toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + dir.filePath(QStringLiteral("none2")).toUtf8());
    const auto svc = KTInputSourceService::systemService();
    // The pointer itself is valid even with no framework; callers learn from provides() that
    // nothing is available.
    ASSERT_TRUE(svc);
    EXPECT_FALSE(svc->provides(KTInputSourceService::CurrentKeyboardInputSource));
    EXPECT_FALSE(svc->copyCurrentKeyboardInputSource());
    EXPECT_FALSE(svc->selectInputSource(nullptr));
}

// ---- finding the IBus bus -------------------------------------------------------

TEST(IBusAddress, FileNamesFollowTheDisplay)
{
    const QString dir = QStringLiteral("/cfg/ibus/bus/");
    struct Row {
        const char *display, *wayland;
        QStringList expected;
    };
    // The screen number after the dot is dropped, so ":0.0" gives 0, and a host before the colon
    // takes the place of "unix". An empty display counts as 0. A Wayland display adds a file that
    // is tried before the X one, but a name containing path separators is ignored, which keeps the
    // result inside the directory.
    const Row rows[] = {
        {":0.0", "", {dir + QStringLiteral("abc-unix-0")}},
        {":1", "", {dir + QStringLiteral("abc-unix-1")}},
        {"host:2.1", "", {dir + QStringLiteral("abc-host-2")}},
        {"", "", {dir + QStringLiteral("abc-unix-0")}},
        {"", "wayland-0", {dir + QStringLiteral("abc-unix-wayland-0"), dir + QStringLiteral("abc-unix-0")}},
        {":0", "../../evil", {dir + QStringLiteral("abc-unix-0")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.display) + "|" + row.wayland);
        EXPECT_EQ(KTDBusInputSourceService::ibusAddressFiles(QStringLiteral("/cfg"), QStringLiteral("abc"),
                                                             QString::fromLatin1(row.display),
                                                             QString::fromLatin1(row.wayland)),
                  row.expected);
    }
    // The machine id is part of each file name, so without it there is nothing to look for.
    EXPECT_TRUE(KTDBusInputSourceService::ibusAddressFiles(QStringLiteral("/cfg"), QString(), QStringLiteral(":0"), {})
                    .isEmpty());
}

TEST(IBusAddress, ReadsTheAddressLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char *content;
        const char *expected; // nullptr: none
    };
    // The value is everything after the first '=' up to the line's end, including the further '='
    // and ',' within the address. The comment line before it and the line after it must not end up
    // in the result, and an empty value counts as no address.
    const Row rows[] = {
        {"# This file is created by ibus-daemon, please do not modify it.\n"
         "IBUS_ADDRESS=unix:path=/run/user/1000/ibus/dbus-abc,guid=0123\nIBUS_DAEMON_PID=42\n",
         "unix:path=/run/user/1000/ibus/dbus-abc,guid=0123"},
        {"IBUS_ADDRESS=\nIBUS_DAEMON_PID=42\n", nullptr},
        {"garbage\n\x01\x02", nullptr},
        {"", nullptr},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.content);
        // Each row gets a file of its own, so nothing left from a longer row can reach the next
        // one.
        const QString path = dir.filePath(QString::number(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.content);
        // Closing flushes the buffered bytes; the function under test opens the path separately
        // and could otherwise read an empty file.
        f.close();
        const QString got = KTDBusInputSourceService::ibusAddressFromFile(path);
        if (row.expected)
            EXPECT_EQ(got, QString::fromLatin1(row.expected));
        else
            EXPECT_TRUE(got.isEmpty());
    }
    // A file that does not exist gives a null string and no error, so a caller can simply go on to
    // the next candidate.
    EXPECT_TRUE(KTDBusInputSourceService::ibusAddressFromFile(dir.filePath(QStringLiteral("missing"))).isNull());
}

} // namespace
