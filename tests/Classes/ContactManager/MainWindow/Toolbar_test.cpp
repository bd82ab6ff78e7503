// The address-book window's toolbar driven as a user does: the tag item's
// editor adds tags to the selection in one undo step, items that cannot run
// say why, the card control and the share menu, and the customisation
// palette whose choice every window follows and the next run keeps.
#include "../Card/TypeText.h"
#include "../../Exchange/ExchangeWaits.h"
#include "../../Exchange/ModalSteps.h"
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewModes.h"
#include "KTCMToolBarController.h"
#include "KTCMWindowUsageReport.h"

#include "Classes/ContactManager/Card/KTCMGroupBarTokenField.h"
#include "Classes/ContactManager/Card/KTCMGroupBarViewController.h"
#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/SegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

QStringList tagsOf(KTCMAddressBook *book, ContactXMLItem *c)
{
    QStringList out;
    for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book->managedObjectContext()))
        if (KTCMGroupListUtil::contactBelongsToGroup(c, g))
            out << g->groupName();
    return out;
}

// Answers the next modal dialog of that name from inside its own event loop.
void answerNextDialog(const QString &objectName, std::function<void(QDialog *)> answer)
{
    QTimer::singleShot(0, [objectName, answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != objectName) {
            ADD_FAILURE() << "no dialog " << objectName.toStdString();
            if (dialog)
                dialog->reject();
            return;
        }
        answer(dialog);
    });
}

class Toolbar : public ::testing::Test {
protected:
    KTCMMainWindow *open(const QString &name, int contacts)
    {
        return openBook(writeFixtureBook(env.path(name), 18, contacts));
    }
    KTCMMainWindow *openBook(const QString &path)
    {
        KTCMMainWindow *doc = openWindow(path);
        EXPECT_TRUE(doc);
        if (!doc)
            return nullptr;
        docs << doc;
        doc->mainWindowController()->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(doc->mainWindowController()->window()));
        return doc;
    }
    void TearDown() override
    {
        for (KTCMMainWindow *doc : docs)
            doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KTCMWindowUsageReport::setHandler({});
    }
    BookEnvironment env;
    QList<KTCMMainWindow *> docs;
};

} // namespace

TEST_F(Toolbar, TheTagItemAddsTypedTagsToTheSelectionAsOneUndoStep)
{
    KTCMMainWindow *doc = open(QStringLiteral("Book.vrb29"), 8);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    c->groupList()->selectGroupID(0); // all contacts
    KTCMToolBarController *toolbar = c->toolBarController();
    QToolButton *tag = toolbar->itemWithIdentifier(QStringLiteral("editTag"));
    ASSERT_TRUE(tag);

    // Nothing selected: nothing to tag, and the tip says so.
    book->setSelectedContacts({});
    c->updateViews();
    EXPECT_FALSE(tag->isEnabled());
    EXPECT_TRUE(tag->toolTip().contains(QStringLiteral("選択されていません"))) << tag->toolTip().toStdString();

    const QList<ContactXMLItem *> all = book->arrangedContacts();
    ASSERT_GE(all.size(), 3);
    book->setSelectedContacts({all[0], all[2]});
    c->updateViews();
    ASSERT_TRUE(tag->isEnabled());
    EXPECT_EQ(tag->toolTip(), vp::localizedString(QStringLiteral("KTCMToolbarEditTagToolTip")));
    QTest::mouseClick(tag, Qt::LeftButton);
    KTCMEditTagViewController *editor = toolbar->editTagViewController();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->tagNameLabel()->text(), QStringLiteral("2 件の宛名にタグを設定する"));
    // Below the button (give or take the popup's frame).
    EXPECT_NEAR(editor->pos().y(), tag->mapToGlobal(QPoint(0, tag->height())).y(), 4);

    typeText(editor->tagTokenField()->editor(), QStringLiteral("年賀状"));
    QTest::keyClick(editor->tagTokenField()->editor(), Qt::Key_Return);
    // The selection changing while it is open does not change who gets the tag.
    book->setSelectedContacts({all[1]});
    editor->hide(); // a click elsewhere closes it
    book->managedObjectContext()->processPendingChanges();
    book->undoManager()->processEndOfEvent();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tagsOf(book, all[0]).contains(QStringLiteral("年賀状")));
    EXPECT_TRUE(tagsOf(book, all[2]).contains(QStringLiteral("年賀状")));
    EXPECT_FALSE(tagsOf(book, all[1]).contains(QStringLiteral("年賀状")));

    // One undo takes the tag off both again.
    ASSERT_TRUE(book->undoManager()->canUndo());
    book->undoManager()->undo();
    book->managedObjectContext()->processPendingChanges();
    EXPECT_FALSE(tagsOf(book, all[0]).contains(QStringLiteral("年賀状")));
    EXPECT_FALSE(tagsOf(book, all[2]).contains(QStringLiteral("年賀状")));

    // Reopened, the same editor comes back, empty.
    book->setSelectedContacts({all[1]});
    c->updateViews();
    QTest::mouseClick(tag, Qt::LeftButton);
    EXPECT_EQ(toolbar->editTagViewController(), editor);
    EXPECT_TRUE(editor->tagTokenField()->tokens().isEmpty());
    EXPECT_EQ(editor->tagNameLabel()->text(), QStringLiteral("1 件の宛名にタグを設定する"));
    editor->hide();
}

