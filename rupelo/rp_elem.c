/* Name elements (the result records) and the result lists that hold them in
 * the five storage kinds: heap blocks, handles, the search's pool, and fixed
 * 360-byte records allocated a batch at a time. */
#include "rp_internal.h"

#include <stdlib.h>

/* Turns parsed name records into self-contained elements and keeps them in lists whose storage
   differs by kind. rp_list_store works out the identifiers, store_one sizes and fills one element,
   and new_slot obtains its memory after grow_pointers has made room in the pointer array. An
   element carries its alternatives in a nested list of the same kind, so free_element and
   rp_list_destroy call each other. rp_list_init must come first, because the later steps choose
   their path by l->kind. */
_Static_assert(sizeof(RpList) == 56, "alternatives list fits its field");
_Static_assert(offsetof(RpElement, name_len) == 4, "name length");
_Static_assert(offsetof(RpElement, name) == 8, "name");
_Static_assert(offsetof(RpElement, yomi_len) == 16, "reading length");
_Static_assert(offsetof(RpElement, yomi) == 24, "reading");
_Static_assert(offsetof(RpElement, attr_len) == 32, "attribute length");
_Static_assert(offsetof(RpElement, attr) == 40, "attribute");
_Static_assert(offsetof(RpElement, nalts) == 48, "alternative count");
_Static_assert(offsetof(RpElement, alts) == 56, "alternatives");
_Static_assert(offsetof(RpElement, category) == 64, "category");
_Static_assert(offsetof(RpElement, id) == 72, "identifier");
/* The 136 bytes leave 224 of a 360-byte fixed record, and its three text fields take 81 + 61 + 81
   = 223 of them. */
_Static_assert(sizeof(RpElement) == 136, "texts start at 136");

/* ---- handles: a cell holding the address of a heap block ---- */

static void **handle_new(size_t size)
{
    void *blk = calloc(1, size ? size : 1);
    if (!blk)
        return NULL;
    void **cell = malloc(sizeof *cell);
    if (!cell) {
        free(blk);
        return NULL;
    }
    *cell = blk;
    return cell;
}

/* The cell keeps its address while the block behind it may move. Bytes added by realloc are not
   cleared here; grow_pointers does that. On failure the old block stays valid. */
static int handle_resize(void ***h, size_t size)
{
    if (!*h) {
        *h = handle_new(size);
        return *h ? 0 : -1;
    }
    void *nb = realloc(**h, size ? size : 1);
    if (!nb)
        return -1;
    **h = nb;
    return 0;
}

static void handle_dispose(void **h)
{
    if (!h)
        return;
    free(*h);
    free(h);
}

static int is_handle_kind(int kind) { return kind == RP_KIND_HANDLE || kind == RP_KIND_HANDLE2; }

/* Overwrites the list without freeing, so it must own nothing. After a refusal kind is 0, which
   free_element takes as no list. growth may not be 0, because new_slot divides by it for the fixed
   kind. */
int rp_list_init(RpList *l, int kind, size_t growth, RpPool *pool)
{
    memset(l, 0, sizeof *l);
    if (kind < RP_KIND_HEAP || kind > RP_KIND_FIXED || growth == 0 || (kind == RP_KIND_POOL && !pool))
        return -1;
    l->kind = (uint8_t)kind;
    l->growth = growth;
    l->pool = pool;
    return 0;
}

size_t rp_list_count(const RpList *l) { return l->count; }

/* For the handle kinds base is a cell, one step away from the array. Fetch the array again after
   adding an element, since growing may move it. */
static void **pointer_array(const RpList *l)
{
    if (is_handle_kind(l->kind))
        return l->base ? *(void ***)l->base : NULL;
    return l->base;
}

void *rp_list_at(const RpList *l, size_t i)
{
    void **arr = pointer_array(l);
    return arr && i < l->count ? arr[i] : NULL;
}

void *rp_list_base(const RpList *l) { return l->base; }

RpElement *rp_elem_lock(int kind, void *element)
{
    if (!element)
        return NULL;
    return is_handle_kind(kind) ? *(RpElement **)element : element;
}

static void free_element(RpList *l, void *slot)
{
    RpElement *e = rp_elem_lock(l->kind, slot);
    if (!e)
        return;
    /* Elements start out zeroed, so a nonzero kind shows that a list of alternatives was set up.
       It lies inside e and must go before e does. */
    if (e->alt_list.kind)
        rp_list_destroy(&e->alt_list);
    switch (l->kind) {
    case RP_KIND_HEAP:
        /* The allocation starts 8 bytes before the element, at the size that new_slot stored
           there. */
        free((uint8_t *)e - 8);
        break;
    case RP_KIND_POOL:
        rp_pool_free(l->pool, (uint8_t *)e - 8);
        break;
    case RP_KIND_HANDLE:
    case RP_KIND_HANDLE2:
        handle_dispose(slot);
        break;
    default:
        break; /* fixed elements go with their batches */
    }
}

