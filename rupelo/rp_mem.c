/* Growable arrays and the chunked memory pool from which a search takes its
 * name elements, so that all results of a search are released together.
 * Every failure is answered to the caller; nothing here ends the process. */
#include "rp_internal.h"

#include <stdlib.h>

/* ---- growable arrays ---- */

size_t rp_grow_capacity(size_t cap, size_t i, size_t g)
{
    if (i + 1 < cap)
        return cap;
    return cap + g * ((i - cap + 1) / g + 1);
}

int rp_array_init(RpGrowArray *a, void **mirror, size_t elem_size, size_t growth)
{
    memset(a, 0, sizeof *a);
    if (elem_size == 0 || growth == 0)
        return -1;
    a->mirror = mirror;
    a->no_mirror = mirror == NULL;
    a->elem_size = elem_size;
    a->growth = growth;
    if (mirror)
        *mirror = NULL;
    return 0;
}

void *rp_array_at(RpGrowArray *a, size_t i)
{
    if (a->elem_size == 0)
        return NULL;
    if (i + 1 >= a->capacity) {
        size_t cap = rp_grow_capacity(a->capacity, i, a->growth);
        if (cap < a->capacity || cap > SIZE_MAX / a->elem_size)
            return NULL;
        uint8_t *base = realloc(a->base, cap * a->elem_size);
        if (!base)
            return NULL;
        memset(base + a->capacity * a->elem_size, 0, (cap - a->capacity) * a->elem_size);
        a->base = base;
        a->capacity = cap;
        if (a->mirror)
            *a->mirror = base;
    }
    if (i + 1 > a->highest)
        a->highest = i + 1;
    return (uint8_t *)a->base + i * a->elem_size;
}

void rp_array_free(RpGrowArray *a)
{
    free(a->base);
    a->base = NULL;
    if (a->mirror)
        *a->mirror = NULL;
    a->capacity = 0;
    a->highest = 0;
}

/* ---- the pool ---- */

struct RpChunk {
    RpChunk *next;
    uint32_t damaged;
    uint32_t pad;
    size_t size;      /* bytes of the chunk; 0 = unusable */
    size_t hint_free; /* upper bound of the largest free block; 0 = full */
    size_t hint_off;  /* offset of the free block at the chunk's end, or 0 */
    size_t split;     /* split threshold */
};

typedef struct BlockHdr {
    uint32_t state;   /* low two bits non-zero while in use */
    uint32_t pad;
    size_t asked;     /* bytes the user asked for */
    size_t bsize;     /* block size including this header */
} BlockHdr;

_Static_assert(sizeof(struct RpChunk) <= RP_CHUNK_HEADER, "chunk header fits");
_Static_assert(sizeof(BlockHdr) == RP_BLOCK_HEADER, "block header size");

#define BLK(ch, off) ((BlockHdr *)((uint8_t *)(ch) + (off)))
#define IN_USE(h) (((h)->state & 3u) != 0)

static void *default_chunk_alloc(size_t want, size_t *got, void *ctx)
{
    RpPool *pool = ctx;
    if (want > SIZE_MAX - 64 - pool->align)
        return NULL;
    size_t s = want + 64;
    if (s < pool->min_chunk)
        s = pool->min_chunk;
    s = (s + pool->align - 1) / pool->align * pool->align;
    void *p = malloc(s);
    if (p)
        *got = s;
    return p;
}

static void default_chunk_free(void *chunk, void *ctx)
{
    (void)ctx;
    free(chunk);
}

void rp_pool_init(RpPool *pool, size_t min_chunk, size_t align)
{
    memset(pool, 0, sizeof *pool);
    pool->chunk_alloc = default_chunk_alloc;
    pool->chunk_free = default_chunk_free;
    pool->ctx = pool;
    pool->min_chunk = min_chunk < 16 ? 16 : min_chunk;
    pool->align = align < 16 ? 16 : align;
}

static void chunk_setup(RpChunk *ch, size_t s)
{
    memset(ch, 0, sizeof *ch);
    if (s < 89)
        return; /* unusable */
    ch->size = s;
    ch->split = s < 8704 ? 32 : s / 512;
    BlockHdr *h = BLK(ch, RP_CHUNK_HEADER);
    memset(h, 0, sizeof *h);
    h->bsize = s - RP_CHUNK_HEADER;
    ch->hint_off = RP_CHUNK_HEADER;
    ch->hint_free = h->bsize;
}

static RpChunk *chunk_of(const RpPool *pool, const void *p)
{
    if (!pool)
        return NULL;
    for (RpChunk *ch = pool->first; ch; ch = ch->next) {
        const uint8_t *start = (const uint8_t *)ch;
        if ((const uint8_t *)p >= start + RP_CHUNK_HEADER + RP_BLOCK_HEADER &&
            (const uint8_t *)p < start + ch->size)
            return ch;
    }
    return NULL;
}

