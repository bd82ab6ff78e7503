/* The exported interface of the name-reading library, driven through the
 * shared library with small dictionaries written byte by byte below (so a
 * fault of the dictionary builder cannot hide a fault of the reader), and
 * over the dictionary the build ships. */
#define _GNU_SOURCE
#include "rupelo.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The macros below count here and let the test go on after a failure; main turns the failed count
   into the exit status. */
static int passed, failed;

/* The do/while wrapper makes the macro a single statement, usable in an if without braces. The
   name "current" is looked up where the macro is expanded, so it may be declared further down. */
#define CHECK(cond)                                                                      \
    do {                                                                                 \
        if (cond) {                                                                      \
            passed++;                                                                    \
        } else {                                                                         \
            failed++;                                                                    \
            fprintf(stderr, "%s:%d: %s: CHECK(%s) failed\n", __FILE__, __LINE__, current, #cond); \
        }                                                                                \
    } while (0)

/* Both arguments are copied into locals first. They are often calls with side effects, such as
   search(), and must run once although the failure message uses the values again. */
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

/* Both texts go straight to strcmp, so neither may be null. The names() helper returns an empty
   text for a missing list for this reason. */
#define CHECK_STR(a, b)                                                                  \
    do {                                                                                 \
        const char *sa_ = (a), *sb_ = (b);                                               \
        if (strcmp(sa_, sb_) == 0) {                                                     \
            passed++;                                                                    \
        } else {                                                                         \
            failed++;                                                                    \
            fprintf(stderr, "%s:%d: %s: %s is \"%s\", expected \"%s\"\n", __FILE__, __LINE__, current, #a, sa_, sb_); \
        }                                                                                \
    } while (0)

/* Label of the running case, printed with each failure. Table loops set it per row, since the line
   number alone would not tell which row failed. */
static const char *current = "";

/* Shift_JIS names used by the fixtures. */
#define N_A "\x88\x9f"            /* 亜 */
/* A hex escape takes as many hex digits as follow it. Keeping each name in a literal of its own
   ends the escape there, and joining literals, as in N_AI "," N_AI2, happens only after the
   escapes are converted. */
#define N_AI "\x88\xa4"           /* 愛 */
#define N_AI2 "\x97\x95"          /* 藍 */
#define N_AIKO "\x88\xa4\x8e\x71" /* 愛子 */
#define N_GA "\x89\xe4"           /* 我 */
#define N_TANAKA "\x93\x63\x92\x86" /* 田中 */
#define N_I "\x88\xc9"            /* 伊 */

/* ---- block access ---- */

static uint16_t get16(const uint8_t *b, size_t off) { return (uint16_t)(b[off] | b[off + 1] << 8); }
/* Low byte first, written out by hand so that the result does not depend on the byte order of the
   host. */
static void put16(uint8_t *b, size_t off, uint16_t v) { b[off] = (uint8_t)v; b[off + 1] = (uint8_t)(v >> 8); }
/* Reads from the highest byte down, shifting as it goes: the bytes 02 01 followed by zeros give 1
   * 256 + 2 = 258. */
static uint64_t get64(const uint8_t *b, size_t off)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--)
        v = v << 8 | b[off + i];
    return v;
}
/* The offsets need not be aligned for a pointer, so the bytes are copied out instead of being read
   through a cast. */
static void *getptr(const void *b, size_t off)
{
    void *p;
    memcpy(&p, (const uint8_t *)b + off, sizeof p);
    return p;
}
static void putptr(void *b, size_t off, const void *p) { memcpy((uint8_t *)b + off, &p, sizeof p); }

/* Builds a fresh request block. The path goes into the block if it fits; otherwise only its
   address is stored, and the caller's text must then stay valid until the block has been opened. */
static void block_prepare(uint8_t *b, uint16_t version, const char *path)
{
    /* This also wipes the state pointers that an open stores in the block. A block in use has to
       be closed first, or its state can no longer be reached. */
    memset(b, 0, RUPELO_BLOCK_SIZE);
    put16(b, RUPELO_OFF_VERSION, version);
    size_t n = strlen(path);
    /* Strictly less, so that at least one zero byte from the memset remains behind the path in its
       field. */
    if (n < RUPELO_PATH_MAX) {
        b[RUPELO_OFF_PATH_LEN] = (uint8_t)n;
        memcpy(b + RUPELO_OFF_PATH, path, n);
    } else {
        /* A length of 255 is the mark for "the field holds a pointer", not a real length. */
        b[RUPELO_OFF_PATH_LEN] = 255;
        putptr(b, RUPELO_OFF_PATH, path);
    }
}

/* The search options that a block carries, gathered so that a test can copy a default and change
   one field. */
typedef struct Options {
    uint16_t mode, max;
    uint8_t kind, cat, at_max;
} Options;

/* Storage mode 2, no maximum, match kind 2 (whole reading), category bits 1 and 2 together, and
   failing when a maximum is reached. The last one has no effect while the maximum is 0. */
static const Options kDefault = {2, 0, 2, 3, 1};

/* Writes the options and the query anew for each search, so nothing carries over from the previous
   one. It returns the result code from the block, or a negative number if the call itself was
   refused. */
static int search(uint8_t *b, const char *query, Options o)
{
    put16(b, RUPELO_OFF_MODE, o.mode);
    put16(b, RUPELO_OFF_MAX_ELEMS, o.max);
    b[RUPELO_OFF_MATCH_KIND] = o.kind;
    b[RUPELO_OFF_CATEGORY] = o.cat;
    b[RUPELO_OFF_AT_MAX] = o.at_max;
    size_t n = strlen(query);
    /* Clears the whole query field, because a shorter query would otherwise be followed by the
       tail of the previous one. */
    memset(b + RUPELO_OFF_QUERY, 0, RUPELO_QUERY_MAX);
    memcpy(b + RUPELO_OFF_QUERY, query, n);
    b[RUPELO_OFF_QUERY_LEN] = (uint8_t)n;
    int rc = Rupelo_Search(b);
    /* Refusals are moved far away from the result codes: a return of -1 becomes -999 and 0x40
       becomes -1064, which cannot be mistaken for a code such as 102. */
    return rc != 0 ? -1000 - rc : get16(b, RUPELO_OFF_RESULT);
}

/* The element pointers of the last search (storage modes 0 to 2). */
static uint8_t *element(const uint8_t *b, size_t i)
{
    /* In these modes the list is a plain array of pointers. The caller must know that the list is
       not null and that i is below the stored count. */
    uint8_t **list = getptr(b, RUPELO_OFF_LIST);
    return list[i];
}

static const char *text_at(const uint8_t *e, size_t off) { return getptr(e, off); }

/* The names of the last search joined with ",". */
static const char *names(const uint8_t *b)
{
    /* One static buffer serves each call, so the text is valid only until names() is called again. */
    static char out[4096];
    out[0] = 0;
    size_t n = get16(b, RUPELO_OFF_COUNT);
    /* A search that stored nothing leaves a null list. Returning the empty text lets such cases be
       compared like the others. */
    if (!getptr(b, RUPELO_OFF_LIST))
        return out;
    for (size_t i = 0; i < n; i++) {
        if (i)
            strcat(out, ",");
        strncat(out, text_at(element(b, i), RUPELO_ELEM_NAME), sizeof out - strlen(out) - 2);
    }
    return out;
}

/* ---- hand-made dictionaries ---- */

typedef struct Buf {
    /* A growing heap buffer. Copies of the struct share the same bytes, so just one holder may
       free p. */
    uint8_t *p;
    size_t n;
} Buf;

static void append(Buf *b, const void *p, size_t n)
{
    /* An empty section may be passed as a null pointer with length 0, and memcpy must not be given
       a null pointer even then. */
    if (n == 0)
        return;
    b->p = realloc(b->p, b->n + n);
    memcpy(b->p + b->n, p, n);
    b->n += n;
}

/* Stores the number low byte first, as the section table has it: 256 becomes 00 01 00 00. */
static void set32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

