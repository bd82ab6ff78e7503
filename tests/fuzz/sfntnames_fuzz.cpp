// Font name tables: any file gives records or is left to FreeType, and the
// records read straight from the file are the ones FreeType keeps.
#include "FuzzSupport.h"

#include "SfntNameTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::scratchFile(data, size, ".ttf");
    for (const int face : {0, 1}) {
        const auto direct = vp::detail::readSfntNameRecords(path, face);
        if (!direct)
            continue;
        const auto oracle = vp::detail::freeTypeNameRecords(path, face);
        // FreeType may refuse a face whose other tables are broken; a face it opens has these records.
        if (oracle && *oracle != *direct)
            fuzz::failed(QStringLiteral("the name records differ from FreeType's for face %1").arg(face));
    }
    return 0;
}