// A tag typed into the toolbar's tag editor of a book that holds as many
// groups as it may is not made: a message says why, and the contacts keep
// their tags. A tag the book has already is still given.
TEST_F(Toolbar, TypedTagsPastTheGroupLimitAreRefused)
{
    KTCMMainWindow *doc = open(QStringLiteral("Book.vrb29"), 4);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const qsizetype groups = KTCMGroupListUtil::groups(moc).size();
    const QString key = QString::fromLatin1(KTCMGroupLimit::MaxGroupCountKey);
    vp::UserDefaults::standard().setInteger(groups, key);
    struct Restore {
        QString key;
        ~Restore() { vp::UserDefaults::standard().removeObjectForKey(key); }
    } restore{key};
    c->groupList()->selectGroupID(0);
    const QList<ContactXMLItem *> all = book->arrangedContacts();
    ASSERT_GE(all.size(), 2);
    book->setSelectedContacts({all[0]});
    c->updateViews();
    QToolButton *tag = c->toolBarController()->itemWithIdentifier(QStringLiteral("editTag"));
    ASSERT_TRUE(tag);

    const QString existing = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).value(0)->groupName();
    const struct {
        QString typed;
        bool given;
    } cases[] = {{QStringLiteral("新しいタグ"), false}, {existing, true}};
    for (const auto &t : cases) {
        SCOPED_TRACE(t.typed.toStdString());
        QStringList shown;
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer->stop();
            timer->deleteLater();
            shown << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        timer->start();
        QTest::mouseClick(tag, Qt::LeftButton);
        KTCMEditTagViewController *editor = c->toolBarController()->editTagViewController();
        ASSERT_TRUE(editor);
        typeText(editor->tagTokenField()->editor(), t.typed);
        QTest::keyClick(editor->tagTokenField()->editor(), Qt::Key_Return);
        editor->hide();
        moc->processPendingChanges();
        QCoreApplication::processEvents();
        if (t.given) {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_TRUE(tagsOf(book, all[0]).contains(t.typed));
            delete timer;
        } else {
            EXPECT_EQ(shown, QStringList{KTCMGroupLimit::commandRefusal()});
            EXPECT_FALSE(tagsOf(book, all[0]).contains(t.typed));
        }
        EXPECT_EQ(KTCMGroupListUtil::groups(moc).size(), groups);
    }
}