void rp_list_destroy(RpList *l)
{
    void **arr = pointer_array(l);
    /* Elements go before the batches, because in the fixed kind their nested lists lie inside the
       batch memory. */
    for (size_t i = 0; arr && i < l->count; i++)
        free_element(l, arr[i]);
    switch (l->kind) {
    case RP_KIND_POOL:
        rp_pool_free(l->pool, l->base);
        break;
    case RP_KIND_HANDLE:
    case RP_KIND_HANDLE2:
        handle_dispose(l->base);
        break;
    case RP_KIND_FIXED:
        for (void *b = l->batches; b;) {
            void *next = *(void **)b;
            free(b);
            b = next;
        }
        free(l->base);
        break;
    default:
        free(l->base);
        break;
    }
    /* Kind, growth and pool survive, so the emptied list can take elements again without
       rp_list_init. */
    uint8_t kind = l->kind;
    size_t growth = l->growth;
    RpPool *pool = l->pool;
    memset(l, 0, sizeof *l);
    l->kind = kind;
    l->growth = growth;
    l->pool = pool;
}

/* Makes room for one more pointer in the list's array. */
static int grow_pointers(RpList *l)
{
    /* This asks for one place beyond the new pointer: with cap 10 a count of 8 passes, while a
       count of 9 goes on to grow. */
    if (l->count + 1 < l->cap)
        return 0;
    /* In the fixed kind growth is the number of elements in a batch, so the pointer array has a
       step of its own. */
    size_t cap = rp_grow_capacity(l->cap, l->count, l->kind == RP_KIND_FIXED ? 50 : l->growth);
    if (cap > SIZE_MAX / sizeof(void *))
        return -1;
    size_t bytes = cap * sizeof(void *);
    void **arr;
    if (l->kind == RP_KIND_POOL) {
        arr = rp_pool_realloc(l->pool, l->base, bytes);
        if (!arr)
            return -1;
        l->base = arr;
    } else if (is_handle_kind(l->kind)) {
        void ***h = (void ***)&l->base;
        if (handle_resize(h, bytes) != 0)
            return -1;
        arr = **h;
    } else {
        arr = realloc(l->base, bytes);
        if (!arr)
            return -1;
        l->base = arr;
    }
    memset(arr + l->cap, 0, (cap - l->cap) * sizeof(void *));
    l->cap = cap;
    return 0;
}

/* A new element slot of 'size' bytes (zeroed); answers the slot (a handle
 * for the handle kinds) or NULL. */
static void *new_slot(RpList *l, size_t size)
{
    /* Room for the pointer comes first, so that memory obtained below can be entered in the list
       without a further failure. */
    if (grow_pointers(l) != 0)
        return NULL;
    void *slot = NULL;
    switch (l->kind) {
    case RP_KIND_HEAP: {
        uint8_t *p = calloc(1, size + 8);
        if (p) {
            memcpy(p, &size, 8);
            slot = p + 8;
        }
        break;
    }
    case RP_KIND_POOL: {
        uint8_t *p = rp_pool_calloc(l->pool, size + 8, 1);
        if (p) {
            memcpy(p, &size, 8);
            slot = p + 8;
        }
        break;
    }
    case RP_KIND_HANDLE:
    case RP_KIND_HANDLE2:
        slot = handle_new(size);
        break;
    case RP_KIND_FIXED: {
        /* The place follows from count alone: with growth 20, count 20 starts a second batch and
           count 23 lands at 16 + 3 * 360 = 1096. This holds only while elements are added at the
           end and not removed singly. */
        size_t in_batch = l->count % l->growth;
        if (in_batch == 0) {
            if (l->growth > (SIZE_MAX - 16) / RP_FIXED_ELEM_SIZE)
                return NULL;
            void *b = calloc(1, 16 + l->growth * RP_FIXED_ELEM_SIZE);
            if (!b)
                return NULL;
            *(void **)b = l->batches;
            /* Here batches is a plain chain, not an RpGrowArray: it points at the newest batch,
               whose first word links to the one before. */
            l->batches = b;
        }
        slot = (uint8_t *)l->batches + 16 + in_batch * RP_FIXED_ELEM_SIZE;
        break;
    }
    default:
        return NULL;
    }
    if (!slot)
        return NULL;
    pointer_array(l)[l->count++] = slot;
    return slot;
}

/* Length of text cut to at most max bytes on a character boundary. */
static size_t cut(const uint8_t *s, size_t n, size_t max)
{
    if (n <= max)
        return n;
    size_t i = 0;
    while (i < max) {
        size_t len = rp_charlen(s, i, n);
        /* A two-byte character that would cross the limit is dropped whole: 128 of them make 256
           bytes, which a limit of 255 cuts to 254. */
        if (i + len > max)
            break;
        i += len;
    }
    return i;
}

