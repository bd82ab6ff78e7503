/*
 * Writes a small text report when a fatal signal arrives, then lets the signal take its default
 * course. install() does the work that may allocate beforehand: it creates the folder, fills
 * g_folder and g_header, calls backtrace() once, and registers onFatalSignal last. The handler
 * reads those two buffers and builds the file name on its stack, so they must not change once the
 * handlers are in place.
 */
#include "Classes/Common/KTCrashReporter.h"

#include "Platform/Foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Filled before any crash: a signal handler may not allocate.
char g_folder[4096];
char g_header[512];
std::atomic<bool> g_installed{false};

void writeText(int fd, const char *text) { (void)!::write(fd, text, std::strlen(text)); }

void writeNumber(int fd, long value)
{
    char buffer[24];
    int i = int(sizeof buffer);
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the smallest long, where -value would overflow.
    unsigned long v = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        buffer[--i] = char('0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    if (negative)
        buffer[--i] = '-';
    (void)!::write(fd, buffer + i, sizeof buffer - size_t(i));
}

void onFatalSignal(int signo)
{
    // "<folder>/VarnoPellik-<seconds>-<pid>.crash", put together without allocating.
    char path[4096 + 64];
    // The 64 bytes beyond the folder take 13 for the prefix, up to 19 and 10 digits for time and
    // process id, a dash, and 7 for the suffix with its null.
    size_t n = std::strlen(g_folder);
    std::memcpy(path, g_folder, n);
    const char prefix[] = "/VarnoPellik-";
    std::memcpy(path + n, prefix, sizeof prefix - 1);
    n += sizeof prefix - 1;
    char digits[24];
    int k = 0;
    // Digits come out lowest first and are copied back in reverse: 120 is stored as 0, 2, 1. The
    // copy leaves k at 0, ready for the process id.
    for (long t = long(::time(nullptr)); t > 0 && k < 23; t /= 10)
        digits[k++] = char('0' + t % 10);
    while (k > 0)
        path[n++] = digits[--k];
    path[n++] = '-';
    for (long p = long(::getpid()); p > 0 && k < 23; p /= 10)
        digits[k++] = char('0' + p % 10);
    while (k > 0)
        path[n++] = digits[--k];
    const char suffix[] = ".crash";
    std::memcpy(path + n, suffix, sizeof suffix);

    // O_EXCL refuses a name that exists already. Without a file the handler still goes on to end
    // the process.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        writeText(fd, g_header);
        writeText(fd, "signal: ");
        writeNumber(fd, signo);
        writeText(fd, "\ntime: ");
        writeNumber(fd, long(::time(nullptr)));
        writeText(fd, "\nbacktrace:\n");
        void *frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The default action ends the process with the same signal.
    std::signal(signo, SIG_DFL);
    ::raise(signo);
}

} // namespace

QString KTCrashReporter::reportsDirectory() { return vp::Paths::stateHome() + QStringLiteral("/CrashReports"); }

void KTCrashReporter::install()
{
    if (g_installed.exchange(true))
        return;
    const QString folder = reportsDirectory();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray f = QFile::encodeName(folder);
    if (f.size() >= int(sizeof g_folder))
        return;
    std::memcpy(g_folder, f.constData(), size_t(f.size()) + 1);
    const QByteArray header = QStringLiteral("program: VarnoPellik %1\n").arg(QCoreApplication::applicationVersion()).toUtf8();
    // Copies at most 511 bytes; the static buffer starts zeroed, so its last byte stays null.
    std::strncpy(g_header, header.constData(), sizeof g_header - 1);
    // backtrace() loads its library on first use: do it now, not in the handler.
    void *warm[1];
    ::backtrace(warm, 1);
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(s, &action, nullptr);
    }
}
