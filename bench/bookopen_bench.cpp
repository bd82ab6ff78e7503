// A big book opened in its window as the program opens it (offscreen, with
// the program's contact list): the time the window's thread is held by the
// read and the window's show, and the longest time it goes without handling
// an event from the show until the contacts are in and taken up (a timer
// that asks every millisecond measures the gaps), for a book as a new one
// has it, one without the history roots and greeting categories (as other
// programs write them) and one whose greeting year is last year's (with the
// legacy greeting columns of a book once migrated, which move at the open);
// a save pressed right after the show, while the contacts load: the time
// until it is written and the process's peak memory then, and the window
// closed while the contacts load (at its show, once their taking-in has
// begun and at its last slice): the time until it and its book are gone. The argument is the
// number of contacts.
#include "../tools/addressbook-fixtures/AddressBookFixture.h"
#include "PeakMemory.h"
#include "WindowBench.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

void app()
{
    windowBenchApplication("bookopen_bench");
}

// The books opened: as a new book has them, without the history roots and
// greeting categories, and with last year's greeting year.
enum BookKind { Current = 0, WithoutHistory = 1, LastYearsGreetings = 2 };

// The generated book of n contacts, written once; each run opens a copy.
QString bookOf(int n, int kind = Current)
{
    static std::map<std::pair<int, int>, QString> books;
    if (auto it = books.find({n, kind}); it != books.end())
        return it->second;
    const QString path = workDir().filePath(QStringLiteral("Book%1-%2.vrb29").arg(n).arg(kind));
    AddressBookFixture::Options o;
    o.contacts = n;
    o.history = kind != WithoutHistory;
    if (kind == LastYearsGreetings) {
        o.nowYear = vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")).date().year() - 1;
        o.legacyHistory = true;
    }
    vp::ManagedObjectContext context(KTCMContactListMigrationManager::latestManagedObjectModel());
    AddressBookFixture::fill(context, o);
    context.setMetadataValue(QStringLiteral("Version"), 18);
    if (!context.addStore(vp::StoreType::SQLite, path, {}) || !context.save())
        return {};
    return books.emplace(std::make_pair(n, kind), path).first->second;
}

QString copyOf(const QString &path)
{
    const QString copy = workDir().filePath(QStringLiteral("Open.vrb29"));
    QFile::remove(copy);
    QFile::copy(path, copy);
    return copy;
}

KTCMMainWindow *openWindow(const QString &path)
{
    auto *doc = new KTCMMainWindow;
    if (!doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), nullptr)) {
        delete doc;
        return nullptr;
    }
    doc->setFilePath(path);
    doc->makeWindowControllers();
    doc->showWindows();
    return doc;
}

// Turns the event loop until the book's contacts are taken up, measuring
// the longest stretch between two turns.
double longestGapMs(KTCMMainWindow *doc)
{
    vp::ManagedObjectContext *context = doc->addressBook()->managedObjectContext();
    bool in = !context->isLoadingDeferredObjectsInBackground();
    const auto token = context->notificationCenter().addObserver(
        QString::fromLatin1(vp::ManagedObjectContextDidLoadDeferredObjectsNotification), context,
        [&in](const vp::Notification &) { in = true; });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticks.start();
    // The book's own set-up after the read (a greeting year's move) ends
    // when it no longer counts its contacts as loading.
    while (!in || doc->addressBook()->isLoadingContacts())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The list's first rows after the contacts came.
    QCoreApplication::processEvents();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    context->notificationCenter().removeObserver(token);
    return double(longest) / 1e6;
}

void closeAll(KTCMMainWindow *doc)
{
    doc->updateChangeCount(vp::Document::ChangeCleared);
    doc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Arguments: the number of contacts and the book's kind.
void BM_OpenLongestUnansweredStretch(benchmark::State &state)
{
    app();
    const QString book = bookOf(int(state.range(0)), int(state.range(1)));
    if (book.isEmpty()) {
        state.SkipWithError("the book cannot be written");
        return;
    }
    double longest = 0, readAndShow = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = copyOf(book);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        KTCMMainWindow *doc = openWindow(path);
        if (!doc) {
            state.SkipWithError("the book does not open");
            return;
        }
        readAndShow = std::max(readAndShow, double(clock.nsecsElapsed()) / 1e6);
        longest = std::max(longest, longestGapMs(doc));
        state.PauseTiming();
        closeAll(doc);
        state.ResumeTiming();
    }
    // The read and the show hold the thread in one go; the stretches after
    // the show are those of the contacts' read and their taking-in.
    state.counters["read_and_show_ms"] = readAndShow;
    state.counters["longest_stretch_ms"] = longest;
}
BENCHMARK(BM_OpenLongestUnansweredStretch)
    ->ArgsProduct({{10000, 65535}, {Current, WithoutHistory, LastYearsGreetings}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SavePressedWhileTheContactsLoad(benchmark::State &state)
{
    app();
    const QString book = bookOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = copyOf(book);
        const bench_memory::PeakOfRun peak;
        KTCMMainWindow *doc = openWindow(path);
        if (!doc) {
            state.SkipWithError("the book does not open");
            return;
        }
        state.ResumeTiming();
        // What Save does: it waits for the contacts behind its sheet, then writes.
        if (doc->contactsAreInFor(QStringLiteral("saveDocument:"))) {
            doc->updateChangeCount(vp::Document::ChangeDone);
            doc->save(nullptr);
        }
        state.PauseTiming();
        peak.report(state, "save_while_loading", double(state.range(0)));
        closeAll(doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavePressedWhileTheContactsLoad)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(3);

// Turns of the event loop, after the worker's rows are there, until the
// book has taken them in.
int takeInTurns(KTCMMainWindow *doc, int most)
{
    vp::ManagedObjectContext *context = doc->addressBook()->managedObjectContext();
    while (!context->backgroundRowsAreRead())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    int turns = 0;
    for (; turns < most && context->isLoadingDeferredObjectsInBackground(); ++turns)
        QCoreApplication::processEvents();
    return turns;
}

// Closed at the show, while the worker reads (range 0), after the first
// slices of the taking-in (1), or at its last slice (2): from the close
// until the window and its book are gone.
void BM_CloseWhileTheContactsLoad(benchmark::State &state)
{
    app();
    const QString book = bookOf(int(state.range(0)));
    const int when = int(state.range(1));
    int lastTurn = 2;
    if (when == 2) {
        KTCMMainWindow *doc = openWindow(copyOf(book));
        lastTurn = takeInTurns(doc, 1 << 30) - 1;
        closeAll(doc);
    }
    double longest = 0;
    int whileLoading = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KTCMMainWindow *doc = openWindow(copyOf(book));
        if (!doc) {
            state.SkipWithError("the book does not open");
            return;
        }
        if (when > 0)
            takeInTurns(doc, lastTurn);
        whileLoading += doc->addressBook()->managedObjectContext()->isLoadingDeferredObjectsInBackground() ? 1 : 0;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        doc->updateChangeCount(vp::Document::ChangeCleared);
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_close_ms"] = longest;
    // How many of the closes came while the contacts were still loading.
    state.counters["closed_while_loading"] = whileLoading;
}
BENCHMARK(BM_CloseWhileTheContactsLoad)
    ->ArgsProduct({{10000, 65535}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