/* A dictionary: header, then the index, entry and name-block sections. */
static Buf make_dict(const char *version, const void *index, size_t ni, const void *entries, size_t ne,
                     const void *blocks, size_t nb)
{
    Buf f = {0};
    uint8_t h[256] = {0};
    /* The first four bytes are the version text, followed by the date as digits; test_open_paths
       expects the date back as 2024, 3 and 15. */
    memcpy(h, version, 4);
    memcpy(h + 4, "20240315", 8);
    /* Two arbitrary but different values, which an open copies to the block. Being different, they
       would show a swap of the two. */
    h[48] = 2;
    h[49] = 7;
    /* Three pairs of offset and length, for index, entries and name blocks. With the format 2
       fixture the sections are 120, 36 and 153 bytes long, so they begin at 256, 376 and 412 and
       the file has 565 bytes. */
    set32(h + 64, 256);
    set32(h + 68, (uint32_t)ni);
    set32(h + 72, (uint32_t)(256 + ni));
    set32(h + 76, (uint32_t)ne);
    set32(h + 80, (uint32_t)(256 + ni + ne));
    set32(h + 84, (uint32_t)nb);
    /* The order of these calls has to match the offsets just computed, since the sections are laid
       directly one after another. */
    append(&f, h, sizeof h);
    append(&f, index, ni);
    append(&f, entries, ne);
    append(&f, blocks, nb);
    return f;
}

/* Writes the buffer and leaves its ownership with the caller. If the file cannot be created the
   whole program ends, as the checks that follow would say nothing about the library. */
static void save(const char *path, Buf f)
{
    FILE *fp = fopen(path, "wb");
    if (!fp) {
        perror(path);
        exit(2);
    }
    fwrite(f.p, 1, f.n, fp);
    fclose(fp);
}

/* Format 2. Readings ｱ, ｱｲ, ｱｲｺ, ｶﾞ, ﾀﾅｶ.
 *   ｱ   block at 0:  attribute "F"; 亜 (category 1)
 *   ｱｲ  block at 8:  愛 (1|2) with ﾏﾅ (1), ﾒｸﾞﾐ (2), ﾁｶ (1); 藍 (1)
 *   ｱｲｺ block at 31: 愛子 (2)
 *   ｶﾞ  block at 42: 我 (1)
 *   ﾀﾅｶ block at 50: 田中 (1), a name of 45 亜 (1) */
static const uint8_t kIndex2[] = {
    0xB1, 0x00, 0x00, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
    0xB1, 0xB2, 0x00, 2, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0,
    0xB1, 0xB2, 0xBA, 0, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0,
    0xB6, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0,
    0xB6, 0xDE, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0,
    0xC0, 0x00, 0x00, 2, 0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 0,
    0xC0, 0xC5, 0x00, 2, 0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 0,
    0xC0, 0xC5, 0xB6, 2, 0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 0,
};
/* Each record is a key, a zero byte and a four-byte block offset, so its length varies with the
   key. The records begin at 0, 6, 13, 21 and 28, and the last field of the index records above
   holds these numbers. */
static const uint8_t kEntries2[] = {
    0xB1, 0x00, 0, 0, 0, 0,                /* ｱ   -> 0 */
    0xB1, 0xB2, 0x00, 8, 0, 0, 0,          /* ｱｲ  -> 8 */
    0xB1, 0xB2, 0xBA, 0x00, 31, 0, 0, 0,   /* ｱｲｺ -> 31 */
    0xB6, 0xDE, 0x00, 42, 0, 0, 0,         /* ｶﾞ  -> 42 */
    0xC0, 0xC5, 0xB6, 0x00, 50, 0, 0, 0,   /* ﾀﾅｶ -> 50 */
};

/* Builds the name blocks in the order the entries refer to them. A block starts with its own total
   length and its reading; each name then has a category byte, its text and a count of
   alternatives, which follow as category and reading. The caller frees the result. */
static Buf blocks2(void)
{
    /* A letter between the reading and the category byte is the attribute text; here "F" belongs
       to 亜. */
    static const uint8_t b0[] = {8, 0, 0xB1, 'F', 1, 0x88, 0x9F, 0};
    static const uint8_t b1[] = {23, 0, 0xB1, 0xB2, 3, 0x88, 0xA4, 3, 1, 0xCF, 0xC5, 2, 0xD2, 0xB8, 0xDE, 0xD0,
                                 1, 0xC1, 0xB6, 1, 0x97, 0x95, 0};
    static const uint8_t b2[] = {11, 0, 0xB1, 0xB2, 0xBA, 2, 0x88, 0xA4, 0x8E, 0x71, 0};
    static const uint8_t b3[] = {8, 0, 0xB6, 0xDE, 1, 0x89, 0xE4, 0};
    /* The 11 covers the length field (2), the reading (3) and 田中 with its category and count (6).
       The 92 is the second name: one category byte, 45 characters of two bytes, and one count
       byte. */
    static const uint8_t b4[] = {11 + 92, 0, 0xC0, 0xC5, 0xB6, 1, 0x93, 0x63, 0x92, 0x86, 0, 1};
    Buf b = {0};
    append(&b, b0, sizeof b0);
    append(&b, b1, sizeof b1);
    append(&b, b2, sizeof b2);
    append(&b, b3, sizeof b3);
    append(&b, b4, sizeof b4);
    /* Makes a name of 90 bytes, longer than the 80 that the fixed element form keeps, so the same
       dictionary can show both the cut and the uncut text. */
    for (int i = 0; i < 45; i++)
        append(&b, "\x88\x9f", 2);
    /* The one byte copied is the terminator of the empty literal, which serves as a count of 0. */
    append(&b, "", 1); /* no alternatives */
    return b;
}

/* Format 1 (version "1.00"): readings ｱ and ｲ, names 亜 and 伊, no
 * category bytes. */
static const uint8_t kIndex1[] = {
    0xB1, 0x00, 0x00, 0, 0, 0, 0,
    0xB2, 0x00, 0x00, 6, 0, 0, 0,
};
/* Same record shape as in format 2: key, zero byte, block offset. Both records are 6 bytes long,
   so the second begins at 6, the number in the second index record. */
static const uint8_t kEntries1[] = {0xB1, 0, 0, 0, 0, 0, 0xB2, 0, 6, 0, 0, 0};
/* Length 6 is the length field (2), a reading of 1, a name of 2 and the count of alternatives. No
   category byte stands before the name. */
static const uint8_t kBlocks1[] = {6, 0, 0xB1, 0x88, 0x9F, 0, 6, 0, 0xB2, 0x88, 0xC9, 0};

/* The scratch directory. It is set in main before the first test, and in_dir() builds on it. */
static char dir[256];

/* Hands out eight static buffers in turn, so that several paths can be held at once, as the case
   tables do. The ninth call overwrites the text returned by the first. */
static const char *in_dir(const char *name)
{
    static char paths[8][512];
    static int next;
    char *p = paths[next++ % 8];
    snprintf(p, 512, "%s/%s", dir, name);
    return p;
}

/* Complete format 2 dictionary. make_dict() copies the sections, so the name blocks can be freed
   at once; the caller frees the returned buffer. */
static Buf dict2(void)
{
    Buf blocks = blocks2();
    Buf f = make_dict("2.00", kIndex2, sizeof kIndex2, kEntries2, sizeof kEntries2, blocks.p, blocks.n);
    free(blocks.p);
    return f;
}

/* ---- tests ---- */

static void test_offsets_of_the_hand_made_blocks(void)
{
    /* Checks the fixture and not the library. If a block is edited and its length or the offsets
       in kEntries2 no longer agree, this fails first and explains the later failures. */
    current = "fixture layout";
    Buf b = blocks2();
    size_t at = 0;
    const size_t expected[] = {0, 8, 31, 42, 50};
    for (int i = 0; i < 5; i++) {
        CHECK_INT(at, expected[i]);
        /* Steps by the length that the block states for itself, so a wrong length shows up as a
           wrong start of the next block. */
        at += get16(b.p, at);
    }
    /* After the last block the walk must end exactly at the end of the section, 50 + 103 = 153. */
    CHECK_INT(at, b.n);
    free(b.p);
}