// Items whose work belongs to parts of the program not there yet are off
// and say why; their menus say why item by item.
TEST_F(Toolbar, ItemsThatCannotRunSayWhy)
{
    KTCMMainWindow *doc = open(QStringLiteral("Book.vrb29"), 3);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    c->updateViews();
    KTCMToolBarController *toolbar = c->toolBarController();
    for (const char *identifier : {"KTCMToolbarPrintIndentifier", "KTCMToolbarSynchronizeIdentifier"}) {
        QToolButton *button = toolbar->itemWithIdentifier(QString::fromLatin1(identifier));
        ASSERT_TRUE(button) << identifier;
        EXPECT_FALSE(button->isEnabled()) << identifier;
        EXPECT_FALSE(button->toolTip().isEmpty()) << identifier;
        EXPECT_NE(button->toolTip(), button->text()) << identifier;
    }
    QToolButton *print = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarPrintIndentifier"));
    ASSERT_TRUE(print->menu());
    emit print->menu()->aboutToShow();
    for (QAction *a : print->menu()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    QAction *listPrint = print->menu()->actions().value(2);
    ASSERT_TRUE(listPrint);
    EXPECT_EQ(listPrint->text(), QStringLiteral("連絡先リストをプリント…"));
    EXPECT_TRUE(listPrint->toolTip().contains(QStringLiteral("印刷"))) << listPrint->toolTip().toStdString();
    // What runs is on: the other-address-book item imports, its menu exports too.
    QToolButton *other = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarOtherAddressBookIndentifier"));
    ASSERT_TRUE(other && other->menu());
    EXPECT_TRUE(other->isEnabled());
    EXPECT_EQ(other->toolTip(), vp::localizedString(QStringLiteral("KTCMToolbarOtherAddressBookToolTip")));
    QStringList titles;
    for (QAction *a : other->menu()->actions())
        if (!a->isSeparator())
            titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("読み込む…"), QStringLiteral("書き出す…"), QStringLiteral("住所録を開く…")}));
    // The add item's menu starts with its own add; the click is reported.
    QToolButton *add = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarAddVarnoIdentifier"));
    ASSERT_TRUE(add && add->menu());
    EXPECT_EQ(add->menu()->actions().value(0)->text(), QStringLiteral("新規住所録データ"));
    QStringList reports;
    KTCMWindowUsageReport::setHandler(
        [&reports](const QString &function, const QString &, const QString &) { reports << function; });
    const qsizetype before = doc->addressBook()->contacts().size();
    QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(4, add->height() / 2));
    EXPECT_EQ(doc->addressBook()->contacts().size(), before + 1);
    EXPECT_TRUE(reports.contains(kAddressBookWindowAddVarnoFunctionNo));
}

