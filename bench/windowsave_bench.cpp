// A book's window at 1,000, 10,000 and 65,535 contacts, with its contacts in
// and its list filled. The save after one edit: Ctrl+S pressed on the shown window, with the two backup copies of a
// save; reports the window thread's CPU time for the key (gui_cpu_ms), its
// wall time (wall_ms), the longest stretch the window's thread handled no
// events from the key until the backups are written (longest_stall_ms), and
// that time (backups_done_ms). BM_InlineBackupCopies times the two copies
// made one after the other on the calling thread, for comparison.
// BM_WindowFirstSaveAfterOneEdit times the first such save of a fresh copy
// of the generated book. The import of a CSV, vCard or XML file (the second
// argument: 0, 1, 2) of that many contacts into
// an empty book's window through 住所録 ▸ 読み込む… (BM_WindowImport: the
// window thread's CPU time and longest stretch without events until the
// contacts are in and the list shows them), beside the same file read into
// the book on the calling thread in one go (BM_InlineImport). A vCard or XML file opened as a new
// book as the program opens it (BM_OpenImportAsBook: the window thread's
// CPU time and longest stretch without events from the open until the
// book's contacts are in and its list shows them).
#include "WindowBench.h"
#include "../tools/addressbook-fixtures/AddressBookFixture.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBackup.h"
#include "Classes/ContactManager/Document/KTCMBookBackups.h"
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowController.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/Exchange/UI/KTCMBackgroundImport.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"
#include "../tests/Classes/Exchange/ModalSteps.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <map>

