// Opening a book file in its window, what its contact list shows, and
// closing every open document after a test, holding the store's worker and
// whether the window answers meanwhile, and the save shortcut, for the
// window tests.
#pragma once

#include "BookTestSupport.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMListTableView.h"
#include "Platform/Store/StoreReadGate.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

// Closes every open document without asking to save, and deletes what the
// closing left for later.
inline void closeAllDocumentsDiscardingChanges()
{
    for (vp::Document *d : vp::DocumentController::shared().documents()) {
        d->updateChangeCount(vp::Document::ChangeCleared);
        d->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The save shortcut of the File menu, which the program's menu bar gives
// its windows, on this window.
inline void addSaveShortcut(QMainWindow *window)
{
    window->addAction(vp::CommandRouter::shared().action(QStringLiteral("saveDocument:"), QStringLiteral("保存"),
                                                         QKeySequence(QStringLiteral("Ctrl+S"))));
}

// Opens a book in its window as the program does: the window shows, and
// the contacts come after it.
inline KTCMMainWindow *openLoadingWindow(const QString &path)
{
    auto *doc = new KTCMMainWindow;
    vp::Error e;
    if (!doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e)) {
        ADD_FAILURE() << e.localizedDescription().toStdString();
        delete doc;
        return nullptr;
    }
    doc->setFilePath(path);
    doc->makeWindowControllers();
    doc->showWindows();
    return doc;
}

// The same, returning once the contacts are in.
inline KTCMMainWindow *openWindow(const QString &path)
{
    KTCMMainWindow *doc = openLoadingWindow(path);
    if (doc)
        waitForContactsIn(doc->addressBook());
    return doc;
}

// The window's contact-list pane: the real one of the program.
inline KTCMContactListPane *listPaneOf(KTCMMainWindowController *c)
{
    return qobject_cast<KTCMContactListPane *>(c->contactListPane());
}

// How many contacts the window's contact list shows: the full list, or the
// detail list while the card is shown beside it.
inline qsizetype shownContactCount(KTCMMainWindowController *c)
{
    // The list the window shows: the detail list while the card is shown.
    KTCMContactListPane *pane = listPaneOf(c);
    return pane ? pane->contactsInDisplayOrder().size() : -1;
}

// The window's toolbar button of a command (null when it shows none).
inline QToolButton *toolbarButton(KTCMMainWindowController *c, const QString &command)
{
    QAction *a = vp::CommandRouter::shared().existingAction(command);
    if (!a)
        return nullptr;
    for (QToolButton *b : c->toolbar()->findChildren<QToolButton *>())
        if (b->defaultAction() == a && !b->isHidden())
            return b;
    return nullptr;
}

// The gate that holds a book's worker, open again after a test.
struct HeldWorker {
    HeldWorker()
    {
        vp::StoreReadGate::reset();
        vp::StoreReadGate::close();
    }
    ~HeldWorker() { vp::StoreReadGate::reset(); }
};

// Turns the event loop until a timer started now fires: the window's
// thread answers.
inline bool answers()
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    for (int turn = 0; turn < 1000 && !fired; ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return fired;
}
