/* rupelo: the exported entry points. The block interface works on the
 * caller's parameter block; the handle interface keeps a block of its own
 * for callers that hold none. */
#include "rp_internal.h"

#include <stdio.h>
#include <stdlib.h>

/* Keeps the entry points exported even when the build hides symbols by default. */
#define API __attribute__((visibility("default")))

/* The dictionary path of the block as a NUL-terminated copy (freed by the
 * caller), or NULL when no memory. */
static char *path_of(const uint8_t *b)
{
    /* A length byte of 255 means that the path field holds a pointer to a NUL-terminated string; a
       NULL pointer there gives an empty path. Any other length means the text lies in the block
       itself, is capped at RUPELO_PATH_MAX and gets its terminator from calloc. */
    uint8_t len = b[RUPELO_OFF_PATH_LEN];
    if (len == 255) {
        const char *p = rp_getptr(b, RUPELO_OFF_PATH);
        if (p) {
            size_t n = strlen(p);
            char *copy = malloc(n + 1);
            if (copy)
                memcpy(copy, p, n + 1);
            return copy;
        }
        return calloc(1, 1);
    }
    size_t n = len > RUPELO_PATH_MAX ? RUPELO_PATH_MAX : len;
    char *copy = calloc(RUPELO_PATH_MAX + 1, 1);
    if (copy)
        memcpy(copy, b + RUPELO_OFF_PATH, n);
    return copy;
}

/* The search state slot is read to decide whether the block was already open, so the caller has to
   clear the block before its first use. The outcome goes both into the block's status field and
   into the return value. */
API int32_t Rupelo_Open(void *block)
{
    if (!block)
        return -1;
    uint8_t *b = block;
    b[RUPELO_OFF_OPEN_MARK1] = 1;
    b[RUPELO_OFF_OPEN_MARK2] = 0x59;
    memset(b + RUPELO_OFF_HEADER48, 0, 4);
    char *path = path_of(b);
    int status = path ? rp_dict_open(b, path, 1) : RUPELO_OPEN_NOMEM;
    free(path);
    rp_put16(b, RUPELO_OFF_OPEN_STATUS, (uint16_t)status);
    if (status != 0) {
        b[RUPELO_OFF_HEADER48] = 0xFF;
        b[RUPELO_OFF_HEADER49] = 0xFF;
        rp_put16(b, RUPELO_OFF_DICT_FLAGS, 0);
        return status;
    }
    RpDict *d = rp_getptr(b, RUPELO_OFF_DICT_STATE);
    b[RUPELO_OFF_HEADER48] = d->header[48];
    b[RUPELO_OFF_HEADER49] = d->header[49];
    rp_put16(b, RUPELO_OFF_DICT_FLAGS, d->header[48] >= 2 ? 1 : 0);
    /* The eight date digits in the header have no terminator, so they are copied before sscanf
       reads them. The digits 12340506 give 1234, 5 and 6; a part that can't be parsed stays 0. */
    char date[9];
    memcpy(date, d->header + 4, 8);
    date[8] = 0;
    short ymd[3] = {0, 0, 0};
    sscanf(date, "%04hd%02hd%02hd", &ymd[0], &ymd[1], &ymd[2]);
    for (int i = 0; i < 3; i++) {
        rp_put16(b, RUPELO_OFF_DATE_YEAR + 2 * i, (uint16_t)ymd[i]);
        rp_put16(b, RUPELO_OFF_DATE_COPY + 2 * i, (uint16_t)ymd[i]);
    }
    /* A block that was already open keeps the search state it has. */
    if (!rp_getptr(b, RUPELO_OFF_SEARCH_STATE)) {
        /* If this fails, the result is -1 although the status field already says 0. HRupelo_Open
           recognises the failure by exactly this pair. */
        RpSearch *s = rp_search_new(d);
        if (!s)
            return -1;
        rp_putptr(b, RUPELO_OFF_SEARCH_STATE, s);
    }
    return 0;
}

API int32_t Rupelo_Search(void *block)
{
    if (!block)
        return -1;
    RpDict *d = rp_getptr(block, RUPELO_OFF_DICT_STATE);
    RpSearch *s = rp_getptr(block, RUPELO_OFF_SEARCH_STATE);
    if (!d || !s)
        return -1;
    return rp_search_run(s, block);
}

/* The search goes first because it was created on the dictionary. Clearing both slots makes a
   second call harmless and lets Rupelo_Search refuse the block with -1. */
API int32_t Rupelo_Close(void *block)
{
    if (!block)
        return -1;
    RpSearch *s = rp_getptr(block, RUPELO_OFF_SEARCH_STATE);
    if (s) {
        rp_search_destroy(s);
        rp_putptr(block, RUPELO_OFF_SEARCH_STATE, NULL);
    }
    RpDict *d = rp_getptr(block, RUPELO_OFF_DICT_STATE);
    if (d)
        rp_dict_destroy(d);
    rp_putptr(block, RUPELO_OFF_DICT_STATE, NULL);
    return 0;
}

/* Releases only the results. Dictionary and search state stay, so the block can be searched again
   without reopening it. */
