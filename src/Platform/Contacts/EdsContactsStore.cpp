// The desktop's address book over Evolution Data Server: one EBookClient on
// one address-book source, called on the thread that opened it. Every call is
// bounded by the store's time-out; groups are the contacts' CATEGORIES, and the
// owner card is the service's "self" contact when it lies in this book.
#include "Platform/Contacts/ContactsStore.h"

#include "GLibHandles.h"
#include "VCardMapping.h"

#include <libebook/libebook.h>

#include <QSet>
#include <QThread>

namespace vp::contacts {
namespace {

using glib::Deadline;
using glib::ErrorHolder;
using glib::Ref;

// Opens an address book of Evolution Data Server and carries out the ContactsStore operations on
// it with blocking calls. openDesktopContactsStore connects to the registry, picks a source and
// connects a client, then hands registry and client to an EdsContactsStore. Whole-book reads go
// through fetch, which fills the shared m_fetched list, and must end with freeContacts;
// single-contact work goes through fetchOne. Edits read the stored contact, change its vCard and
// send it back with modify. Failures become Errors of the contacts domain.
Error contactsError(long code, const QString &text, const QString &detail = {})
{
    // With a detail the message reads "text (detail)"; the detail is also stored alone as the
    // failure reason.
    QString message = detail.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, detail);
    return Error(ContactsErrorDomain, code, message, {{LocalizedFailureReasonKey, detail}});
}

// Holds its own references to the registry and the client, and remembers the thread it was made
// on, which assertThread compares with the caller's.
class EdsContactsStore final : public ContactsStore {
public:
    EdsContactsStore(Ref<ESourceRegistry> registry, Ref<EBookClient> client, int timeout)
        : m_registry(std::move(registry)), m_client(std::move(client)), m_timeout(timeout),
          m_thread(QThread::currentThread())
    {
    }

    Result<QList<Person>> people() const override
    {
        Error error;
        if (!fetch(&error))
            return error;
        QList<Person> out;
        // Each contact is turned into a plain Person, so the service's objects can be released
        // before the list is returned.
        for (EContact *c : m_fetched)
            out.append(readContact(c));
        freeContacts();
        return out;
    }

    std::optional<Person> personForUniqueId(const QString &uniqueId) const override
    {
        Ref<EContact> c = fetchOne(uniqueId, nullptr);
        // An unknown id and a failed call both end as nullopt here, because the caller has no way
        // to receive an error.
        if (!c)
            return std::nullopt;
        return readContact(c.get());
    }

    QString meUniqueId() const override
    {
        assertThread();
        QString found;
        fetch(nullptr);
        // Keeps the first contact that the service calls its own; later ones are not asked about.
        // The uid belongs to the contact, so it is copied into a QString before freeContacts.
        for (EContact *c : m_fetched)
            if (found.isEmpty() && e_book_client_is_self(c))
                found = QString::fromUtf8(static_cast<const char *>(e_contact_get_const(c, E_CONTACT_UID)));
        freeContacts();
        return found;
    }

    bool setMeUniqueId(const QString &uniqueId, Error *error) override
    {
        Ref<EContact> c;
        if (!uniqueId.isEmpty()) {
            // Looking the contact up first makes an unknown id fail before the owner setting is
            // touched.
            c = fetchOne(uniqueId, error);
            if (!c)
                return false;
        }
        ErrorHolder err;
        if (!e_book_client_set_self(m_client.get(), c.get(), err.out()))
            return setError(error, contactsError(ContactsWriteFailed, QStringLiteral("自分のカードを設定できません。"), err.message()));
        return true;
    }

    Result<QList<Group>> groups() const override
    {
        Error error;
        if (!fetch(&error))
            return error;
        QList<Group> out;
        // Finds the group or appends it, with the name serving as its id too. The reference points
        // into the list and holds only until the next append, so callers use it at once.
        auto groupNamed = [&](const QString &name) -> Group & {
            for (Group &g : out)
                if (g.name == name)
                    return g;
            out.append({name, name, {}});
            return out.last();
        };
        // Remembered groups come first and merge with a category of the same name. With "Friends"
        // remembered and contact A in Friends and Work, the result is Friends with A, then Work
        // with A.
        for (const QString &name : m_emptyGroups)
            groupNamed(name);
        for (EContact *c : m_fetched) {
            const QString uid = QString::fromUtf8(static_cast<const char *>(e_contact_get_const(c, E_CONTACT_UID)));
            for (const QString &cat : vcard::categories(E_VCARD(c)))
                groupNamed(cat).memberIds.append(uid);
        }
        freeContacts();
        return out;
    }

