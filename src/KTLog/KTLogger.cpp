// Logging set-up over spdlog: one sink per logger, each with its own formatter;
// asynchronous lines go through one writer thread so their order is kept.
#include "KTLog/KTLogger.h"

#include "KTLog/LoggerFormatterClassName.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <spdlog/details/log_msg.h>
#include <spdlog/formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/sinks/syslog_sink.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <syslog.h>
#include <sys/syscall.h>
#include <unistd.h>

// Starts at 7, so error (1), warning (2) and info (4) lines pass while debug (8) and verbose (16)
// are dropped until setup() reads another level.
int32_t ddLogLevel = KTLogLevelInfo;

namespace {

// The message being written on this thread, read by the sinks' formatters.
thread_local const KTLogMessage *tCurrentMessage = nullptr;

// The level serves the system log sink, which derives the syslog priority from it; the word in the
// line comes from the flag through levelWord.
spdlog::level::level_enum spdLevel(int32_t flag)
{
    switch (flag) {
    case KTLogFlagError: return spdlog::level::err;
    case KTLogFlagWarning: return spdlog::level::warn;
    case KTLogFlagInfo: return spdlog::level::info;
    case KTLogFlagDebug: return spdlog::level::debug;
    case KTLogFlagVerbose: return spdlog::level::trace;
    default: return spdlog::level::info;
    }
}

int32_t flagForLevel(spdlog::level::level_enum level)
{
    switch (level) {
    case spdlog::level::err: return KTLogFlagError;
    case spdlog::level::warn: return KTLogFlagWarning;
    case spdlog::level::info: return KTLogFlagInfo;
    case spdlog::level::debug: return KTLogFlagDebug;
    case spdlog::level::trace: return KTLogFlagVerbose;
    default: return 0;
    }
}

// Adapts the system's formatter to spdlog; every sink gets its own.
class SinkFormatter final : public spdlog::formatter {
public:
    explicit SinkFormatter(bool forSystemLog) : m_formatter(forSystemLog) {}

    void format(const spdlog::details::log_msg &msg, spdlog::memory_buf_t &dest) override
    {
        QString line;
        // spdlog formats on the thread that called log(), so the pointer set in writeToSinks is
        // visible here. The KTLogMessage is preferred because msg has no room for the queue label
        // and carries the write time, not the call time.
        if (tCurrentMessage) {
            line = m_formatter.formatLogMessage(*tCurrentMessage);
        } else {
            // A line that did not come through KTLogWrite.
            KTLogMessage m;
            m.timestamp = QDateTime::fromMSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::milliseconds>(msg.time.time_since_epoch()).count());
            m.flag = flagForLevel(msg.level);
            m.queueLabel = QString::number(qulonglong(msg.thread_id));
            m.file = QString::fromUtf8(msg.source.filename ? msg.source.filename : "");
            m.line = msg.source.line > 0 ? static_cast<unsigned long>(msg.source.line) : 0;
            m.function = QString::fromUtf8(msg.source.funcname ? msg.source.funcname : "");
            m.message = QString::fromUtf8(msg.payload.data(), qsizetype(msg.payload.size()));
            line = m_formatter.formatLogMessage(m);
        }
        const QByteArray bytes = line.toUtf8();
        dest.append(bytes.constData(), bytes.constData() + bytes.size());
        dest.push_back('\n');
    }

    // A new object is built so that the date formatter, which is not thread-safe, is never shared
    // between sinks; only the system-log choice is carried over.
    std::unique_ptr<spdlog::formatter> clone() const override
    {
        return std::make_unique<SinkFormatter>(m_formatter.isForSystemLog());
    }

private:
    LoggerFormatterClassName m_formatter;
};

enum class Kind { SystemLog, File, Console };

// Process-wide state under two locks: sinksMutex covers the sinks, the log path and the suite
// name, queueMutex the queue and both flags. No function holds the two at once, so a slow sink
// does not stop callers from queueing and the locks cannot block each other; keep it that way.
struct Registry {
    std::mutex sinksMutex;
    std::vector<std::pair<Kind, std::shared_ptr<spdlog::sinks::sink>>> sinks;
    QString logFilePath;
    QString suiteName = QStringLiteral("jp.co.tessaro.logging");

    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<KTLogMessage> queue;
    bool writing = false;
    bool writerStarted = false;
};

Registry &registry()
{
    static Registry *r = new Registry; // never torn down: lines may come until exit
    return *r;
}

