// The print preview as a user reaches it: an address-book window of a
// fixture book with its real panes, its "連絡先リストをプリント…" command
// chosen from the toolbar's print menu, and waits for the preview's renders.
#pragma once

#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintRegistration.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintPreviewViewController.h"
#include "ContactXMLItem.h"
#include "KTCMToolBarController.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPdfDocument>
#include <QPdfView>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerContactListPane();
        registerContactListPrinting();
        vp::UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override
    {
        KTCMPrintPreviewRenderer::setRenderGate({});
        if (preview)
            delete preview.data();
        closeAllDocumentsDiscardingChanges();
    }
    KTCMMainWindow *open(int contacts)
    {
        KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, contacts));
        EXPECT_TRUE(doc);
        if (!doc)
            return nullptr;
        // Commands go to the active window.
        doc->mainWindowController()->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(doc->mainWindowController()->window()));
        return doc;
    }
    // Chooses 連絡先リストをプリント… in the toolbar's print menu.
    KTCMPrintPreviewViewController *choosePrintContactList(KTCMMainWindow *doc)
    {
        // The window is active again once an earlier preview has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc->mainWindowController()->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(doc->mainWindowController()->window()));
        KTCMToolBarController *toolbar = doc->mainWindowController()->toolBarController();
        QToolButton *print = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarPrintIndentifier"));
        EXPECT_TRUE(print && print->menu());
        if (!print || !print->menu())
            return nullptr;
        emit print->menu()->aboutToShow();
        QAction *listPrint = print->menu()->actions().value(2);
        EXPECT_TRUE(listPrint && listPrint->isEnabled());
        if (!listPrint || !listPrint->isEnabled())
            return nullptr;
        listPrint->trigger();
        preview = doc->mainWindowController()->window()->findChild<KTCMPrintPreviewViewController *>();
        return preview;
    }
    // The preview of a new book of `contacts` contacts in the preset, rendered.
    bool showPreviewInPreset(int contacts, const QString &preset)
    {
        KTCMMainWindow *doc = open(contacts);
        if (!doc || !choosePrintContactList(doc) || !waitForRenders())
            return false;
        auto *presets = preview->findChild<QComboBox *>(QStringLiteral("presetPopup"));
        const int i = presets ? presets->findText(preset) : -1;
        if (i < 0)
            return false;
        presets->setCurrentIndex(i);
        emit presets->activated(i);
        return waitForRenders();
    }
    bool waitForRenders()
    {
        KTCMPrintPreviewRenderer &r = preview->renderer();
        return QTest::qWaitFor([&r] { return !r.isPreviewUpdating() && !r.hasPendingRequest(); }, 30000);
    }
    // The text of the page the preview shows.
    QString pageText() const
    {
        return preview->findChild<QPdfView *>(QStringLiteral("pdfView"))->document()->getAllText(0).text();
    }
    // The first event name of a gift of the window's book (empty: none).
    static QString firstGiftEventName(KTCMMainWindow *doc)
    {
        for (ContactXMLItem *c : doc->mainWindowController()->addressBook()->contacts())
            for (vp::ManagedObject *g : c->toMany(QStringLiteral("historyGiftItems")))
                if (const QString name = g->valueForKey(QStringLiteral("eventName")).toString(); !name.isEmpty())
                    return name;
        return {};
    }
    QString pageField() const { return preview->findChild<QLabel *>(QStringLiteral("pageNumberField"))->text(); }

    BookEnvironment env;
    QPointer<KTCMPrintPreviewViewController> preview;
};
