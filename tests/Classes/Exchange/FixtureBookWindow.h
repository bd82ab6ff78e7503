// The window over the six-contact fixture book that the import and export
// window tests drive, and a file written beside it.
#pragma once

#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"

#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

// The bytes written to a file of that name in the test's folder.
inline QString writeTestFile(const BookEnvironment &env, const QString &name, const QByteArray &bytes)
{
    QFile f(env.path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

template <class Base = ::testing::Test>
class FixtureBookWindow : public Base {
protected:
    void SetUp() override
    {
        registerContactListPane();
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 6));
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    }
    void TearDown() override
    {
        if (doc)
            doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString write(const QString &name, const QByteArray &bytes) { return writeTestFile(env, name, bytes); }

    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
};