static void test_open_paths(void)
{
    current = "open paths";
    Buf f = dict2();
    /* The same bytes are saved under a free name and as seimei.dic in a folder: a path to a file
       is taken as it is, while a path to a folder is completed with that fixed name. */
    save(in_dir("named.dic"), f);
    mkdir(in_dir("folder"), 0700);
    save(in_dir("folder/seimei.dic"), f);
    /* 表 in Shift_JIS ends in 0x5C, which must not be taken for a separator */
    char sjis_folder[300];
    snprintf(sjis_folder, sizeof sjis_folder, "%s/\x95\x5c", dir);
    mkdir(sjis_folder, 0700);
    char sjis_file[320];
    snprintf(sjis_file, sizeof sjis_file, "%s/seimei.dic", sjis_folder);
    save(sjis_file, f);
    char with_slash[300];
    snprintf(with_slash, sizeof with_slash, "%s/folder/", dir);

    /* Status 0 means opened and 2 means no dictionary there. The scratch directory itself serves
       as the folder without one, so no seimei.dic may be saved at its top level. */
    struct {
        const char *what;
        const char *path;
        int status;
    } cases[] = {
        {"file", in_dir("named.dic"), 0},
        {"folder", in_dir("folder"), 0},
        {"folder with slash", with_slash, 0},
        {"folder ending in trail byte 0x5C", sjis_folder, 0},
        {"missing", in_dir("missing"), 2},
        {"folder without dictionary", dir, 2},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        uint8_t b[RUPELO_BLOCK_SIZE];
        current = cases[i].what;
        block_prepare(b, 21, cases[i].path);
        /* The status has to arrive in two places, as the return value and in the block. The two
           marks checked below are written whether or not the open succeeds. */
        CHECK_INT(Rupelo_Open(b), cases[i].status);
        CHECK_INT(get16(b, RUPELO_OFF_OPEN_STATUS), cases[i].status);
        CHECK_INT(b[RUPELO_OFF_OPEN_MARK1], 1);
        CHECK_INT(b[RUPELO_OFF_OPEN_MARK2], 0x59);
        if (cases[i].status == 0) {
            CHECK(getptr(b, RUPELO_OFF_DICT_STATE) != NULL);
            CHECK(getptr(b, RUPELO_OFF_SEARCH_STATE) != NULL);
            CHECK_INT(b[RUPELO_OFF_HEADER48], 2);
            CHECK_INT(b[RUPELO_OFF_HEADER49], 7);
            CHECK_INT(get16(b, RUPELO_OFF_DICT_FLAGS), 1);
            CHECK_INT(get16(b, RUPELO_OFF_DATE_YEAR), 2024);
            CHECK_INT(get16(b, RUPELO_OFF_DATE_MONTH), 3);
            CHECK_INT(get16(b, RUPELO_OFF_DATE_DAY), 15);
            CHECK_INT(get16(b, RUPELO_OFF_DATE_COPY), 2024);
            CHECK_INT(get16(b, RUPELO_OFF_DATE_COPY + 2), 3);
            CHECK_INT(get16(b, RUPELO_OFF_DATE_COPY + 4), 15);
        } else {
            /* After a failed open both state pointers are null and the header bytes read 0xFF, so
               they cannot be confused with the 2 and 7 of the fixture. */
            CHECK(getptr(b, RUPELO_OFF_DICT_STATE) == NULL);
            CHECK(getptr(b, RUPELO_OFF_SEARCH_STATE) == NULL);
            CHECK_INT(b[RUPELO_OFF_HEADER48], 0xFF);
            CHECK_INT(b[RUPELO_OFF_HEADER49], 0xFF);
        }
        /* Closing is expected to succeed after a failed open too, so the callers need no separate
           path for it. */
        CHECK_INT(Rupelo_Close(b), 0);
        CHECK(getptr(b, RUPELO_OFF_DICT_STATE) == NULL);
        CHECK(getptr(b, RUPELO_OFF_SEARCH_STATE) == NULL);
    }

    /* The pointer form of the path, and an empty path that names the current
       directory. */
    uint8_t b[RUPELO_BLOCK_SIZE];
    current = "path pointer";
    const char *p = in_dir("named.dic");
    /* block_prepare() would place this short path in the block itself, so the length mark and the
       pointer are set by hand afterwards. */
    block_prepare(b, 21, "");
    b[RUPELO_OFF_PATH_LEN] = 255;
    putptr(b, RUPELO_OFF_PATH, p);
    CHECK_INT(Rupelo_Open(b), 0);
    Rupelo_Close(b);

    char old[1024];
    /* An empty path is looked up in the current directory, so the test must change it. The old one
       is kept and restored, as later tests should start from where the program was run. */
    CHECK(getcwd(old, sizeof old) != NULL);
    struct {
        const char *what;
        const char *cwd;
        int pointer;
        int status;
    } empty[] = {
        {"empty path in a folder with the dictionary", in_dir("folder"), 0, 0},
        {"null path pointer in a folder with the dictionary", in_dir("folder"), 1, 0},
        {"empty path elsewhere", dir, 0, 2},
        {"null path pointer elsewhere", dir, 1, 2},
    };
    for (size_t i = 0; i < sizeof empty / sizeof empty[0]; i++) {
        current = empty[i].what;
        CHECK_INT(chdir(empty[i].cwd), 0);
        block_prepare(b, 21, "");
        /* The block was just zeroed, so changing the length to 255 makes it a pointer form whose
           pointer is null. */
        if (empty[i].pointer)
            b[RUPELO_OFF_PATH_LEN] = 255;
        CHECK_INT(Rupelo_Open(b), empty[i].status);
        Rupelo_Close(b);
    }
    CHECK_INT(chdir(old), 0);

    /* A path field of 128 bytes without a terminator is read within the field. */
    current = "unterminated path field";
    block_prepare(b, 21, "");
    /* 200 is more than the field holds but is not the pointer mark 255, so the path still counts
       as stored inline. Neither the field nor the ten bytes behind it contain a zero that would
       end the text. */
    b[RUPELO_OFF_PATH_LEN] = 200;
    memset(b + RUPELO_OFF_PATH, 'x', RUPELO_PATH_MAX);
    memset(b + RUPELO_OFF_PATH + RUPELO_PATH_MAX, 'y', 10);
    CHECK_INT(Rupelo_Open(b), 2);
    free(f.p);
}

/* Each case spoils one thing in a fresh copy of the good dictionary. A file too short for its
   header gives 2, like a missing file; an unsupported version or a section that does not fit in
   the file gives 4. */
static void test_damaged_files(void)
{
    Buf good = dict2();
    struct {
        const char *what;
        size_t at; /* header byte to change, or 0 */
        uint32_t value;
        size_t keep; /* bytes of the file kept, or 0 for all */
        const char *version;
        int status;
    } cases[] = {
        {"version 3.10 opens", 0, 0, 0, "3.10", 0},
        {"version 4.00 is refused", 0, 0, 0, "4.00", 4},
        {"short header", 0, 0, 100, NULL, 2},
        {"empty file", 0, 0, 1, NULL, 2},
        {"name blocks past the end", 80, 1u << 30, 0, NULL, 4},
        {"name blocks longer than the file", 84, 1u << 20, 0, NULL, 4},
        {"negative index offset", 64, 0xFFFFFFF0u, 0, NULL, 4},
        {"entries past the end", 72, 0x7FFFFFF0u, 0, NULL, 4},
        {"index longer than the file", 68, 0x7FFFFFF0u, 0, NULL, 4},
        {"index of more records than fit", 68, 66000u * 15, 0, NULL, 4},
        {"truncated in the name blocks", 0, 0, 256 + sizeof kIndex2 + sizeof kEntries2 + 20, NULL, 4},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        current = cases[i].what;
        /* A new copy for each case, so that the damage from one row does not reach the next. */
        Buf f = {malloc(good.n), good.n};
        memcpy(f.p, good.p, good.n);
        if (cases[i].version)
            memcpy(f.p, cases[i].version, 4);
        if (cases[i].at)
            set32(f.p + cases[i].at, cases[i].value);
        /* 0 already means "keep the whole file", so the row for an empty file uses 1, and the
           subtraction turns just that value into a length of 0. */
        if (cases[i].keep)
            f.n = cases[i].keep - (cases[i].keep == 1);
        save(in_dir("damaged.dic"), f);
        uint8_t b[RUPELO_BLOCK_SIZE];
        block_prepare(b, 21, in_dir("damaged.dic"));
        CHECK_INT(Rupelo_Open(b), cases[i].status);
        /* No part of a refused dictionary may remain visible: the pointers are null, the flags are
           0 and the header byte is 0xFF. */
        if (cases[i].status != 0) {
            CHECK(getptr(b, RUPELO_OFF_DICT_STATE) == NULL);
            CHECK(getptr(b, RUPELO_OFF_SEARCH_STATE) == NULL);
            CHECK_INT(b[RUPELO_OFF_HEADER48], 0xFF);
            CHECK_INT(get16(b, RUPELO_OFF_DICT_FLAGS), 0);
        }
        Rupelo_Close(b);
        free(f.p);
    }
    free(good.p);
}

/* One row of a search table: the query with its options, then the expected code, the joined names
   in order, and the total. */
