/* The name search: turns the typed reading into the dictionary's key form,
 * finds the matching entries through the key index, expands their name
 * blocks into name elements and reports the results and counts in the
 * caller's block. */
#include "rp_internal.h"

#include <stdlib.h>

enum {
    F_PREFIX = 0x01,     /* readings that begin with the query match */
    F_GO_ON = 0x02,      /* at the maximum: store up to it, count all */
    F_COUNT_ONLY = 0x04, /* store nothing, count all */
    F_FAIL = 0x08,       /* at the maximum: fail with 103 */
    F_CAT1 = 0x10,
    F_CAT2 = 0x20,
    F_WILD = 0x40
};

enum { KIND_ALL = 0, KIND_PREFIX = 1, KIND_BEGINS = 2, KIND_SORTED = 3, KIND_NONE = 9 };
enum { PENDING_BATCH = 50 };

typedef struct Pending {
    uint32_t offset;
    uint32_t kind;
} Pending;

typedef struct Range {
    int kind;
    int64_t start, end;
    int64_t x1, x2;
} Range;

struct RpSearch {
    RpDict *dict;
    void *block;
    RpErrors err;
    uint16_t mode;
    uint32_t flags;
    unsigned match_opt;
    unsigned match_opt2;
    uint8_t match_kind;          /* offset 432 as taken for this search */
    uint8_t key[RUPELO_QUERY_MAX + 1];
    size_t key_len;
    size_t lit_len;
    int key_ok;
    size_t max;
    RpGrowArray pending;
    Pending *pending_base;
    size_t npending;
    RpList list;
    RpPool pool;
    RpGrowArray flat;
    void **flat_base;
    struct {
        int kind;
        uint64_t matches, m1, m2;
        uint64_t seen, s1, s2;
    } stats;
    struct {
        uint64_t overflow;
        size_t stored;
    } rc;
};

RpSearch *rp_search_new(RpDict *d)
{
    RpSearch *s = calloc(1, sizeof *s);
    if (!s)
        return NULL;
    s->dict = d;
    s->block = d->block;
    rp_pool_init(&s->pool, 32768, 32768);
    if (rp_array_init(&s->pending, (void **)&s->pending_base, sizeof(Pending), 4000) != 0 ||
        rp_array_init(&s->flat, (void **)&s->flat_base, sizeof(void *), 50) != 0 ||
        rp_list_init(&s->list, RP_KIND_FIXED, 100, &s->pool) != 0) {
        free(s);
        return NULL;
    }
    return s;
}

int rp_search_list_kind(const RpSearch *s) { return s->list.kind; }

void rp_search_free_results(RpSearch *s, void *block)
{
    rp_list_destroy(&s->list);
    rp_array_free(&s->flat);
    s->npending = 0;
    rp_pool_release(&s->pool, 0);
    if (block) {
        rp_putptr(block, RUPELO_OFF_LIST, NULL);
        rp_put16(block, RUPELO_OFF_COUNT, 0);
    }
}

void rp_search_destroy(RpSearch *s)
{
    if (!s)
        return;
    rp_list_destroy(&s->list);
    rp_array_free(&s->flat);
    rp_array_free(&s->pending);
    rp_pool_release(&s->pool, 1);
    free(s);
}

/* ---- preparing the query ---- */

/* Katakana code of a hiragana code (others unchanged). */
static unsigned as_katakana(unsigned code)
{
    if (!rp_is_hiragana(code))
        return code;
    unsigned idx = code - 0x829F;
    if (idx >= 63)
        idx++;
    return 0x8340 + idx;
}

