// Start-up to the first window shown: the built program with its start panel,
// the program with a book of 1,000, 10,000 or 100,000 contacts (the
// benchmark's argument) on its command line, and a bare Qt
// widget program, started in turn (bare, panel, bare, book, ...) on a private
// X display and a private session bus that the benchmark starts and stops.
// Each start runs until the program writes the first-window marker
// (VARNO_FIRST_WINDOW_MARKER), then it is killed. Reported: the medians of
// each kind in milliseconds, the program's medians over the bare one's, the
// book's over the start panel's, the book's peak memory at its first window
// (MiB), and the time and peak memory once its contacts are all in (the
// program's VARNO_BOOK_CONTACTS_IN marker).
//
// VARNO_STARTUP_ROUNDS sets the number of rounds (7 by default);
// VARNO_STARTUP_PROGRAM another build's program to measure in its place.
//
// BM_FirstStartToFirstWindow compares a new user's first start (empty
// settings, data and cache folders made for each start, only the first-run
// wizard marked done) with a later start of the same user (folders kept from
// a start made before), both to the start panel. With
// VARNO_STARTUP_COMPARE_PROGRAM another build's program (main's) is started
// in turn with this one, first and later starts alternated, and both are
// reported.
#include "Platform/Foundation/PropertyList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kStartTimeoutMs = 60000;

// A helper process that prints one line when it is ready (the display
// number, the bus address); stopped with the benchmark.
class ReadyLineProcess {
public:
    ReadyLineProcess(const QString &program, const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(10000))
            throw std::runtime_error(("cannot start " + program).toStdString());
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                throw std::runtime_error((program + " printed nothing").toStdString());
        m_line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~ReadyLineProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    const QString &line() const { return m_line; }

private:
    QProcess m_process;
    QString m_line;
};