typedef struct SearchCase {
    const char *what;
    const char *query;
    Options opt;
    int code;
    const char *names;
    long long total; /* -1: not checked */
} SearchCase;

/* Runs the rows on a block that is already open. The rows share it, so each also checks that the
   search before it left nothing behind. */
static void run_cases(uint8_t *b, const SearchCase *cases, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        current = cases[i].what;
        CHECK_INT(search(b, cases[i].query, cases[i].opt), cases[i].code);
        CHECK_STR(names(b), cases[i].names);
        if (cases[i].total >= 0) {
            CHECK_INT(get64(b, RUPELO_OFF_TOTAL), cases[i].total);
            /* Holds the total in 16 bits. For the rows that check totals the two fields must
               agree, but they are not always the same: see the match kind 'e' case in
               test_searches(). */
            CHECK_INT(get16(b, RUPELO_OFF_TOTAL16), cases[i].total);
        }
        /* With any other code than 0 the list must be null and the stored count 0, so a caller
           cannot walk over results of an earlier search. */
        if (cases[i].code != 0) {
            CHECK(getptr(b, RUPELO_OFF_LIST) == NULL);
            CHECK_INT(get16(b, RUPELO_OFF_COUNT), 0);
        }
    }
}

static void test_searches(void)
{
    Buf f = dict2();
    /* test_storage_modes_and_versions() and test_null_blocks_and_handles() open this file again,
       so this test has to run before them. */
    save(in_dir("search.dic"), f);
    free(f.p);
    uint8_t b[RUPELO_BLOCK_SIZE];
    block_prepare(b, 21, in_dir("search.dic"));
    current = "open";
    CHECK_INT(Rupelo_Open(b), 0);

    Options prefix = kDefault;
    /* Match kinds 0x66 and 1 both find the readings that begin with the query, where kind 2 wants
       the whole reading. */
    prefix.kind = 0x66;
    Options prefix1 = kDefault;
    prefix1.kind = 1;
    Options cat1 = kDefault;
    cat1.cat = 1;
    Options cat2 = kDefault;
    cat2.cat = 2;
    /* Hiragana, katakana and half-width queries must reach the same half-width keys; が becomes two
       bytes, ｶ and the voiced mark. 102 stands for nothing found and also answers queries that
       cannot match, such as an empty one or one of stars only. Prefix totals can exceed the names
       listed, because 愛 is counted once in each of its two categories. */
    const SearchCase cases[] = {
        {"hiragana", "\x82\xa0\x82\xa2", kDefault, 0, N_AI "," N_AI2, 2},
        {"katakana", "\x83\x41\x83\x43", kDefault, 0, N_AI "," N_AI2, 2},
        {"half-width", "\xb1\xb2", kDefault, 0, N_AI "," N_AI2, 2},
        {"whole reading of one byte", "\xb1", kDefault, 0, N_A, 1},
        {"prefix of one byte takes the index totals", "\xb1", prefix, 0, N_A "," N_AI "," N_AI2 "," N_AIKO, 5},
        {"prefix kind 1", "\xb1\xb2", prefix1, 0, N_AI "," N_AI2 "," N_AIKO, 4},
        {"whole reading of three bytes", "\xb1\xb2\xba", kDefault, 0, N_AIKO, 1},
        {"voiced hiragana becomes the voiced mark", "\x82\xaa", kDefault, 0, N_GA, 1},
        {"half-width with voiced mark", "\xb6\xde", kDefault, 0, N_GA, 1},
        {"unvoiced does not match voiced", "\xb6", kDefault, 102, "", 0},
        {"longer than every key", "\xc0\xc5\xb6\xb1", kDefault, 102, "", 0},
        {"reading not in the index", "\xc2", kDefault, 102, "", 0},
        {"kanji in the query", "\x88\xa4", kDefault, 102, "", 0},
        {"hyphen in the query", "\xb1-\xb2", kDefault, 102, "", 0},
        {"empty query", "", kDefault, 102, "", 0},
        {"one star", "*", kDefault, 102, "", 0},
        {"two full-width stars", "\x81\x96\x81\x96", kDefault, 102, "", 0},
        {"lone lead byte", "\xb1\x82", kDefault, 102, "", 0},
        {"trailing star is a prefix search", "\xb1\xb2*", kDefault, 0, N_AI "," N_AI2 "," N_AIKO, 4},
        {"full-width trailing star", "\xb1\xb2\x81\x96", kDefault, 0, N_AI "," N_AI2 "," N_AIKO, 4},
        {"leading star", "*\xba", kDefault, 0, N_AIKO, 1},
        {"full-width question mark", "\xb1\x81\x48", kDefault, 0, N_AI "," N_AI2, 2},
        {"category 1 only", "\xb1\xb2", cat1, 0, N_AI "," N_AI2, 2},
        {"category 2 only", "\xb1\xb2", cat2, 0, N_AI, 1},
    };
    run_cases(b, cases, sizeof cases / sizeof cases[0]);

    current = "last reading of the index";
    CHECK_INT(search(b, "\xc0\xc5\xb6", kDefault), 0);
    CHECK_INT(get16(b, RUPELO_OFF_COUNT), 2);
    CHECK_STR(text_at(element(b, 0), RUPELO_ELEM_NAME), N_TANAKA);
    /* Storage mode 2 keeps the full length of the long name; compare the 80 expected in the fixed
       form. */
    CHECK_INT(element(b, 1)[RUPELO_ELEM_NAME_LEN], 90);
    CHECK_INT(strlen(text_at(element(b, 1), RUPELO_ELEM_NAME)), 90);

    current = "question mark";
    /* The question mark stands for the one byte ﾅ, so both names of ﾀﾅｶ are found, the second
       being 45 times 亜. */
    CHECK_INT(search(b, "\xc0?\xb6", kDefault), 0);
    CHECK_STR(names(b), N_TANAKA "," N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A
                        N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A N_A
                        N_A N_A N_A);

    /* The element of 愛: its reading, attribute, category, alternatives and
       identifiers (block at 8: base 1, alternatives numbered first). */
    current = "element fields";
    CHECK_INT(search(b, "\xb1\xb2", kDefault), 0);
    uint8_t *e = element(b, 0);
    CHECK_INT(e[RUPELO_ELEM_NAME_LEN], 2);
    CHECK_STR(text_at(e, RUPELO_ELEM_YOMI), "\xb1\xb2");
    CHECK_INT(e[RUPELO_ELEM_YOMI_LEN], 2);
    CHECK_STR(text_at(e, RUPELO_ELEM_ATTR), "");
    CHECK_INT(e[RUPELO_ELEM_CATEGORY] & 3, 3);
    CHECK_INT(get16(e, RUPELO_ELEM_ALT_COUNT), 3);
    /* The three alternatives take the numbers 1, 2 and 3, so 愛 itself gets 4 and the next name 藍
       gets 5. */
    CHECK_INT(get64(e, RUPELO_ELEM_ID), 1 + 3);
    uint8_t **alts = getptr(e, RUPELO_ELEM_ALTS);
    const char *alt_yomi[] = {"\xcf\xc5", "\xd2\xb8\xde\xd0", "\xc1\xb6"};
    const int alt_cat[] = {1, 2, 1};
    for (int i = 0; i < 3; i++) {
        /* An alternative is an element of its own with the name of its parent, another reading and
           its own category. It has no alternatives in turn, so the nesting ends here. */
        CHECK_STR(text_at(alts[i], RUPELO_ELEM_NAME), N_AI);
        CHECK_STR(text_at(alts[i], RUPELO_ELEM_YOMI), alt_yomi[i]);
        CHECK_INT(alts[i][RUPELO_ELEM_CATEGORY], alt_cat[i]);
        CHECK_INT(get16(alts[i], RUPELO_ELEM_ALT_COUNT), 0);
        CHECK(getptr(alts[i], RUPELO_ELEM_ALTS) == NULL);
        CHECK_INT(get64(alts[i], RUPELO_ELEM_ID), 1 + i);
    }
    CHECK_INT(get64(element(b, 1), RUPELO_ELEM_ID), 1 + 4);
    /* 愛 has both category bits and counts in both totals, 藍 in the first only: 2 and 1, although
       just two names were found. */
    CHECK_INT(get64(b, RUPELO_OFF_TOTAL_CAT1), 2);
    CHECK_INT(get64(b, RUPELO_OFF_TOTAL_CAT2), 1);

    current = "attribute text";
    CHECK_INT(search(b, "\xb1", kDefault), 0);
    CHECK_STR(text_at(element(b, 0), RUPELO_ELEM_ATTR), "F");
    CHECK_INT(element(b, 0)[RUPELO_ELEM_ATTR_LEN], 1);

    current = "category filter keeps the matching alternatives";
    Options c1 = kDefault;
    c1.cat = 1;
    CHECK_INT(search(b, "\xb1\xb2", c1), 0);
    e = element(b, 0);
    /* The reading ﾒｸﾞﾐ has category 2 only and drops out, which leaves 2 of the 3 alternatives in
       their old order. */
    CHECK_INT(get16(e, RUPELO_ELEM_ALT_COUNT), 2);
    alts = getptr(e, RUPELO_ELEM_ALTS);
    CHECK_STR(text_at(alts[0], RUPELO_ELEM_YOMI), "\xcf\xc5");
    CHECK_STR(text_at(alts[1], RUPELO_ELEM_YOMI), "\xc1\xb6");

    /* The maximum: ｱ as a prefix has 4 names. */
    struct {
        const char *what;
        /* With 4 names to store, a maximum of 4 already fails when at_max is 1, so the maximum
           must be larger than the result. With at_max 2 the first names are stored and the rest
           only counted; with 3 nothing is stored and the code is 102 even though names exist. */
        uint16_t max;
        uint8_t at_max;
        int code;
        int stored;
        long long total;
    } limits[] = {
        {"failing at exactly the maximum", 4, 1, 103, 0, 5},
        {"failing above the maximum", 2, 1, 103, 0, 5},
        {"under the maximum", 5, 1, 0, 4, 5},
        {"go on counting", 2, 2, 0, 2, 5},
        {"count only", 2, 3, 102, 0, 5},
        {"count only without maximum", 0, 3, 102, 0, 5},
    };
    for (size_t i = 0; i < sizeof limits / sizeof limits[0]; i++) {
        current = limits[i].what;
        /* Starts from the prefix options, so only the maximum and the behaviour on reaching it
           vary between the rows. */
        Options o = prefix;
        o.max = limits[i].max;
        o.at_max = limits[i].at_max;
        CHECK_INT(search(b, "\xb1", o), limits[i].code);
        CHECK_INT(get16(b, RUPELO_OFF_COUNT), limits[i].stored);
        CHECK_INT(get16(b, RUPELO_OFF_TOTAL16), limits[i].total);
        CHECK_INT(get64(b, RUPELO_OFF_TOTAL), limits[i].total);
        /* The two totals come from the index record of ｱ, 3 and 2. Their sum is the 5 expected
           above, one more than the 4 names, since 愛 is in both. They do not change with the
           maximum. */
        CHECK_INT(get64(b, RUPELO_OFF_TOTAL_CAT1), 3);
        CHECK_INT(get64(b, RUPELO_OFF_TOTAL_CAT2), 2);
    }
    /* Counted totals (not from the index) with a maximum: whole reading ｱｲ. */
    current = "go on counting a whole reading";
    Options o = kDefault;
    o.max = 1;
    o.at_max = 2;
    CHECK_INT(search(b, "\xb1\xb2", o), 0);
    CHECK_INT(get16(b, RUPELO_OFF_COUNT), 1);
    /* Only one name is stored, but counting continues past it to the second name of the reading. */
    CHECK_INT(get64(b, RUPELO_OFF_TOTAL), 2);

    /* Nothing found with match kind 'e' reports the names seen under the
       prefix instead (ｶ: the index counts 我 under ｶﾞ). */
    current = "names seen when nothing matches";
    o = kDefault;
    o.kind = 0x65;
    CHECK_INT(search(b, "\xb6", o), 102);
    CHECK_INT(get64(b, RUPELO_OFF_TOTAL), 0);
    /* The two total fields differ on purpose here: the 64-bit one gives the matches, 0, and the
       16-bit one the names seen, 1. The same query with kind 2 reports 0. */
    CHECK_INT(get16(b, RUPELO_OFF_TOTAL16), 1);
    o.kind = 2;
    CHECK_INT(search(b, "\xb6", o), 102);
    CHECK_INT(get16(b, RUPELO_OFF_TOTAL16), 0);

    /* Compaction frees the list but keeps the code and counts. */
    current = "compaction";
    CHECK_INT(search(b, "\xb1\xb2", kDefault), 0);
    CHECK_INT(Rupelo_Compaction(b), 0);
    CHECK(getptr(b, RUPELO_OFF_LIST) == NULL);
    CHECK_INT(get16(b, RUPELO_OFF_COUNT), 0);
    CHECK_INT(get16(b, RUPELO_OFF_RESULT), 0);
    CHECK_INT(get64(b, RUPELO_OFF_TOTAL), 2);
    /* The dictionary stays open after a compaction, so a new search builds its list again without
       another open. */
    CHECK_INT(search(b, "\xb1\xb2", kDefault), 0);
    CHECK_STR(names(b), N_AI "," N_AI2);

    /* Opening an open block keeps its state. */
    current = "open twice";
    void *state = getptr(b, RUPELO_OFF_DICT_STATE);
    void *sstate = getptr(b, RUPELO_OFF_SEARCH_STATE);
    /* If the second open made new state, the old pointers in the block would be overwritten and
       could no longer be released. */
    CHECK_INT(Rupelo_Open(b), 0);
    CHECK(getptr(b, RUPELO_OFF_DICT_STATE) == state);
    CHECK(getptr(b, RUPELO_OFF_SEARCH_STATE) == sstate);

    current = "close twice";
    CHECK_INT(Rupelo_Close(b), 0);
    CHECK_INT(Rupelo_Close(b), 0);
    /* A recognisable filling for the result field. It has to survive, which proves that a search
       on a closed block returns before it writes there. */
    memset(b + RUPELO_OFF_RESULT, 0x77, 2);
    CHECK_INT(Rupelo_Search(b), -1);
    CHECK_INT(get16(b, RUPELO_OFF_RESULT), 0x7777);
}

