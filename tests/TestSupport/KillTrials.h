// Writes cut off from outside: a child process writes a file over and over and
// is sent SIGKILL at a moment drawn from a seeded random source; after each
// kill the caller checks that the file holds one whole version. The child
// reports each finished write through a pipe; the kill comes after the second
// one, at a moment drawn from the next two rounds of the loop (measured from
// the first two), so kills spread over every step of a write.
//
// The child is the test program itself, started afresh on the same test (a
// forked copy of a process with Qt's worker threads can wait forever on a
// thread it does not have). It finds the folder the parent set up in the
// environment and runs only the write loop.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace test_support {

struct KillTrialOptions {
    int trials = 40;
    unsigned seed = 1;
};

using KillTrialSetUp = std::function<void(const QString &folder)>;
// Runs in the child and never returns; calls written() after each finished write.
using KillTrialWriteLoop = std::function<void(const QString &folder, const std::function<void()> &written)>;
// Runs in the parent after each kill.
using KillTrialCheck = std::function<void(const QString &folder, int trial)>;

namespace kill_trials_detail {

constexpr const char *FolderVariable = "VP_KILL_TRIAL_FOLDER";
constexpr const char *PipeVariable = "VP_KILL_TRIAL_PIPE";

// Starts this test program on the current test alone, with the folder and
// the pipe's write end in its environment and its output discarded.
inline pid_t startChild(const QString &folder, int pipeOut)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // The child's own temporary folders go inside the trial folder, which
    // the parent removes: a killed child removes nothing.
    std::vector<std::string> variables{std::string(FolderVariable) + "=" + folder.toStdString(),
                                       std::string(PipeVariable) + "=" + std::to_string(pipeOut),
                                       "TMPDIR=" + folder.toStdString() + "/tmp"};
    std::vector<char *> envp;
    for (std::string &v : variables)
        envp.push_back(v.data());
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0)
            envp.push_back(*e);
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::vector<char *> argv{program.data(), const_cast<char *>(filter.c_str()), nullptr};
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        // Only what is safe between fork and exec.
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    if (devNull >= 0)
        ::close(devNull);
    return child;
}

} // namespace kill_trials_detail

inline void runKillTrials(const KillTrialOptions &options, const KillTrialSetUp &setUp,
                          const KillTrialWriteLoop &writeLoop, const KillTrialCheck &check)
{
    using namespace kill_trials_detail;
    if (const char *folder = std::getenv(FolderVariable)) {
        const int out = std::atoi(std::getenv(PipeVariable) ? std::getenv(PipeVariable) : "-1");
        writeLoop(QString::fromLocal8Bit(folder), [out] {
            const char tick = 1;
            if (write(out, &tick, 1) != 1)
                _exit(3);
        });
        _exit(4);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/tmp")));
    setUp(folder);
    if (::testing::Test::HasFatalFailure())
        return;
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<double> share(0.0, 2.0);
    for (int trial = 0; trial < options.trials; ++trial) {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        // The write end stays open across the child's exec; the read end does not.
        ASSERT_EQ(fcntl(fds[1], F_SETFD, 0), 0);
        const pid_t child = startChild(folder, fds[1]);
        ASSERT_GE(child, 0);
        close(fds[1]);
        char tick = 0;
        bool started = read(fds[0], &tick, 1) == 1;
        const auto first = std::chrono::steady_clock::now();
        started = started && read(fds[0], &tick, 1) == 1;
        if (started) {
            const auto round = std::chrono::steady_clock::now() - first;
            std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(round * share(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(started) << "the child stopped before two writes (trial " << trial << ", exit status "
                             << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;
        check(folder, trial);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace test_support
