// A private Evolution Data Server for tests: temporary home and XDG folders,
// the source registry and the address-book factory started on the test's own
// session bus, one local address book created through the registry, and a
// client of that book to write contacts as another program would. Everything
// stops when the object goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

typedef struct _EBookClient EBookClient;
typedef struct _ESourceRegistry ESourceRegistry;

class PrivateEds {
public:
    PrivateEds();
    ~PrivateEds();

    // Starts the services and makes the book; false with the reason in error().
    bool start();
    const QString &error() const { return m_error; }
    // The uid of the test's address book.
    const QString &bookUid() const { return m_bookUid; }
    // A client of the book, standing for another program.
    EBookClient *otherClient() const { return m_client; }

    // Another program's edits, as vCard text and by uid.
    QString addVCard(const QString &vcard);
    bool replaceVCard(const QString &uid, const QString &vcard);
    QString vcardText(const QString &uid);
    bool removeContact(const QString &uid);
    bool setSelf(const QString &uid);

    // Points the process's folders at a fresh temporary home (called by start()).
    static bool prepareEnvironment(QTemporaryDir &home);

private:
    bool startService(QProcess &process, const QString &program, const char *busName);

    QTemporaryDir m_home;
    QProcess m_registryProcess;
    QProcess m_factoryProcess;
    ESourceRegistry *m_registry = nullptr;
    EBookClient *m_client = nullptr;
    QString m_bookUid;
    QString m_error;
};