// Writes one message to every sink under sinksMutex, which keeps direct callers and the writer
// thread from using a formatter at the same time. The mutex is not recursive, so nothing reached
// from here may write a synchronous line on the same thread.
void writeToSinks(const KTLogMessage &m, bool flushNow)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.sinksMutex);
    if (r.sinks.empty())
        return;
    // log_msg keeps only views of its texts, so these byte arrays must live until the last sink
    // has returned.
    const QByteArray text = m.message.toUtf8();
    const QByteArray file = m.file.toUtf8();
    const QByteArray function = m.function.toUtf8();
    spdlog::details::log_msg msg(
        spdlog::source_loc(file.constData(), int(m.line), function.constData()), spdlog::string_view_t(),
        spdLevel(m.flag), spdlog::string_view_t(text.constData(), size_t(text.size())));
    tCurrentMessage = &m;
    for (auto &entry : r.sinks) {
        try {
            entry.second->log(msg);
            if (flushNow)
                entry.second->flush();
        } catch (const std::exception &) {
            // A logger that cannot write is not the caller's concern.
        }
    }
    // m belongs to the caller, so the pointer must not outlast this call; a later line from
    // elsewhere would be formatted from a dead message.
    tCurrentMessage = nullptr;
}

// Drains the queue in arrival order and never returns. The lock is released during the write so
// that callers can go on queueing, and writing tells flush() that a line has left the queue but is
// not yet in the sinks.
void writerLoop()
{
    Registry &r = registry();
    std::unique_lock<std::mutex> lock(r.queueMutex);
    for (;;) {
        r.queueChanged.wait(lock, [&r] { return !r.queue.empty(); });
        while (!r.queue.empty()) {
            KTLogMessage m = std::move(r.queue.front());
            r.queue.pop_front();
            r.writing = true;
            // Only the line that empties the queue is flushed: with three lines waiting, the first
            // two are written without a flush and the third flushes them all.
            const bool last = r.queue.empty();
            lock.unlock();
            writeToSinks(m, last);
            lock.lock();
            r.writing = false;
        }
        r.queueChanged.notify_all();
    }
}

QString currentQueueLabel()
{
    if (::syscall(SYS_gettid) == ::getpid())
        return QStringLiteral("main");
    const QString name = QThread::currentThread()->objectName();
    if (!name.isEmpty())
        return name;
    return QStringLiteral("thread-%1").arg(qlonglong(::syscall(SYS_gettid)));
}

QString programName()
{
    const QString name = QCoreApplication::applicationName();
    if (!name.isEmpty())
        return name;
    return QString::fromLocal8Bit(program_invocation_short_name);
}

bool hasKind(Kind kind)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.sinksMutex);
    for (const auto &entry : r.sinks) {
        if (entry.first == kind)
            return true;
    }
    return false;
}

void addSink(Kind kind, std::shared_ptr<spdlog::sinks::sink> sink)
{
    // The system log may be forwarded off the machine: no file names there.
    sink->set_formatter(std::make_unique<SinkFormatter>(kind == Kind::SystemLog));
    sink->set_level(spdlog::level::trace);
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.sinksMutex);
    r.sinks.emplace_back(kind, std::move(sink));
}

// The writer thread is detached and ends with the process, so lines still queued at a normal exit
// are waited for here.
void flushAtExit()
{
    KTLogger::flush();
}

} // namespace

void KTLogWrite(bool asynchronous, int32_t flag, const char *file, const char *function,
                unsigned long line, const QString &message)
{
    KTLogMessage m;
    // Time and label are taken on the calling thread, because the writer thread would report its
    // own.
    m.timestamp = vp::Clock::now();
    m.flag = flag;
    m.queueLabel = currentQueueLabel();
    m.file = QString::fromUtf8(file ? file : "");
    m.line = line;
    m.function = QString::fromUtf8(function ? function : "");
    m.message = message;
    // A synchronous line skips the queue and is flushed before the return. It can therefore land
    // ahead of earlier asynchronous lines that are still queued; the timestamps show the order of
    // the calls.
    if (!asynchronous) {
        writeToSinks(m, true);
        return;
    }
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.queueMutex);
    // Tested under queueMutex, so one writer starts, with the first asynchronous line; a program
    // that logs only synchronously gets no thread.
    if (!r.writerStarted) {
        r.writerStarted = true;
        std::thread(writerLoop).detach();
        std::atexit(flushAtExit);
    }
    r.queue.push_back(std::move(m));
    // notify_all, since flush() waits on the same condition and notify_one could wake it instead
    // of the writer.
    r.queueChanged.notify_all();
}

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Messages of the platform layer and of Qt (qWarning and the like) go to the
// program's loggers too, then on to the handler that was there (the console).
void forwardQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A logger that itself warns through Qt must not loop back here.
    thread_local bool inside = false;
    if (!inside) {
        inside = true;
        int32_t flag = KTLogFlagInfo;
        switch (type) {
        case QtDebugMsg: flag = KTLogFlagDebug; break;
        case QtInfoMsg: flag = KTLogFlagInfo; break;
        case QtWarningMsg: flag = KTLogFlagWarning; break;
        case QtCriticalMsg:
        case QtFatalMsg: flag = KTLogFlagError; break;
        }
        // KTLogWrite is called directly because the macros would record this function as the call
        // site. Critical and fatal messages are written synchronously, the others queued; Qt may
        // leave file and function null.
        if (ddLogLevel & flag)
            KTLogWrite(type != QtFatalMsg && type != QtCriticalMsg, flag, context.file ? context.file : "",
                       context.function ? context.function : "", static_cast<unsigned long>(context.line > 0 ? context.line : 0),
                       message);
        // Qt ends the program after a fatal message, so queued lines are written out first.
        if (type == QtFatalMsg)
            KTLogger::flush();
        inside = false;
    }
    // Outside the guard, so a nested message still reaches the earlier handler.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void KTLogger::setup()
{
    setupAppleSystemLogger(KTLogLevelAll);
    setupFileLogger(KTLogLevelAll);
    // Installed once per process. A second installation would return forwardQtMessage itself as
    // the previous handler, and each message would then call it without end.
    static const bool forwarding = [] {
        g_previousHandler = qInstallMessageHandler(forwardQtMessage);
        return true;
    }();
    Q_UNUSED(forwarding);
    vp::UserDefaults suite(loggingSuiteName());
    const QVariant level = suite.objectForKey(QStringLiteral("level"));
    // No stored value keeps INFO. A stored "WARN" gives 3, so flags 1 and 2 pass; "warn" gives 0
    // and turns logging off.
    if (level.isValid())
        ddLogLevel = formatLogLevelToInt(level);
}

