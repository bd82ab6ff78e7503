/* The name dictionary file: opening, the header, the key index held in
 * memory, the reading entries and the name blocks read on demand. Every
 * number taken from the file is checked against the file before it is used. */
#include "rp_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

/* Opens the name dictionary and reads it on demand. rp_dict_open places an RpDict in slot 0 of the
   caller's block, checks the header and the section ranges, makes one stream per section and can
   have load_index group the index. An index offset leads to rp_dict_seek_entries, then
   rp_dict_next_entry, whose value is the offset for rp_dict_read_block. Errors while opening
   collect in d->err and become one status, whereas block reading reports into the caller's
   RpErrors. */
static const char kDictName[] = "seimei.dic";

/* Opens path read-only as a regular file; -1 when that is not possible. */
static int open_file(const char *path)
{
    int fd;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

/* The last character of a Shift_JIS path, stepping one character at a time
 * so that a trail byte is never taken for a character of its own; -1 for an
 * empty path, or the lead byte value for a double-byte character. */
static int last_char(const uint8_t *s, size_t n)
{
    int last = -1;
    for (size_t i = 0; i < n;) {
        size_t len = rp_charlen(s, i, n);
        /* 0x100 lies outside the byte range, so a two-byte character whose trail byte is 0x5C
           cannot pass for a separator in open_in_folder. */
        last = len == 2 ? 0x100 : s[i];
        i += len;
    }
    return last;
}

static int open_in_folder(const char *path)
{
    size_t n = strlen(path);
    /* A path of up to 243 bytes passes: 243 + 1 for the separator + 11 for the name with its
       terminator = 255, inside the 256 of joined. */
    if (n + sizeof kDictName - 1 + 2 >= 256)
        return -1;
    char joined[256];
    memcpy(joined, path, n);
    int last = last_char((const uint8_t *)path, n);
    if (n > 0 && last != '/' && last != ':' && last != 0x5C)
        joined[n++] = '/';
    memcpy(joined + n, kDictName, sizeof kDictName);
    return open_file(joined);
}

/* Repeats pread, since one call may deliver fewer bytes than asked. Reaching the end of the file
   early counts as failure. */
static int read_full(int fd, void *buf, size_t n, off_t at)
{
    size_t done = 0;
    while (done < n) {
        ssize_t got = pread(fd, (uint8_t *)buf + done, n - done, at + (off_t)done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += (size_t)got;
    }
    return done == n ? 0 : -1;
}

void rp_dict_destroy(RpDict *d)
{
    if (!d)
        return;
    rp_stream_free(d->entries);
    rp_stream_free(d->index);
    rp_stream_free(d->blocks);
    free(d->keys.records);
    free(d->keys.table);
    free(d->keys.groups1);
    free(d->keys.groups2);
    if (d->own_fd && d->fd >= 0)
        close(d->fd);
    /* Slot 0 is cleared only while it still refers to this object, so a block that has since been
       given another dictionary keeps it. */
    if (d->block && rp_getptr(d->block, 0) == d)
        rp_putptr(d->block, 0, NULL);
    free(d);
}

/* A record is 3 key bytes and a 32-bit offset, or in the 15-byte form has two more numbers before
   the offset; key[3] stays zero. Until load_index has set record_size the call fails. */
int rp_dict_read_record(RpDict *d, size_t n, RpIndexRecord *out)
{
    uint8_t raw[15];
    size_t size = d->keys.record_size;
    if (!d->index || size == 0 || n > (size_t)INT32_MAX / size)
        return -1;
    if (rp_stream_seek(d->index, (int64_t)(n * size)) != 0)
        return -1;
    if (rp_stream_read(d->index, raw, size, 1) != 1)
        return -1;
    memset(out, 0, sizeof *out);
    memcpy(out->key, raw, 3);
    if (size == 7) {
        out->offset = rp_le32(raw + 3);
    } else {
        out->x1 = rp_le32(raw + 3);
        out->x2 = rp_le32(raw + 7);
        out->offset = rp_le32(raw + 11);
    }
    return 0;
}

/* Groups neighbouring records by first key byte (groups1) and by first two (groups2). Keys
   starting B1 B1, B1 B2, B1 B2, B2 B1 give groups2 starts 0, 1, 3 with counts 1, 2, 1, and groups1
   starts 0, 2 with counts 2, 1. A groups1 start indexes groups2, a groups2 start indexes records. */
static int load_index(RpDict *d)
{
    RpKeyIndex *k = &d->keys;
    k->record_size = d->major < 2 ? 7 : 15;
    size_t count = (size_t)d->sect[1] / k->record_size;
    if (d->sect[3] == 0)
        count = 0;
    /* group and record numbers are 16-bit */
    if (count > 65536) {
        rp_error(&d->err, RP_ERR_INVALID);
        return -1;
    }
    k->records = calloc(count ? count : 1, sizeof *k->records);
    k->table = calloc(256, sizeof *k->table);
    if (count) {
        k->groups1 = calloc(count, sizeof *k->groups1);
        k->groups2 = calloc(count, sizeof *k->groups2);
    }
    if (!k->records || !k->table || (count && (!k->groups1 || !k->groups2))) {
        rp_error(&d->err, RP_ERR_NOMEM);
        return -1;
    }
    if (count == 0)
        return 0;
    if (rp_stream_seek(d->index, 0) != 0) {
        rp_error(&d->err, RP_ERR_READ);
        return -1;
    }
    size_t n = 0, n1 = 0, n2 = 0;
    int prev_b = -1, prev_t = -1;
    for (; n < count; n++) {
        RpIndexRecord *r = &k->records[n];
        if (rp_dict_read_record(d, n, r) != 0) {
            rp_error(&d->err, RP_ERR_READ);
            break;
        }
        /* A key of three FF bytes ends the list early; n stays on that record, so it is left out
           of the count. */
        if (r->key[0] == 0xFF && r->key[1] == 0xFF && r->key[2] == 0xFF)
            break;
        int b = r->key[0], t = r->key[1];
        if (b != prev_b || t != prev_t) {
            if (b != prev_b) {
                k->table[b].byte = (uint8_t)b;
                k->table[b].first_record = (uint16_t)n;
                k->table[b].group1 = (uint16_t)n1;
                k->table[b].group2 = (uint16_t)n2;
                RpGroup *g = &k->groups1[n1++];
                memcpy(g->key, r->key, 4);
                g->offset = r->offset;
                g->start = (uint16_t)n2;
                g->x1 = r->x1;
                g->x2 = r->x2;
            }
            RpGroup *g = &k->groups2[n2++];
            memcpy(g->key, r->key, 4);
            g->offset = r->offset;
            g->start = (uint16_t)n;
            g->x1 = r->x1;
            g->x2 = r->x2;
        }
        prev_b = b;
        prev_t = t;
    }
    k->count = n;
    /* Format 1 gives up its groups. The table stays, but only its first_record numbers still refer
       to something. */
    if (d->format == 1) {
        free(k->groups1);
        free(k->groups2);
        k->groups1 = k->groups2 = NULL;
        return (d->err.bits & RP_ERR_READ) ? -1 : 0;
    }
    k->ngroups1 = n1;
    k->ngroups2 = n2;
    for (size_t i = 0; i < n1; i++) {
        RpGroup *g = &k->groups1[i];
        /* A group runs up to the offset of the next one, the last to the end of the entries
           section: offsets 0, 40 and 100 in a section of 150 bytes give lengths 40, 60 and 50. */
        int64_t next = i + 1 < n1 ? k->groups1[i + 1].offset : d->sect[3];
        g->length = next - g->offset;
        g->count = (uint16_t)((i + 1 < n1 ? k->groups1[i + 1].start : n2) - g->start);
    }
    for (size_t i = 0; i < n2; i++) {
        RpGroup *g = &k->groups2[i];
        int64_t next = i + 1 < n2 ? k->groups2[i + 1].offset : d->sect[3];
        g->length = next - g->offset;
        g->count = (uint16_t)((i + 1 < n2 ? k->groups2[i + 1].start : n) - g->start);
    }
    return (d->err.bits & RP_ERR_READ) ? -1 : 0;
}

/* Whether [off, off + len) lies inside a file of the given size. */
static int section_fits(int32_t off, int32_t len, int64_t file_size)
{
    return off >= 0 && len >= 0 && (int64_t)off + len <= file_size;
}

/* A filled slot 0 answers 0 without looking at path, so the slot must be zero before the first
   call. Otherwise 1 means no memory for the object, 2 a file, header or stream that could not be
   had, 3 no memory for the index and 4 unusable content. */
int rp_dict_open(void *block, const char *path, int load)
{
    if (rp_getptr(block, 0))
        return 0;
    RpDict *d = calloc(1, sizeof *d);
    if (!d)
        return 1;
    d->self = d;
    d->block = block;
    d->fd = -1;
    rp_putptr(block, 0, d);

    int fd = open_file(path);
    if (fd < 0)
        fd = open_in_folder(path);
    if (fd < 0) {
        rp_error(&d->err, RP_ERR_OPEN);
        rp_dict_destroy(d);
        return 2;
    }
    d->fd = fd;
    d->own_fd = 1;
    if (read_full(fd, d->header, sizeof d->header, 0) != 0) {
        rp_error(&d->err, RP_ERR_OPEN);
        rp_dict_destroy(d);
        return 2;
    }

    char text[16];
    /* The header text has no terminator of its own. The text 2.10 gives major 2 and minor 10, and
       a missing minor keeps the zero from calloc. */
    memcpy(text, d->header, 4);
    text[4] = 0;
    if (sscanf(text, "%hd%*[.]%hd", &d->major, &d->minor) < 1)
        d->major = 0;
    memcpy(text, d->header + 4, 8);
    text[8] = 0;
    if (sscanf(text, "%ld", &d->date) != 1)
        d->date = 0;
    for (int i = 0; i < 6; i++)
        d->sect[i] = rp_le32(d->header + 64 + 4 * i);
    d->format = d->major < 2 ? 1 : 2;
    if (d->major >= 4) {
        rp_error(&d->err, RP_ERR_FORMAT);
        rp_dict_destroy(d);
        return 4;
    }

    struct stat st;
    int64_t file_size = fstat(fd, &st) == 0 ? (int64_t)st.st_size : 0;
    /* A dictionary without entries can still open: only the name block section is then checked and
       only its stream required. */
    int need_entries = d->sect[3] != 0;
    if (!section_fits(d->sect[4], d->sect[5], file_size) ||
        (need_entries && (!section_fits(d->sect[0], d->sect[1], file_size) ||
                          !section_fits(d->sect[2], d->sect[3], file_size)))) {
        rp_error(&d->err, RP_ERR_INVALID);
    } else {
        d->entries = rp_stream_new(fd, d->sect[2], d->sect[3], 2048);
        d->index = rp_stream_new(fd, d->sect[0], d->sect[1], 2048);
        d->blocks = rp_stream_new(fd, d->sect[4], d->sect[5], 4096);
        if (!d->blocks || (need_entries && (!d->entries || !d->index)))
            rp_error(&d->err, RP_ERR_OPEN);
    }
    /* The result needs no test, because load_index records its failures in d->err, which is read
       next. */
    if (!d->err.bits && load)
        load_index(d);

    uint32_t bits = d->err.bits;
    if (bits) {
        int status = (bits & RP_ERR_INVALID) ? 4 : (bits & RP_ERR_OPEN) ? 2 : (bits & RP_ERR_READ) ? 4
                   : (bits & RP_ERR_NOMEM) ? 3 : 4;
        rp_dict_destroy(d);
        return status;
    }
    return 0;
}

int rp_dict_seek_entries(RpDict *d, int64_t off)
{
    return d->entries ? rp_stream_seek(d->entries, off) : -1;
}

/* Takes one entry at the stream position: a zero-terminated key, then a 32-bit value. A 2-byte key
   uses 2 + 1 + 4 = 7 bytes, which leaves the stream at the next entry. On -1 parts of e may
   already be overwritten. */
int rp_dict_next_entry(RpDict *d, RpEntry *e)
{
    RpStream *s = d->entries;
    if (!s || s->pos < 0 || s->pos >= s->length)
        return -1;
    e->at = s->pos;
    size_t n = 0;
    for (;;) {
        int c = rp_stream_getc(s);
        if (c < 0)
            return -1;
        /* Stopping at 128 leaves key[128] free for the terminator. */
        if (n >= RP_KEY_MAX || c == 0)
            break;
        e->key[n++] = (uint8_t)c;
    }
    e->key[n] = 0;
    e->len = n;
    e->half = n / 2;
    memcpy(e->copy, e->key, n + 1);
    uint8_t raw[4];
    for (int i = 0; i < 4; i++) {
        int c = rp_stream_getc(s);
        if (c < 0)
            return -1;
        raw[i] = (uint8_t)c;
    }
    e->value = (uint32_t)rp_le32(raw);
    return 0;
}

/* Only main records own an alts array, so one level of freeing is enough. Clearing the struct
   makes a second call harmless. */
void rp_block_free(RpBlock *b)
{
    if (!b)
        return;
    for (size_t i = 0; i < b->nrecs; i++)
        free(b->recs[i].alts);
    free(b->recs);
    free(b->content);
    memset(b, 0, sizeof *b);
}

/* The run ends at a control byte, a half-width katakana or a Shift_JIS lead byte, all outside 20
   to 7A, so the attribute needs no stored length. */
static size_t run_attr(const uint8_t *s, size_t n)
{
    size_t i = 0;
    while (i < n && s[i] >= 0x20 && s[i] <= 0x7A)
        i++;
    return i;
}

/* Growing may move the array, so a record pointer holds only until the next push to the same
   array. On failure the old array stays in place. */
static RpNameRec *push_rec(RpNameRec **arr, size_t *count, size_t *cap, size_t growth)
{
    if (*count >= *cap) {
        size_t ncap = rp_grow_capacity(*cap, *count, growth);
        RpNameRec *na = realloc(*arr, ncap * sizeof *na);
        if (!na)
            return NULL;
        *arr = na;
        *cap = ncap;
    }
    RpNameRec *r = &(*arr)[(*count)++];
    memset(r, 0, sizeof *r);
    return r;
}

/* The content is a reading and an attribute shared by the main records, then the records
   themselves. b is cleared without being freed, so it must own nothing on entry. If memory runs
   out in the loop, b keeps what was parsed for rp_block_free to release. */
int rp_dict_read_block(RpDict *d, uint32_t off, RpBlock *b, RpErrors *err)
{
    memset(b, 0, sizeof *b);
    RpStream *s = d->blocks;
    uint8_t raw[2];
    if (!s || off > (uint32_t)INT32_MAX || rp_stream_seek(s, off) != 0 ||
        rp_stream_read(s, raw, 2, 1) != 1) {
        rp_error(err, RP_ERR_READ);
        return -1;
    }
    size_t L = (size_t)(raw[0] | raw[1] << 8);
    /* The stored length counts its own two bytes: 12 00 (hex) means 18 and leaves 16 bytes of
       content. A value below 2 gives an empty block and success. */
    size_t n = L < 2 ? 0 : L - 2;
    b->content = calloc(n + 1, 1);
    if (!b->content) {
        rp_error(err, RP_ERR_NOMEM);
        return -1;
    }
    if (n && rp_stream_read(s, b->content, 1, n) != n) {
        rp_error(err, RP_ERR_READ);
        rp_block_free(b);
        return -1;
    }
    b->length = n;
    const uint8_t *c = b->content;
    size_t yomi_len = rp_run_halfkana(c, n);
    size_t attr_len = run_attr(c + yomi_len, n - yomi_len);
    size_t pos = yomi_len + attr_len;
    int fmt2 = d->format == 2;
    while (pos < n) {
        /* Format 1 stores no category, and 3 has both bits set, so such a record meets a filter of
           1 as well as one of 2. */
        uint8_t cat = 3;
        if (fmt2)
            cat = c[pos++] & 3;
        /* In format 2, after 4 reading bytes and 1 attribute byte, the category is at 5, a 4-byte
           name at 6, the count of alternatives at 10 and the first alternative at 11. */
        size_t name_len = pos < n ? rp_run_doublebyte(c + pos, n - pos) : 0;
        RpNameRec *r = push_rec(&b->recs, &b->nrecs, &b->cap, 20);
        if (!r) {
            rp_error(err, RP_ERR_NOMEM);
            return -1;
        }
        r->name_pos = (uint32_t)pos;
        r->name_len = (uint32_t)name_len;
        r->yomi_pos = 0;
        r->yomi_len = (uint32_t)yomi_len;
        r->attr_pos = (uint32_t)yomi_len;
        r->attr_len = (uint32_t)attr_len;
        r->category = cat;
        pos += name_len;
        /* The count byte is stepped over even when the content has ended, so each round advances
           pos and the outer loop ends. */
        unsigned k = pos < n ? c[pos] : 0;
        pos++;
        size_t nalts = 0, acap = 0;
        for (unsigned a = 0; a < k && pos < n; a++) {
            uint8_t acat = 3;
            if (fmt2)
                acat = c[pos++] & 3;
            size_t yl = pos < n ? rp_run_halfkana(c + pos, n - pos) : 0;
            size_t al = pos + yl < n ? run_attr(c + pos + yl, n - pos - yl) : 0;
            RpNameRec *alt = push_rec(&r->alts, &nalts, &acap, 20);
            if (!alt) {
                rp_error(err, RP_ERR_NOMEM);
                return -1;
            }
            alt->name_pos = r->name_pos;
            alt->name_len = r->name_len;
            alt->yomi_pos = (uint32_t)pos;
            alt->yomi_len = (uint32_t)yl;
            alt->attr_pos = (uint32_t)(pos + yl);
            alt->attr_len = (uint32_t)al;
            alt->category = acat;
            r->nalts = (uint32_t)nalts;
            r->alt_cap = (uint32_t)acap;
            pos += yl + al;
        }
    }
    return 0;
}