/* The header of the block whose user address is p, when p is one. */
static BlockHdr *block_of(RpChunk *ch, const void *p)
{
    size_t want = (size_t)((const uint8_t *)p - (const uint8_t *)ch) - RP_BLOCK_HEADER;
    for (size_t off = RP_CHUNK_HEADER; off < ch->size;) {
        BlockHdr *h = BLK(ch, off);
        if (h->bsize < RP_BLOCK_HEADER || h->bsize > ch->size - off) {
            ch->damaged = 1;
            return NULL;
        }
        if (off == want)
            return h;
        if (off > want)
            return NULL;
        off += h->bsize;
    }
    return NULL;
}

/* Takes the free block at off for a need of 'need' bytes and n asked. */
static void *take_block(RpChunk *ch, size_t off, size_t need, size_t n)
{
    BlockHdr *h = BLK(ch, off);
    if (h->bsize > need + ch->split + RP_BLOCK_HEADER) {
        BlockHdr *rest = BLK(ch, off + need);
        memset(rest, 0, sizeof *rest);
        rest->bsize = h->bsize - need;
        h->bsize = need;
        if (ch->hint_off == off)
            ch->hint_off = off + need;
    } else if (ch->hint_off == off) {
        ch->hint_off = 0;
    }
    h->state = 1;
    h->asked = n;
    return (uint8_t *)h + RP_BLOCK_HEADER;
}

/* First free block of the chunk that holds need bytes, or 0; updates the
 * chunk's bound when none does. */
static size_t first_fit(RpChunk *ch, size_t need)
{
    size_t largest = 0;
    for (size_t off = RP_CHUNK_HEADER; off < ch->size;) {
        BlockHdr *h = BLK(ch, off);
        if (h->bsize < RP_BLOCK_HEADER || h->bsize > ch->size - off) {
            ch->damaged = 1;
            return 0;
        }
        if (!IN_USE(h)) {
            if (h->bsize >= need)
                return off;
            if (h->bsize > largest)
                largest = h->bsize;
        }
        off += h->bsize;
    }
    ch->hint_free = largest;
    return 0;
}

static void *alloc_in_chunk(RpChunk *ch, size_t need, size_t n)
{
    if (ch->damaged || ch->size == 0 || ch->hint_free == 0)
        return NULL;
    if (ch->hint_off) {
        BlockHdr *h = BLK(ch, ch->hint_off);
        if (!IN_USE(h) && h->bsize >= need)
            return take_block(ch, ch->hint_off, need, n);
    }
    if (ch->hint_free < need)
        return NULL;
    size_t off = first_fit(ch, need);
    return off ? take_block(ch, off, need, n) : NULL;
}

/* Block size for n bytes. Sizes are kept to multiples of 8, so that every
   header and every address handed out stays aligned for pointers. */
static size_t block_need(size_t n)
{
    if (n > SIZE_MAX - RP_BLOCK_HEADER - 8)
        return 0;
    return (n + RP_BLOCK_HEADER + 7) & ~(size_t)7;
}

void *rp_pool_alloc(RpPool *pool, size_t n)
{
    if (!pool || n == 0)
        return NULL;
    size_t need = block_need(n);
    if (need == 0)
        return NULL;
    for (RpChunk *ch = pool->first; ch; ch = ch->next) {
        void *p = alloc_in_chunk(ch, need, n);
        if (p)
            return p;
    }
    size_t want = ((n + 15) & ~(size_t)15);
    if (want < n || want > SIZE_MAX - RP_CHUNK_HEADER - RP_BLOCK_HEADER)
        return NULL;
    want += RP_CHUNK_HEADER + RP_BLOCK_HEADER;
    size_t got = 0;
    RpChunk *ch = pool->chunk_alloc(want, &got, pool->ctx);
    if (!ch)
        return NULL;
    chunk_setup(ch, got);
    ch->next = pool->first;
    pool->first = ch;
    return alloc_in_chunk(ch, need, n);
}

void *rp_pool_calloc(RpPool *pool, size_t n, size_t m)
{
    if (m && n > SIZE_MAX / m)
        return NULL;
    void *p = rp_pool_alloc(pool, n * m);
    if (p)
        memset(p, 0, n * m);
    return p;
}