static void test_storage_modes_and_versions(void)
{
    uint8_t b[RUPELO_BLOCK_SIZE];
    /* The file was saved by test_searches(). */
    block_prepare(b, 21, in_dir("search.dic"));
    current = "open";
    CHECK_INT(Rupelo_Open(b), 0);

    /* Fixed form: texts at 136, 217, 278; a long name is cut to 80 bytes. */
    for (uint16_t mode = 0; mode <= 1; mode++) {
        current = mode ? "mode 1" : "mode 0";
        Options o = kDefault;
        o.mode = mode;
        CHECK_INT(search(b, "\xc0\xc5\xb6", o), 0);
        uint8_t *e = element(b, 1);
        /* The texts lie inside the element itself at fixed places. From 136 to 217 there are 81
           bytes, room for a name of 80 and its terminator; the reading has 61 in the same way. */
        CHECK(text_at(e, RUPELO_ELEM_NAME) == (char *)e + 136);
        CHECK(text_at(e, RUPELO_ELEM_YOMI) == (char *)e + 217);
        CHECK(text_at(e, RUPELO_ELEM_ATTR) == (char *)e + 278);
        /* The 90 bytes are cut to 80, which is 40 whole characters, and the length byte states the
           cut length. */
        CHECK_INT(e[RUPELO_ELEM_NAME_LEN], 80);
        CHECK_INT(strlen(text_at(e, RUPELO_ELEM_NAME)), 80);
        CHECK_STR(text_at(e, RUPELO_ELEM_YOMI), "\xc0\xc5\xb6");
        CHECK_INT(search(b, "\xb1\xb2", o), 0);
        uint8_t **alts = getptr(element(b, 0), RUPELO_ELEM_ALTS);
        CHECK_STR(text_at(alts[2], RUPELO_ELEM_YOMI), "\xc1\xb6");
    }

    /* Variable form: texts back to back from 136. */
    current = "mode 2";
    CHECK_INT(search(b, "\xb1", kDefault), 0);
    uint8_t *e = element(b, 0);
    CHECK(text_at(e, RUPELO_ELEM_NAME) == (char *)e + 136);
    /* Each text starts right after the terminator of the one before: 亜 takes 2 + 1 bytes and the
       reading ｱ takes 1 + 1, so the attribute begins at 141. */
    CHECK(text_at(e, RUPELO_ELEM_YOMI) == (char *)e + 136 + 3);
    CHECK(text_at(e, RUPELO_ELEM_ATTR) == (char *)e + 136 + 3 + 2);

    /* Handles: lock the list and each element to reach them. */
    for (uint16_t mode = 3; mode <= 4; mode++) {
        current = mode == 3 ? "mode 3" : "mode 4";
        Options o = kDefault;
        o.mode = mode;
        /* In these modes the block holds a handle in place of the pointer array. The helpers
           element() and names() would misread it, so they must not be used here. */
        CHECK_INT(search(b, "\xb1\xb2", o), 0);
        CHECK_INT(get16(b, RUPELO_OFF_COUNT), 2);
        void *list = getptr(b, RUPELO_OFF_LIST);
        void **handles = Rupelo_PNameElemList_Lock(b, list, 1);
        CHECK(handles != NULL);
        /* The null pointer has already been counted as a failure; going on would only crash the
           program and lose the remaining results. */
        if (!handles)
            continue;
        uint8_t *first = Rupelo_PNameElement_Lock(b, handles[0], 1);
        CHECK(first != NULL);
        CHECK_STR(text_at(first, RUPELO_ELEM_NAME), N_AI);
        CHECK_STR(text_at(first, RUPELO_ELEM_YOMI), "\xb1\xb2");
        int32_t len = first[RUPELO_ELEM_NAME_LEN];
        /* The text pointer of a locked element is usable directly: locking it gives back the same
           address and leaves the length at 2. */
        CHECK(Rupelo_PNameStr_Lock(b, getptr(first, RUPELO_ELEM_NAME), &len) == getptr(first, RUPELO_ELEM_NAME));
        CHECK_INT(len, 2);
        CHECK_INT(get16(first, RUPELO_ELEM_ALT_COUNT), 3);
        /* The list of alternatives is a handle as well and needs its own lock, followed by one for
           the alternative wanted. */
        void **alt_handles = Rupelo_PNameElemList_Lock(b, getptr(first, RUPELO_ELEM_ALTS), 1);
        CHECK(alt_handles != NULL);
        if (alt_handles) {
            uint8_t *alt = Rupelo_PNameElement_Lock(b, alt_handles[1], 1);
            CHECK_STR(text_at(alt, RUPELO_ELEM_YOMI), "\xd2\xb8\xde\xd0");
            /* With 0 as the last argument the call yields no pointer, so an address obtained
               earlier is not to be expected from it. */
            CHECK(Rupelo_PNameElement_Lock(b, alt_handles[1], 0) == NULL);
        }
        /* This variant takes the address of the state field within the block, not the pointer
           stored in that field. */
        uint8_t *second = PNameSearch_PNameElement_Lock(b, b + RUPELO_OFF_SEARCH_STATE, handles[1], 1);
        CHECK_STR(text_at(second, RUPELO_ELEM_NAME), N_AI2);
        CHECK(PNameSearch_PNameElement_Lock(b, b + RUPELO_OFF_SEARCH_STATE, handles[1], 0) == NULL);
        CHECK(Rupelo_PNameElemList_Lock(b, list, 0) == NULL);
    }

    /* Interface version 10 ignores the storage mode; 19 ignores the options. */
    current = "version 10";
    /* The version can be changed while the block is open and applies from the next search on. The
       offset 217 shows that version 10 uses the fixed form, although mode 9 would be refused under
       version 21. */
    put16(b, RUPELO_OFF_VERSION, 10);
    Options o = kDefault;
    o.mode = 9;
    CHECK_INT(search(b, "\xb1\xb2", o), 0);
    CHECK(text_at(element(b, 0), RUPELO_ELEM_YOMI) == (char *)element(b, 0) + 217);
    current = "version 19";
    put16(b, RUPELO_OFF_VERSION, 19);
    o = kDefault;
    o.kind = 0x66;
    o.cat = 2;
    /* If the options were obeyed, a prefix search in category 2 would find 愛 and 愛子. The single 亜,
       which is in category 1, shows that the defaults were used. */
    CHECK_INT(search(b, "\xb1", o), 0);
    CHECK_STR(names(b), N_A);
    /* Back to 21, since the refusal of a storage mode tested next does not happen under version
       10. */
    put16(b, RUPELO_OFF_VERSION, 21);

    /* A storage mode above 4 is refused and leaves the block in error until
       it is reopened. */
    current = "invalid storage mode";
    o = kDefault;
    o.mode = 5;
    CHECK_INT(search(b, "\xb1\xb2", o), 101);
    CHECK(getptr(b, RUPELO_OFF_LIST) == NULL);
    /* Calls the library directly, because search() would turn this return value into -1064. The
       result field is 0 here, so only the return value shows that the block is in error. */
    CHECK_INT(Rupelo_Search(b), 0x40);
    CHECK_INT(get16(b, RUPELO_OFF_RESULT), 0);
    CHECK_INT(get16(b, RUPELO_OFF_COUNT), 0);
    CHECK(getptr(b, RUPELO_OFF_LIST) == NULL);
    /* The error is cleared by closing, preparing and opening again; the search that follows proves
       it. */
    Rupelo_Close(b);
    block_prepare(b, 21, in_dir("search.dic"));
    CHECK_INT(Rupelo_Open(b), 0);
    CHECK_INT(search(b, "\xb1\xb2", kDefault), 0);
    Rupelo_Close(b);
}