API int32_t Rupelo_Compaction(void *block)
{
    if (!block)
        return -1;
    RpSearch *s = rp_getptr(block, RUPELO_OFF_SEARCH_STATE);
    if (s)
        rp_search_free_results(s, block);
    return 0;
}

/* ---- locks ---- */

static RpSearch *search_of(const void *block, const void *slot)
{
    /* The slot is the address of the place that holds the search pointer, not the search itself.
       The block is only tested for NULL. */
    if (!block || !slot)
        return NULL;
    return rp_getptr(slot, 0);
}

static int handle_kind(int kind) { return kind == RP_KIND_HANDLE || kind == RP_KIND_HANDLE2; }

API void *PNameSearch_PNameElemList_Lock(void *block, void *slot, void *list, int32_t lock)
{
    RpSearch *s = search_of(block, slot);
    if (!s || !lock || !list)
        return NULL;
    /* The range test relies on the order of the kind constants, with RP_KIND_HEAP lowest and
       RP_KIND_FIXED highest. */
    int kind = rp_search_list_kind(s);
    if (kind < RP_KIND_HEAP || kind > RP_KIND_FIXED)
        return NULL;
    /* For the handle kinds the list argument points to a pointer, which is followed once; for the
       others it already is the list. A lock value of 0 yields NULL and changes nothing. */
    return handle_kind(kind) ? *(void **)list : list;
}

API void *PNameSearch_PNameElement_Lock(void *block, void *slot, void *element, int32_t lock)
{
    RpSearch *s = search_of(block, slot);
    if (!s || !lock || !element)
        return NULL;
    int kind = rp_search_list_kind(s);
    if (kind < RP_KIND_HEAP || kind > RP_KIND_FIXED)
        return NULL;
    RpElement *e = rp_elem_lock(kind, element);
    if (e)
        rp_elem_point_texts(kind, e);
    return e;
}

API void *PNameSearch_PNameStr_Lock(void *block, void *slot, void *text, int32_t *length)
{
    (void)length; /* texts live inside their element: text and length stand */
    if (!search_of(block, slot))
        return NULL;
    return text;
}

API void *Rupelo_PNameElemList_Lock(void *block, void *list, int32_t lock)
{
    if (!block)
        return NULL;
    /* Passing the address of the block's own search slot lets both families of lock functions
       share one implementation. */
    return PNameSearch_PNameElemList_Lock(block, (uint8_t *)block + RUPELO_OFF_SEARCH_STATE, list, lock);
}

API void *Rupelo_PNameElement_Lock(void *block, void *element, int32_t lock)
{
    if (!block)
        return NULL;
    return PNameSearch_PNameElement_Lock(block, (uint8_t *)block + RUPELO_OFF_SEARCH_STATE, element, lock);
}

API void *Rupelo_PNameStr_Lock(void *block, void *text, int32_t *length)
{
    if (!block)
        return NULL;
    return PNameSearch_PNameStr_Lock(block, (uint8_t *)block + RUPELO_OFF_SEARCH_STATE, text, length);
}

/* ---- the handle interface ---- */

enum { H_SIZE = 8 + RUPELO_BLOCK_SIZE };

/* A handle starts with the caller's version in 16 bits, and its private parameter block begins at
   byte 8. */
static uint16_t handle_version(const uint8_t *h) { return rp_get16(h, 0); }
static uint8_t *handle_block(void *h) { return (uint8_t *)h + 8; }

API uint32_t HRupelo_Open(void *request, void **handle)
{
    if (!request || !handle)
        return 1;
    const uint8_t *req = request;
    uint8_t *h = calloc(1, H_SIZE);
    if (!h)
        return 3;
    uint64_t version = rp_get64(req, 0);
    /* The cap keeps a large version large: plain truncation would turn 0x10005 into 5 and select
       the old behaviour. */
    uint16_t v16 = version > 0xFFFF ? 0xFFFF : (uint16_t)version;
    rp_put16(h, 0, v16);
    uint8_t *b = handle_block(h);
    rp_put16(b, RUPELO_OFF_VERSION, version >= 20 ? 20 : 21);
    /* The request carries the path itself; never a pointer form. */
    uint8_t len = req[8] > RUPELO_PATH_MAX ? RUPELO_PATH_MAX : req[8];
    b[RUPELO_OFF_PATH_LEN] = len;
    memcpy(b + RUPELO_OFF_PATH, req + 16, len);
    int32_t rc = Rupelo_Open(b);
    uint16_t status = rp_get16(b, RUPELO_OFF_OPEN_STATUS);
    /* Covers the case where the dictionary opened but no search state could be made; without it
       the caller would see success. */
    if (rc < 0 && status == 0)
        status = RUPELO_OPEN_NOMEM;
    if (status != 0) {
        /* The block lies inside the handle, so its states have to be released before the memory
           that holds their pointers. */
        Rupelo_Close(b);
        free(h);
        *handle = NULL;
        return status;
    }
    uint8_t *out = request;
    /* The request doubles as the output, with each value widened to 64 bits. These fields are
       written only on success. */
    rp_put64(out, 144, b[RUPELO_OFF_OPEN_MARK1]);
    rp_put64(out, 152, b[RUPELO_OFF_OPEN_MARK2]);
    rp_put64(out, 160, b[RUPELO_OFF_HEADER48]);
    rp_put64(out, 168, b[RUPELO_OFF_HEADER49]);
    rp_put64(out, 176, rp_get16(b, RUPELO_OFF_DICT_FLAGS));
    *handle = h;
    return 0;
}

