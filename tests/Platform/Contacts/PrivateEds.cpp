// The private address-book service of the tests (see PrivateEds.h).
#include "PrivateEds.h"

#include <libebook/libebook.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// Limit for each service separately, counted from when its process has started.
constexpr int StartSeconds = 60;

// Asks the bus daemon whether someone owns the name. The question does not itself activate the
// service, so a yes means it is really up. A missing bus or a failed call counts as no, which lets
// the caller simply ask again.
bool nameHasOwner(const char *busName)
{
    GError *err = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    if (!bus) {
        g_clear_error(&err);
        return false;
    }
    GVariant *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", busName),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &err);
    // Drops only this function's reference; the session connection is shared within the process.
    g_object_unref(bus);
    // Has to be a gboolean, which is int-sized: g_variant_get() writes that width for "b", and a
    // C++ bool would be too small.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_clear_error(&err);
    return owned;
}

// Takes the pointer by reference so that it is null again afterwards and can be passed to another
// GLib call. The message is copied before the error is freed.
QString takeError(GError *&err)
{
    QString text = err ? QString::fromUtf8(err->message) : QStringLiteral("unknown error");
    g_clear_error(&err);
    return text;
}

} // namespace

PrivateEds::PrivateEds() = default;

// Clients are released while their services still run, and the factory stops before the registry
// it depends on. A process gets 10 seconds to end by itself, then is killed and given 5 more. The
// temporary home is a member, so it goes only after this body, when no service is using it.
PrivateEds::~PrivateEds()
{
    if (m_client)
        g_object_unref(m_client);
    if (m_registry)
        g_object_unref(m_registry);
    for (QProcess *p : {&m_factoryProcess, &m_registryProcess}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

// Changes the environment of the test process itself, which the services started later inherit. It
// has to run before they start and before GLib looks up the user directories, since GLib remembers
// them after the first use. Being static, it also serves a test that wants the private directories
// without any service.
bool PrivateEds::prepareEnvironment(QTemporaryDir &home)
{
    if (!home.isValid())
        return false;
    const QString root = home.path();
    for (const char *sub : {"config", "data", "cache", "runtime"})
        if (!QDir().mkpath(root + u'/' + QLatin1String(sub)))
            return false;
    // The XDG rules ask for a runtime directory that only its owner can access.
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    // Settings stay in each process's memory: no settings service on this bus.
    qputenv("GSETTINGS_BACKEND", "memory");
    return true;
}

bool PrivateEds::startService(QProcess &process, const QString &program, const char *busName)
{
    process.setProgram(program);
    // The service's errors show up in the test output, while its standard output is discarded.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10000)) {
        m_error = program + QStringLiteral(" did not start");
        return false;
    }
    // Readiness, not a pause: the service is up once it owns its bus name.
    QDeadlineTimer deadline(StartSeconds * 1000);
    while (!nameHasOwner(busName)) {
        // A process that has ended will never take the name, so the wait stops at once instead of
        // using up the whole limit.
        if (process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_error = program + QStringLiteral(" did not take ") + QLatin1String(busName);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// Each step needs the one before: the environment, the registry service, the factory that reads
// its sources from it, then a new source committed to the registry and a client opened on it. On
// failure it returns false with the reason in m_error, and the destructor clears up whatever was
// started.
bool PrivateEds::start()
{
    if (!prepareEnvironment(m_home)) {
        m_error = QStringLiteral("no temporary home");
        return false;
    }
    if (!startService(m_registryProcess, QStringLiteral("/usr/libexec/evolution-source-registry"),
                      "org.gnome.evolution.dataserver.Sources5"))
        return false;
    if (!startService(m_factoryProcess, QStringLiteral("/usr/libexec/evolution-addressbook-factory"),
                      "org.gnome.evolution.dataserver.AddressBook10"))
        return false;

    GError *err = nullptr;
    m_registry = e_source_registry_new_sync(nullptr, &err);
    if (!m_registry) {
        m_error = takeError(err);
        return false;
    }
    // With no uid given, the library makes a new one; it is kept below as the id under which the
    // store opens this book.
    ESource *source = e_source_new(nullptr, nullptr, &err);
    if (!source) {
        m_error = takeError(err);
        return false;
    }
    e_source_set_parent(source, "local-stub");
    e_source_set_display_name(source, "VarnoPellik test book");
    auto *ext = static_cast<ESourceBackend *>(e_source_get_extension(source, E_SOURCE_EXTENSION_ADDRESS_BOOK));
    e_source_backend_set_backend_name(ext, "local");
    m_bookUid = QString::fromUtf8(e_source_get_uid(source));
    bool committed = e_source_registry_commit_source_sync(m_registry, source, nullptr, &err);
    if (!committed) {
        g_object_unref(source);
        m_error = takeError(err);
        return false;
    }
    // The factory learns of the new source from the registry on its own
    // connection; until it has, opening the book fails with "no such source".
    // Try again until it opens or the bound runs out.
    EClient *client = nullptr;
    const QDeadlineTimer deadline(60000);
    for (;;) {
        // The value -1 means not to wait for the backend to report itself connected; the loop does
        // the waiting.
        client = e_book_client_connect_sync(source, guint32(-1), nullptr, &err);
        // Tested before the error is cleared, so after the last attempt its message is still there
        // for takeError().
        if (client || deadline.hasExpired())
            break;
        // GLib calls expect an empty error pointer, so it is reset before the next attempt.
        g_clear_error(&err);
        QThread::msleep(50);
    }
    g_object_unref(source);
    if (!client) {
        m_error = takeError(err);
        return false;
    }
    // The cast adds no reference; the one from the connect call passes to m_client and is released
    // in the destructor.
    m_client = E_BOOK_CLIENT(client);
    return true;
}

// Plays the other program: it writes through the fixture's own client, past the store being
// tested. Returns the uid the server settled on, or an empty string on failure.
QString PrivateEds::addVCard(const QString &vcard)
{
    EContact *contact = e_contact_new_from_vcard(vcard.toUtf8().constData());
    gchar *uid = nullptr;
    GError *err = nullptr;
    bool ok = e_book_client_add_contact_sync(m_client, contact, E_BOOK_OPERATION_FLAG_NONE, &uid, nullptr, &err);
    g_object_unref(contact);
    g_clear_error(&err);
    QString out = ok ? QString::fromUtf8(uid) : QString();
    g_free(uid);
    return out;
}

bool PrivateEds::replaceVCard(const QString &uid, const QString &vcard)
{
    // The uid is put into the parsed card, so the change reaches the intended contact whatever UID
    // the text carries. The card is replaced as a whole: a property missing from the text is gone
    // afterwards.
    EContact *contact = e_contact_new_from_vcard_with_uid(vcard.toUtf8().constData(), uid.toUtf8().constData());
    GError *err = nullptr;
    bool ok = e_book_client_modify_contact_sync(m_client, contact, E_BOOK_OPERATION_FLAG_NONE, nullptr, &err);
    g_object_unref(contact);
    g_clear_error(&err);
    return ok;
}

// Fetches the card from the server on each call, so a test sees what is stored now. An unknown uid
// gives an empty string.
QString PrivateEds::vcardText(const QString &uid)
{
    EContact *contact = nullptr;
    GError *err = nullptr;
    if (!e_book_client_get_contact_sync(m_client, uid.toUtf8().constData(), &contact, nullptr, &err)) {
        g_clear_error(&err);
        return {};
    }
    gchar *text = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
    QString out = QString::fromUtf8(text);
    g_free(text);
    g_object_unref(contact);
    return out;
}

bool PrivateEds::removeContact(const QString &uid)
{
    GError *err = nullptr;
    bool ok = e_book_client_remove_contact_by_uid_sync(m_client, uid.toUtf8().constData(), E_BOOK_OPERATION_FLAG_NONE,
                                                       nullptr, &err);
    g_clear_error(&err);
    return ok;
}

bool PrivateEds::setSelf(const QString &uid)
{
    EContact *contact = nullptr;
    GError *err = nullptr;
    // The owner is set from a contact object, not a uid, so the card is fetched first; an unknown
    // uid already fails here.
    if (!e_book_client_get_contact_sync(m_client, uid.toUtf8().constData(), &contact, nullptr, &err)) {
        g_clear_error(&err);
        return false;
    }
    bool ok = e_book_client_set_self(m_client, contact, &err);
    g_object_unref(contact);
    g_clear_error(&err);
    return ok;
}