static void test_format1_and_odd_sections(void)
{
    uint8_t b[RUPELO_BLOCK_SIZE];
    /* Format 1, and a version text that does not parse (read as format 1). */
    const char *versions[] = {"1.00", "ab.c"};
    for (int v = 0; v < 2; v++) {
        current = versions[v];
        Buf f = make_dict(versions[v], kIndex1, sizeof kIndex1, kEntries1, sizeof kEntries1, kBlocks1, sizeof kBlocks1);
        save(in_dir("f1.dic"), f);
        free(f.p);
        block_prepare(b, 21, in_dir("f1.dic"));
        CHECK_INT(Rupelo_Open(b), 0);
        /* Format 1 index records are a key and an offset, without counts, so the prefix total of 1
           cannot be taken from the index and has to come from counting. */
        const SearchCase cases[] = {
            {"format 1 first reading", "\xb1", kDefault, 0, N_A, 1},
            {"format 1 second reading", "\xb2", kDefault, 0, N_I, 1},
            {"format 1 prefix", "\x82\xa2", (Options){2, 0, 0x66, 3, 1}, 0, N_I, 1},
            {"format 1 star", "*", kDefault, 102, "", 0},
            {"format 1 leading star", "*\xb2", kDefault, 0, N_I, 1},
        };
        run_cases(b, cases, sizeof cases / sizeof cases[0]);
        current = "format 1 categories";
        CHECK_INT(search(b, "\xb1", kDefault), 0);
        /* The file has no category bytes, so a name counts as being in both categories: 1 | 2 = 3. */
        CHECK_INT(element(b, 0)[RUPELO_ELEM_CATEGORY], 3);
        Rupelo_Close(b);
    }

    /* An index whose length is not a multiple of the record size. */
    {
        current = "index with trailing bytes";
        /* Built without name blocks, which are then appended by hand and entered at header byte
           84. The entries keep their offset, so only the stated index length is changed. */
        Buf f = make_dict("2.00", kIndex2, sizeof kIndex2, kEntries2, sizeof kEntries2, NULL, 0);
        Buf blocks = blocks2();
        append(&f, blocks.p, blocks.n);
        set32(f.p + 84, (uint32_t)blocks.n);
        /* 120 + 7 = 127 bytes, of which 8 whole records of 15 are to be used. The 7 extra bytes
           already belong to the entries and must not be read as a ninth record. */
        set32(f.p + 68, (uint32_t)sizeof kIndex2 + 7);
        save(in_dir("trailing.dic"), f);
        free(f.p);
        free(blocks.p);
        block_prepare(b, 21, in_dir("trailing.dic"));
        CHECK_INT(Rupelo_Open(b), 0);
        CHECK_INT(search(b, "\xb1\xb2", kDefault), 0);
        CHECK_STR(names(b), N_AI "," N_AI2);
        Rupelo_Close(b);
    }

    /* An entries section of length 0 opens; nothing is ever found. */
    {
        current = "no entries";
        Buf blocks = blocks2();
        /* With no entries, the entry and name sections both start at 376. The index still points
           into the missing entries, yet the searches must end with 102 and not with a read error. */
        Buf f = make_dict("2.00", kIndex2, sizeof kIndex2, "", 0, blocks.p, blocks.n);
        save(in_dir("noentries.dic"), f);
        free(f.p);
        free(blocks.p);
        block_prepare(b, 21, in_dir("noentries.dic"));
        CHECK_INT(Rupelo_Open(b), 0);
        CHECK_INT(search(b, "\xb1\xb2", kDefault), 102);
        CHECK_INT(search(b, "*\xb2", kDefault), 102);
        Rupelo_Close(b);
    }

    /* Name blocks of length 0 and 1 have no names; a block offset past the
       section is a read error, and the next search works again. */
    {
        current = "empty and broken blocks";
        static const uint8_t index[] = {
            0xB1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0xB2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0,
            0xB3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0,
            0xB4, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0,
        };
        /* The records are 6 bytes each, so they start at 0, 6, 12 and 18 as the index says. The
           offset of ｳ is 0xFFFF = 65535, far behind a section of 11 bytes. */
        static const uint8_t entries[] = {
            0xB1, 0, 0, 0, 0, 0,       /* ｱ: block of length 0 */
            0xB2, 0, 2, 0, 0, 0,       /* ｲ: block of length 1 */
            0xB3, 0, 0xFF, 0xFF, 0, 0, /* ｳ: past the section */
            0xB4, 0, 4, 0, 0, 0,       /* ｴ: a good block */
        };
        static const uint8_t blocks[] = {0, 0, 1, 0, 6, 0, 0xB4, 1, 0x88, 0x9F, 0};
        Buf f = make_dict("2.00", index, sizeof index, entries, sizeof entries, blocks, sizeof blocks);
        save(in_dir("blocks.dic"), f);
        free(f.p);
        block_prepare(b, 21, in_dir("blocks.dic"));
        CHECK_INT(Rupelo_Open(b), 0);
        /* Code 105 is the read error. It belongs to one search only, which the last row shows; the
           refused storage mode of the previous test, in contrast, blocks the searches after it. */
        const SearchCase cases[] = {
            {"block of length 0", "\xb1", kDefault, 102, "", 0},
            {"block of length 1", "\xb2", kDefault, 102, "", 0},
            {"block past the section", "\xb3", kDefault, 105, "", -1},
            {"search after a read error", "\xb4", kDefault, 0, N_A, 1},
        };
        run_cases(b, cases, sizeof cases / sizeof cases[0]);
        Rupelo_Close(b);
    }

    /* An entry key of 200 bytes keeps 128; the 129th byte ends it and the
       next four are taken as the block offset. */
    {
        current = "over-long entry key";
        /* The long key with its zero (201), its offset (4) and one normal record (6). The normal
           record therefore begins at 205, which is what the second index record holds. */
        uint8_t entries[200 + 1 + 4 + 6];
        memset(entries, 0xB1, 200);
        entries[200] = 0;
        memset(entries + 201, 0, 4);
        memcpy(entries + 205, "\xb2\x00\x00\x00\x00\x00", 6);
        static const uint8_t index[] = {
            0xB1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0xB2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 205, 0, 0, 0,
        };
        static const uint8_t blocks[] = {6, 0, 0xB2, 1, 0x88, 0xC9, 0};
        Buf f = make_dict("2.00", index, sizeof index, entries, sizeof entries, blocks, sizeof blocks);
        save(in_dir("longkey.dic"), f);
        free(f.p);
        block_prepare(b, 21, in_dir("longkey.dic"));
        CHECK_INT(Rupelo_Open(b), 0);
        /* the prefix scan meets the long key first: its offset is 0xB1B1B1B1 */
        CHECK_INT(search(b, "\xb1*", kDefault), 105);
        /* The index leads straight to offset 205, so this search never meets the long key and must
           succeed after the read error. */
        CHECK_INT(search(b, "\xb2", kDefault), 0);
        CHECK_STR(names(b), N_I);
        Rupelo_Close(b);
    }
}

