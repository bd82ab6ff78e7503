/*
 * Drives the usage text, the answers to --help and --version and the wrong-call report through one
 * made-up program description. Two helpers support the tests: one diverts a standard stream into a
 * temporary file while a function runs, the other nests two such diversions to collect both
 * streams and the answer of one call. Expected help output is built with the same usage text
 * function, whose wording one test pins down literally, so a change of wording fails there first.
 * Everything runs in the test's own process, so each diversion has to be undone before the next
 * check reports.
 */
#include "Platform/CommandLine/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// The newline in the second field separates two calling forms, which the usage text prints on a
// line each. The option and status texts bring their own final newline.
const vp::CommandLineUsage kTool{
    "tool", "IN OUT [--level N]\n--list", "Copies IN to OUT.",
    "  --level N  how hard to try\n", "  0  done;  2  wrong arguments\n"};

// What a call printed on standard output and standard error, and its answer.
struct Printed {
    std::string out, err;
    std::optional<int> answer;
};

// Works on the descriptor, not just the FILE object, so output that bypasses the stream's buffer
// is caught too.
std::string capture(FILE *stream, int fd, const std::function<void()> &run)
{
    // Text buffered before the call would otherwise be written into the temporary file and counted
    // as output of run().
    std::fflush(stream);
    FILE *file = std::tmpfile();
    const int saved = dup(fd);
    dup2(fileno(file), fd);
    run();
    // Has to come before the descriptor is restored, or text still in the buffer would go to the
    // real stream and be missing from the result.
    std::fflush(stream);
    dup2(saved, fd);
    close(saved);
    std::string text;
    // The duplicated descriptor shares its file position with this stream, so after run() the
    // position is at the end of what was written.
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(char(c));
    std::fclose(file);
    return text;
}

Printed answer(std::vector<const char *> args)
{
    args.insert(args.begin(), "tool");
    Printed p;
    p.err = capture(stderr, 2, [&] {
        // The two diversions touch different descriptors, so nesting them lets one call fill both
        // strings without mixing them.
        p.out = capture(stdout, 1, [&] { p.answer = vp::answerStandardOptions(int(args.size()), args.data(), kTool); });
    });
    return p;
}

TEST(CommandLineUsage, UsageNamesEveryFormOptionsAndStatuses)
{
    EXPECT_EQ(vp::usageText(kTool), "使い方: tool IN OUT [--level N]\n"
                                     "  または: tool --list\n"
                                     "Copies IN to OUT.\n"
                                     "\n"
                                     "オプション:\n"
                                     "  --level N  how hard to try\n"
                                     "  --help     この説明を表示して終了する\n"
                                     "  --version  プログラムの版を表示して終了する\n"
                                     "\n"
                                     "終了ステータス:\n"
                                     "  0  done;  2  wrong arguments\n");
    // A program without options or statuses of its own still lists the two.
    const std::string bare = vp::usageText({"bare", "", "Does one thing."});
    // With no calling form the first line ends right after the name, without a trailing space.
    EXPECT_EQ(bare.substr(0, bare.find('\n')), "使い方: bare");
    EXPECT_NE(bare.find("  --version"), std::string::npos);
    EXPECT_EQ(bare.find("終了ステータス"), std::string::npos);
}

TEST(CommandLineUsage, HelpAndVersionAnswerOnStandardOutputBeforeTheEndOfOptions)
{
    struct Case {
        std::vector<const char *> args;
        std::optional<int> answer;
        std::string out;
    };
    const std::string version = "tool (VarnoPellik) " + std::string(vp::programRelease()) + "\n";
    const std::vector<Case> cases{
        {{"--help"}, 0, vp::usageText(kTool)},
        {{"in", "--level", "3", "--help"}, 0, vp::usageText(kTool)},
        {{"--version"}, 0, version},
        {{"--version", "--help"}, 0, version},
        // After "--" they are file names; other arguments are the program's own.
        {{"--", "--help"}, std::nullopt, ""},
        {{"-h", "--helpful", "--versions"}, std::nullopt, ""},
        {{}, std::nullopt, ""},
    };
    for (const Case &c : cases) {
        const Printed p = answer(c.args);
        EXPECT_EQ(p.answer, c.answer) << (c.args.empty() ? "" : c.args.front());
        EXPECT_EQ(p.out, c.out);
        EXPECT_EQ(p.err, "");
    }
    // The expected version line is built from programRelease() itself and would match any release,
    // so this value is ruled out separately.
    EXPECT_NE(vp::programRelease(), "0.0.0");
}

TEST(CommandLineUsage, AWrongCallPrintsTheProblemAndTheUsageOnStandardError)
{
    int status = -1;
    std::string out;
    const std::string err = capture(stderr, 2, [&] {
        out = capture(stdout, 1, [&] { status = vp::usageError(kTool, "unknown option --fast"); });
    });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "");
    // The problem gets a line of its own, prefixed with the program name; without a problem, as
    // below, the output starts directly with the usage.
    EXPECT_EQ(err, "tool: unknown option --fast\n" + vp::usageText(kTool));
    const std::string plain = capture(stderr, 2, [&] { status = vp::usageError(kTool); });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(plain, vp::usageText(kTool));
}

} // namespace
