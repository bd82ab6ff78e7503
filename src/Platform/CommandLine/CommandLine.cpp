// The shared --help, --version and usage-error answers of the programs.
#include "Platform/CommandLine/CommandLine.h"

#include <cstring>

#ifndef VP_PROGRAM_RELEASE
// Builds the usage, version and error texts as whole strings from the caller's CommandLineUsage
// and writes each with one fputs. A program asks answerStandardOptions first and leaves with its
// status if there is one; when its own parsing fails, it leaves with what usageError returns. Both
// print the result of usageText, so help and errors show the same usage. The release below is only
// the fallback for a build that defines none.
#define VP_PROGRAM_RELEASE "0.0.0"
#endif

namespace vp {

namespace {

constexpr std::string_view kStandardOptions = "  --help     この説明を表示して終了する\n"
                                              "  --version  プログラムの版を表示して終了する\n";

void appendLines(std::string &text, std::string_view lines)
{
    text.append(lines);
    // Ends the last line if the caller did not, so the next section starts on a line of its own;
    // empty input adds nothing.
    if (!lines.empty() && lines.back() != '\n')
        text.push_back('\n');
}

} // namespace

std::string_view programRelease() { return VP_PROGRAM_RELEASE; }

std::string usageText(const CommandLineUsage &usage)
{
    std::string text;
    std::string_view synopsis = usage.synopsis;
    bool first = true;
    // Each form of call on a line of its own, the first after "使い方:".
    while (true) {
        const size_t end = synopsis.find('\n');
        const std::string_view line = synopsis.substr(0, end);
        text.append(first ? "使い方: " : "  または: ");
        text.append(usage.program);
        if (!line.empty()) {
            text.push_back(' ');
            text.append(line);
        }
        text.push_back('\n');
        first = false;
        // A line break at the very end starts no further form: "A\nB\n" gives one line for A and
        // one for B. An empty synopsis still gives one line, with the program's name alone.
        if (end == std::string_view::npos || end + 1 >= synopsis.size())
            break;
        synopsis.remove_prefix(end + 1);
    }
    text.append(usage.description);
    if (!usage.description.empty() && usage.description.back() != '\n')
        text.push_back('\n');
    text.append("\nオプション:\n");
    appendLines(text, usage.options);
    text.append(kStandardOptions);
    if (!usage.exitStatus.empty()) {
        text.append("\n終了ステータス:\n");
        appendLines(text, usage.exitStatus);
    }
    return text;
}

std::string versionText(const CommandLineUsage &usage)
{
    std::string text(usage.program);
    text.append(" (VarnoPellik) ");
    text.append(programRelease());
    text.push_back('\n');
    return text;
}

std::optional<int> answerStandardOptions(int argc, const char *const *argv, const CommandLineUsage &usage)
{
    // The first match decides, so "--version --help" prints the version.
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usageText(usage).c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(versionText(usage).c_str(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

int usageError(const CommandLineUsage &usage, std::string_view problem)
{
    std::string text;
    if (!problem.empty()) {
        text.append(usage.program);
        text.append(": ");
        text.append(problem);
        text.append("\n");
    }
    text.append(usageText(usage));
    std::fputs(text.c_str(), stderr);
    return 2;
}

} // namespace vp
