// Shared pieces of the address-book document tests: a private home, config
// and documents folder per test, books written by the fixture builder, and a
// delegate with scripted answers.
#pragma once

#include "AddressBookFixture.h"
#include "KTCMAddressBook.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

class BookEnvironment {
public:
    BookEnvironment()
    {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("VARNO_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("VARNO_DOCUMENTS", (m_dir.path() + QStringLiteral("/Documents")).toUtf8());
        QDir().mkpath(m_dir.path() + QStringLiteral("/Documents"));
        vp::UserDefaults::resetStandardUserDefaults();
    }
    ~BookEnvironment()
    {
        vp::UserDefaults::resetStandardUserDefaults();
        qputenv("HOME", m_oldHome);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString backupFolder() const { return m_dir.path() + QStringLiteral("/Documents/Varno Backups/"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};

// Writes a book of a model version (18: the current one) with the fixture
// builder's options.
inline QString writeFixtureBook(const QString &path, int version, const AddressBookFixture::Options &o)
{
    auto model = KTCMContactListMigrationManager::managedObjectModelForVersion(version);
    vp::ManagedObjectContext ctx(model);
    AddressBookFixture::fill(ctx, o);
    ctx.setMetadataValue(QStringLiteral("Version"), version);
    vp::Error e;
    EXPECT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e));
    EXPECT_TRUE(ctx.save(&e)) << e.localizedDescription().toStdString();
    return path;
}

// The same with n contacts of a seed (legacy history columns up to version 10).
inline QString writeFixtureBook(const QString &path, int version, int contacts, quint32 seed = 1)
{
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.seed = seed;
    o.legacyHistory = version <= 10;
    return writeFixtureBook(path, version, o);
}

class ScriptedDelegate : public KTCMAddressBookDelegate {
public:
    QStringList passwords; // answers in order; then cancel
    int asked = 0;
    bool overwrite = false;
    std::optional<QString> askPassword(const QString &) override
    {
        if (asked >= passwords.size())
            return std::nullopt;
        return passwords[asked++];
    }
    bool confirmOverwriteChangedFile(const QString &) override { return overwrite; }
};

// Turns the event loop, as the program's does, until a book's window has
// taken in the contacts it reads after it shows (or their read failed),
// and returns at once then.
inline void waitForContactsIn(KTCMAddressBook *book)
{
    vp::ManagedObjectContext *context = book ? book->managedObjectContext() : nullptr;
    if (!context || !context->isLoadingDeferredObjectsInBackground())
        return;
    bool told = false;
    const auto token = context->notificationCenter().addObserver(
        QString::fromLatin1(vp::ManagedObjectContextDidLoadDeferredObjectsNotification), context,
        [&told](const vp::Notification &) { told = true; });
    while (!told)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    context->notificationCenter().removeObserver(token);
}

// Opens a file into a set-up book with every contact in, as the tools do.
inline std::unique_ptr<KTCMAddressBook> openBook(const QString &path, KTCMAddressBookDelegate *delegate = nullptr,
                                                 vp::Error *error = nullptr)
{
    auto book = std::make_unique<KTCMAddressBook>();
    book->setDelegate(delegate);
    vp::Error e;
    if (!book->readFromFile(path, QString(), &e)) {
        if (error)
            *error = e;
        return nullptr;
    }
    book->setupAfterLoad();
    if (!book->loadContacts(&e)) {
        if (error)
            *error = e;
        return nullptr;
    }
    return book;
}
