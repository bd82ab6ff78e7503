// The contact list's steps in the real window over generated books of 1,000,
// 10,000 and 65,535 contacts (VARNO_LIST_BENCH_SIZES overrides, comma
// separated): the window shown and its list filled, a tag and then
// すべての連絡先 chosen in the sidebar, list and card view and Ctrl+A beside
// the card, the first and second key of a search and Escape (in the list
// view, then beside the card), a click on the
// 名 and 郵便番号 headers and again (reversed), Page Down, the wheel and
// Ctrl+End, a cell's edit (a click, a second click, a key, Return), Ctrl+A
// in the list and the two sorts again with every row selected, with the
// accessibility layer on as well, the selection of all
// the end of an import makes, Delete of all (in turns under its sheet at
// more than 2,000 contacts) and Ctrl+Z. Each step but the import's selection
// is a key or a click on the window; it reports the time until the step's
// outcome shows and the longest stretch the GUI thread went without
// handling a timer event meanwhile. VARNO_LIST_BENCH_ACCESSIBLE=1 keeps the
// accessibility layer on for every step, as with a screen reader running:
// that needs Qt's bridge to the accessibility bus, which the offscreen
// platform lacks (scripts/with-accessibility.sh runs the benchmark with it);
// without it the step says "no accessibility bridge".
#include "AddressBookFixture.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/ContactList/KTCMListTableView.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/Util/KTPanel.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowSearch.h"
#include "KTCMToolBarController.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/SegmentedControl.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>

namespace {

struct Figure {
    double seconds = 0;
    double longestStall = 0;
    // The longest stretch after the step's own turn (the later turns it left
    // to the event loop, as the list's fill).
    double longestLaterStall = 0;
    bool done = false;
};

// Runs the step from the event loop and waits until done() holds (at most
// a limit), a 1 ms timer noting the longest gap between its ticks.
Figure measure(const std::function<void()> &step, const std::function<bool()> &done, int limitSeconds = 120)
{
    Figure f;
    QElapsedTimer clock;
    qint64 lastTick = 0, worst = 0, worstLater = 0;
    bool firstTick = true;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - lastTick);
        if (!firstTick)
            worstLater = std::max(worstLater, now - lastTick);
        firstTick = false;
        lastTick = now;
        if (done()) {
            f.seconds = double(now) / 1e9;
            f.done = true;
            loop.quit();
        } else if (now > qint64(limitSeconds) * 1000000000) {
            f.seconds = double(now) / 1e9;
            loop.quit();
        }
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        lastTick = 0;
        tick.start();
        step();
    });
    loop.exec();
    f.longestStall = double(worst) / 1e9;
    f.longestLaterStall = double(worstLater) / 1e9;
    return f;
}

void report(int contacts, const QByteArray &step, const Figure &f)
{
    std::printf("%6d  %-40s %9.3f s  longest stall %8.3f s%s\n", contacts, step.constData(), f.seconds,
                f.longestStall, f.done ? "" : "  (not done)");
    std::fflush(stdout);
}

bool accessibleThroughout()
{
    return qEnvironmentVariableIntValue("VARNO_LIST_BENCH_ACCESSIBLE") == 1;
}

QPoint headerPoint(KTCMContactListModel *model, KTCMTableView *outline, const QString &id)
{
    const int c = int(model->columns().indexOf(id));
    QHeaderView *h = outline->header();
    outline->scrollTo(model->index(0, c));
    return {h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2};
}