void KTLogger::setupAppleSystemLogger(int32_t)
{
    if (hasKind(Kind::SystemLog))
        return;
    // openlog keeps a pointer to the ident, so the sink keeps the text alive.
    addSink(Kind::SystemLog, std::make_shared<spdlog::sinks::syslog_sink_mt>(
                                 programName().toStdString(), LOG_PID, LOG_USER, true));
}

void KTLogger::setupFileLogger(int32_t)
{
    if (hasKind(Kind::File))
        return;
    const QString folder = logDirectory();
    QDir().mkpath(folder);
    // The lines name the user's documents: the folder and its files are the user's alone.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Files an earlier release left readable by others.
    for (const QFileInfo &old : QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files))
        QFile::setPermissions(old.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString path = folder + QLatin1Char('/') + programName() + QStringLiteral(".log");
    try {
        spdlog::file_event_handlers events;
        events.after_open = [](const spdlog::filename_t &, std::FILE *file) {
            if (file)
                ::fchmod(::fileno(file), S_IRUSR | S_IWUSR);
        };
        // 1 MiB a file, five files kept; every file opened (a new one after
        // each rotation too) is made readable by its owner only.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            QFile::encodeName(path).toStdString(), 1024 * 1024, 5, false, events);
        addSink(Kind::File, sink);
        // addSink has released sinksMutex by now; locking it earlier would deadlock there. The
        // path is stored only after the file was opened, so it stays empty on failure.
        Registry &r = registry();
        std::lock_guard<std::mutex> lock(r.sinksMutex);
        r.logFilePath = path;
    } catch (const std::exception &) {
        // No log file then; the program goes on.
    }
}

void KTLogger::setupConcoleLogger(int32_t)
{
    if (hasKind(Kind::Console))
        return;
    addSink(Kind::Console, std::make_shared<spdlog::sinks::stderr_sink_mt>());
}

const QMap<QString, int32_t> &KTLogger::logLevelMap()
{
    static const QMap<QString, int32_t> map{
        {QStringLiteral("ERROR"), KTLogLevelError},     {QStringLiteral("WARN"), KTLogLevelWarning},
        {QStringLiteral("INFO"), KTLogLevelInfo},       {QStringLiteral("DEBUG"), KTLogLevelDebug},
        {QStringLiteral("VERBOSE"), KTLogLevelVerbose}, {QStringLiteral("OFF"), KTLogLevelOff},
    };
    return map;
}

int32_t KTLogger::formatLogLevelToInt(const QVariant &level)
{
    // Checked first because toString() would also turn numbers into text. An integer 7 gives 0,
    // although 7 is the INFO mask.
    if (level.typeId() != QMetaType::QString)
        return 0;
    return logLevelMap().value(level.toString(), 0);
}

QString KTLogger::loggingSuiteName()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.sinksMutex);
    return r.suiteName;
}

void KTLogger::setLoggingSuiteName(const QString &name)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.sinksMutex);
    r.suiteName = name;
}

QString KTLogger::logDirectory()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is treated like an unset one; it would make the folder depend on the
    // working directory.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/VarnoPellik/Logs");
}

QString KTLogger::logFilePath()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.sinksMutex);
    return r.logFilePath;
}

void KTLogger::flush()
{
    Registry &r = registry();
    {
        std::unique_lock<std::mutex> lock(r.queueMutex);
        // Without a writer nothing was ever queued. Otherwise both parts are needed: the queue is
        // already empty while the last line is still being written.
        if (r.writerStarted)
            r.queueChanged.wait(lock, [&r] { return r.queue.empty() && !r.writing; });
    }
    std::lock_guard<std::mutex> lock(r.sinksMutex);
    for (auto &entry : r.sinks) {
        try {
            entry.second->flush();
        } catch (const std::exception &) {
        }
    }
}
