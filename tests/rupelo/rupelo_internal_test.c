/* The name-reading library's inner pieces: width conversion, the wildcard
 * matcher, growable arrays, the memory pool and the section streams. */
#define _GNU_SOURCE
#include "rp_internal.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

/* Checks the internal functions of the name-reading library directly and reports the totals
   through the exit status. The test functions run in turn from main and share nothing but two
   counters and the name of the running case. The comparison macros add to the counters and print a
   mismatch without stopping, so one run shows later failures too. Text is given as raw Shift-JIS
   or half-width katakana bytes, which keeps the expected values independent of the source file's
   encoding. The pool and stream tests build up state as they go, so the order of their steps
   matters. */
static int passed, failed;
/* Printed with a failed check to name the case. It holds until the next assignment, so set it
   before the first check of a new group. */
static const char *current = "";

/* Both arguments are evaluated once and widened to long long, so a size_t result and an int of -1
   can go through the same macro. */
#define CHECK_INT(a, b)                                                                  \
    do {                                                                                 \
        long long va_ = (long long)(a), vb_ = (long long)(b);                            \
        if (va_ == vb_) {                                                                \
            passed++;                                                                    \
        } else {                                                                         \
            failed++;                                                                    \
            fprintf(stderr, "%s:%d: %s: %s is %lld, expected %lld\n", __FILE__, __LINE__, current, #a, va_, vb_); \
        }                                                                                \
    } while (0)
/* The double negation turns a mask result such as 0x40 into 1, so any nonzero condition passes. */
#define CHECK(c) CHECK_INT(!!(c), 1)

static void test_width(void)
{
    /* One code goes in and one comes out, so a voice mark has no place in the result: both ga
       (0x82AA) and ka's half-width byte give 0xB6. Shift-JIS has no trail byte 0x7F, so katakana
       skip it between mi (0x837E) and mu (0x8380) while hiragana run on; mu tests the far side of
       that step. */
    struct {
        const char *what;
        unsigned code, half;
    } cases[] = {
        {"ga", 0x82AA, 0xB6},      {"katakana ga", 0x834B, 0xB6}, {"vu", 0x8394, 0xB3},
        {"A full-width", 0x8260, 'A'}, {"kanji unchanged", 0x8ABF, 0x8ABF}, {"small a", 0x829F, 0xA7},
        {"n hiragana", 0x82F1, 0xDD}, {"mu after the gap", 0x82DE, 0xD1}, {"long vowel", 0x815B, 0xB0},
        {"full-width star", 0x8196, '*'}, {"full-width question", 0x8148, '?'}, {"full-width 5", 0x8254, '5'},
        {"ideographic space", 0x8140, ' '}, {"yen", 0x818F, '\\'}, {"small ke", 0x8396, 0xB9},
        {"wi", 0x8390, 0xB2}, {"pa", 0x8370, 0xCA},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        current = cases[i].what;
        CHECK_INT(rp_full_to_half(cases[i].code), cases[i].half);
    }
    current = "half to full";
    CHECK_INT(rp_half_to_full(0xB1), 0x8341);
    CHECK_INT(rp_half_to_full('~'), 0x8150);
    CHECK_INT(rp_half_to_full(0xDE), 0x814A);
    /* A byte with no full-width form comes back unchanged. */
    CHECK_INT(rp_half_to_full(0x80), 0x80);
    uint8_t out[32];
    /* Ten bytes become six double-byte characters: a kana and its following mark join into one
       (0xB6 0xDE gives 0x834B), while the pair 0x88 0x9F is already full-width and is copied as it
       is. */
    const uint8_t in[] = {0xB6, 0xDE, 0xCA, 0xDF, 0xB3, 0xDE, 'A', 0x88, 0x9F, 0xB1, 0};
    size_t n = rp_half_to_full_str(in, sizeof in - 1, out, sizeof out);
    const uint8_t want[] = {0x83, 0x4B, 0x83, 0x70, 0x83, 0x94, 0x82, 0x60, 0x88, 0x9F, 0x83, 0x41};
    CHECK_INT(n, sizeof want);
    CHECK(memcmp(out, want, sizeof want) == 0);
    current = "half to full into a small buffer";
    /* With room for 5, two characters take 4 bytes and the last byte holds the terminator; half of
       a third character must not be written. out[4] still held 0x83 from the call above, so the
       zero shows that the terminator was stored. */
    n = rp_half_to_full_str(in, sizeof in - 1, out, 5);
    CHECK_INT(n, 4);
    CHECK_INT(out[4], 0);

    current = "classes";
    /* The edges of both lead byte ranges, 0x81 to 0x9F and 0xE0 to 0xFC, then the bytes just
       outside them. Half-width katakana lie between the two, at 0xA1 to 0xDF. */
    CHECK(rp_is_lead(0x81) && rp_is_lead(0x9F) && rp_is_lead(0xE0) && rp_is_lead(0xFC));
    CHECK(!rp_is_lead(0xA0) && !rp_is_lead(0xFD) && !rp_is_lead(0x80));
    CHECK(rp_is_halfkana(0xA1) && rp_is_halfkana(0xDF) && !rp_is_halfkana(0xE0));
    CHECK((rp_ctype(0xB3) & RP_C_VOICED) && !(rp_ctype(0xB1) & RP_C_VOICED));
    CHECK((rp_ctype(0xCA) & RP_C_SEMIVOICED) && !(rp_ctype(0xC4) & RP_C_SEMIVOICED));
    /* Values outside the classified characters must give no class bits, a negative argument
       included. */
    CHECK_INT(rp_ctype(-1), 0);
    CHECK_INT(rp_ctype(0xFE), 0);
}

static void test_reading_key(void)
{
    /* The key spells a voiced kana as two bytes, base and mark. removed counts characters, not
       bytes: the two-byte ideographic space adds 1. */
    struct {
        const char *what;
        const char *query, *key;
        size_t removed;
    } cases[] = {
        {"hiragana", "\x82\xa0\x82\xa2", "\xb1\xb2", 0},
        {"voiced hiragana", "\x82\xaa", "\xb6\xde", 0},
        {"semi-voiced hiragana", "\x82\xcf", "\xca\xdf", 0},
        {"vu", "\x83\x94", "\xb3\xde", 0},
        {"voiced katakana di", "\x83\x61", "\xc1\xde", 0},
        {"semi-voiced katakana po", "\x83\x7c", "\xce\xdf", 0},
        {"small kana keep their size", "\x83\x40\x82\xe1", "\xa7\xac", 0},
        {"small ka takes no mark", "\x83\x95", "\xb6", 0},
        {"long vowel", "\x83\x8b\x81\x5b", "\xd9\xb0", 0},
        {"half-width stays", "\xb6\xde\xb1", "\xb6\xde\xb1", 0},
        {"full-width digits and wildcards", "\x82\x50\x81\x96\x81\x48", "1*?", 0},
        {"hyphen is removed", "\xb1-\xb2", "\xb1\xb2", 1},
        {"full-width letter is removed", "\x82\x60", "", 1},
        {"ideographic space is removed", "\xb1\x81\x40\xb2", "\xb1\xb2", 1},
        {"kanji is removed", "\x8a\xbf\xb1", "\xb1", 1},
        {"ASCII letter is removed", "a\xb1", "\xb1", 1},
        {"lone lead byte at the end", "\xb1\x82", "\xb1", 1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        current = cases[i].what;
        uint8_t key[RUPELO_QUERY_MAX + 1];
        /* Starts at a value no case expects, so a call that fails to set it is noticed. */
        size_t removed = 99;
        size_t n = rp_reading_key((const uint8_t *)cases[i].query, strlen(cases[i].query), key, &removed);
        CHECK_INT(n, strlen(cases[i].key));
        CHECK(strcmp((const char *)key, cases[i].key) == 0);
        CHECK_INT(removed, cases[i].removed);
    }
    current = "a key never passes its buffer";
    uint8_t query[RUPELO_QUERY_MAX], key[RUPELO_QUERY_MAX + 1];
    /* Filling in pairs needs an even RUPELO_QUERY_MAX; with an odd one the last i + 1 would fall
       outside the array. */
    for (size_t i = 0; i < sizeof query; i += 2) {
        query[i] = 0x82;
        query[i + 1] = 0xaa; /* が: two key bytes for two query bytes */
    }
    /* N query bytes hold N/2 characters of two key bytes each, so the key is exactly N bytes and
       the terminator takes the extra one. NULL is accepted when the removed count is not wanted. */
    CHECK_INT(rp_reading_key(query, sizeof query, key, NULL), RUPELO_QUERY_MAX);
}

static void test_matcher(void)
{
    /* i and j are the byte positions reached in pattern and text, so a full match needs both at
       their ends. A star stops at the first place the rest fits: "*\xb1" on b2 b1 b1 ends at 2, 2
       with one text byte left over. In "*?\xb3" the star has to take b1 so that the question mark
       can take b2. */
    struct {
        const char *what;
        const char *pattern, *text;
        size_t i, j;
    } cases[] = {
        {"star in the middle", "\xb1*\xb3", "\xb1\xb2\xb3", 3, 3},
        {"question mark", "\xb1?\xb3", "\xb1\xb2\xb3", 3, 3},
        {"question mark takes one character", "\xb1?\xb3", "\xb1\xb2\xb2\xb3", 2, 2},
        {"leading star moves to the first match", "*\xb1", "\xb2\xb1\xb1", 2, 2},
        {"full-width star", "\xb1\x81\x96\xb3", "\xb1\xb2\xb3", 4, 3},
        {"full-width question mark", "\xb1\x81\x48\xb3", "\xb1\xb2\xb3", 4, 3},
        {"trailing star takes the rest", "\xb1*", "\xb1\xb2\xb3", 2, 3},
        {"star alone", "*", "\xb1\xb2", 1, 2},
        {"literal mismatch", "\xb2", "\xb1", 0, 0},
        {"text shorter", "\xb1\xb2\xb3", "\xb1\xb2", 2, 2},
        {"star then question marks", "*?\xb3", "\xb1\xb2\xb3", 3, 3},
        {"question mark over a double-byte character", "?\xb1", "\x88\x9f\xb1", 2, 3},
        {"star not found after a run", "\xb1*\xb9", "\xb1\xb2", 2, 2},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        current = cases[k].what;
        size_t i = 99, j = 99;
        rp_wild_match((const uint8_t *)cases[k].pattern, strlen(cases[k].pattern), (const uint8_t *)cases[k].text,
                      strlen(cases[k].text), RP_MATCH_WILDCARDS, &i, &j);
        CHECK_INT(i, cases[k].i);
        CHECK_INT(j, cases[k].j);
    }

    current = "literal prefix";
    CHECK_INT(rp_literal_prefix_len((const uint8_t *)"\xb1\xb2?\xb3"), 2);
    CHECK_INT(rp_literal_prefix_len((const uint8_t *)"*\xb1"), 0);
    /* The result is in bytes: one double-byte character counts 2, and the full-width star after it
       ends the prefix. */
    CHECK_INT(rp_literal_prefix_len((const uint8_t *)"\x88\x9f\x81\x96"), 2);
    current = "stars only";
    /* The empty pattern counts as stars only, and both widths of star may be mixed. */
    const char *yes[] = {"", "*", "\x81\x96\x81\x96", "*\x81\x96"};
    for (size_t k = 0; k < 4; k++)
        CHECK(rp_stars_only((const uint8_t *)yes[k]));
    CHECK(!rp_stars_only((const uint8_t *)"*?"));
    CHECK(!rp_stars_only((const uint8_t *)"\xb1"));
    current = "trail byte is not a wildcard";
    /* 0x81 0x3F is no character of the set even though 0x3F is '?' */
    CHECK(!rp_has_wildcard((const uint8_t *)"\x81\x3f"));
    CHECK(rp_has_wildcard((const uint8_t *)"\xb1\x81\x48"));
    current = "common prefix over whole characters";
    /* The first bytes agree, but 0x88 alone is half a character, so nothing is shared. In the last
       case the limit of 3 cuts through the second character and the result falls back to 2. */
    CHECK_INT(rp_common_prefix((const uint8_t *)"\x88\x9f\xb1", (const uint8_t *)"\x88\xa4", 10), 0);
    CHECK_INT(rp_common_prefix((const uint8_t *)"\x88\x9f\xb1", (const uint8_t *)"\x88\x9f\xb2", 10), 2);
    CHECK_INT(rp_common_prefix((const uint8_t *)"\x88\x9f\x88\x9f", (const uint8_t *)"\x88\x9f\x88\x9f", 3), 2);
}

static void test_arrays(void)
{
    current = "growth";
    /* Arguments are capacity, index and step. The capacity is a multiple of the step and leaves a
       spare element after the index: index 48 fits in 50, but 49 needs 100. */
    CHECK_INT(rp_grow_capacity(0, 0, 50), 50);
    CHECK_INT(rp_grow_capacity(0, 49, 50), 100);
    CHECK_INT(rp_grow_capacity(50, 48, 50), 50);
    CHECK_INT(rp_grow_capacity(50, 49, 50), 100);
    CHECK_INT(rp_grow_capacity(100, 250, 50), 300);

    current = "array with mirror";
    RpGrowArray a;
    /* A non-null start value shows that a successful init really clears the mirror. */
    void *mirror = (void *)1;
    CHECK_INT(rp_array_init(&a, &mirror, 0, 10), -1);
    CHECK_INT(rp_array_init(&a, &mirror, 4, 0), -1);
    CHECK_INT(rp_array_init(&a, &mirror, sizeof(int), 50), 0);
    CHECK(mirror == NULL);
    /* Storage comes with the first access, not with init, and the mirror then follows the array's
       base. */
    int *p = rp_array_at(&a, 0);
    CHECK(p != NULL && mirror == a.base);
    CHECK_INT(a.capacity, 50);
    *p = 7;
    /* Growing may move the storage, so p is stale from here on and the old value is read back
       through the mirror. The added elements are zero, and highest is one past the largest index
       asked for. */
    int *q = rp_array_at(&a, 49);
    CHECK_INT(a.capacity, 100);
    CHECK_INT(*q, 0);
    CHECK_INT(((int *)mirror)[0], 7);
    CHECK_INT(a.highest, 50);
    rp_array_free(&a);
    CHECK(mirror == NULL);
    CHECK_INT(a.capacity, 0);
}

static void test_pool(void)
{
    RpPool pool;
    rp_pool_init(&pool, 32768, 32768);
    current = "zero bytes";
    CHECK(rp_pool_alloc(&pool, 0) == NULL);
    CHECK(rp_pool_alloc(NULL, 8) == NULL);

    current = "smallest block";
    void *one = rp_pool_alloc(&pool, 1);
    CHECK(one != NULL);
    /* A request for 1 byte is rounded up to 8, plus the header. */
    CHECK_INT(rp_pool_block_size(one), RP_BLOCK_HEADER + 8);
    CHECK_INT(rp_pool_chunk_count(&pool), 1);
    CHECK_INT(rp_pool_chunk_size_of(&pool, one), 32768);

    current = "forward merge only";
    uint8_t *a = rp_pool_alloc(&pool, 40);
    uint8_t *b = rp_pool_alloc(&pool, 40);
    uint8_t *c = rp_pool_alloc(&pool, 40);
    CHECK(a && b && c);
    CHECK(b == a + 64 && c == b + 64);
    /* Freeing looks only at the following block. When a is freed, b is still in use; when b is
       freed, its follower c is in use and a behind it is not considered, so both stay at 64. */
    rp_pool_free(&pool, a);
    rp_pool_free(&pool, b);
    CHECK_INT(rp_pool_block_size(a), 64); /* a did not absorb b */
    CHECK_INT(rp_pool_block_size(b), 64);
    CHECK(!rp_pool_block_in_use(a) && !rp_pool_block_in_use(b) && rp_pool_block_in_use(c));

    current = "second then first merges";
    RpPool p2;
    rp_pool_init(&p2, 32768, 32768);
    uint8_t *x = rp_pool_alloc(&p2, 40);
    uint8_t *y = rp_pool_alloc(&p2, 40);
    uint8_t *z = rp_pool_alloc(&p2, 40);
    /* In the reverse order x finds y already free and absorbs it, 64 + 64 = 128. z stays allocated
       so that y cannot merge with the space behind it. */
    rp_pool_free(&p2, y);
    rp_pool_free(&p2, x);
    CHECK_INT(rp_pool_block_size(x), 128);
    CHECK(rp_pool_block_in_use(z));
    rp_pool_release(&p2, 1);

    current = "large request";
    /* Too large for a 32768-byte chunk, so it gets a chunk of its own size class, rounded up to 2
       * 32768. */
    void *big = rp_pool_alloc(&pool, 40000);
    CHECK(big != NULL);
    CHECK_INT(rp_pool_chunk_size_of(&pool, big), 65536);
    CHECK_INT(rp_pool_chunk_count(&pool), 2);

    current = "realloc grows in place and keeps the bytes";
    uint8_t *r = rp_pool_alloc(&pool, 16);
    memcpy(r, "0123456789abcdef", 16);
    /* The old pointer must not be used after a realloc. Bytes gained by growing read as zero. */
    uint8_t *r2 = rp_pool_realloc(&pool, r, 4000);
    CHECK(r2 != NULL);
    CHECK(memcmp(r2, "0123456789abcdef", 16) == 0);
    CHECK_INT(r2[3999], 0);
    /* No chunk so far can hold 100000 bytes, so the block has to move and its contents be copied. */
    uint8_t *r3 = rp_pool_realloc(&pool, r2, 100000);
    CHECK(r3 != NULL);
    CHECK(memcmp(r3, "0123456789abcdef", 16) == 0);
    CHECK(rp_pool_realloc(&pool, r3, 0) == NULL);
    CHECK(rp_pool_realloc(&pool, NULL, 8) != NULL);

    current = "freeing what the pool did not hand out";
    int outside;
    /* One address lies outside the pool's chunks, the other inside a chunk but not at the start of
       a block; both calls must leave the pool as it was. */
    rp_pool_free(&pool, &outside);
    rp_pool_free(&pool, (uint8_t *)one + 1);
    CHECK(rp_pool_block_in_use(one));

    current = "release keeps chunks in use";
    size_t before = rp_pool_chunk_count(&pool);
    rp_pool_free(&pool, big);
    /* With 0 only chunks without live blocks go, so the one holding `one` survives. With 1, below,
       they go regardless, and pointers from the pool are then dead. */
    rp_pool_release(&pool, 0);
    CHECK(rp_pool_chunk_count(&pool) < before);
    CHECK(rp_pool_chunk_size_of(&pool, one) == 32768);
    CHECK(rp_pool_block_in_use(one));
    rp_pool_release(&pool, 1);
    CHECK_INT(rp_pool_chunk_count(&pool), 0);

    current = "many blocks stay apart";
    rp_pool_init(&pool, 32768, 32768);
    uint8_t *blocks[2000];
    for (int i = 0; i < 2000; i++) {
        /* Sizes run from 8 to 56 bytes, and the total exceeds one chunk, so block placement across
           chunks is covered too. */
        blocks[i] = rp_pool_alloc(&pool, 8 + (size_t)(i % 7) * 8);
        memset(blocks[i], i & 0xFF, 8 + (size_t)(i % 7) * 8);
    }
    /* Freeing alternate blocks leaves the survivors next to free ones, where a stray header write
       or a wrong merge would damage their fill pattern. */
    for (int i = 0; i < 2000; i += 2)
        rp_pool_free(&pool, blocks[i]);
    int intact = 1;
    for (int i = 1; i < 2000; i += 2)
        for (size_t k = 0; k < 8 + (size_t)(i % 7) * 8; k++)
            intact &= blocks[i][k] == (i & 0xFF);
    CHECK(intact);
    rp_pool_release(&pool, 1);
}

static void test_streams(void)
{
    const char *tmp = getenv("TMPDIR");
    char pathbuf[512];
    /* mkstemp replaces the X's in pathbuf itself, so the same buffer later names the file to
       unlink. */
    snprintf(pathbuf, sizeof pathbuf, "%s/rupelo-stream-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    int fd = mkstemp(pathbuf);
    CHECK(fd >= 0);
    uint8_t data[10000];
    for (size_t i = 0; i < sizeof data; i++)
        data[i] = (uint8_t)(i * 7);
    CHECK_INT(write(fd, data, sizeof data), (long long)sizeof data);

    current = "empty section";
    /* A section of length 0 is valid: the stream exists and is at its end from the start. */
    RpStream *s = rp_stream_new(fd, 100, 0, 16);
    CHECK(s != NULL);
    CHECK_INT(rp_stream_getc(s), -1);
    uint8_t two[2];
    CHECK_INT(rp_stream_read(s, two, 2, 1), 0);
    rp_stream_free(s);

    current = "bad arguments";
    CHECK(rp_stream_new(-1, 0, 10, 16) == NULL);
    CHECK(rp_stream_new(fd, -5, 10, 16) == NULL);

    current = "reads stay in the section";
    /* Offsets are relative to the section. The 64 bytes asked for are cut to its 50, although the
       file goes on. */
    s = rp_stream_new(fd, 1000, 50, 16);
    uint8_t buf[64];
    CHECK_INT(rp_stream_read(s, buf, 1, 64), 50);
    CHECK(memcmp(buf, data + 1000, 50) == 0);
    CHECK_INT(rp_stream_getc(s), -1);

    rp_stream_free(s);

    current = "seeking inside the buffer does not read";
    s = rp_stream_new(fd, 1000, 50, 16);
    CHECK_INT(rp_stream_read(s, buf, 1, 4), 4);
    CHECK_INT(rp_stream_seek(s, 12), 0);
    /* The 4-byte read has filled the 16-byte buffer, so positions 12 and 1 are served from memory
       and the count stays put; position 40 lies beyond it and forces a read. */
    uint64_t reads = s->file_reads;
    CHECK_INT(rp_stream_getc(s), data[1012]);
    CHECK_INT(rp_stream_seek(s, 1), 0);
    CHECK_INT(rp_stream_getc(s), data[1001]);
    CHECK_INT(s->file_reads, reads);
    CHECK_INT(rp_stream_seek(s, 40), 0);
    CHECK_INT(rp_stream_getc(s), data[1040]);
    CHECK(s->file_reads > reads);
    /* A failed seek leaves the stream unreadable until a valid one, here to 10, restores it. */
    CHECK_INT(rp_stream_seek(s, -1), -1);
    CHECK_INT(rp_stream_getc(s), -1);
    CHECK_INT(rp_stream_seek(s, 10), 0);
    CHECK_INT(rp_stream_seek_rel(s, 5), 0);
    CHECK_INT(rp_stream_getc(s), data[1015]);
    rp_stream_seek_end(s);
    CHECK_INT(rp_stream_getc(s), -1);
    rp_stream_free(s);

    current = "item straddling a refill";
    /* A 5-byte buffer cannot hold these 12 bytes, so items are pieced together over several
       refills. The return value counts items, while tell counts bytes: 3 + 12 = 15. */
    s = rp_stream_new(fd, 0, 10000, 5);
    CHECK_INT(rp_stream_seek(s, 3), 0);
    uint8_t items[3][4];
    CHECK_INT(rp_stream_read(s, items, 4, 3), 3);
    CHECK(memcmp(items, data + 3, 12) == 0);
    CHECK_INT(rp_stream_tell(s), 15);
    rp_stream_free(s);

    current = "a partial item is not read";
    s = rp_stream_new(fd, 0, 10, 4);
    CHECK_INT(rp_stream_seek(s, 7), 0);
    uint8_t four[4];
    /* Only 3 bytes remain at position 7. The 4-byte item is refused and the position kept, so the
       same bytes can still be read singly. */
    CHECK_INT(rp_stream_read(s, four, 4, 1), 0);
    CHECK_INT(rp_stream_tell(s), 7);
    CHECK_INT(rp_stream_read(s, four, 1, 4), 3);
    rp_stream_free(s);

    current = "section past the end of the file";
    /* The section's length is not checked against the file when the stream is made; reading just
       ends after the 10 bytes that exist. */
    s = rp_stream_new(fd, 9990, 100, 16);
    CHECK_INT(rp_stream_read(s, buf, 1, 64), 10);
    CHECK_INT(rp_stream_getc(s), -1);
    rp_stream_free(s);

    /* The streams above share this descriptor one after another, so freeing a stream must not
       close it. */
    close(fd);
    unlink(pathbuf);
}

int main(void)
{
    test_width();
    test_reading_key();
    test_matcher();
    test_arrays();
    test_pool();
    test_streams();
    printf("%d passed, %d failed\n", passed, failed);
    /* The status is 1 rather than the count, since an exit status keeps only 8 bits and 256
       failures would look like success. */
    return failed ? 1 : 0;
}