    bool addPerson(Person &person, Error *error) override
    {
        assertThread();
        Ref<EContact> c(e_contact_new());
        // The identifiers are stamped on a copy; the caller's person changes only when reread
        // succeeds.
        vcard::writePersonToVCard(stamped(person), E_VCARD(c.get()));
        Deadline deadline(m_timeout);
        ErrorHolder err;
        gchar *uid = nullptr;
        if (!e_book_client_add_contact_sync(m_client.get(), c.get(), E_BOOK_OPERATION_FLAG_NONE, &uid,
                                            deadline.cancellable(), err.out()))
            return setError(error, writeError(err));
        // The service allocates the uid for the caller, so it is copied and then released with
        // g_free.
        QString id = QString::fromUtf8(uid);
        g_free(uid);
        // Reading the contact back gives the caller the uid and whatever else the service set
        // while storing it.
        return reread(person, id, error);
    }

    bool changePerson(Person &person, Error *error) override
    {
        // Writes onto the stored contact instead of a new one as addPerson does. An empty or
        // unknown uniqueId fails here, before any write.
        Ref<EContact> c = fetchOne(person.uniqueId, error);
        if (!c)
            return false;
        vcard::writePersonToVCard(stamped(person), E_VCARD(c.get()));
        if (!modify(c.get(), error))
            return false;
        return reread(person, person.uniqueId, error);
    }

    bool removePerson(const QString &uniqueId, Error *error) override
    {
        assertThread();
        Deadline deadline(m_timeout);
        ErrorHolder err;
        // The temporary UTF-8 bytes live until the whole call has returned, so the pointer stays
        // valid for it.
        if (!e_book_client_remove_contact_by_uid_sync(m_client.get(), uniqueId.toUtf8().constData(),
                                                      E_BOOK_OPERATION_FLAG_NONE, deadline.cancellable(), err.out()))
            return setError(error, writeError(err));
        return true;
    }

    // Sends nothing to the service. The returned id is the name itself, which is why addMember and
    // removeMember can use a group id directly as category text.
    QString addGroup(const QString &name, Error *) override
    {
        // A group of the service is a category, which exists while a contact
        // carries it; an empty one is remembered until a member joins.
        if (!m_emptyGroups.contains(name))
            m_emptyGroups.append(name);
        return name;
    }

    bool addMember(const QString &groupId, const QString &personId, Error *error) override
    {
        Ref<EContact> c = fetchOne(personId, error);
        if (!c)
            return false;
        QStringList cats = vcard::categories(E_VCARD(c.get()));
        // Already a member counts as success and costs no write. Otherwise the whole list goes
        // back with the group at its end: "Work" becomes "Work", "Friends".
        if (cats.contains(groupId))
            return true;
        cats.append(groupId);
        vcard::setCategories(E_VCARD(c.get()), cats);
        return modify(c.get(), error);
    }

    bool removeMember(const QString &groupId, const QString &personId, Error *error) override
    {
        Ref<EContact> c = fetchOne(personId, error);
        if (!c)
            return false;
        QStringList cats = vcard::categories(E_VCARD(c.get()));
        // removeAll returns how many entries it took out; zero means the person was not a member,
        // which is success without a write.
        if (!cats.removeAll(groupId))
            return true;
        vcard::setCategories(E_VCARD(c.get()), cats);
        return modify(c.get(), error);
    }

    // Nothing is left to flush, because the operations that change contacts have already sent
    // them.
    bool save(Error *) override { return true; }

private:
    void assertThread() const
    {
        // The client's calls belong to the thread that opened it; preparation
        // elsewhere works on snapshots.
        Q_ASSERT_X(QThread::currentThread() == m_thread, "ContactsStore", "used off its own thread");
    }

    static Person stamped(const Person &person)
    {
        Person p = person;
        p.stampEntryIdentifiers();
        return p;
    }

