// launcher EXECUTABLE PID
// Starts the program at EXECUTABLE again once the process PID has ended: the
// program asks for this when it must restart itself (it quits by itself
// afterwards). Waits at most a minute for the old process.
#include "Platform/CommandLine/CommandLine.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const vp::CommandLineUsage kUsage{
    "launcher",
    "EXECUTABLE PID",
    "プロセス PID が終わるのを最長 1 分待ってから、EXECUTABLE（絶対パス）のプログラムを\n"
    "もう一度起動する。プログラムが自身を再起動するときに使う。",
    {},
    "  0  返らない（プログラムがランチャーに代わる）;  1  プロセスが終わらなかった、または\n"
    "  プログラムを起動できなかった;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    if (argc != 3)
        return vp::usageError(kUsage);
    const char *executable = argv[1];
    char *end = nullptr;
    const long pid = std::strtol(argv[2], &end, 10);
    struct stat st {};
    if (executable[0] != '/' || ::stat(executable, &st) != 0 || !S_ISREG(st.st_mode) || ::access(executable, X_OK) != 0) {
        std::fprintf(stderr, "launcher: %s は実行できるプログラムではありません\n", executable);
        return 2;
    }
    if (!end || *end != '\0' || pid <= 0) {
        std::fprintf(stderr, "launcher: %s はプロセス ID ではありません\n", argv[2]);
        return 2;
    }
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + minutes(1);
    while (::kill(pid_t(pid), 0) == 0 || errno == EPERM) {
        if (steady_clock::now() > deadline) {
            std::fprintf(stderr, "launcher: プロセス %ld が終わりませんでした\n", pid);
            return 1;
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    char *const args[] = {const_cast<char *>(executable), nullptr};
    ::execv(executable, args);
    const int why = errno;
    std::fprintf(stderr, "launcher: %s を起動できません: %s\n", executable,
                 why == ENOENT ? "見つかりません" : why == EACCES || why == EPERM ? "実行する権限がありません" : std::strerror(why));
    return 1;
}