void runBook(int contacts, const QString &folder)
{
    const QString path = folder + QStringLiteral("/Bench%1.vrb29").arg(contacts);
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.seed = 7;
    o.history = false;
    vp::Error e;
    if (!AddressBookFixture::write(KTCMContactListMigrationManager::latestManagedObjectModel(), 18, path, o, &e)) {
        std::fprintf(stderr, "cannot write the book: %s\n", qPrintable(e.localizedDescription()));
        return;
    }
    auto *doc = new KTCMMainWindow;
    if (!doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e)) {
        std::fprintf(stderr, "cannot open the book: %s\n", qPrintable(e.localizedDescription()));
        delete doc;
        return;
    }
    doc->setFilePath(path);
    QAccessible::setActive(accessibleThroughout());
    // The window and the list's first fill, until every row is in.
    KTCMContactListPane *pane = nullptr;
    const auto paneOf = [doc] {
        KTCMMainWindowController *wc = doc->mainWindowController();
        return wc ? qobject_cast<KTCMContactListPane *>(wc->contactListPane()) : nullptr;
    };
    // The contacts come after the window shows: the list fills once they are in.
    vp::ManagedObjectContext *context = doc->addressBook()->managedObjectContext();
    bool contactsIn = !context->hasDeferredObjects();
    const auto contactsToken = context->notificationCenter().addObserver(
        QString::fromLatin1(vp::ManagedObjectContextDidLoadDeferredObjectsNotification), context,
        [&contactsIn](const vp::Notification &) { contactsIn = true; });
    const Figure opened = measure([&] {
        doc->makeWindowControllers();
        doc->showWindows();
    }, [&] {
        pane = paneOf();
        return contactsIn && !doc->addressBook()->isLoadingContacts() && pane && !pane->isFilling();
    });
    context->notificationCenter().removeObserver(contactsToken);
    report(contacts, "window shown and the list filled", opened);
    // The turns after the window first shows: the list's fill alone.
    std::printf("%6d  %-40s %9s    longest turn  %8.3f s\n", contacts, "the list's fill after the first show", "",
                opened.longestLaterStall);
    KTCMMainWindowController *c = doc->mainWindowController();
    c->window()->activateWindow();
    if (!QTest::qWaitForWindowExposed(c->window()) || !QTest::qWaitForWindowActive(c->window()))
        std::fprintf(stderr, "the window did not become active\n");
    KTCMAddressBook *book = doc->addressBook();
    pane = paneOf();
    KTCMListTableView *list = pane->listController();
    KTCMTableView *outline = list->outlineView();
    const auto idle = [pane] { return !pane->isFilling(); };
    measure([] {}, idle);

    // The card view first, a tag chosen: then すべての連絡先 and the list view.
    vp::SegmentedControl *views = c->toolBarController()->cardVisibilitySegmentControl();
    const auto chooseView = [views](int segment) {
        views->setFocus();
        views->setKeySegment(segment);
        QTest::keyClick(views, Qt::Key_Space);
    };
    chooseView(1);
    KTCMGroupSidebar *sidebar = c->groupList();
    const auto clickGroup = [sidebar](GroupInfItem *g) {
        const QModelIndex row = sidebar->model()->index(g ? sidebar->rowOfGroup(g) : 1, 0);
        sidebar->scrollTo(row);
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(row).center());
    };
    const QList<GroupInfItem *> tags = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book->managedObjectContext());
    GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, book->managedObjectContext());
    if (!tags.isEmpty()) {
        GroupInfItem *tag = tags.first();
        report(contacts, "a tag (card view)", measure([&] { clickGroup(tag); }, [&] {
                   return idle() && book->selectedGroup() == tag;
               }));
    }
    measure([] {}, idle);
    const auto allShown = [&] { return idle() && book->arrangedContacts().size() == contacts; };
    report(contacts, "すべての連絡先 (card view)", measure([&] { clickGroup(all); }, allShown));
    report(contacts, "list view", measure([&] { chooseView(0); }, [&] { return idle() && !c->isCardPanelActive(); }));
    report(contacts, "card view", measure([&] { chooseView(1); }, [&] { return idle() && c->isCardPanelActive(); }));
    QTreeView *detailRows = pane->detailListController()->outlineView();
    report(contacts, "Ctrl+A (card view)", measure([&] {
               detailRows->setFocus();
               QTest::keyClick(detailRows, Qt::Key_A, Qt::ControlModifier);
           }, [&] {
               // The card shows the choice too (in a turn of its own).
               auto *card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
               return book->selectedContacts().size() == contacts && card && card->shownContacts().size() == contacts;
           }, 60));

    // Search: the first key, the second, Escape.
    QLineEdit *field = c->search().searchField();
    // A key that types a kana, as the input method hands it over.
    const auto typeKey = [field](const QString &text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
    };
    // In the list view, then beside the card.
    for (const bool beside : {false, true}) {
        chooseView(beside ? 1 : 0);
        measure([] {}, idle);
        const QByteArray where = beside ? " (card view)" : "";
        QTest::mouseClick(field, Qt::LeftButton);
        report(contacts, "search: first key (ふ)" + where, measure([&] { typeKey(QStringLiteral("ふ")); }, [&] {
                   return idle() && book->arrangedContacts().size() < contacts;
               }));
        report(contacts, "search: second key (ふじ)" + where, measure([&] { typeKey(QStringLiteral("じ")); }, idle));
        report(contacts, "search: Escape" + where, measure([&] { QTest::keyClick(field, Qt::Key_Escape); }, allShown));
    }
    chooseView(0);
    measure([] {}, idle);

    // Sorting by a click on a header, and again.
    QHeaderView *header = outline->header();
    KTCMContactListModel *model = list->model();
    const auto clickHeader = [&](const QString &id) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(model, outline, id));
    };
    report(contacts, "sort: 名", measure([&] { clickHeader(QStringLiteral("firstName")); }, idle));
    report(contacts, "sort: 名 reversed", measure([&] { clickHeader(QStringLiteral("firstName")); }, idle));
    report(contacts, "sort: 郵便番号", measure([&] { clickHeader(QStringLiteral("postCode")); }, idle));
    report(contacts, "sort: 郵便番号 reversed", measure([&] { clickHeader(QStringLiteral("postCode")); }, idle));

    // Scrolling: Page Down, three notches of the wheel, Ctrl+End.
    outline->setFocus();
    report(contacts, "scroll: Page Down", measure([&] { QTest::keyClick(outline, Qt::Key_PageDown); }, idle));
    report(contacts, "scroll: the wheel, three notches", measure([&] {
               const QPointF at = QPointF(outline->viewport()->rect().center());
               QWheelEvent wheel(at, outline->viewport()->mapToGlobal(at), {}, {0, -3 * QWheelEvent::DefaultDeltasPerStep},
                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
               QApplication::sendEvent(outline->viewport(), &wheel);
           }, idle));
    report(contacts, "scroll: Ctrl+End", measure([&] { QTest::keyClick(outline, Qt::Key_End, Qt::ControlModifier); }, idle));

    // A cell edited: a click on the 名 cell of the first row selects it, a
    // second click opens its editor (at once: the wait for a double click is
    // left out), a kana typed, Return.
    if (ContactXMLItem *edited = list->displayedContacts().value(0)) {
        QTest::keyClick(outline, Qt::Key_Home, Qt::ControlModifier);
        const QModelIndex cell =
            model->indexForContact(edited).siblingAtColumn(int(model->columns().indexOf(QStringLiteral("firstName"))));
        outline->scrollTo(cell);
        outline->setClickEditDelay(0);
        measure([] {}, idle);
        const auto clickCell = [&] {
            QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(cell).center());
        };
        const auto editor = [outline, cell] { return qobject_cast<QLineEdit *>(outline->indexWidget(cell)); };
        report(contacts, "cell edit: a click selects the row", measure(clickCell, [&] {
                   return idle() && book->selectedContacts() == QList<ContactXMLItem *> {edited};
               }));
        // The next click is a click of its own, not the second of a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        report(contacts, "cell edit: a click opens the editor", measure(clickCell, [&] { return idle() && editor(); }, 10));
        if (QLineEdit *e = editor()) {
            e->selectAll();
            report(contacts, "cell edit: a key typed", measure([&] {
                       QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("か"));
                       QApplication::sendEvent(e, &press);
                       QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("か"));
                       QApplication::sendEvent(e, &release);
                   }, idle));
            report(contacts, "cell edit: Return", measure([&] { QTest::keyClick(e, Qt::Key_Return); }, [&] {
                       return idle() && !editor() && edited->valueForKey(QStringLiteral("firstName")).toString() == u"か"_qs;
                   }));
        }
    }

    // Selecting all, without and with the accessibility layer.
    const auto allSelected = [&] { return book->selectedContacts().size() == contacts; };
    const auto selectAll = [&] {
        outline->setFocus();
        QTest::keyClick(outline, Qt::Key_A, Qt::ControlModifier);
    };
    // End and Home alone select the last row and then the first only (with
    // Ctrl they would move the current row and keep the selection; Home
    // alone on the first row changes nothing); the book hears of it before
    // the next measure starts.
    const auto selectOne = [&] {
        outline->setFocus();
        QTest::keyClick(outline, Qt::Key_End);
        QTest::keyClick(outline, Qt::Key_Home);
        measure([] {}, [&] { return book->selectedContacts().size() < contacts; });
    };
    selectOne();
    report(contacts, "Ctrl+A", measure(selectAll, allSelected, 60));
    // The sorts again with every row selected: the selection goes through them.
    report(contacts, "sort: 名 (all selected)", measure([&] { clickHeader(QStringLiteral("firstName")); }, idle));
    report(contacts, "sort: 名 reversed (all selected)", measure([&] { clickHeader(QStringLiteral("firstName")); }, idle));
    selectOne();
    QAccessible::setActive(true);
    report(contacts, QAccessible::isActive() ? "Ctrl+A (accessibility on)" : "Ctrl+A (no accessibility bridge)",
           measure(selectAll, allSelected, 60));
    QAccessible::setActive(accessibleThroughout());
    // The end of an import selects the contacts read in (all of them, in an
    // empty book): until the list's rows show that selection.
    selectOne();
    report(contacts, "import's selection of all", measure([&] { book->setSelectedContacts(book->arrangedContacts()); }, [&] {
               return list->selectedContacts().size() == contacts;
           }, 60));

    // Delete of all, asked and answered, and Ctrl+Z.
    if (allSelected()) {
        bool asked = false;
        KTPanel::setModalRunner([&asked](QMessageBox &box) -> QAbstractButton * {
            asked = true;
            for (QAbstractButton *b : box.buttons())
                if (box.buttonRole(b) == QMessageBox::AcceptRole || box.buttonRole(b) == QMessageBox::DestructiveRole
                    || box.buttonRole(b) == QMessageBox::YesRole)
                    return b;
            return box.buttons().value(0);
        });
        report(contacts, "Delete of all (asked and deleted)", measure([&] { QTest::keyClick(outline, Qt::Key_Delete); }, [&] {
                   return asked && book->arrangedContacts().isEmpty();
               }));
        KTPanel::setModalRunner({});
        book->undoManager()->processEndOfEvent();
        // 取り消す of the Edit menu (Ctrl+Z).
        report(contacts, "取り消す (undo)", measure([&] { vp::CommandRouter::shared().perform(QStringLiteral("undo:")); },
                                           [&] { return idle() && book->arrangedContacts().size() == contacts; }));
        // やり直す of the Edit menu (Ctrl+Shift+Z): the contacts go again.
        book->undoManager()->processEndOfEvent();
        report(contacts, "やり直す (redo)", measure([&] { vp::CommandRouter::shared().perform(QStringLiteral("redo:")); },
                                           [&] { return idle() && book->arrangedContacts().isEmpty(); }));
    }
    doc->updateChangeCount(vp::Document::ChangeCleared);
    doc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"HOME", "VARNO_CONFIG_HOME", "VARNO_DATA_HOME", "VARNO_STATE_HOME", "VARNO_DOCUMENTS"})
        qputenv(name, (home.path() + u'/' + QString::fromLatin1(name)).toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vp::Application app(argc, argv);
    vp::UserDefaults::resetStandardUserDefaults();
    registerContactListPane();
    QList<int> sizes {1000, 10000, 65535};
    if (const QString asked = qEnvironmentVariable("VARNO_LIST_BENCH_SIZES"); !asked.isEmpty()) {
        sizes.clear();
        for (const QString &s : asked.split(u','))
            sizes << s.toInt();
    }
    std::printf("contacts step                                         time        GUI thread\n");
    for (int n : sizes)
        runBook(n, home.path());
    return 0;
}