    Error writeError(const ErrorHolder &err) const
    {
        // The only cancellable given to the write calls is their Deadline's, so a cancelled call
        // means that time ran out and is reported as an unresponsive service, not as a refused
        // write.
        if (err.cancelled())
            return contactsError(ContactsServiceUnavailable, QStringLiteral("アドレス帳のサービスが応答しません。"));
        return contactsError(ContactsWriteFailed, QStringLiteral("アドレス帳に書き込めません。"), err.message());
    }

    Person readContact(EContact *c) const
    {
        Person p = vcard::personFromVCard(E_VCARD(c));
        return p;
    }

    // Replaces the person with the stored state after a write. If the contact cannot be read, the
    // person is left as it was.
    bool reread(Person &person, const QString &id, Error *error)
    {
        Ref<EContact> c = fetchOne(id, error);
        if (!c)
            return false;
        person = readContact(c.get());
        return true;
    }

    // The common last step of changePerson, addMember and removeMember. It sends the whole
    // contact, so the contact should come fresh from fetchOne, or newer changes to other fields
    // could be overwritten.
    bool modify(EContact *c, Error *error)
    {
        assertThread();
        Deadline deadline(m_timeout);
        ErrorHolder err;
        if (!e_book_client_modify_contact_sync(m_client.get(), c, E_BOOK_OPERATION_FLAG_NONE,
                                               deadline.cancellable(), err.out()))
            return setError(error, writeError(err));
        return true;
    }

    Ref<EContact> fetchOne(const QString &uid, Error *error) const
    {
        assertThread();
        // An empty uid is refused without calling the service.
        if (uid.isEmpty()) {
            setError(error, contactsError(ContactsNoSuchRecord, QStringLiteral("連絡先が指定されていません。")));
            return {};
        }
        Deadline deadline(m_timeout);
        ErrorHolder err;
        EContact *c = nullptr;
        if (!e_book_client_get_contact_sync(m_client.get(), uid.toUtf8().constData(), &c, deadline.cancellable(),
                                            err.out())) {
            // Only a time-out is told apart; every other failure is reported as a missing record,
            // with the service's own message as the detail.
            if (err.cancelled())
                setError(error, contactsError(ContactsServiceUnavailable, QStringLiteral("アドレス帳のサービスが応答しません。")));
            else
                setError(error, contactsError(ContactsNoSuchRecord, QStringLiteral("連絡先 %1 が見つかりません。").arg(uid),
                                              err.message()));
            return {};
        }
        // The call hands over a reference, which the Ref now owns and releases.
        return Ref<EContact>(c);
    }

    // All contacts of the book into m_fetched, held until freeContacts().
    bool fetch(Error *error) const
    {
        assertThread();
        // Drops anything still held, so the list never mixes two reads and is empty after a failed
        // one.
        freeContacts();
        Deadline deadline(m_timeout);
        ErrorHolder err;
        GSList *list = nullptr;
        if (e_book_client_get_contacts_sync(m_client.get(), "(contains \"x-evolution-any-field\" \"\")", &list,
                                            deadline.cancellable(), err.out())) {
            for (GSList *l = list; l; l = l->next)
                m_fetched.append(static_cast<EContact *>(l->data));
            // Frees only the list nodes; the contacts' references now belong to m_fetched and are
            // released by freeContacts.
            g_slist_free(list);
            return true;
        }
        if (err.cancelled())
            return setError(error, contactsError(ContactsServiceUnavailable, QStringLiteral("アドレス帳のサービスが応答しません。")));
        return setError(error, contactsError(ContactsReadFailed, QStringLiteral("アドレス帳を読み込めません。"), err.message()));
    }

    void freeContacts() const
    {
        for (EContact *c : m_fetched)
            g_object_unref(c);
        // Cleared so that no released pointer stays behind; a second call then does nothing.
        m_fetched.clear();
    }

