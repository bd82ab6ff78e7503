// The name-reading dictionary: the input as a dictionary file, opened and
// searched with a few readings.
#include "FuzzSupport.h"

extern "C" {
#include "rupelo.h"
}

#include <cstring>
#include <vector>

namespace {

void put16(uint8_t *b, size_t off, uint16_t v)
{
    b[off] = uint8_t(v);
    b[off + 1] = uint8_t(v >> 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray path = fuzz::scratchFile(data, size, ".dic").toLocal8Bit();
    std::vector<uint8_t> block(RUPELO_BLOCK_SIZE, 0);
    uint8_t *b = block.data();
    put16(b, RUPELO_OFF_VERSION, 21);
    if (path.size() >= RUPELO_PATH_MAX)
        return 0;
    b[RUPELO_OFF_PATH_LEN] = uint8_t(path.size());
    std::memcpy(b + RUPELO_OFF_PATH, path.constData(), size_t(path.size()));
    if (Rupelo_Open(b) != 0)
        return 0;
    // Readings in Shift_JIS: "やまだ", "た", and an empty query.
    static const char *const queries[] = {"\x82\xe2\x82\xdc\x82\xbe", "\x82\xbd", ""};
    for (const char *q : queries) {
        put16(b, RUPELO_OFF_MODE, 2);
        b[RUPELO_OFF_MATCH_KIND] = 2;
        b[RUPELO_OFF_CATEGORY] = 3;
        b[RUPELO_OFF_AT_MAX] = 1;
        std::memset(b + RUPELO_OFF_QUERY, 0, RUPELO_QUERY_MAX);
        const size_t n = std::strlen(q);
        std::memcpy(b + RUPELO_OFF_QUERY, q, n);
        b[RUPELO_OFF_QUERY_LEN] = uint8_t(n);
        Rupelo_Search(b);
    }
    Rupelo_Close(b);
    return 0;
}
