// The conventions every program of the project keeps on its command line:
// --help prints the usage on standard output and --version the program's
// name and release, both exiting 0; a wrong argument prints the problem and
// the usage on standard error and exits 2. The same usage text is what the
// build turns into the programs' manual pages.
//
// The helper reads argv before any application object is made, so --help
// and --version need no display, no locale and no other start-up work. It is
// plain C++ (no Qt), so the smallest helper programs can use it too.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct CommandLineUsage {
    // The program's name as it is installed ("design-render").
    std::string_view program;
    // What follows the name on each usage line, one line per form of call
    // ("DESIGN BOOK OUTPUT.pdf [--group NAME]"); lines separated by '\n'.
    std::string_view synopsis;
    // One or more sentences saying what the program does.
    std::string_view description;
    // The program's own options, one "  --name VALUE  text" line each; --help
    // and --version are added after them.
    std::string_view options = {};
    // What the exit statuses mean, when more than 0 and 2 are used.
    std::string_view exitStatus = {};
};

// The release every program reports ("29.0.0").
std::string_view programRelease();

// The whole usage text: usage lines, description, options and exit status.
std::string usageText(const CommandLineUsage &usage);
// "design-render (VarnoPellik) 29.0.0" and a line break.
std::string versionText(const CommandLineUsage &usage);

// Answers --help or --version when it is among the arguments before "--":
// the exit status (0) to leave with after printing; nothing to go on.
std::optional<int> answerStandardOptions(int argc, const char *const *argv, const CommandLineUsage &usage);
inline std::optional<int> answerStandardOptions(int argc, char **argv, const CommandLineUsage &usage)
{
    return answerStandardOptions(argc, const_cast<const char *const *>(argv), usage);
}

// Prints "program: problem" (unless the problem is empty) and the usage on
// standard error; answers 2, the status of a wrong call.
int usageError(const CommandLineUsage &usage, std::string_view problem = {});

} // namespace vp
