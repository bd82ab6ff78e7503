/* rupelo internals: the pieces the library's source files share. Nothing
 * here is exported from the shared library. */
#ifndef RP_INTERNAL_H
#define RP_INTERNAL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "rupelo.h"

/* ---- unaligned little-endian access to the parameter block ---- */
static inline uint16_t rp_get16(const void *b, size_t off)
{
    const uint8_t *p = (const uint8_t *)b + off;
    return (uint16_t)(p[0] | (p[1] << 8));
}
static inline void rp_put16(void *b, size_t off, uint16_t v)
{
    uint8_t *p = (uint8_t *)b + off;
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
static inline void rp_put64(void *b, size_t off, uint64_t v)
{
    uint8_t *p = (uint8_t *)b + off;
    for (int i = 0; i < 8; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}
static inline uint64_t rp_get64(const void *b, size_t off)
{
    const uint8_t *p = (const uint8_t *)b + off;
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--)
        v = (v << 8) | p[i];
    return v;
}
static inline void *rp_getptr(const void *b, size_t off)
{
    void *p;
    memcpy(&p, (const uint8_t *)b + off, sizeof p);
    return p;
}
static inline void rp_putptr(void *b, size_t off, const void *p)
{
    memcpy((uint8_t *)b + off, &p, sizeof p);
}
static inline int32_t rp_le32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

/* ---- error bits ---- */
enum {
    RP_ERR_READ = 0x04,
    RP_ERR_NOMEM = 0x10,
    RP_ERR_OPEN = 0x20,
    RP_ERR_INVALID = 0x40,
    RP_ERR_FORMAT = 0x80
};

typedef struct RpErrors {
    void *diag;     /* diagnostic stream; never set */
    uint32_t bits;
    int32_t counter; /* decremented by every error */
} RpErrors;

static inline void rp_error(RpErrors *e, uint32_t bits)
{
    e->bits |= bits;
    e->counter--;
}

/* ---- Shift_JIS character classes, width conversion, matching ---- */
enum {
    RP_C_UPPER = 0x0001, RP_C_LOWER = 0x0002, RP_C_DIGIT = 0x0004, RP_C_SPACE = 0x0008,
    RP_C_PUNCT = 0x0010, RP_C_CNTRL = 0x0020, RP_C_BLANK = 0x0040, RP_C_XDIGIT = 0x0080,
    RP_C_KANA = 0x0100, RP_C_KANASIGN = 0x0200, RP_C_LEAD = 0x0400, RP_C_TRAIL = 0x0800,
    RP_C_VOICED = 0x1000, RP_C_SEMIVOICED = 0x2000
};
extern const uint32_t rp_ctype_table[257];
/* Class bits of a byte (or of -1 for end of file). */
static inline uint32_t rp_ctype(int c)
{
    return (c < -1 || c > 255) ? 0 : rp_ctype_table[c + 1];
}
static inline int rp_is_lead(int c) { return (rp_ctype(c) & RP_C_LEAD) != 0; }
static inline int rp_is_halfkana(int c) { return (rp_ctype(c) & (RP_C_KANA | RP_C_KANASIGN)) != 0; }
static inline int rp_is_digit(int c) { return (rp_ctype(c) & RP_C_DIGIT) != 0; }
/* Bytes of the character at s[i] within a string of length n: 1 or 2
 * (a lead byte at the very end counts as one byte). */
static inline size_t rp_charlen(const uint8_t *s, size_t i, size_t n)
{
    return (rp_is_lead(s[i]) && i + 1 < n && s[i + 1] != 0) ? 2 : 1;
}

int rp_is_fullwidth_digit(unsigned code);
int rp_is_fullwidth_katakana(unsigned code);
int rp_is_hiragana(unsigned code);
int rp_is_kanji(unsigned code);

/* Full-width code to its single-byte form, or the code unchanged. */
unsigned rp_full_to_half(unsigned code);
/* Single byte to its full-width code, or the byte unchanged. */
unsigned rp_half_to_full(unsigned byte);
/* Half-width text to full width into out (size bytes, terminated when room
 * remains); answers the bytes written without the terminator. */
size_t rp_half_to_full_str(const uint8_t *in, size_t n, uint8_t *out, size_t size);

/* Bytes from the start while half-width katakana; double-byte run. */
size_t rp_run_halfkana(const uint8_t *s, size_t n);
size_t rp_run_doublebyte(const uint8_t *s, size_t n);
/* Common prefix in bytes over whole characters, at most limit. */
size_t rp_common_prefix(const uint8_t *a, const uint8_t *b, size_t limit);
/* Bytes at the start of s whose characters are in set / first character in
 * set (NULL when none). Both strings are NUL-terminated. */
size_t rp_span(const uint8_t *s, const uint8_t *set);
const uint8_t *rp_find(const uint8_t *s, const uint8_t *set);
int rp_stars_only(const uint8_t *s);
size_t rp_literal_prefix_len(const uint8_t *s);
int rp_has_wildcard(const uint8_t *s);

enum { RP_MATCH_WILDCARDS = 0x20 };
/* Matches pattern p (length lp) against text t (length lt); *pi and *pj get
 * the pattern and text bytes covered. */
void rp_wild_match(const uint8_t *p, size_t lp, const uint8_t *t, size_t lt, unsigned options,
                   size_t *pi, size_t *pj);

/* ---- growable arrays and the memory pool ---- */
typedef struct RpGrowArray {
    void **mirror;   /* caller variable that mirrors base, or NULL */
    int no_mirror;
    void *base;
    size_t elem_size;
    size_t highest;  /* highest index handed out + 1 (0 when none) */
    size_t capacity;
    size_t growth;
} RpGrowArray;

int rp_array_init(RpGrowArray *a, void **mirror, size_t elem_size, size_t growth);
void *rp_array_at(RpGrowArray *a, size_t i); /* grows; NULL when growing fails */
void rp_array_free(RpGrowArray *a);
/* Capacity that growing to index i gives, from capacity cap with step g. */
size_t rp_grow_capacity(size_t cap, size_t i, size_t g);

typedef struct RpChunk RpChunk;
typedef void *(*RpChunkAlloc)(size_t want, size_t *got, void *ctx);
typedef void (*RpChunkFree)(void *chunk, void *ctx);
typedef struct RpPool {
    RpChunk *first;
    RpChunkAlloc chunk_alloc;
    RpChunkFree chunk_free;
    void *ctx;
    size_t min_chunk;
    size_t align;
} RpPool;

enum { RP_CHUNK_HEADER = 64, RP_BLOCK_HEADER = 24 };

void rp_pool_init(RpPool *pool, size_t min_chunk, size_t align);
void *rp_pool_alloc(RpPool *pool, size_t n);
void *rp_pool_calloc(RpPool *pool, size_t n, size_t m);
void *rp_pool_realloc(RpPool *pool, void *p, size_t n);
void rp_pool_free(RpPool *pool, void *p);
/* Hands empty chunks (or all, when all is set) back to the releaser. */
void rp_pool_release(RpPool *pool, int all);
/* Introspection for tests: block size (header included) of an address handed
 * out, whether it is in use, and the number of chunks. */
size_t rp_pool_block_size(const void *p);
int rp_pool_block_in_use(const void *p);
size_t rp_pool_chunk_count(const RpPool *pool);
size_t rp_pool_chunk_size_of(const RpPool *pool, const void *p);

/* ---- section streams ---- */
typedef struct RpStream {
    int fd;
    int64_t offset;   /* section start in the file */
    int64_t length;   /* section length */
    uint8_t *buf;
    size_t size;      /* buffer size */
    size_t rd;        /* read index into buf */
    int64_t pos;      /* section position of buf[rd]; negative = broken */
    size_t avail;     /* buffered bytes from rd */
    int need_seek;
    /* Bytes taken from the file, for tests that check what a seek costs. */
    uint64_t file_reads;
} RpStream;

RpStream *rp_stream_new(int fd, int64_t offset, int64_t length, size_t bufsize);
void rp_stream_free(RpStream *s);
int rp_stream_seek(RpStream *s, int64_t p);      /* absolute; 0 or -1 */
int rp_stream_seek_rel(RpStream *s, int64_t d);
int rp_stream_seek_end(RpStream *s);
size_t rp_stream_read(RpStream *s, void *out, size_t size, size_t n); /* whole items */
int rp_stream_getc(RpStream *s);                 /* byte or -1 */
static inline int64_t rp_stream_tell(const RpStream *s) { return s->pos; }

/* ---- the dictionary ---- */
enum { RP_KEY_MAX = 128 };

typedef struct RpIndexRecord {
    uint8_t key[4];
    int64_t offset;
    int64_t x1, x2;
} RpIndexRecord;

typedef struct RpTableEntry {
    uint8_t byte;
    uint16_t first_record;
    uint16_t group1;
    uint16_t group2;
} RpTableEntry;

typedef struct RpGroup {
    uint8_t key[4];
    int64_t offset;
    int64_t length;
    uint16_t start;
    uint16_t count;
    int64_t x1, x2;
} RpGroup;

typedef struct RpKeyIndex {
    RpIndexRecord *records;
    size_t count;
    size_t record_size;
    RpTableEntry *table; /* 256 */
    RpGroup *groups1;
    size_t ngroups1;
    RpGroup *groups2;
    size_t ngroups2;
} RpKeyIndex;

typedef struct RpEntry {
    uint8_t key[RP_KEY_MAX + 1];
    size_t len;
    size_t half;
    uint8_t copy[RP_KEY_MAX + 1];
    uint32_t value;   /* offset into the name blocks */
    int64_t at;       /* the entry's own offset in the entries section */
} RpEntry;

typedef struct RpDict {
    struct RpDict *self;
    void *block;
    int fd;
    int own_fd;
    RpErrors err;
    uint8_t header[256];
    int16_t major, minor;
    long date;
    int32_t sect[6];   /* index off/len, entries off/len, blocks off/len */
    RpStream *entries;
    RpStream *index;
    RpStream *blocks;
    RpKeyIndex keys;
    int format;        /* 1 or 2 */
} RpDict;

/* Opens the dictionary into the block's slot 0; answers the open status. */
int rp_dict_open(void *block, const char *path, int load_index);
void rp_dict_destroy(RpDict *d);
int rp_dict_read_record(RpDict *d, size_t n, RpIndexRecord *out);
int rp_dict_seek_entries(RpDict *d, int64_t off);
int rp_dict_next_entry(RpDict *d, RpEntry *e);

/* A parsed name record: positions and lengths in the block content. */
typedef struct RpNameRec {
    uint32_t name_pos, name_len;
    uint32_t yomi_pos, yomi_len;
    uint32_t attr_pos, attr_len;
    uint8_t category;
    uint8_t pad[3];
    uint32_t nalts;
    struct RpNameRec *alts; /* main records only */
    uint32_t alt_cap;
    uint32_t pad2;
} RpNameRec;

typedef struct RpBlock {
    uint8_t *content;   /* L - 2 bytes, followed by at least one zero */
    size_t length;
    RpNameRec *recs;
    size_t nrecs;       /* main records */
    size_t cap;
} RpBlock;

int rp_dict_read_block(RpDict *d, uint32_t off, RpBlock *out, RpErrors *err);
void rp_block_free(RpBlock *b);

/* ---- name elements and result lists ---- */
enum { RP_KIND_HEAP = 1, RP_KIND_HANDLE = 2, RP_KIND_HANDLE2 = 3, RP_KIND_POOL = 4, RP_KIND_FIXED = 5 };
enum { RP_FIXED_ELEM_SIZE = 360, RP_FIXED_NAME = 81, RP_FIXED_YOMI = 61, RP_FIXED_ATTR = 81 };

typedef struct RpList {
    uint8_t kind;
    uint8_t pad[7];
    void *base;        /* pointer array, or the handle of the handle array */
    size_t count;
    size_t cap;
    size_t growth;
    RpPool *pool;
    RpGrowArray *batches; /* fixed kind: the blocks of 'growth' elements */
} RpList;

typedef struct RpElement {
    uint32_t zero;
    uint8_t name_len;
    uint8_t pad1[3];
    uint8_t *name;
    uint8_t yomi_len;
    uint8_t pad2[7];
    uint8_t *yomi;
    uint8_t attr_len;
    uint8_t pad3[7];
    uint8_t *attr;
    uint16_t nalts;
    uint8_t pad4[6];
    void *alts;
    uint8_t category;
    uint8_t pad5[7];
    uint64_t id;
    RpList alt_list;
} RpElement;

int rp_list_init(RpList *l, int kind, size_t growth, RpPool *pool);
void rp_list_destroy(RpList *l);
size_t rp_list_count(const RpList *l);
/* Element i: its address (for handle kinds the element handle). */
void *rp_list_at(const RpList *l, size_t i);
/* The pointer array, or the handle of the handle array. */
void *rp_list_base(const RpList *l);
/* Builds and stores an element from a parsed record at the end of the list;
 * answers it (locked form) or NULL with err set. With alternatives, those
 * whose category meets filter are stored in the element's own list. */
RpElement *rp_list_store(RpList *l, const RpBlock *b, const RpNameRec *r, int with_alts,
                         unsigned filter, uint64_t *next_id, uint64_t base_id, RpErrors *err);
/* Lock an element handle (kinds 2 and 3) or pass the pointer through. */
RpElement *rp_elem_lock(int kind, void *element);
/* Points the name, reading and attribute pointers at the element's texts. */
void rp_elem_point_texts(int kind, RpElement *e);

/* ---- the search ---- */
/* The dictionary's key form of a typed reading (n bytes of Shift_JIS) into
 * key (RUPELO_QUERY_MAX + 1 bytes): kana to half-width katakana with the
 * voiced marks as bytes of their own, digits and wildcards kept; answers its
 * length and the number of characters removed. */
size_t rp_reading_key(const uint8_t *q, size_t n, uint8_t *key, size_t *removed);

typedef struct RpSearch RpSearch;
RpSearch *rp_search_new(RpDict *d);
void rp_search_destroy(RpSearch *s);
void rp_search_free_results(RpSearch *s, void *block);
int32_t rp_search_run(RpSearch *s, void *block);
int rp_search_list_kind(const RpSearch *s);

#endif