namespace {

vp::Application *app()
{
    return windowBenchApplication("windowsave_bench");
}

QString bookFile(int n)
{
    const QString path = workDir().filePath(QStringLiteral("Book%1.vrb29").arg(n));
    if (n == 0)
        QFile::remove(path);
    if (!QFileInfo::exists(path)) {
        AddressBookFixture::Options o;
        o.contacts = n;
        o.seed = 7;
        AddressBookFixture::write(KTCMContactListMigrationManager::latestManagedObjectModel(), KTCMAddressBook::CurrentVersion,
                                  path, o);
    }
    return path;
}

// Turns the event loop, as the program does, until the window's book has
// taken in the contacts it reads after the window shows.
void waitForContactsIn(KTCMMainWindow *doc)
{
    vp::ManagedObjectContext *context = doc->addressBook()->managedObjectContext();
    if (!context->isLoadingDeferredObjectsInBackground())
        return;
    bool in = false;
    const auto token = context->notificationCenter().addObserver(
        QString::fromLatin1(vp::ManagedObjectContextDidLoadDeferredObjectsNotification), context,
        [&in](const vp::Notification &) { in = true; });
    while (!in)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    context->notificationCenter().removeObserver(token);
}

// Whether the window's contact list is still filling in its steps (after
// the open, a whole reload or an import).
bool listFilling(vp::Document *doc)
{
    if (!doc || doc->windowControllers().isEmpty())
        return false;
    QMainWindow *w = doc->windowControllers().first()->window();
    for (KTCMContactListPane *pane : w->findChildren<KTCMContactListPane *>())
        if (pane->isFilling())
            return true;
    return false;
}

// Turns the event loop until the list has filled: what a save costs the
// window is measured on a settled window.
void waitForTheList(KTCMMainWindow *doc)
{
    while (listFilling(doc))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A book file opened in its window as the program opens a file, with the
// File menu's save, its contacts in and its list filled.
KTCMMainWindow *openWindow(const QString &path)
{
    auto *doc = new KTCMMainWindow;
    vp::Error e;
    if (!doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e))
        qFatal("%s", qPrintable(e.localizedDescription()));
    doc->setFilePath(path);
    doc->makeWindowControllers();
    doc->showWindows();
    QMainWindow *w = doc->windowControllers().first()->window();
    w->addAction(vp::CommandRouter::shared().action(QStringLiteral("saveDocument:"), QStringLiteral("保存"),
                                                    QKeySequence(QStringLiteral("Ctrl+S"))));
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    waitForContactsIn(doc);
    waitForTheList(doc);
    return doc;
}

// The book's window, opened once per size.
KTCMMainWindow *window(int n)
{
    static auto &windows = *new std::map<int, KTCMMainWindow *>;
    KTCMMainWindow *&doc = windows[n];
    if (!doc || n == 0) {
        app();
        doc = openWindow(bookFile(n));
    }
    return doc;
}

// A saved book's window: the first save of a generated book also writes what
// its open repaired (item labels of every contact), which a book the
// program saved does not need again; that save is made here.
KTCMMainWindow *savedWindow(int n)
{
    static auto &saved = *new std::map<int, bool>;
    KTCMMainWindow *doc = window(n);
    if (!saved[n]) {
        saved[n] = true;
        doc->addressBook()->contacts().first()->setValueForKey(QStringLiteral("最初の保存"), QStringLiteral("memoLine1"));
        doc->addressBook()->undoManager()->processEndOfEvent();
        vp::Error e;
        if (!doc->save(&e))
            qFatal("%s", qPrintable(e.localizedDescription()));
        doc->addressBook()->backups().waitForCopies();
        waitForTheList(doc);
    }
    return doc;
}

void BM_WindowSaveAfterOneEdit(benchmark::State &state)
{
    KTCMMainWindow *doc = savedWindow(int(state.range(0)));
    KTCMAddressBook *book = doc->addressBook();
    QMainWindow *w = doc->windowControllers().first()->window();
    int round = 0;
    double cpu = 0, wall = 0, stall = 0, done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        book->contacts().first()->setValueForKey(QStringLiteral("編集 %1").arg(++round), QStringLiteral("memoLine1"));
        // The edit's own changes (the list showing it) are not the save's.
        book->managedObjectContext()->processPendingChanges();
        book->undoManager()->processEndOfEvent();
        QApplication::processEvents();
        book->backups().waitForCopies();
        QApplication::setActiveWindow(w);
        state.ResumeTiming();

        // The heartbeat wakes the loop every millisecond until the backups are made.
        const Stall s = measureStall([w] { QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier); },
                                     [book] { return book->backups().busy(); });
        if (doc->isDocumentEdited())
            state.SkipWithError("the save did not happen");
        cpu += s.turnCpuMs;
        wall += s.turnWallMs;
        stall = std::max(stall, s.longestMs);
        done += s.wallMs;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["gui_cpu_ms"] = cpu / n;
    state.counters["wall_ms"] = wall / n;
    state.counters["longest_stall_ms"] = stall;
    state.counters["backups_done_ms"] = done / n;
}
BENCHMARK(BM_WindowSaveAfterOneEdit)->Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first save after one edit of a generated book, as made by the tool
// (no saved list of shown item kinds for most contacts' other address): a
// fresh copy of the book is opened in its window each round, one contact
// edited and Ctrl+S pressed; the counters as above, and how many contacts
// and objects of any kind the save wrote (contacts_written, objects_written).
void BM_WindowFirstSaveAfterOneEdit(benchmark::State &state)
{
    app();
    const int n = int(state.range(0));
    const QString made = bookFile(n);
    int round = 0;
    double cpu = 0, wall = 0, stall = 0, written = 0, writtenObjects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = workDir().filePath(QStringLiteral("First%1-%2.vrb29").arg(n).arg(++round));
        QFile::remove(path);
        QFile::copy(made, path);
        KTCMMainWindow *doc = openWindow(path);
        QMainWindow *w = doc->windowControllers().first()->window();
        KTCMAddressBook *book = doc->addressBook();
        // The item defaults the open gives in slices, all given.
        for (int turn = 0; turn < 1000; ++turn)
            QApplication::processEvents();
        book->contacts().first()->setValueForKey(QStringLiteral("最初の保存"), QStringLiteral("memoLine1"));
        book->managedObjectContext()->processPendingChanges();
        book->undoManager()->processEndOfEvent();
        QApplication::processEvents();
        qsizetype contacts = 0, objects = 0;
        const auto token = book->managedObjectContext()->notificationCenter().addObserver(
            QString::fromLatin1(vp::ManagedObjectContextDidSaveNotification), book->managedObjectContext(),
            [&contacts, &objects](const vp::Notification &note) {
                for (vp::ManagedObject *o : note.userInfo.value(QString::fromLatin1(vp::UpdatedObjectsKey))
                                                .value<QList<vp::ManagedObject *>>()) {
                    contacts += o->entity()->name() == ContactXMLItem::entityName();
                    ++objects;
                }
            });
        state.ResumeTiming();

        const Stall s = measureStall([w] { QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier); },
                                     [book] { return book->backups().busy(); });
        state.PauseTiming();
        if (doc->isDocumentEdited())
            state.SkipWithError("the save did not happen");
        book->managedObjectContext()->notificationCenter().removeObserver(token);
        cpu += s.turnCpuMs;
        wall += s.turnWallMs;
        stall = std::max(stall, s.longestMs);
        written += double(contacts);
        writtenObjects += double(objects);
        book->backups().waitForCopies();
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(path);
        state.ResumeTiming();
    }
    const double rounds = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["gui_cpu_ms"] = cpu / rounds;
    state.counters["wall_ms"] = wall / rounds;
    state.counters["longest_stall_ms"] = stall;
    state.counters["contacts_written"] = written / rounds;
    state.counters["objects_written"] = writtenObjects / rounds;
}
BENCHMARK(BM_WindowFirstSaveAfterOneEdit)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_InlineBackupCopies(benchmark::State &state)
{
    app();
    const QString path = bookFile(int(state.range(0)));
    KTCMBackupSettings settings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KTCMBackup::backUpFile(path, path, QStringLiteral("bench"), true, settings));
        benchmark::DoNotOptimize(KTCMBackup::backUpFile(path, path, QStringLiteral("bench"), false, settings));
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_InlineBackupCopies)->Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(3);

