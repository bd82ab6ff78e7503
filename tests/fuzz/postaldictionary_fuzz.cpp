// The postal dictionaries: the input as a dictionary file, searched by code
// (forward) and by address (reverse), in address and in office mode.
#include "FuzzSupport.h"

#include "Classes/JapaneseText/PostalCLookDic98.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray path = fuzz::scratchFile(data, size, ".dic").toLocal8Bit();
    char line[CLookDic98::kLineSize];
    for (bool office : {false, true}) {
        for (const char *digits : {"06", "0600042", "1"}) {
            CLookDic98 e(office);
            if (e.OpenZip(path.constData(), digits))
                for (int n = 0; n < 64 && (e.NextZip(line), line[0]); ++n) {
                }
            e.Close();
        }
        // "北海道札幌市" and "東京都" in Shift_JIS.
        for (const char *address : {"\x96\x6b\x8a\x43\x93\xb9\x8e\x44\x96\x79\x8e\x73", "\x93\x8c\x8b\x9e\x93\x73"}) {
            CLookDic98 e(office);
            if (e.OpenAddr(path.constData(), address))
                for (int n = 0; n < 64 && (e.NextAddr(line), line[0]); ++n) {
                }
            e.Close();
        }
    }
    return 0;
}
