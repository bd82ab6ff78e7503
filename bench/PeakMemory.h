// The peak memory of one part of a benchmark's process: the kernel's
// high-water mark of the resident set is reset before the part runs
// (/proc/self/clear_refs) and read after it, with the resident set it
// started from, so that a run's own growth shows apart from what the
// fixtures built before it hold. Each size's figures are kept so that a
// larger run can report its ratio to the smallest.
#pragma once

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench_memory {

// VmRSS or VmHWM of /proc/self/status in MiB; 0 when it cannot be read.
inline double statusMiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

class PeakOfRun {
public:
    PeakOfRun()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        m_before = statusMiB("VmRSS:");
    }
    // Reports peak_MB (the process's peak during the run), run_MB (the
    // peak above the resident set before it) and, for sizes beyond the
    // first reported under name, ratio_peak against that first size.
    void report(benchmark::State &state, const std::string &name, double size) const
    {
        const double peak = statusMiB("VmHWM:");
        state.counters["peak_MB"] = peak;
        state.counters["run_MB"] = peak - m_before;
        static std::map<std::string, std::pair<double, double>> first;
        const auto [it, isFirst] = first.emplace(name, std::pair{size, peak});
        if (!isFirst && it->second.second > 0)
            state.counters["ratio_peak"] = peak / it->second.second;
    }

private:
    double m_before = 0;
};

} // namespace bench_memory