// A CSV file of a title record and n records of names, addresses and phones.
QString csvFile(int n)
{
    const QString path = workDir().filePath(QStringLiteral("in%1.csv").arg(n));
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        QString text = QStringLiteral("姓,名,姓かな,名かな,自宅〒,自宅住所1,自宅電話,メモ1\r\n");
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("山田%1,太郎,やまだ,たろう,100-%2,東京都千代田区千代田一丁目%1番地,03-1234-%2,いつもお世話になっております\r\n")
                        .arg(i)
                        .arg(i % 10000, 4, 10, QLatin1Char('0'));
        f.write(text.toUtf8());
    }
    return path;
}

enum ImportFormat { CSV, VCard, XML };

// A vCard 3.0 file of n cards with the same names, addresses and phones.
QString vCardFile(int n)
{
    const QString path = workDir().filePath(QStringLiteral("in%1.vcf").arg(n));
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        QString text;
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田%1;太郎;;;\r\nX-PHONETIC-LAST-NAME:やまだ\r\n"
                                   "X-PHONETIC-FIRST-NAME:たろう\r\nADR;TYPE=HOME:;;東京都千代田区千代田一丁目%1番地;;;100-%2;\r\n"
                                   "TEL;TYPE=HOME:03-1234-%2\r\nNOTE:いつもお世話になっております\r\nEND:VCARD\r\n")
                        .arg(i)
                        .arg(i % 10000, 4, 10, QLatin1Char('0'));
        f.write(text.toUtf8());
    }
    return path;
}

// An XML address file of n items with the same names, addresses and phones.
QString xmlFile(int n)
{
    const QString path = workDir().filePath(QStringLiteral("in%1.xml").arg(n));
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<ContactXML xmlns=\"http://www.xmlns.org/2002/ContactXML\" version=\"1.1\">\n");
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("<ContactXMLItem><PersonName><PersonNameItem><LastName pronunciation=\"やまだ\">山田%1</LastName>"
                                   "<FirstName pronunciation=\"たろう\">太郎</FirstName></PersonNameItem></PersonName>"
                                   "<Address><AddressItem locationType=\"Home\"><AddressCode codeDomain=\"ZIP7\">100-%2</AddressCode>"
                                   "<FullAddress>東京都千代田区千代田一丁目%1番地</FullAddress></AddressItem></Address>"
                                   "<Phone><PhoneItem usage=\"Home\">03-1234-%2</PhoneItem></Phone></ContactXMLItem>\n")
                        .arg(i)
                        .arg(i % 10000, 4, 10, QLatin1Char('0'));
        text += QStringLiteral("</ContactXML>\n");
        f.write(text.toUtf8());
    }
    return path;
}

QString importFile(int n, int format)
{
    return format == VCard ? vCardFile(n) : format == XML ? xmlFile(n) : csvFile(n);
}

