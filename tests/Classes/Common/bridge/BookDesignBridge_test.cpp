// An address-book document opened through the document controller becomes a
// book design windows print from: its shown contacts and selection both ways,
// its groups, the notice when its window comes to the front or goes, and a
// book read again in its place.
#include "Classes/Common/KTCMBookDesignBridge.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/DocumentController.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(BookDesignBridge, AnOpenAddressBookIsASourceOfTheDesignWindows)
{
    vp::DocumentController controller;
    KTCMBookDesignBridge::install(controller);
    QStringList notices;
    const vp::ObserverToken token = vp::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(KTDEContactListSource::ChangeWindowNotification), nullptr,
        [&](const vp::Notification &n) { notices << n.userInfo.value(QStringLiteral("Type")).toString(); });

    // A book of three contacts on disk, opened as a document.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.vrb29"));
    {
        KTCMAddressBook made;
        made.makeEmpty();
        made.setupAfterLoad();
        for (int i = 0; i < 3; ++i)
            made.addRecord();
        vp::Error error;
        ASSERT_TRUE(made.save(KTCMAddressBook::SaveOperation::SaveAs, path, &error))
            << error.localizedDescription().toStdString();
    }
    auto *doc = new KTCMMainWindow;
    vp::Error error;
    ASSERT_TRUE(doc->readFromFile(path, QStringLiteral("VarnoPellik Address Book"), &error))
        << error.localizedDescription().toStdString();
    KTCMAddressBook *book = doc->addressBook();
    ASSERT_TRUE(book);
    controller.addDocument(doc);
    QApplication::processEvents();

    const QList<KTDEContactListSource *> sources = KTDEContactListSource::openSources();
    ASSERT_EQ(sources.size(), 1);
    KTDEContactListSource *source = sources.first();
    EXPECT_EQ(source->managedObjectContext(), book->managedObjectContext());
    EXPECT_EQ(source->undoManager(), book->undoManager());
    EXPECT_EQ(source->arrangedContacts(), book->arrangedContacts());
    EXPECT_FALSE(source->groups().isEmpty());
    EXPECT_TRUE(notices.contains(QStringLiteral("becomeKTCMWindow")));

    // The selection, as indexes into the shown contacts, both ways.
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    ASSERT_EQ(shown.size(), 3);
    int changes = 0;
    QObject::connect(source, &KTDEContactListSource::selectionChanged, [&] { ++changes; });
    source->setSelectionIndexes({2, 0, 7});
    EXPECT_EQ(book->selectedContacts(), (QList<ContactXMLItem *>{shown.at(2), shown.at(0)}));
    EXPECT_GT(changes, 0);
    book->setSelectedContacts({shown.at(1)});
    EXPECT_EQ(source->selectionIndexes(), QList<int>{1});

    // Reading the file again puts another book in place: the source answers
    // from it and passes on its selection changes; the selected contact
    // stays selected.
    const QString selectedID = shown.at(1)->uniqueID();
    int replaced = 0;
    QObject::connect(source, &KTDEContactListSource::bookReplaced, [&] { ++replaced; });
    ASSERT_TRUE(doc->readFromFile(path, QStringLiteral("VarnoPellik Address Book"), &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(replaced, 1);
    KTCMAddressBook *again = doc->addressBook();
    EXPECT_EQ(source->managedObjectContext(), again->managedObjectContext());
    ASSERT_EQ(source->arrangedContacts(), again->arrangedContacts());
    ASSERT_EQ(source->selectionIndexes(), QList<int>{1});
    EXPECT_EQ(again->selectedContacts().first()->uniqueID(), selectedID);
    changes = 0;
    again->setSelectedContacts({again->arrangedContacts().at(2)});
    EXPECT_GT(changes, 0);
    EXPECT_EQ(source->selectionIndexes(), QList<int>{2});

    // The book going away takes its source with it, with a closing notice.
    QPointer<KTDEContactListSource> guard(source);
    notices.clear();
    delete doc;
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(KTDEContactListSource::openSources().isEmpty());
    EXPECT_TRUE(notices.contains(QStringLiteral("closeKTCMWindow")));
    vp::NotificationCenter::defaultCenter().removeObserver(token);
}