/* Sets the three text pointers of an element to its texts. */
static void point_texts(RpElement *e, int fixed)
{
    uint8_t *t = (uint8_t *)e + RUPELO_ELEM_TEXTS;
    if (fixed) {
        e->name = t;
        e->yomi = t + RP_FIXED_NAME;
        e->attr = t + RP_FIXED_NAME + RP_FIXED_YOMI;
    } else {
        e->name = t;
        /* The texts are packed with a zero after each, so both lengths must be set beforehand.
           Name length 4 and reading length 3 put the reading at t + 5 and the attribute at t + 9. */
        e->yomi = t + e->name_len + 1;
        e->attr = e->yomi + e->yomi_len + 1;
    }
}

/* Handle elements need this before their texts are read, since rp_list_store leaves their pointers
   NULL. Pass the locked element and the kind of its list. */
void rp_elem_point_texts(int kind, RpElement *e)
{
    point_texts(e, kind == RP_KIND_FIXED);
}

static RpElement *store_one(RpList *l, const RpBlock *b, const RpNameRec *r, uint64_t id,
                            void **slot_out)
{
    const uint8_t *c = b->content;
    int fixed = l->kind == RP_KIND_FIXED;
    size_t nl = cut(c + r->name_pos, r->name_len, fixed ? RP_FIXED_NAME - 1 : 255);
    size_t yl = cut(c + r->yomi_pos, r->yomi_len, fixed ? RP_FIXED_YOMI - 1 : 255);
    size_t al = cut(c + r->attr_pos, r->attr_len, fixed ? RP_FIXED_ATTR - 1 : 255);
    /* The 3 is for the terminators, and the mask rounds up to a multiple of 8, so that 147 becomes
       152. */
    size_t size = fixed ? RP_FIXED_ELEM_SIZE : ((RUPELO_ELEM_TEXTS + nl + yl + al + 3 + 7) & ~(size_t)7);
    void *slot = new_slot(l, size);
    if (!slot)
        return NULL;
    RpElement *e = rp_elem_lock(l->kind, slot);
    e->name_len = (uint8_t)nl;
    e->yomi_len = (uint8_t)yl;
    e->attr_len = (uint8_t)al;
    e->category = r->category & 3;
    e->id = id;
    point_texts(e, fixed);
    memcpy(e->name, c + r->name_pos, nl);
    e->name[nl] = 0;
    memcpy(e->yomi, c + r->yomi_pos, yl);
    e->yomi[yl] = 0;
    memcpy(e->attr, c + r->attr_pos, al);
    e->attr[al] = 0;
    *slot_out = slot;
    return e;
}

RpElement *rp_list_store(RpList *l, const RpBlock *b, const RpNameRec *r, int with_alts,
                         unsigned filter, uint64_t *next_id, uint64_t base_id, RpErrors *err)
{
    if (l->kind < RP_KIND_HEAP || l->kind > RP_KIND_FIXED) {
        rp_error(err, RP_ERR_INVALID | RP_ERR_NOMEM);
        return NULL;
    }
    /* The alternatives are counted first because the name's identifier follows theirs: base_id
       100, *next_id 5 and two alternatives give them 105 and 106 and the name 107, and *next_id
       becomes 8. */
    size_t taken = 0;
    if (with_alts)
        for (uint32_t a = 0; a < r->nalts; a++)
            if (r->alts[a].category & filter)
                taken++;
    if (taken > UINT16_MAX)
        taken = UINT16_MAX;
    /* the alternatives are numbered before the name */
    uint64_t main_id = base_id + *next_id + taken;
    void *slot;
    RpElement *e = store_one(l, b, r, main_id, &slot);
    if (!e) {
        rp_error(err, RP_ERR_NOMEM);
        return NULL;
    }
    /* The name is already in the list here. If an alternative fails, NULL is returned, but the
       element stays for rp_list_destroy to release and *next_id is not advanced. */
    if (taken) {
        /* With taken as the growth, a single batch holds all the alternatives in the fixed kind. */
        if (rp_list_init(&e->alt_list, l->kind, taken, l->pool) != 0) {
            rp_error(err, RP_ERR_NOMEM);
            return NULL;
        }
        size_t stored = 0;
        for (uint32_t a = 0; a < r->nalts && stored < taken; a++) {
            if (!(r->alts[a].category & filter))
                continue;
            void *aslot;
            RpElement *alt = store_one(&e->alt_list, b, &r->alts[a], base_id + *next_id + stored, &aslot);
            if (!alt) {
                rp_error(err, RP_ERR_NOMEM);
                return NULL;
            }
            if (is_handle_kind(l->kind))
                alt->name = alt->yomi = alt->attr = NULL;
            stored++;
        }
        e->nalts = (uint16_t)stored;
        /* Read after the loop, because the array may have moved while it grew. For the handle
           kinds this is the handle of the array. */
        e->alts = rp_list_base(&e->alt_list);
    }
    *next_id += taken + 1;
    if (is_handle_kind(l->kind))
        e->name = e->yomi = e->attr = NULL;
    return e;
}
