// The export of a book through its window at 1,000, 10,000 and 65,535
// contacts (the book from make_addressbook's generator, seed 7): the XML
// address format and vCard 3.0 of every contact chosen in the export panel,
// from the toolbar button until the file is in place. Reports the window
// thread's CPU time (gui_cpu_ms), the wall time (wall_ms) and the longest
// stretch the window's thread handled no events (longest_stall_ms).
// BM_InlineExport writes the same file on the calling thread in one go, as
// the window did before its export ran beside it.
#include "WindowBench.h"
#include "../tools/addressbook-fixtures/AddressBookFixture.h"
#include "../tests/Classes/Exchange/ModalSteps.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowController.h"
#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTExportFile.h"
#include "Classes/Exchange/UI/KTCMBackgroundExport.h"
#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <ctime>
#include <map>

namespace {

vp::Application *app()
{
    return windowBenchApplication("exchange_window_bench");
}

// Lets the window's own work after it first shows (the list filling in)
// end: until half a second passes with no stretch of 30 ms without events.
void settle()
{
    for (int round = 0; round < 100; ++round) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        while (clock.elapsed() < 500) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        }
        if (longest < 30)
            return;
    }
}

// The book's window, opened as the program opens a file, its contacts read.
KTCMMainWindow *window(int n)
{
    static auto &windows = *new std::map<int, KTCMMainWindow *>;
    KTCMMainWindow *&doc = windows[n];
    if (!doc) {
        app();
        const QString path = workDir().filePath(QStringLiteral("Book%1.vrb29").arg(n));
        if (!QFileInfo::exists(path)) {
            AddressBookFixture::Options o;
            o.contacts = n;
            o.seed = 7;
            AddressBookFixture::write(KTCMContactListMigrationManager::latestManagedObjectModel(),
                                      KTCMAddressBook::CurrentVersion, path, o);
        }
        doc = new KTCMMainWindow;
        vp::Error e;
        if (!doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e))
            qFatal("%s", qPrintable(e.localizedDescription()));
        doc->setFilePath(path);
        doc->makeWindowControllers();
        doc->showWindows();
        if (!doc->addressBook()->loadContacts(&e))
            qFatal("%s", qPrintable(e.localizedDescription()));
        QApplication::setActiveWindow(doc->windowControllers().first()->window());
        settle();
    }
    return doc;
}

// What `run` starts, until no export runs.
Stall measure(const std::function<void()> &run)
{
    return measureStall(run, [] { return KTCMBackgroundExport::running() > 0; });
}

void report(benchmark::State &state, const Stall &s, const QString &target)
{
    s.report(state);
    state.counters["file_MB"] = double(QFileInfo(target).size()) / 1e6;
}

void BM_WindowExport(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool xml = state.range(1) == 0;
    KTCMMainWindow *doc = window(n);
    QMainWindow *w = doc->windowControllers().first()->window();
    const QString target = workDir().filePath(xml ? QStringLiteral("out.xml") : QStringLiteral("out.vcf"));
    Stall s;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        QApplication::setActiveWindow(w);
        onModals({[&](QWidget *m) {
            auto *panel = dynamic_cast<KTCMExportPanelController *>(m);
            if (!panel)
                return false;
            auto *type = panel->findChild<QComboBox *>(QStringLiteral("docTypeList"));
            type->setCurrentIndex(type->findData(
                int(xml ? KTCMExportPanelController::ContactXML : KTCMExportPanelController::VCard30)));
            // Every character of the generated contacts can be written.
            panel->findChild<KTCMEncodingPopUpButton *>(QStringLiteral("encodeList"))
                ->setEncoding(vp::Encoding::UTF8, false);
            panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->setText(target);
            panel->accept();
            return true;
        }});
        QAction *action = vp::CommandRouter::shared().existingAction(QStringLiteral("exportDocument:"));
        auto *button = qobject_cast<QToolButton *>(
            doc->mainWindowController()->toolbar()->widgetForAction(action));
        state.ResumeTiming();
        // From the click (the panel answered at once) until the file is in place.
        s = measure([&] { QTest::mouseClick(button, Qt::LeftButton); });
        if (!QFileInfo::exists(target))
            state.SkipWithError("the export did not happen");
    }
    report(state, s, target);
}
BENCHMARK(BM_WindowExport)
    ->ArgsProduct({{1000, 10000, 65535}, {0, 1}})
    ->ArgNames({"contacts", "vcard"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_InlineExport(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool xml = state.range(1) == 0;
    KTCMMainWindow *doc = window(n);
    vp::ManagedObjectContext *context = doc->addressBook()->managedObjectContext();
    const QString target = workDir().filePath(xml ? QStringLiteral("inline.xml") : QStringLiteral("inline.vcf"));
    Stall s;
    for (auto _ : state) {
        s = measure([&] {
            KTExportFile file(target, vp::Encoding::UTF8);
            const bool done = xml ? KTCMCSVCommands::writeContactXML(context, nullptr, vp::Encoding::UTF8,
                                                                    QStringLiteral("\r\n"), file.writer())
                                  : KTCMCSVCommands::writeVCard(context, nullptr, KTVCardParser::Version::V30,
                                                               QStringLiteral("\r\n"), vp::Encoding::UTF8,
                                                               file.writer());
            if (!done || !file.commit())
                state.SkipWithError("the export failed");
        });
    }
    report(state, s, target);
}
BENCHMARK(BM_InlineExport)
    ->ArgsProduct({{1000, 10000, 65535}, {0, 1}})
    ->ArgNames({"contacts", "vcard"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