// The toolbar shows what the book window can do after each of the moments
// that used to grey it out, and its add item then adds a contact.
TEST_F(Toolbar, ItemsStayUsableAfterWhatUsedToGreyThemOut)
{
    struct Row {
        const char *what;
        std::function<void(KTCMMainWindow *, KTCMMainWindowController *, QToolButton *add)> run;
        // What was done to the book before this opening of it.
        std::function<void(const QString &path)> before = {};
    };
    const std::vector<Row> rows = {
        // The window manager brings the window back in front of another one
        // whose focused field cannot add a contact.
        {"back to the front",
         [](KTCMMainWindow *, KTCMMainWindowController *c, QToolButton *) {
             QWidget other;
             auto *field = new QLineEdit(&other);
             other.resize(300, 100);
             other.show();
             QApplication::setActiveWindow(&other);
             field->setFocus();
             QCoreApplication::processEvents();
             ASSERT_EQ(QApplication::focusWidget(), field);
             QApplication::setActiveWindow(c->window());
             QCoreApplication::processEvents();
             ASSERT_TRUE(c->window()->isActiveWindow());
         }},
        // 住所録 ▸ 読み込む… reads a CSV file through its column panel.
        {"after a CSV import",
         [this](KTCMMainWindow *doc, KTCMMainWindowController *c, QToolButton *) {
             const QString source = env.path(QStringLiteral("in.csv"));
             QFile f(source);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QStringLiteral("姓,名\r\n新井,一郎\r\n").toUtf8());
             f.close();
             QMenu *menu = c->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
             ASSERT_TRUE(menu);
             emit menu->aboutToShow();
             QAction *import = nullptr;
             for (QAction *a : menu->actions())
                 if (a->text() == QStringLiteral("読み込む…"))
                     import = a;
             ASSERT_TRUE(import);
             bool ran = false;
             onModals({chooseFile(source), [&](QWidget *w) {
                           auto *run = w->findChild<QPushButton *>(QStringLiteral("Run"));
                           if (w->objectName() != QStringLiteral("KTCMReadCSVPanel") || !run || !run->isEnabled())
                               return false;
                           ran = true;
                           QTest::mouseClick(run, Qt::LeftButton);
                           return true;
                       }});
             const qsizetype before = doc->addressBook()->contacts().size();
             import->trigger();
             // The worker reads the file beside the window; its contacts come in the window's turns.
             waitForExchanges();
             ASSERT_TRUE(ran) << "no column panel";
             ASSERT_EQ(doc->addressBook()->contacts().size(), before + 1);
         }},
        // A new contact, whose name the card offers for typing, left with Escape.
        {"after Escape on a new contact",
         [](KTCMMainWindow *doc, KTCMMainWindowController *, QToolButton *add) {
             const qsizetype before = doc->addressBook()->contacts().size();
             QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(4, add->height() / 2));
             QCoreApplication::processEvents();
             ASSERT_EQ(doc->addressBook()->contacts().size(), before + 1);
             QWidget *focus = QApplication::focusWidget();
             ASSERT_TRUE(focus);
             QTest::keyClick(focus, Qt::Key_Escape);
             QCoreApplication::processEvents();
         }},
        // The book was closed with a tag that holds nobody selected, and opens
        // with it selected again.
        {"reopened with an empty tag selected", [](KTCMMainWindow *doc, KTCMMainWindowController *, QToolButton *) {
             ASSERT_TRUE(doc->addressBook()->selectedGroup());
             ASSERT_EQ(doc->addressBook()->selectedGroup()->groupTypeIDValue(), qint32(GroupInfItem::Tag));
             ASSERT_TRUE(doc->addressBook()->arrangedContacts().isEmpty());
         },
         [](const QString &path) {
             KTCMMainWindow *doc = openWindow(path);
             ASSERT_TRUE(doc);
             KTCMMainWindowController *c = doc->mainWindowController();
             GroupInfItem *tag = c->groupList()->addUserGroup();
             ASSERT_TRUE(tag);
             c->groupList()->selectGroupID(tag->groupIDValue());
             vp::Error e;
             ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
             doc->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = writeFixtureBook(env.path(QStringLiteral("Book%1.vrb29").arg(++n)), 18, 3);
        if (row.before)
            row.before(path);
        if (::testing::Test::HasFatalFailure())
            return;
        KTCMMainWindow *doc = openBook(path);
        ASSERT_TRUE(doc);
        KTCMMainWindowController *c = doc->mainWindowController();
        KTCMToolBarController *toolbar = c->toolBarController();
        QToolButton *add = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarAddVarnoIdentifier"));
        ASSERT_TRUE(add);
        ASSERT_TRUE(add->isEnabled());
        row.run(doc, c, add);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_TRUE(add->isEnabled());
        for (const char *identifier : {"KTCMToolbarOtherAddressBookIndentifier", "KTCMToolbarShowOptionIdentifier"})
            if (QToolButton *b = toolbar->itemWithIdentifier(QString::fromLatin1(identifier))) {
                EXPECT_TRUE(b->isEnabled()) << identifier;
            }
        const qsizetype before = doc->addressBook()->contacts().size();
        QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(4, add->height() / 2));
        EXPECT_EQ(doc->addressBook()->contacts().size(), before + 1);
        doc->close();
        docs.removeOne(doc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The card control shows and hides the card and follows the card shown from
// the menu; the share menu offers what this desktop has.
TEST_F(Toolbar, TheCardControlAndTheShareMenu)
{
    KTCMMainWindow *doc = open(QStringLiteral("Book.vrb29"), 3);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMToolBarController *toolbar = c->toolBarController();
    QCoreApplication::processEvents();
    vp::SegmentedControl *card = toolbar->cardVisibilitySegmentControl();
    QCoreApplication::processEvents(); // the toolbar lays its items out
    ASSERT_TRUE(card && card->isVisible());
    c->setCardViewVisible(false);
    EXPECT_EQ(card->selectedSegment(), 0);
    QTest::mouseClick(card->segmentButton(1), Qt::LeftButton);
    EXPECT_TRUE(c->isCardPanelActive());
    EXPECT_EQ(card->selectedSegment(), 1);
    // The display options' tip tells which options they are.
    QToolButton *options = toolbar->itemWithIdentifier(QStringLiteral("KTCMToolbarShowOptionIdentifier"));
    ASSERT_TRUE(options);
    EXPECT_EQ(options->toolTip(), vp::localizedString(QStringLiteral("KTCMToolbarShowOptionForCardViewToolTip")));
    QTest::mouseClick(card->segmentButton(0), Qt::LeftButton);
    EXPECT_FALSE(c->isCardPanelActive());
    vp::CommandRouter::shared().perform(QStringLiteral("CardPanelOpen:"));
    EXPECT_TRUE(c->isCardPanelActive());
    EXPECT_EQ(card->selectedSegment(), 1);

    QMenu *share = toolbar->shareMenu();
    ASSERT_TRUE(share);
    doc->addressBook()->setSelectedContacts({doc->addressBook()->arrangedContacts().first()});
    emit share->aboutToShow();
    QMap<int, QAction *> byTag;
    for (QAction *a : share->actions())
        if (a->data().toInt() > 0)
            byTag.insert(a->data().toInt(), a);
    ASSERT_EQ(byTag.keys(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(byTag[1]->text(), QStringLiteral("メールで送る"));
    for (int t : {2, 3}) {
        EXPECT_FALSE(byTag[t]->isEnabled()) << t;
        EXPECT_FALSE(byTag[t]->toolTip().isEmpty()) << t;
    }
    EXPECT_FALSE(byTag[4]->isVisible()); // no notes service on this desktop
}

// The palette chooses the items, their order and how they show; both open
// windows follow, and a window of the next run starts that way.
TEST_F(Toolbar, TheCustomisationPaletteIsKeptAndFollowedByEveryWindow)
{
    KTCMMainWindow *first = open(QStringLiteral("A.vrb29"), 3);
    KTCMMainWindow *second = open(QStringLiteral("B.vrb29"), 3);
    ASSERT_TRUE(first && second);
    KTCMMainWindowController *c = second->mainWindowController();
    KTCMToolBarController *toolbar = c->toolBarController();
    EXPECT_EQ(toolbar->visibleItemIdentifiers(), KTCMToolBarController::defaultItemIdentifiers());
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar->isSearchFieldVisible()); // the default set leaves room for it
    EXPECT_FALSE(toolbar->visibleItemIdentifiers().contains(QStringLiteral("KTCMToolbarToolMenuIdentifier")));

    answerNextDialog(QStringLiteral("KTCMToolbarCustomizationPalette"), [](QDialog *palette) {
        auto *list = palette->findChild<QListWidget *>(QStringLiteral("items"));
        for (int i = 0; i < list->count(); ++i) {
            const QString id = list->item(i)->data(Qt::UserRole).toString();
            // Off: the sync item; on: the tools menu. The print item moves up one.
            if (id == QLatin1String("KTCMToolbarSynchronizeIdentifier"))
                list->item(i)->setCheckState(Qt::Unchecked);
            if (id == QLatin1String("KTCMToolbarToolMenuIdentifier"))
                list->item(i)->setCheckState(Qt::Checked);
        }
        ASSERT_EQ(list->item(2)->data(Qt::UserRole).toString(), QStringLiteral("KTCMToolbarPrintIndentifier"));
        list->setCurrentRow(2);
        for (QPushButton *b : palette->findChildren<QPushButton *>())
            if (b->text() == vp::localizedString(QStringLiteral("KTDEToolbarCustomizeUp")))
                b->click();
        auto *mode = palette->findChild<QComboBox *>(QStringLiteral("displayMode"));
        mode->setCurrentIndex(mode->findData(3));
        palette->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    vp::CommandRouter::shared().perform(QStringLiteral("customizeToolbar:"));

    for (KTCMMainWindow *doc : {first, second}) {
        KTCMToolBarController *t = doc->mainWindowController()->toolBarController();
        const QStringList shown = t->visibleItemIdentifiers();
        EXPECT_EQ(shown.mid(0, 4), (QStringList{QStringLiteral("KTCMToolbarAddVarnoIdentifier"),
                                                QStringLiteral("KTCMToolbarPrintIndentifier"), QStringLiteral("editTag"),
                                                QStringLiteral("KTCMToolbarExportIdentifier")}));
        EXPECT_EQ(shown.last(), QStringLiteral("KTCMToolbarSearchIdentifier")); // the search stays at the end
        EXPECT_FALSE(shown.contains(QStringLiteral("KTCMToolbarSynchronizeIdentifier")));
        EXPECT_TRUE(shown.contains(QStringLiteral("KTCMToolbarToolMenuIdentifier")));
        EXPECT_EQ(t->displayMode(), 3);
        EXPECT_EQ(t->toolbar()->toolButtonStyle(), Qt::ToolButtonTextOnly);
        EXPECT_EQ(t->itemWithIdentifier(QStringLiteral("KTCMToolbarSynchronizeIdentifier")), nullptr);
        ASSERT_TRUE(t->itemWithIdentifier(QStringLiteral("KTCMToolbarToolMenuIdentifier")));
    }
    // Labels only: the tag item rests even with contacts selected.
    second->addressBook()->setSelectedContacts({second->addressBook()->arrangedContacts().first()});
    c->updateViews();
    QToolButton *tag = toolbar->itemWithIdentifier(QStringLiteral("editTag"));
    ASSERT_TRUE(tag);
    EXPECT_FALSE(tag->isEnabled());
    // The search field stays at the end, in view.
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar->isSearchFieldVisible());

    // A window opened later starts with the kept choice.
    KTCMMainWindow *third = open(QStringLiteral("C.vrb29"), 2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->mainWindowController()->toolBarController()->visibleItemIdentifiers(),
              toolbar->visibleItemIdentifiers());
    EXPECT_EQ(third->mainWindowController()->toolBarController()->displayMode(), 3);

    // Cancel changes nothing.
    const QStringList kept = toolbar->visibleItemIdentifiers();
    answerNextDialog(QStringLiteral("KTCMToolbarCustomizationPalette"), [](QDialog *palette) {
        auto *list = palette->findChild<QListWidget *>(QStringLiteral("items"));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        palette->reject();
    });
    vp::CommandRouter::shared().perform(QStringLiteral("customizeToolbar:"));
    EXPECT_EQ(toolbar->visibleItemIdentifiers(), kept);
}

// The 表示 menu hides and shows the toolbar; what is below it keeps its
// size. The toolbar's own menu (a right click) offers the same and the palette.
TEST_F(Toolbar, TheViewMenuHidesAndShowsTheToolbar)
{
    KTCMMainWindow *doc = open(QStringLiteral("Book.vrb29"), 2);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    QToolBar *bar = c->toolbar();
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("ツールバー")); // no identifier in the desktop's menus
    QMenu *view = c->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMViewMenu"));
    ASSERT_TRUE(view);
    auto toggle = [view]() -> QAction * {
        emit view->aboutToShow();
        for (QAction *a : view->actions())
            if (vp::CommandRouter::shared().commandOf(a) == QLatin1String("toggleToolbarShown:"))
                return a;
        return nullptr;
    };
    QAction *item = toggle();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("ツールバーを隠す"));
    const int height = c->window()->height();
    const int barHeight = bar->height();
    const int below = c->window()->centralWidget()->height();
    item->trigger();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(c->window()->height(), height - barHeight);
    QCoreApplication::processEvents();
    EXPECT_EQ(c->window()->centralWidget()->height(), below);
    item = toggle();
    EXPECT_EQ(item->text(), QStringLiteral("ツールバーを表示"));
    item->trigger();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(c->window()->height(), height);

    QStringList titles;
    QTimer::singleShot(0, [&titles] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                titles << a->text();
            menu->close();
        }
    });
    emit bar->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("ツールバーを隠す"), QStringLiteral("ツールバーをカスタマイズ…")}));
}