/* Copies the request into the private block, runs the search there and copies the counts back. The
   return value is the block's result field, not the return code of Rupelo_Search; 1 also stands
   for a missing handle or request. */
API int32_t HRupelo_Search(void *handle, void *request)
{
    if (!handle)
        return 1;
    if (!request)
        return 1;
    uint8_t *h = handle, *req = request, *b = handle_block(handle);
    uint16_t version = handle_version(h);
    uint8_t len = req[0] > RUPELO_QUERY_MAX ? RUPELO_QUERY_MAX : req[0];
    b[RUPELO_OFF_QUERY_LEN] = len;
    /* Clearing the whole field first removes the tail of a longer earlier query. */
    memset(b + RUPELO_OFF_QUERY, 0, RUPELO_QUERY_MAX);
    memcpy(b + RUPELO_OFF_QUERY, req + 8, len);
    rp_put16(b, RUPELO_OFF_MAX_ELEMS, rp_get16(req, 112));
    rp_put16(b, RUPELO_OFF_MODE, version >= 11 ? 1 : 0);
    /* Below version 20 these request fields are not read, and the extra totals further down are
       not written, so older callers can pass a shorter request. */
    if (version >= 20) {
        b[RUPELO_OFF_MATCH_KIND] = req[136];
        b[RUPELO_OFF_CATEGORY] = req[144];
        b[RUPELO_OFF_AT_MAX] = req[152];
    }
    int32_t rc = Rupelo_Search(b);
    if (rc != 0) {
        /* Zeroing the counts keeps numbers from an earlier search out of a failed one. */
        rp_put64(req, 120, 0);
        if (version >= 20) {
            rp_put64(req, 128, 0);
            rp_put64(req, 160, 0);
            rp_put64(req, 168, 0);
        }
        return rp_get16(b, RUPELO_OFF_RESULT);
    }
    rp_put64(req, 120, rp_get16(b, RUPELO_OFF_COUNT));
    if (version >= 20) {
        rp_put64(req, 128, rp_get64(b, RUPELO_OFF_TOTAL));
        rp_put64(req, 160, rp_get64(b, RUPELO_OFF_TOTAL_CAT1));
        rp_put64(req, 168, rp_get64(b, RUPELO_OFF_TOTAL_CAT2));
    }
    return rp_get16(b, RUPELO_OFF_RESULT);
}

static void copy_text(uint8_t *out, size_t len_at, size_t text_at, const uint8_t *text, size_t len)
{
    /* With at most 99 bytes and a NUL, a text needs 100 bytes. The name at 16 thus ends by 115,
       before the next length field at 120. */
    if (len > 99)
        len = 99;
    rp_put64(out, len_at, len);
    if (text)
        memcpy(out + text_at, text, len);
    out[text_at + len] = 0;
}

API int32_t HRupelo_GetYomi(void *handle, int32_t n, int32_t m, void *output)
{
    if (!handle)
        return 1;
    uint8_t *b = handle_block(handle);
    uint16_t count = rp_get16(b, RUPELO_OFF_COUNT);
    RpElement **list = rp_getptr(b, RUPELO_OFF_LIST);
    if (n < 0 || n >= count || !list || !output)
        return 2;
    RpElement *e = list[n];
    /* An m outside the alternatives selects the main element instead of failing, which
       HRupelo_GetName uses by passing -1. Once an alternative is chosen, all the values below come
       from it, the count at 344 included. */
    if (m >= 0 && m < e->nalts && e->alts)
        e = ((RpElement **)e->alts)[m];
    uint8_t *out = output;
    rp_put64(out, 0, 0);
    copy_text(out, 8, 16, e->name, e->name_len);
    copy_text(out, 120, 128, e->yomi, e->yomi_len);
    copy_text(out, 232, 240, e->attr, e->attr_len);
    rp_put64(out, 344, e->nalts);
    /* Only the two low bits of the category are passed on, and only from version 20, so older
       callers' output may end before 352. */
    if (handle_version(handle) >= 20)
        rp_put64(out, 352, e->category & 3);
    return 0;
}

API int32_t HRupelo_GetName(void *handle, int32_t n, void *output)
{
    return HRupelo_GetYomi(handle, n, -1, output);
}

API int32_t HRupelo_Compaction(void *handle)
{
    if (!handle)
        return 1;
    Rupelo_Compaction(handle_block(handle));
    return 0;
}

API int32_t HRupelo_Close(void *handle)
{
    if (!handle)
        return 1;
    /* Closing has to come before free, as the block is part of the handle. The handle is invalid
       afterwards. */
    Rupelo_Close(handle_block(handle));
    free(handle);
    return 0;
}