static void test_null_blocks_and_handles(void)
{
    /* The block functions answer a null block with -1 and the lock functions with a null pointer.
       The handle functions further down report a null argument with 1 instead. */
    current = "null block";
    CHECK_INT(Rupelo_Open(NULL), -1);
    CHECK_INT(Rupelo_Search(NULL), -1);
    CHECK_INT(Rupelo_Close(NULL), -1);
    CHECK_INT(Rupelo_Compaction(NULL), -1);
    int32_t len = 3;
    /* The value 1 is no real handle, only something other than null, so that the missing block is
       the reason for the refusal. */
    CHECK(Rupelo_PNameElemList_Lock(NULL, (void *)1, 1) == NULL);
    CHECK(Rupelo_PNameElement_Lock(NULL, (void *)1, 1) == NULL);
    CHECK(Rupelo_PNameStr_Lock(NULL, "x", &len) == NULL);
    CHECK(PNameSearch_PNameStr_Lock(NULL, NULL, "x", &len) == NULL);

    current = "never opened block";
    /* A zeroed block counts as closed: releasing functions succeed on it, while a lock gets
       nothing. */
    uint8_t b[RUPELO_BLOCK_SIZE] = {0};
    CHECK_INT(Rupelo_Compaction(b), 0);
    CHECK_INT(Rupelo_Close(b), 0);
    CHECK(Rupelo_PNameStr_Lock(b, "x", &len) == NULL);

    current = "handle interface";
    uint8_t req[RUPELO_HOPEN_SIZE] = {0};
    void *h = NULL;
    CHECK_INT(HRupelo_Open(NULL, &h), 1);
    CHECK_INT(HRupelo_Open(req, NULL), 1);
    CHECK_INT(HRupelo_Search(NULL, req), 1);
    CHECK_INT(HRupelo_GetName(NULL, 0, req), 1);
    CHECK_INT(HRupelo_Compaction(NULL), 1);
    CHECK_INT(HRupelo_Close(NULL), 1);

    const char *missing = in_dir("missing.dic");
    req[0] = 21;
    /* The request was zeroed, so setting the lowest byte of a wide field is enough. */
    req[8] = (uint8_t)strlen(missing);
    memcpy(req + 16, missing, strlen(missing));
    CHECK_INT(HRupelo_Open(req, &h), 2);
    /* A failed open must not hand out a handle. */
    CHECK(h == NULL);

    const char *path = in_dir("search.dic");
    /* Clears what the failed open may have left, so that the outputs checked below come from this
       call. */
    memset(req, 0, sizeof req);
    req[0] = 21;
    req[8] = (uint8_t)strlen(path);
    memcpy(req + 16, path, strlen(path));
    CHECK_INT(HRupelo_Open(req, &h), 0);
    CHECK(h != NULL);
    /* The outputs from 144 on are the values known from the block: the marks 1 and 0x59, the
       header bytes 2 and 7, and the flags. */
    CHECK_INT(get64(req, 144), 1);
    CHECK_INT(get64(req, 152), 0x59);
    CHECK_INT(get64(req, 160), 2);
    CHECK_INT(get64(req, 168), 7);
    CHECK_INT(get64(req, 176), 1);

    uint8_t sreq[RUPELO_HSEARCH_SIZE] = {0};
    /* Matches the number of query bytes placed at 8: 2 here for ｱｲ and 1 in the prefix search
       below. */
    sreq[0] = 2;
    memcpy(sreq + 8, "\xb1\xb2", 2);
    CHECK_INT(HRupelo_Search(h, sreq), 0);
    /* In order: names stored, total, and the totals of the two categories, with the same numbers
       that the block interface gives for ｱｲ. */
    CHECK_INT(get64(sreq, 120), 2);
    CHECK_INT(get64(sreq, 128), 2);
    CHECK_INT(get64(sreq, 160), 2);
    CHECK_INT(get64(sreq, 168), 1);

    uint8_t out[RUPELO_HNAME_SIZE];
    CHECK_INT(HRupelo_GetName(h, 0, out), 0);
    CHECK_STR((char *)out + 16, N_AI);
    CHECK_INT(get64(out, 8), 2);
    CHECK_STR((char *)out + 128, "\xb1\xb2");
    CHECK_INT(get64(out, 344), 3);
    CHECK_INT(get64(out, 352), 3);
    /* The third argument picks an alternative, counted from 0, so 1 gives ﾒｸﾞﾐ. Its own count of
       alternatives, at 344, is 0. */
    CHECK_INT(HRupelo_GetYomi(h, 0, 1, out), 0);
    CHECK_STR((char *)out + 128, "\xd2\xb8\xde\xd0");
    CHECK_INT(get64(out, 344), 0);
    CHECK_INT(HRupelo_GetYomi(h, 0, 3, out), 0); /* m = count: the name itself */
    CHECK_STR((char *)out + 128, "\xb1\xb2");
    /* Two names were found, so 2 is the first index out of range; a negative one is refused with
       the same code. */
    CHECK_INT(HRupelo_GetName(h, 2, out), 2);
    CHECK_INT(HRupelo_GetName(h, -1, out), 2);

    /* prefix search through the handle (version 20 or more) */
    sreq[0] = 1;
    /* Removes the second byte of the previous query, which would otherwise remain behind the
       shorter one. */
    memset(sreq + 8, 0, 100);
    sreq[8] = 0xB1;
    /* The same match kind, category and at_max values as the prefix options of test_searches(), so
       4 names and a total of 5 are expected again. */
    sreq[136] = 0x66;
    sreq[144] = 3;
    sreq[152] = 1;
    CHECK_INT(HRupelo_Search(h, sreq), 0);
    CHECK_INT(get64(sreq, 120), 4);
    CHECK_INT(get64(sreq, 128), 5);
    CHECK_INT(HRupelo_Compaction(h), 0);
    /* The compaction released the names, so index 0 is now out of range although the handle is
       still open. */
    CHECK_INT(HRupelo_GetName(h, 0, out), 2);
    CHECK_INT(HRupelo_Close(h), 0);
}