size_t rp_reading_key(const uint8_t *q, size_t n, uint8_t *key, size_t *removed_out)
{
    size_t o = 0, removed = 0;
    for (size_t i = 0; i < n && q[i];) {
        unsigned c = q[i];
        if (rp_is_lead((int)c) && i + 1 < n && q[i + 1]) {
            unsigned code = c << 8 | q[i + 1];
            i += 2;
            unsigned h = rp_full_to_half(code);
            if (h > 0xFF) {
                removed++;
                continue;
            }
            if (rp_is_halfkana((int)h)) {
                if (o < RUPELO_QUERY_MAX)
                    key[o++] = (uint8_t)h;
                unsigned kata = as_katakana(code);
                unsigned full = rp_half_to_full(h);
                uint8_t mark = 0;
                if (kata == 0x8394 || kata == full + 1)
                    mark = 0xDE;
                else if (kata == full + 2)
                    mark = 0xDF;
                if (mark && o < RUPELO_QUERY_MAX)
                    key[o++] = mark;
                continue;
            }
            c = h; /* a digit, letter, sign or wildcard: examined as a byte */
        } else {
            i++;
        }
        if (rp_is_halfkana((int)c) || rp_is_digit((int)c) || c == '?' || c == '*') {
            if (o < RUPELO_QUERY_MAX)
                key[o++] = (uint8_t)c;
        } else {
            removed++;
        }
    }
    key[o] = 0;
    if (removed_out)
        *removed_out = removed;
    return o;
}

static void make_key(RpSearch *s, const uint8_t *b)
{
    uint8_t q[RUPELO_QUERY_MAX + 1];
    size_t n = b[RUPELO_OFF_QUERY_LEN];
    if (n > RUPELO_QUERY_MAX)
        n = RUPELO_QUERY_MAX;
    memcpy(q, b + RUPELO_OFF_QUERY, n);
    q[n] = 0;
    size_t removed = 0;
    s->key_len = rp_reading_key(q, strlen((const char *)q), s->key, &removed);
    s->key_ok = s->key_len > 0 && !rp_stars_only(s->key) && removed == 0;
    s->lit_len = rp_literal_prefix_len(s->key);
}

static void prepare(RpSearch *s, const uint8_t *b)
{
    uint16_t version = rp_get16(b, RUPELO_OFF_VERSION);
    s->mode = version >= 11 ? rp_get16(b, RUPELO_OFF_MODE) : 0;
    uint8_t kind = 0x65, cat = 3, at_max = 1;
    if (version >= 20) {
        kind = b[RUPELO_OFF_MATCH_KIND];
        cat = b[RUPELO_OFF_CATEGORY];
        at_max = b[RUPELO_OFF_AT_MAX];
    }
    s->match_kind = version >= 20 ? kind : 0;
    uint32_t f = F_WILD;
    if (kind == 1 || kind == 0x66)
        f |= F_PREFIX;
    if (at_max == 2)
        f |= F_GO_ON;
    else if (at_max == 3)
        f |= F_COUNT_ONLY;
    else
        f |= F_FAIL;
    if (cat == 1)
        f |= F_CAT1;
    else if (cat == 2)
        f |= F_CAT2;
    else
        f |= F_CAT1 | F_CAT2;
    s->flags = f;
    s->match_opt = RP_MATCH_WILDCARDS;
    s->match_opt2 = 0;
    s->max = rp_get16(b, RUPELO_OFF_MAX_ELEMS);
    make_key(s, b);
}

static unsigned filter_bits(const RpSearch *s)
{
    return ((s->flags & F_CAT1) ? 1u : 0u) | ((s->flags & F_CAT2) ? 2u : 0u);
}

/* ---- expanding name blocks ---- */

static int at_max(const RpSearch *s)
{
    return s->max && s->rc.stored >= s->max;
}