    // Declared before the client, so it is destroyed after it.
    Ref<ESourceRegistry> m_registry;
    Ref<EBookClient> m_client;
    // Applies to each service call, not to a whole operation: with 5 seconds, changePerson may
    // take about 15, for its fetch, modify and reread.
    int m_timeout;
    QThread *m_thread;
    QStringList m_emptyGroups;
    // Mutable because the const reads fill it. The list does not release its raw pointers, so each
    // reader calls freeContacts before returning.
    mutable QList<EContact *> m_fetched;
};

// An empty text means the default book. Otherwise the text is tried as a uid first and as a
// display name second, so a uid wins over another book's name. Returns an empty Ref when neither
// fits.
Ref<ESource> findSource(ESourceRegistry *registry, const QString &nameOrUid)
{
    if (nameOrUid.isEmpty())
        return Ref<ESource>(e_source_registry_ref_default_address_book(registry));
    if (ESource *s = e_source_registry_ref_source(registry, nameOrUid.toUtf8().constData())) {
        // The registry also holds calendars, mail accounts and the like. A uid of such a source
        // does not count; its reference is dropped and the name search goes on.
        if (e_source_has_extension(s, E_SOURCE_EXTENSION_ADDRESS_BOOK))
            return Ref<ESource>(s);
        g_object_unref(s);
    }
    Ref<ESource> found;
    GList *sources = e_source_registry_list_sources(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    // The first book with that name ends the loop. It gets a reference of its own, since freeing
    // the list below drops the list's references.
    for (GList *l = sources; l && !found; l = l->next)
        if (QString::fromUtf8(e_source_get_display_name(E_SOURCE(l->data))) == nameOrUid)
            found.reset(E_SOURCE(g_object_ref(l->data)));
    g_list_free_full(sources, g_object_unref);
    return found;
}

} // namespace

// Each step needs the one before it, and each failure sets its own error and returns null.
// Registry and client connection have a time limit each, so opening can take about twice
// timeoutSeconds.
std::unique_ptr<ContactsStore> openDesktopContactsStore(const QString &sourceUid, int timeoutSeconds, Error *error)
{
    ErrorHolder err;
    Ref<ESourceRegistry> registry;
    {
        // The block ends this deadline once the registry call returns, so that it does not run on
        // into the later steps.
        Deadline deadline(timeoutSeconds);
        registry.reset(e_source_registry_new_sync(deadline.cancellable(), err.out()));
    }
    if (!registry) {
        setError(error, contactsError(ContactsServiceUnavailable,
                                      QStringLiteral("デスクトップのアドレス帳（Evolution Data Server）に接続できません。"),
                                      err.message()));
        return nullptr;
    }
    // Without the registry service the client still comes up, empty: a
    // running service always lists its built-in address book.
    GList *books = e_source_registry_list_sources(registry.get(), E_SOURCE_EXTENSION_ADDRESS_BOOK);
    // An empty GList is a null pointer, so this tells whether any book was listed; it must be read
    // before the list is freed.
    const bool serviceUp = books;
    g_list_free_full(books, g_object_unref);
    if (!serviceUp) {
        setError(error, contactsError(ContactsServiceUnavailable,
                                      QStringLiteral("デスクトップのアドレス帳（Evolution Data Server）が動いていません。")));
        return nullptr;
    }
    Ref<ESource> source = findSource(registry.get(), sourceUid);
    if (!source) {
        setError(error, contactsError(ContactsBookNotFound,
                                      QStringLiteral("アドレス帳「%1」が見つかりません。").arg(sourceUid)));
        return nullptr;
    }
    Ref<EBookClient> client;
    {
        Deadline deadline(timeoutSeconds);
        // Not waiting for a remote book to come on line (-1; 0 would wait for
        // ever): its local copy is what a read gives at once, and a local book
        // never reports it.
        client.reset(E_BOOK_CLIENT(
            e_book_client_connect_sync(source.get(), guint32(-1), deadline.cancellable(), err.out())));
    }
    // err can serve both connections, since this point is reached only if the first one succeeded.
    if (!client) {
        setError(error, contactsError(ContactsServiceUnavailable,
                                      QStringLiteral("アドレス帳「%1」を開けません。")
                                          .arg(QString::fromUtf8(e_source_get_display_name(source.get()))),
                                      err.message()));
        return nullptr;
    }
    // The calling thread becomes the store's own thread.
    return std::make_unique<EdsContactsStore>(std::move(registry), std::move(client), timeoutSeconds);
}

} // namespace vp::contacts