/* Damaged copies of a good dictionary: every open and search ends cleanly. */
static void test_mutated_dictionaries(void)
{
    current = "mutated dictionaries";
    Buf good = dict2();
    const char *queries[] = {"\xb1", "\xb1\xb2", "\xb1\xb2\xba", "*\xb2", "\xc0?\xb6", "\xb6\xde", "\xc0\xc5\xb6\xb1"};
    /* A fixed seed and a generator written out here give the same damaged files on each run, so a
       failure can be repeated. */
    unsigned seed = 12345;
    int opened = 0;
    for (int round = 0; round < 400; round++) {
        Buf f = {malloc(good.n), good.n};
        memcpy(f.p, good.p, good.n);
        /* Between 1 and 6 bytes are changed, depending on the round. */
        int flips = 1 + round % 6;
        for (int k = 0; k < flips; k++) {
            seed = seed * 1103515245u + 12345u;
            /* The low bits of such a generator repeat after a few steps, so the position is taken
               from higher ones. */
            size_t at = (seed >> 8) % f.n;
            /* A third of the rounds aims at the 24 bytes of section offsets and lengths and a
               third at the sections behind the header. Purely random positions would seldom hit
               the small table. */
            if (round % 3 == 0)
                at = 64 + (seed >> 8) % 24; /* the section places */
            else if (round % 3 == 1)
                at = 256 + (seed >> 8) % (f.n - 256);
            seed = seed * 1103515245u + 12345u;
            f.p[at] = (uint8_t)(seed >> 16);
        }
        /* Each seventh round also shortens the file, to 256 bytes at least, so the header stays
           complete and the length check on the sections is what gets tested. */
        if (round % 7 == 0)
            f.n = 256 + (seed >> 4) % (good.n - 256);
        save(in_dir("mutated.dic"), f);
        free(f.p);
        uint8_t b[RUPELO_BLOCK_SIZE];
        block_prepare(b, 21, in_dir("mutated.dic"));
        int status = Rupelo_Open(b);
        CHECK(status >= 0 && status <= 4);
        if (status == 0) {
            opened++;
            for (size_t q = 0; q < sizeof queries / sizeof queries[0]; q++) {
                /* Modes 0, 2 and 4 stand for the fixed form, the variable form and the handles. */
                for (uint16_t mode = 0; mode <= 4; mode += 2) {
                    Options o = kDefault;
                    o.mode = mode;
                    /* Odd queries run as prefix searches and even ones as whole readings, so both
                       ways through the dictionary meet damaged data. */
                    o.kind = q % 2 ? 0x66 : 2;
                    int code = search(b, queries[q], o);
                    CHECK(code == 0 || (code >= 101 && code <= 105));
                    /* Mode 4 stores handles, which element() cannot follow. */
                    if (code == 0 && mode <= 2) {
                        size_t n = get16(b, RUPELO_OFF_COUNT);
                        for (size_t i = 0; i < n; i++) {
                            uint8_t *e = element(b, i);
                            /* Less than or equal, because a damaged name may contain a zero byte
                               that ends the text before its stated length. What must hold is that
                               a terminator is found within that length. */
                            CHECK(strlen(text_at(e, RUPELO_ELEM_NAME)) <= e[RUPELO_ELEM_NAME_LEN]);
                            CHECK(strlen(text_at(e, RUPELO_ELEM_YOMI)) <= e[RUPELO_ELEM_YOMI_LEN]);
                        }
                    }
                }
            }
        }
        Rupelo_Close(b);
    }
    /* Were each damaged file refused at the open, the searches above would never have run and the
       test would prove nothing. */
    CHECK(opened > 0);
    free(good.p);
}

/* The dictionary the build ships: each of a sample of names is found by its
 * reading, typed in hiragana. */
static void test_shipped_dictionary(const char *path)
{
    current = "shipped dictionary";
    struct stat st;
    /* A missing file counts as a failure and is not skipped: the path was given on purpose. */
    if (stat(path, &st) != 0) {
        fprintf(stderr, "shipped dictionary %s is missing\n", path);
        failed++;
        return;
    }
    struct {
        const char *reading; /* hiragana, Shift_JIS */
        const char *name;
    } sample[] = {
        {"\x82\xb3\x82\xc6\x82\xa4", "\x8d\xb2\x93\xa1"},                 /* さとう 佐藤 */
        {"\x82\xbd\x82\xc8\x82\xa9", "\x93\x63\x92\x86"},                 /* たなか 田中 */
        {"\x82\xe2\x82\xb7\x82\xd0\x82\xeb", "\x8d\x4e\x8d\x4f"},         /* やすひろ 康弘 */
        {"\x82\xe4\x82\xa4\x82\xb1", "\x97\x44\x8e\x71"},                 /* ゆうこ 優子 */
        {"\x82\xb7\x82\xaa\x82\xed\x82\xe7", "\x90\x9b\x8c\xb4"},         /* すがわら 菅原 */
        {"\x82\xbf\x82\xd0\x82\xeb", "\x90\xe7\x8d\x68"},                 /* ちひろ 千紘 */
        {"\x82\xa9\x82\xe6\x82\xb1", "\x8d\x81\x97\x5e\x8e\x71"},         /* かよこ 香与子 */
    };
    uint8_t b[RUPELO_BLOCK_SIZE];
    block_prepare(b, 21, path);
    CHECK_INT(Rupelo_Open(b), 0);
    for (size_t i = 0; i < sizeof sample / sizeof sample[0]; i++) {
        CHECK_INT(search(b, sample[i].reading, kDefault), 0);
        int found = 0;
        size_t n = get16(b, RUPELO_OFF_COUNT);
        /* Looks through the whole list, as the place of a name among others with the same reading
           is not part of what is tested. */
        for (size_t k = 0; k < n; k++)
            found |= strcmp(text_at(element(b, k), RUPELO_ELEM_NAME), sample[i].name) == 0;
        CHECK(found);
        if (!found)
            fprintf(stderr, "  sample %zu not found among %zu names\n", i, n);
    }
    Rupelo_Close(b);
}

/* Removes the scratch directory with its contents. A failure is only reported and does not change
   the test result. */
static void remove_tree(const char *path)
{
    char cmd[600];
    snprintf(cmd, sizeof cmd, "rm -rf '%s'", path);
    if (system(cmd) != 0)
        fprintf(stderr, "could not remove %s\n", path);
}

/* Exits with 0 if the checks passed, 1 if one failed and 2 if the scratch files could not be set
   up. The optional first argument is the path of the shipped dictionary; without it that test does
   not run. */
int main(int argc, char **argv)
{
    const char *tmp = getenv("TMPDIR");
    /* An empty TMPDIR is treated like an unset one. mkdtemp() replaces the X characters in place,
       so dir has to be a writable array. */
    snprintf(dir, sizeof dir, "%s/rupelo-test-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 2;
    }
    /* Comes first because the other tests rely on the fixture being laid out as stated. */
    test_offsets_of_the_hand_made_blocks();
    test_open_paths();
    test_damaged_files();
    /* Leaves search.dic behind for the storage mode and handle tests, so it must stay ahead of
       them. */
    test_searches();
    test_storage_modes_and_versions();
    test_format1_and_odd_sections();
    test_null_blocks_and_handles();
    test_mutated_dictionaries();
    if (argc > 1)
        test_shipped_dictionary(argv[1]);
    remove_tree(dir);
    printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