static void expand_block(RpSearch *s, uint32_t off, int store)
{
    if (s->stats.kind == KIND_PREFIX && (at_max(s) || (s->flags & F_COUNT_ONLY)))
        return;
    RpBlock blk;
    if (rp_dict_read_block(s->dict, off, &blk, &s->err) != 0)
        return;
    unsigned filter = filter_bits(s);
    uint64_t next_id = 0, base_id = off / 8;
    for (size_t r = 0; r < blk.nrecs && !s->err.bits; r++) {
        const RpNameRec *rec = &blk.recs[r];
        unsigned cat = rec->category & filter;
        if (s->stats.kind == KIND_SORTED && cat) {
            s->stats.seen++;
            s->stats.s1 += (cat & 1) != 0;
            s->stats.s2 += (cat & 2) != 0;
        }
        if (!store || !cat)
            continue;
        s->stats.matches++;
        s->stats.m1 += (cat & 1) != 0;
        s->stats.m2 += (cat & 2) != 0;
        if ((s->max == 0 || s->rc.stored < s->max) && !(s->flags & F_COUNT_ONLY) && !s->rc.overflow) {
            if (!rp_list_store(&s->list, &blk, rec, 1, filter, &next_id, base_id, &s->err))
                break;
            s->rc.stored++;
            if (at_max(s)) {
                if (s->flags & F_FAIL)
                    s->rc.overflow++;
                if (s->stats.kind == KIND_PREFIX)
                    break;
            }
        }
    }
    rp_block_free(&blk);
}

static void expand_pending(RpSearch *s)
{
    for (size_t i = 0; i < s->npending && !s->err.bits; i++)
        expand_block(s, s->pending_base[i].offset, 1);
    s->npending = 0;
}

static void add_pending(RpSearch *s, uint32_t off)
{
    Pending *p = rp_array_at(&s->pending, s->npending);
    if (!p) {
        rp_error(&s->err, RP_ERR_NOMEM);
        return;
    }
    p->offset = off;
    p->kind = 1;
    s->npending++;
    if (s->npending > PENDING_BATCH)
        expand_pending(s);
}

/* ---- the index look-up ---- */

/* Compares an index key (up to three bytes, NUL-terminated) with the first
 * n bytes of p. */
static int key_cmp(const uint8_t *key, const uint8_t *p, size_t n)
{
    return strncmp((const char *)key, (const char *)p, n);
}

static void look_up(RpSearch *s, const uint8_t *p, size_t n, int prefix, Range *r)
{
    const RpDict *d = s->dict;
    const RpKeyIndex *k = &d->keys;
    memset(r, 0, sizeof *r);
    r->end = -1;
    if (n == 0) {
        r->kind = KIND_ALL;
        return;
    }
    if (!k->table || k->count == 0 || !k->table[p[0]].byte) {
        r->kind = KIND_NONE;
        return;
    }
    const RpTableEntry *te = &k->table[p[0]];
    if (d->format == 2 && n == 1 && te->group1 < k->ngroups1) {
        const RpGroup *g = &k->groups1[te->group1];
        r->kind = prefix ? KIND_PREFIX : KIND_BEGINS;
        r->start = g->offset;
        r->end = g->offset + g->length;
        r->x1 = g->x1;
        r->x2 = g->x2;
        return;
    }
    if (d->format == 2 && n == 2 && te->group1 < k->ngroups1) {
        const RpGroup *g1 = &k->groups1[te->group1];
        for (size_t i = g1->start; i < (size_t)g1->start + g1->count && i < k->ngroups2; i++) {
            const RpGroup *g = &k->groups2[i];
            if (g->key[1] == p[1]) {
                r->kind = prefix ? KIND_PREFIX : KIND_SORTED;
                r->start = g->offset;
                r->end = g->offset + g->length;
                r->x1 = g->x1;
                r->x2 = g->x2;
                return;
            }
        }
    }
    long before = -1;
    for (size_t i = te->first_record; i < k->count; i++) {
        const RpIndexRecord *rec = &k->records[i];
        int c = key_cmp(rec->key, p, n);
        if (c == 0 && n <= 3) {
            size_t from = i;
            if (d->format == 1 && i > 0)
                from = i - 1;
            r->start = k->records[from].offset;
            r->end = -1;
            for (size_t j = i + 1; j < k->count; j++) {
                if (key_cmp(k->records[j].key, p, n) > 0) {
                    r->end = k->records[j].offset;
                    break;
                }
            }
            r->kind = d->format == 1 ? KIND_SORTED : prefix ? KIND_PREFIX : KIND_BEGINS;
            r->x1 = rec->x1;
            r->x2 = rec->x2;
            return;
        }
        if (c < 0) {
            before = (long)i;
        } else if (c > 0) {
            if (before < 0)
                break;
            r->kind = KIND_SORTED;
            r->start = k->records[before].offset;
            r->end = rec->offset;
            return;
        }
    }
    if (before < 0) {
        r->kind = KIND_NONE;
        return;
    }
    r->kind = KIND_SORTED;
    r->start = k->records[before].offset;
    r->end = -1;
}

