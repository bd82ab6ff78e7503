// ktcontainer -encrypt|-decrypt password infile outfile
// ktcontainer -pack password outfile infile…
// ktcontainer -unpack password infile outdir
// The password argument is "-" (VP_CONTAINER_PASSWORD, else a prompt on the
// terminal, else standard input) or fd:N; the password itself is refused.
#include "Classes/Network/KTArchive.h"
#include "Classes/Network/KTCryptor.h"

#include <QCoreApplication>

#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool single = argc > 1 && (std::strcmp(argv[1], "-encrypt") == 0 || std::strcmp(argv[1], "-decrypt") == 0);
    if (single || (argc > 1 && std::strcmp(argv[1], "--help") == 0))
        return single ? KTCryptor::runCrypterWithArgc(argc, argv) : (KTCryptor::runCrypterWithArgc(0, argv),
                                                                      KTArchive::runArchiverWithArgc(0, argv), 0);
    return KTArchive::runArchiverWithArgc(argc, argv);
}
