// The MacJapanese mapping table (generated; see KTMacJapaneseTable.cpp).
#pragma once

#include <cstdint>

struct KTMacJapaneseMapping {
    uint16_t code;      // a single byte (below 0x100) or a lead and trail byte
    uint8_t canonical;  // 1 when writing the text gives this code back
    uint8_t length;     // UTF-16 units in text
    char16_t text[5];
};

extern const KTMacJapaneseMapping kMacJapaneseTable[];
extern const int kMacJapaneseTableSize;