/* ---- the reading search ---- */

static int begins_with(const RpEntry *e, const uint8_t *q, size_t m)
{
    return e->len >= m && memcmp(e->key, q, m) == 0;
}

static void reading_search(RpSearch *s)
{
    const uint8_t *q = s->key;
    size_t m = s->key_len;
    int wild = rp_has_wildcard(q);
    int prefix = ((s->flags & F_PREFIX) && !wild) || (wild && rp_stars_only(q + s->lit_len));
    uint8_t lit[RUPELO_QUERY_MAX + 1];
    size_t n = s->lit_len;
    memcpy(lit, q, n);
    lit[n] = 0;

    Range r;
    look_up(s, lit, n, prefix, &r);
    s->stats.kind = r.kind;
    int64_t x1 = 0, x2 = 0;
    if ((s->flags & F_CAT1) && !(s->flags & F_CAT2))
        x1 = r.x1;
    else if ((s->flags & F_CAT2) && !(s->flags & F_CAT1))
        x2 = r.x2;
    else
        x1 = r.x1, x2 = r.x2;
    s->stats.s1 = (uint64_t)(x1 < 0 ? 0 : x1);
    s->stats.s2 = (uint64_t)(x2 < 0 ? 0 : x2);
    s->stats.seen = s->stats.s1 + s->stats.s2;
    if (r.kind == KIND_NONE)
        return;
    if (rp_dict_seek_entries(s->dict, r.start) != 0)
        return;

    RpEntry e;
    while (!s->err.bits) {
        if (rp_dict_next_entry(s->dict, &e) != 0)
            break;
        if ((r.kind == KIND_PREFIX || r.kind == KIND_BEGINS) && r.end >= 0 && e.at >= r.end)
            break;
        if (r.kind == KIND_SORTED) {
            size_t cmpn = e.len < n ? e.len : n;
            if (memcmp(e.key, lit, cmpn) > 0)
                break;
        }
        int match = 0, worthy = 0, partial = 0;
        if (!wild) {
            if (s->flags & F_PREFIX) {
                match = worthy = r.kind == KIND_PREFIX || begins_with(&e, q, m);
            } else if (e.len == m && memcmp(e.key, q, m) == 0) {
                match = worthy = 1;
            } else if (begins_with(&e, q, m)) {
                partial = 1;
            }
        } else {
            size_t pi = 0, pj = 0;
            rp_wild_match(q, m, e.key, e.len, s->match_opt, &pi, &pj);
            match = pj == e.len || ((s->flags & F_PREFIX) && pi == m);
            worthy = match && (pi == m || rp_stars_only(q + pi));
        }
        if (worthy)
            add_pending(s, e.value);
        else if (partial && r.kind == KIND_SORTED)
            expand_block(s, e.value, 0);
        if (match && r.kind == KIND_PREFIX) {
            if (s->flags & F_COUNT_ONLY)
                break;
            if ((s->flags & F_GO_ON) && at_max(s))
                break;
        }
    }
}

/* ---- reporting ---- */