void BM_WindowImport(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int format = int(state.range(1));
    const QString source = importFile(n, format);
    Stall sum;
    for (auto _ : state) {
        state.PauseTiming();
        KTCMMainWindow *doc = window(0);
        QMainWindow *w = doc->windowControllers().first()->window();
        QApplication::setActiveWindow(w);
        QAction *import = vp::CommandRouter::shared().existingAction(QStringLiteral("importDocument:"));
        // vCard and XML files need no column panel.
        if (format == CSV)
            onModals({chooseFile(source), [](QWidget *m) {
                          auto *panel = dynamic_cast<KTCMReadCSVPanel *>(m);
                          if (!panel)
                              return false;
                          panel->run();
                          return true;
                      }});
        else
            onModals({chooseFile(source)});
        state.ResumeTiming();
        // From the menu item (its file dialog and panel answered at once)
        // until the contacts are in and the list shows them.
        const Stall s = measureStall([&] { import->trigger(); },
                                     [&] { return KTCMBackgroundImport::running() > 0 || listFilling(doc); });
        state.PauseTiming();
        if (int(doc->addressBook()->contacts().size()) < n)
            state.SkipWithError("the import did not happen");
        sum.add(s);
        doc->updateChangeCount(vp::Document::ChangeCleared);
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    sum.report(state, double(std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_WindowImport)
    ->ArgsProduct({{1000, 10000, 65535}, {CSV, VCard, XML}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_InlineImport(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int format = int(state.range(1));
    const QString source = importFile(n, format);
    Stall sum;
    for (auto _ : state) {
        state.PauseTiming();
        KTCMMainWindow *doc = window(0);
        state.ResumeTiming();
        const Stall s = measureStall(
            [&] {
                vp::ManagedObjectContext *context = doc->addressBook()->managedObjectContext();
                if (format == VCard) {
                    benchmark::DoNotOptimize(KTVCardImport::importFile(context, source, vp::Encoding::Automatic));
                    context->processPendingChanges();
                    return;
                }
                if (format == XML) {
                    KTContactXML xml;
                    xml.setManagedObjectContext(context);
                    benchmark::DoNotOptimize(xml.importFromContactXMLFile(source));
                    context->processPendingChanges();
                    return;
                }
                KTCSV csv;
                csv.setManagedObjectContext(doc->addressBook()->managedObjectContext());
                csv.setDelimiterStr(QStringLiteral(","));
                csv.setEnableItemNames(true);
                benchmark::DoNotOptimize(csv.importFromCSVFile(source, vp::Encoding::UTF8,
                                                               KTCSV::assignmentFromTitles(
                                                                   {QStringLiteral("姓"), QStringLiteral("名"), QStringLiteral("姓かな"),
                                                                    QStringLiteral("名かな"), QStringLiteral("自宅〒"), QStringLiteral("自宅住所1"),
                                                                    QStringLiteral("自宅電話"), QStringLiteral("メモ1")})));
                doc->addressBook()->managedObjectContext()->processPendingChanges();
            },
            [] { return false; });
        state.PauseTiming();
        sum.add(s);
        doc->updateChangeCount(vp::Document::ChangeCleared);
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    sum.report(state, double(std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_InlineImport)
    ->ArgsProduct({{1000, 10000, 65535}, {CSV, VCard, XML}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_OpenImportAsBook(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString source = importFile(n, int(state.range(1)));
    app();
    static const bool registered = [] {
        registerKTCMDocumentClass();
        KTCMImportDocumentReader::registerImportReaders();
        return true;
    }();
    benchmark::DoNotOptimize(registered);
    Stall sum;
    for (auto _ : state) {
        vp::Document *doc = nullptr;
        // From the open until the contacts are in and the list shows them.
        const Stall s = measureStall(
            [&] {
                vp::Error e;
                doc = vp::DocumentController::shared().openDocument(source, true, &e);
            },
            [&] { return KTCMBackgroundImport::running() > 0 || listFilling(doc); });
        state.PauseTiming();
        auto *book = dynamic_cast<KTCMMainWindow *>(doc);
        if (!book || int(book->addressBook()->contacts().size()) < n)
            state.SkipWithError("the file did not open with its contacts");
        sum.add(s);
        if (doc) {
            doc->updateChangeCount(vp::Document::ChangeCleared);
            doc->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    sum.report(state, double(std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_OpenImportAsBook)
    ->ArgsProduct({{10000, 65535}, {VCard, XML}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