/* Merges the free blocks that follow h into it. */
static void merge_forward(RpChunk *ch, BlockHdr *h)
{
    size_t off = (size_t)((uint8_t *)h - (uint8_t *)ch);
    while (off + h->bsize < ch->size) {
        size_t noff = off + h->bsize;
        BlockHdr *next = BLK(ch, noff);
        if (IN_USE(next) || next->bsize < RP_BLOCK_HEADER || next->bsize > ch->size - noff)
            break;
        h->bsize += next->bsize;
        if (ch->hint_off == noff)
            ch->hint_off = off;
    }
}

void rp_pool_free(RpPool *pool, void *p)
{
    if (!p)
        return;
    RpChunk *ch = chunk_of(pool, p);
    if (!ch || ch->damaged)
        return;
    BlockHdr *h = block_of(ch, p);
    if (!h || !IN_USE(h))
        return;
    h->state = 0;
    merge_forward(ch, h);
    size_t off = (size_t)((uint8_t *)h - (uint8_t *)ch);
    if (off + h->bsize == ch->size)
        ch->hint_off = off;
    if (h->bsize > ch->hint_free)
        ch->hint_free = h->bsize;
}

void *rp_pool_realloc(RpPool *pool, void *p, size_t n)
{
    if (!p)
        return rp_pool_alloc(pool, n);
    if (n == 0) {
        rp_pool_free(pool, p);
        return NULL;
    }
    RpChunk *ch = chunk_of(pool, p);
    if (!ch || ch->damaged)
        return NULL;
    BlockHdr *h = block_of(ch, p);
    if (!h || !IN_USE(h))
        return NULL;
    size_t need = block_need(n);
    if (need == 0)
        return NULL;
    size_t off = (size_t)((uint8_t *)h - (uint8_t *)ch);
    size_t noff = off + h->bsize;
    if (noff < ch->size) {
        BlockHdr *next = BLK(ch, noff);
        if (!IN_USE(next) && h->bsize + next->bsize >= need) {
            h->bsize += next->bsize;
            if (ch->hint_off == noff)
                ch->hint_off = 0;
        }
    }
    if (h->bsize >= need) {
        if (h->bsize >= need + ch->split + RP_BLOCK_HEADER + 1) {
            BlockHdr *rest = BLK(ch, off + need);
            memset(rest, 0, sizeof *rest);
            rest->bsize = h->bsize - need;
            h->bsize = need;
            merge_forward(ch, rest);
            size_t roff = off + need;
            if (roff + rest->bsize == ch->size)
                ch->hint_off = roff;
            if (rest->bsize > ch->hint_free)
                ch->hint_free = rest->bsize;
        }
        if (n > h->asked)
            memset((uint8_t *)p + h->asked, 0, n - h->asked);
        h->asked = n;
        return p;
    }
    void *q = alloc_in_chunk(ch, need, n);
    if (q) {
        size_t keep = h->asked < n ? h->asked : n;
        memcpy(q, p, keep);
        memset((uint8_t *)q + keep, 0, n - keep);
        rp_pool_free(pool, p);
        return q;
    }
    q = rp_pool_alloc(pool, n);
    if (!q)
        return NULL;
    memset(q, 0xEE, n);
    size_t old = h->bsize - RP_BLOCK_HEADER;
    memcpy(q, p, old < n ? old : n);
    rp_pool_free(pool, p);
    return q;
}

static int chunk_in_use(RpChunk *ch)
{
    for (size_t off = RP_CHUNK_HEADER; off < ch->size;) {
        BlockHdr *h = BLK(ch, off);
        if (h->bsize < RP_BLOCK_HEADER || h->bsize > ch->size - off)
            return 1; /* damaged: keep it */
        if (IN_USE(h))
            return 1;
        off += h->bsize;
    }
    return 0;
}

void rp_pool_release(RpPool *pool, int all)
{
    if (!pool)
        return;
    RpChunk **link = &pool->first;
    while (*link) {
        RpChunk *ch = *link;
        if (all || (!ch->damaged && !chunk_in_use(ch))) {
            *link = ch->next;
            pool->chunk_free(ch, pool->ctx);
        } else {
            link = &ch->next;
        }
    }
}

size_t rp_pool_block_size(const void *p)
{
    return ((const BlockHdr *)((const uint8_t *)p - RP_BLOCK_HEADER))->bsize;
}

int rp_pool_block_in_use(const void *p)
{
    return IN_USE((const BlockHdr *)((const uint8_t *)p - RP_BLOCK_HEADER));
}

size_t rp_pool_chunk_count(const RpPool *pool)
{
    size_t n = 0;
    for (RpChunk *ch = pool->first; ch; ch = ch->next)
        n++;
    return n;
}

size_t rp_pool_chunk_size_of(const RpPool *pool, const void *p)
{
    RpChunk *ch = chunk_of(pool, p);
    return ch ? ch->size : 0;
}