static void report(RpSearch *s, uint8_t *b)
{
    uint64_t total, c1, c2;
    if (s->stats.kind == KIND_PREFIX) {
        total = s->stats.seen;
        c1 = s->stats.s1;
        c2 = s->stats.s2;
    } else {
        total = s->stats.matches;
        c1 = s->stats.m1;
        c2 = s->stats.m2;
    }
    rp_put16(b, RUPELO_OFF_TOTAL16, (uint16_t)(total > 65535 ? 65535 : total));
    rp_put64(b, RUPELO_OFF_TOTAL, total);
    rp_put64(b, RUPELO_OFF_TOTAL_CAT1, c1);
    rp_put64(b, RUPELO_OFF_TOTAL_CAT2, c2);
    if (total == 0 && (s->match_kind == 0x65 || s->match_kind == 0x66)) {
        uint64_t seen = s->stats.seen;
        rp_put16(b, RUPELO_OFF_TOTAL16, (uint16_t)(seen > 65535 ? 65535 : seen));
    }
    uint32_t bits = s->err.bits;
    if (bits || s->rc.overflow) {
        rp_search_free_results(s, b);
        uint16_t code = (bits & RP_ERR_INVALID) ? RUPELO_RESULT_INVALID
                      : (bits & RP_ERR_NOMEM) ? RUPELO_RESULT_NOMEM
                      : (bits & RP_ERR_READ) ? RUPELO_RESULT_READ_ERROR : RUPELO_RESULT_LIMIT;
        rp_put16(b, RUPELO_OFF_RESULT, code);
        return;
    }
    size_t count = rp_list_count(&s->list);
    if (s->mode <= 2) {
        for (size_t i = 0; i < count; i++) {
            void **slot = rp_array_at(&s->flat, i);
            if (!slot) {
                rp_error(&s->err, RP_ERR_NOMEM);
                rp_search_free_results(s, b);
                rp_put16(b, RUPELO_OFF_RESULT, RUPELO_RESULT_NOMEM);
                return;
            }
            *slot = rp_list_at(&s->list, i);
        }
        rp_putptr(b, RUPELO_OFF_LIST, count ? s->flat_base : NULL);
    } else {
        rp_putptr(b, RUPELO_OFF_LIST, rp_list_base(&s->list));
    }
    rp_put16(b, RUPELO_OFF_COUNT, (uint16_t)(count > 65535 ? 65535 : count));
    rp_put16(b, RUPELO_OFF_RESULT, count ? RUPELO_RESULT_OK : RUPELO_RESULT_NONE);
}

int32_t rp_search_run(RpSearch *s, void *block)
{
    uint8_t *b = block;
    rp_put16(b, RUPELO_OFF_RESULT, 0);
    /* A read error or exhausted memory of the last search does not block
       this one; an invalid request stands until the block is reopened. */
    s->err.bits &= ~(uint32_t)(RP_ERR_READ | RP_ERR_NOMEM);
    s->dict->err.bits &= ~(uint32_t)(RP_ERR_READ | RP_ERR_NOMEM);
    if (s->err.bits) {
        rp_search_free_results(s, b);
        return (int32_t)s->err.bits;
    }
    s->err.counter = 0;
    s->dict->err.counter = 0;
    prepare(s, b);

    rp_search_free_results(s, b);
    memset(&s->stats, 0, sizeof s->stats);
    memset(&s->rc, 0, sizeof s->rc);
    int kind = s->mode <= 1 ? RP_KIND_FIXED : s->mode == 2 ? RP_KIND_POOL : s->mode == 3 ? RP_KIND_HANDLE
             : RP_KIND_HANDLE2;
    if (s->mode > 4 || rp_list_init(&s->list, kind, kind == RP_KIND_FIXED ? 100 : 50, &s->pool) != 0) {
        rp_error(&s->err, RP_ERR_INVALID | RP_ERR_NOMEM);
        s->list.kind = 0;
        s->stats.kind = KIND_NONE;
    } else if (s->key_ok) {
        reading_search(s);
    } else {
        s->stats.kind = KIND_NONE;
    }
    expand_pending(s);
    report(s, b);
    return 0;
}
