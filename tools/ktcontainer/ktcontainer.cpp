// ktcontainer -encrypt|-decrypt password infile outfile
// ktcontainer -pack password outfile infile…
// ktcontainer -unpack password infile outdir
// The password argument is "-" (VP_CONTAINER_PASSWORD, else a prompt on the
// terminal, else standard input) or fd:N; the password itself is refused.
#include "Classes/Network/KTArchive.h"
#include "Classes/Network/KTCryptor.h"
#include "Platform/CommandLine/CommandLine.h"

#include <QCoreApplication>

#include <string_view>

namespace {

const vp::CommandLineUsage kUsage{
    "ktcontainer",
    "-encrypt|-decrypt PASSWORD INFILE OUTFILE\n"
    "-pack PASSWORD OUTFILE INFILE...\n"
    "-unpack PASSWORD INFILE OUTDIR",
    "Encrypts or decrypts one file, or packs files into an encrypted container and unpacks\n"
    "one. PASSWORD is \"-\" (the variable VP_CONTAINER_PASSWORD, else a prompt on the\n"
    "terminal, else standard input) or fd:N (read from the open file descriptor N); a\n"
    "password given itself on the command line is refused.",
    {},
    "  0  done;  1  the files cannot be read, written or decrypted;  2  wrong arguments\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const bool single = mode == "-encrypt" || mode == "-decrypt";
    if (!single && mode != "-pack" && mode != "-unpack")
        return vp::usageError(kUsage, mode.empty() ? std::string() : "unknown mode " + std::string(mode));
    if ((mode == "-pack" && argc < 5) || (mode != "-pack" && argc != 5))
        return vp::usageError(kUsage, "wrong number of arguments for " + std::string(mode));
    QCoreApplication app(argc, argv);
    return single ? KTCryptor::runCrypterWithArgc(argc, argv) : KTArchive::runArchiverWithArgc(argc, argv);
}
