// The greeting history through the address-book window: "書き出す…" in the
// XML address format writes sixteen years of marks and memos, and the file
// opened as File ▸ Open does gives a new book with the same history.
#include "BookTestSupport.h"
#include "ExchangeWaits.h"
#include "OpenImportedBook.h"
#include "WindowTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Accepts the export panel once it runs modally, after choosing the format
// and the file.
void acceptExportPanel(const QString &target, bool *seen)
{
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, target, seen] {
        auto *panel = dynamic_cast<KTCMExportPanelController *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        timer->stop();
        timer->deleteLater();
        auto *type = panel->findChild<QComboBox *>(QStringLiteral("docTypeList"));
        type->setCurrentIndex(type->findData(int(KTCMExportPanelController::ContactXML)));
        panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->setText(target);
        *seen = true;
        panel->accept();
    });
    timer->start();
}

vp::ManagedObject *greetingOf(ContactXMLItem *c, const QString &category, int year)
{
    for (vp::ManagedObject *g : c->toMany(QStringLiteral("historyGreetingItems"))) {
        const vp::ManagedObject *cat = g->toOne(QStringLiteral("historyGreetingCategory"));
        if (cat && cat->valueForKey(QStringLiteral("name")).toString() == category &&
            g->valueForKey(QStringLiteral("year")).toInt() == year)
            return g;
    }
    return nullptr;
}

class XMLHistoryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerContactListPane();
        registerKTCMDocumentClass();
        KTCMImportDocumentReader::registerImportReaders();
    }
    void TearDown() override
    {
        closeAllDocumentsDiscardingChanges();
        if (doc)
            doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void roundTrip(bool renamed);
    BookEnvironment env;
    QPointer<KTCMMainWindow> doc;
};

// Exports the fixture book's history through the window and opens the file
// as a new book; renamed: the book's categories are first given names of
// the user's own, else they keep the names a new book has.
void XMLHistoryWindow::roundTrip(bool renamed)
{
    doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    KTCMAddressBook *book = doc->addressBook();
    const int base = book->root()->valueForKey(QStringLiteral("nowYear")).toInt();
    const QStringList names = {QStringLiteral("年賀状"),         QStringLiteral("年賀状メール"), QStringLiteral("暑中見舞"),
                               QStringLiteral("暑中見舞メール"), QStringLiteral("その他"),       QStringLiteral("その他メール")};
    const QList<vp::ManagedObject *> categories = KTCMHistoryDataManager::greetingCategories(book->managedObjectContext());
    ASSERT_EQ(categories.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(categories[i]->valueForKey(QStringLiteral("name")).toString(), names[i]);
        if (renamed)
            categories[i]->setValueForKey(names[i] + QStringLiteral("（親戚）"), QStringLiteral("name"));
    }
    // The New Year card and summer greeting categories by their editing priority.
    QString newYear, summerName;
    for (vp::ManagedObject *cat : categories) {
        const int p = cat->valueForKey(QStringLiteral("priorityForEditing")).toInt();
        if (p == 0)
            newYear = cat->valueForKey(QStringLiteral("name")).toString();
        else if (p == 2)
            summerName = cat->valueForKey(QStringLiteral("name")).toString();
    }
    ASSERT_EQ(newYear == names[0], !renamed) << newYear.toStdString();
    ContactXMLItem *who = book->contacts().first();
    who->setValueForKey(QStringLiteral("歴史"), QStringLiteral("lastName"));
    // Sixteen years of New Year cards and summer greetings with memos.
    KTCMHistoryDataManager::createHistoryGreetingItemOn(who, 16, base + 1, categories, base);
    for (int y = base - 14; y <= base + 1; ++y) {
        vp::ManagedObject *ny = greetingOf(who, newYear, y);
        vp::ManagedObject *summer = greetingOf(who, summerName, y);
        ASSERT_TRUE(ny && summer) << y;
        ny->setValueForKey(y % 3, QStringLiteral("sent"));
        ny->setValueForKey((y + 1) % 3, QStringLiteral("recieved"));
        ny->setValueForKey(QStringLiteral("%1年 <ありがとう> & よろしく").arg(y), QStringLiteral("memo"));
        summer->setValueForKey(y % 2, QStringLiteral("sent"));
        summer->setValueForKey(QStringLiteral("返事%1").arg(y), QStringLiteral("memoRecieved"));
    }

    // The export reads the book and leaves it as it was (the edits above
    // counted first, as the event loop's turn ends).
    QCoreApplication::processEvents();
    const qsizetype entries = book->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size();
    const int changes = doc->changeCount();

    const QString target = env.path(QStringLiteral("連絡先.xml"));
    bool panelSeen = false;
    acceptExportPanel(target, &panelSeen);
    QAction *exportAction = vp::CommandRouter::shared().existingAction(QStringLiteral("exportDocument:"));
    ASSERT_TRUE(exportAction);
    exportAction->trigger();
    waitForExchanges();
    ASSERT_TRUE(panelSeen);
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(book->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size(), entries);
    EXPECT_EQ(doc->changeCount(), changes);

    vp::Error error;
    auto *opened = dynamic_cast<KTCMMainWindow *>(openImportedBook(vp::DocumentController::shared(), target, &error));
    ASSERT_TRUE(opened) << error.localizedDescription().toStdString();
    ContactXMLItem *back = nullptr;
    for (ContactXMLItem *x : opened->addressBook()->contacts())
        if (x->lastName() == QStringLiteral("歴史"))
            back = x;
    ASSERT_TRUE(back);
    EXPECT_EQ(opened->addressBook()->contacts().size(), book->contacts().size());
    for (int y = base - 14; y <= base + 1; ++y) {
        vp::ManagedObject *ny = greetingOf(back, QStringLiteral("年賀状"), y);
        vp::ManagedObject *summer = greetingOf(back, QStringLiteral("暑中見舞"), y);
        ASSERT_TRUE(ny && summer) << y;
        EXPECT_EQ(ny->valueForKey(QStringLiteral("sent")).toInt(), y % 3) << y;
        EXPECT_EQ(ny->valueForKey(QStringLiteral("recieved")).toInt(), (y + 1) % 3) << y;
        EXPECT_EQ(ny->valueForKey(QStringLiteral("memo")).toString(),
                  QStringLiteral("%1年 <ありがとう> & よろしく").arg(y)) << y;
        EXPECT_EQ(summer->valueForKey(QStringLiteral("sent")).toInt(), y % 2) << y;
        EXPECT_EQ(summer->valueForKey(QStringLiteral("memoRecieved")).toString(), QStringLiteral("返事%1").arg(y)) << y;
    }
}

TEST_F(XMLHistoryWindow, SixteenYearsGoOutAndComeBackThroughTheWindow)
{
    roundTrip(false);
}

// A book whose categories were renamed writes their history under the items
// of their kinds; the new book has it under the usual names.
TEST_F(XMLHistoryWindow, RenamedCategoriesGoOutAndComeBackThroughTheWindow)
{
    roundTrip(true);
}

} // namespace