// The "VmHWM" of a running process, in KiB (0 when it can't be read).
double peakResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// What every start shares: the display, the bus, a user whose first-run
// wizard is done, and the book.
class StartupWorld {
public:
    // A book of that many contacts, or none for 0.
    explicit StartupWorld(int contacts)
        : m_display(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp")}),
          m_bus(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")})
    {
        m_profile = newProfile();
        if (contacts > 0) {
            m_book = QDir(m_home.path()).filePath(QStringLiteral("Book%1.vrb29").arg(contacts));
            QProcess make;
            make.start(QStringLiteral(VP_BINARY_DIR "/bin/make_addressbook"),
                       {m_book, QStringLiteral("--contacts"), QString::number(contacts), QStringLiteral("--seed"), QStringLiteral("1")});
            if (!make.waitForFinished(900000) || make.exitCode() != 0)
                throw std::runtime_error("make_addressbook failed");
        }
    }

    const QString &book() const { return m_book; }

    // A user's folders (settings, data, state, documents, cache) in a new
    // folder of the private home: nothing kept yet but the first-run
    // wizard's being done.
    QString newProfile(bool wizardDone = true)
    {
        const QString name = QStringLiteral("profile%1").arg(++m_profiles);
        const QDir home(m_home.path());
        if (!home.mkpath(name + QStringLiteral("/config")))
            throw std::runtime_error("cannot make a profile folder");
        const QVariantMap settings{
            {QStringLiteral("KTQuickStartSettings"), QVariantMap{{QStringLiteral("IsCompleted"), true}}}};
        if (wizardDone && !vp::PropertyList::writeFile(home.filePath(name + QStringLiteral("/config/VarnoPellik.plist")), settings))
            throw std::runtime_error("cannot write the user's settings");
        return home.filePath(name);
    }

    // A book's contacts all in: milliseconds from the start, peak memory.
    struct ContactsIn {
        double ms = 0;
        double peakKiB = 0;
    };

    // Milliseconds from the start of the program to its first window's
    // marker, in the given profile (the shared one when empty); peakKiB,
    // when given, receives its peak resident memory then, and contactsIn,
    // when given, the same once its book's contacts are all in.
    double millisecondsToFirstWindow(const QString &program, const QStringList &arguments, const QString &profile = {},
                                     double *peakKiB = nullptr, ContactsIn *contactsIn = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(environment(profile.isEmpty() ? m_profile : profile));
        p.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        p.start(program, arguments);
        bool marked = false;
        while (!marked && clock.elapsed() < kStartTimeoutMs && p.state() != QProcess::NotRunning) {
            if (p.waitForReadyRead(int(kStartTimeoutMs - clock.elapsed())))
                output += p.readAll();
            marked = output.contains("VARNO_FIRST_WINDOW_EXPOSED");
        }
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (peakKiB)
            *peakKiB = peakResidentKiB(p.processId());
        bool in = !contactsIn || output.contains("VARNO_BOOK_CONTACTS_IN");
        while (marked && !in && clock.elapsed() < kStartTimeoutMs && p.state() != QProcess::NotRunning) {
            if (p.waitForReadyRead(int(kStartTimeoutMs - clock.elapsed())))
                output += p.readAll();
            in = output.contains("VARNO_BOOK_CONTACTS_IN");
        }
        if (contactsIn && in) {
            contactsIn->ms = double(clock.nsecsElapsed()) / 1e6;
            contactsIn->peakKiB = peakResidentKiB(p.processId());
        }
        p.kill();
        p.waitForFinished(10000);
        if (!marked)
            throw std::runtime_error(("no first window from " + program + ": " + QString::fromLocal8Bit(output)).toStdString());
        if (!in)
            throw std::runtime_error(("the book's contacts never came in " + program + ": " + QString::fromLocal8Bit(output)).toStdString());
        return elapsed;
    }

private:
    QProcessEnvironment environment(const QString &profile) const
    {
        const QDir home(profile);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("QT_QPA_PLATFORM"));
        e.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + m_display.line());
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.line());
        e.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
        // The installed layout's folder too: the font package the first start unpacks is there.
        e.insert(QStringLiteral("VARNO_RESOURCES"), QStringLiteral(VP_BINARY_DIR "/resources:" VP_BINARY_DIR
                                                                   "/share/VarnoPellik/resources:" VP_SOURCE_DIR "/resources"));
        e.insert(QStringLiteral("VARNO_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("VARNO_DATA_HOME"), home.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("VARNO_STATE_HOME"), home.filePath(QStringLiteral("state")));
        e.insert(QStringLiteral("VARNO_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        e.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("xdgstate")));
        e.insert(QStringLiteral("VARNO_DOCUMENTS"), home.filePath(QStringLiteral("documents")));
        e.insert(QStringLiteral("VARNO_NO_UPDATER"), QStringLiteral("1"));
        e.insert(QStringLiteral("VARNO_FIRST_WINDOW_MARKER"), QStringLiteral("1"));
        return e;
    }

    QTemporaryDir m_home;
    ReadyLineProcess m_display;
    ReadyLineProcess m_bus;
    QString m_book;
    QString m_profile;
    int m_profiles = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void makeApplication()
{
    static int argc = 1;
    static char name[] = "startup_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

int startupRounds()
{
    return qEnvironmentVariableIsSet("VARNO_STARTUP_ROUNDS") ? qEnvironmentVariableIntValue("VARNO_STARTUP_ROUNDS") : 7;
}

QString startupProgram()
{
    return qEnvironmentVariableIsSet("VARNO_STARTUP_PROGRAM") ? qEnvironmentVariable("VARNO_STARTUP_PROGRAM")
                                                            : QStringLiteral(VP_BINARY_DIR "/bin/VarnoPellik");
}

void BM_StartupToFirstWindow(benchmark::State &state)
{
    makeApplication();
    const int rounds = startupRounds();
    const QString program = startupProgram();
    const QString bare = QStringLiteral(VP_BINARY_DIR "/bench/startup_trivial_window");
    std::unique_ptr<StartupWorld> world;
    try {
        world = std::make_unique<StartupWorld>(int(state.range(0)));
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<double> panel, book, trivial, peak, inMs, inPeak;
    for (auto _ : state) {
        double total = 0;
        try {
            for (int r = 0; r < rounds; ++r) {
                trivial.push_back(world->millisecondsToFirstWindow(bare, {}));
                panel.push_back(world->millisecondsToFirstWindow(program, {}));
                trivial.push_back(world->millisecondsToFirstWindow(bare, {}));
                double kib = 0;
                StartupWorld::ContactsIn in;
                book.push_back(world->millisecondsToFirstWindow(program, {world->book()}, {}, &kib, &in));
                peak.push_back(kib);
                inMs.push_back(in.ms);
                inPeak.push_back(in.peakKiB);
                total += trivial[trivial.size() - 2] + panel.back() + trivial.back() + book.back();
            }
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            return;
        }
        state.SetIterationTime(total / 1000);
    }
    const double t = median(trivial), p = median(panel), b = median(book), m = median(peak) / 1024;
    const double inAt = median(inMs), inM = median(inPeak) / 1024;
    state.counters["trivial_ms"] = t;
    state.counters["panel_ms"] = p;
    state.counters["book_ms"] = b;
    state.counters["panel_ratio"] = t > 0 ? p / t : 0;
    state.counters["book_ratio"] = t > 0 ? b / t : 0;
    state.counters["book_over_panel"] = p > 0 ? b / p : 0;
    state.counters["book_peak_mib"] = m;
    state.counters["contacts_in_ms"] = inAt;
    state.counters["contacts_in_peak_mib"] = inM;
    std::fprintf(stderr,
                 "first window, medians of %d: bare Qt %.1f ms, start panel %.1f ms (%.2fx), %lld-contact book %.1f ms "
                 "(%.2fx, %.2fx the panel), %.1f MiB; its contacts all in at %.1f ms, peak %.1f MiB\n",
                 rounds, t, p, t > 0 ? p / t : 0, static_cast<long long>(state.range(0)), b, t > 0 ? b / t : 0,
                 p > 0 ? b / p : 0, m, inAt, inM);
}

// One program's first and later starts.
struct FirstAndLater {
    QString label;
    QString program;
    QString keptProfile;
    std::vector<double> first, later;
};

void BM_FirstStartToFirstWindow(benchmark::State &state)
{
    makeApplication();
    const int rounds = startupRounds();
    const bool wizardDone = qEnvironmentVariableIsSet("VARNO_STARTUP_WIZARD_DONE");
    std::vector<FirstAndLater> programs{{QStringLiteral("this build"), startupProgram(), {}, {}, {}}};
    if (qEnvironmentVariableIsSet("VARNO_STARTUP_COMPARE_PROGRAM"))
        programs.insert(programs.begin(),
                        {QStringLiteral("compared build"), qEnvironmentVariable("VARNO_STARTUP_COMPARE_PROGRAM"), {}, {}, {}});
    std::unique_ptr<StartupWorld> world;
    try {
        world = std::make_unique<StartupWorld>(0);
        // Each program's later starts find what its own first start kept.
        for (FirstAndLater &p : programs) {
            p.keptProfile = world->newProfile(wizardDone);
            world->millisecondsToFirstWindow(p.program, {}, p.keptProfile);
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        double total = 0;
        try {
            for (int r = 0; r < rounds; ++r) {
                for (FirstAndLater &p : programs) {
                    p.first.push_back(world->millisecondsToFirstWindow(p.program, {}, world->newProfile(wizardDone)));
                    total += p.first.back();
                }
                for (FirstAndLater &p : programs) {
                    p.later.push_back(world->millisecondsToFirstWindow(p.program, {}, p.keptProfile));
                    total += p.later.back();
                }
            }
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            return;
        }
        state.SetIterationTime(total / 1000);
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const FirstAndLater &p = programs[i];
        const double f = median(p.first), l = median(p.later);
        const std::string prefix = programs.size() > 1 && i == 0 ? "compared_" : "";
        state.counters[prefix + "first_ms"] = f;
        state.counters[prefix + "later_ms"] = l;
        state.counters[prefix + "first_ratio"] = l > 0 ? f / l : 0;
        std::fprintf(stderr, "start panel, medians of %d, %s: first start %.1f ms, later start %.1f ms (%.2fx)\n", rounds,
                     qPrintable(p.label), f, l, l > 0 ? f / l : 0);
    }
}

} // namespace

BENCHMARK(BM_StartupToFirstWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStartToFirstWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
