// Looking up running processes by command name, from the kernel's process table
// under /proc.
#include "Classes/Util/KTProcessUtil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t kCommandNameLength = 16;

// The short command name of a process (without the trailing newline), or none.
bool readCommandName(const QString &pidDir, QByteArray *out)
{
    QFile f(pidDir + QStringLiteral("/comm"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray name = f.readAll();
    if (name.endsWith('\n'))
        name.chop(1);
    *out = name;
    return true;
}

} // namespace

int KTProcessIdsForName(const char *name, pid_t *pids, uint32_t capacity, uint32_t *count, int *errorNumber)
{
    if (pids && capacity > 0)
        std::memset(pids, 0, sizeof(pid_t) * capacity);
    if (count)
        *count = 0;
    if (errorNumber)
        *errorNumber = 0;
    if (!name || !pids || capacity == 0 || !count)
        return KTProcessLookupBadArgument;

    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists()) {
        if (errorNumber)
            *errorNumber = ENOENT;
        return KTProcessLookupTableUnreadable;
    }
    std::vector<pid_t> table;
    try {
        const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        table.reserve(size_t(entries.size()));
        for (const QString &e : entries) {
            bool ok = false;
            const long pid = e.toLong(&ok);
            if (ok && pid > 0)
                table.push_back(pid_t(pid));
        }
    } catch (const std::bad_alloc &) {
        if (errorNumber)
            *errorNumber = ENOMEM;
        return KTProcessLookupOutOfMemory;
    }

    const QByteArray wanted = QByteArray(name).left(kCommandNameLength);
    for (pid_t pid : table) {
        QByteArray comm;
        // A process may end while the table is walked; it is simply skipped.
        if (!readCommandName(QStringLiteral("/proc/%1").arg(pid), &comm))
            continue;
        if (comm.left(kCommandNameLength) != wanted)
            continue;
        if (*count >= capacity)
            return KTProcessLookupTooMany;
        pids[*count] = pid;
        ++*count;
    }
    return *count > 0 ? KTProcessLookupFound : KTProcessLookupNone;
}

pid_t KTProcessIdForName(const char *name)
{
    pid_t pid = 0;
    uint32_t count = 0;
    if (KTProcessIdsForName(name, &pid, 1, &count) == KTProcessLookupFound && count == 1)
        return pid;
    return -1;
}