// The quick help's add button covers the toolbar's add item.
TEST_F(Toolbar, QuickHelpPutsItsAddButtonOverTheToolbarsAddItem)
{
    KTCMMainWindow *doc = open(QStringLiteral("Book.vrb29"), 2);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    QCoreApplication::processEvents();
    QToolButton *add = c->toolBarController()->itemWithIdentifier(QStringLiteral("KTCMToolbarAddVarnoIdentifier"));
    ASSERT_TRUE(add);
    ASSERT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("showQuickHelp:")));
    ASSERT_EQ(c->viewModes().viewMode(), 2);
    QPushButton *overlay = c->viewModes().quickHelpViewController()->addRecordButton();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->size(), add->size());
    EXPECT_EQ(overlay->mapTo(c->window(), QPoint(0, 0)).x(), add->mapTo(c->window(), QPoint(0, 0)).x());
    vp::CommandRouter::shared().perform(QStringLiteral("hideQuickHelp:"));
    EXPECT_EQ(c->viewModes().viewMode(), 0);
}

// A window opens with the keyboard in its contact list.
TEST_F(Toolbar, AWindowOpensWithTheKeyboardInTheList)
{
    KTCMMainWindow *doc = open(QStringLiteral("Book.vrb29"), 2);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    QWidget *focus = c->window()->focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus == c->contactListPane() || c->contactListPane()->isAncestorOf(focus))
        << focus->metaObject()->className();
    EXPECT_FALSE(c->toolbar()->isAncestorOf(focus));
}
