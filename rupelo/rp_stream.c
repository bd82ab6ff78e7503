/* Section streams: a buffered read window on one section of the dictionary
 * file. A stream never reads outside its section, and every read is
 * positioned explicitly, so a damaged offset can only make reads fail. */
#include "rp_internal.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

/* Reads nothing yet; the position starts at 0 through calloc. The descriptor stays the caller's:
   rp_stream_free does not close it. */
RpStream *rp_stream_new(int fd, int64_t offset, int64_t length, size_t bufsize)
{
    if (fd < 0 || offset < 0 || length < 0 || bufsize == 0)
        return NULL;
    RpStream *s = calloc(1, sizeof *s);
    if (!s)
        return NULL;
    s->buf = malloc(bufsize);
    if (!s->buf) {
        free(s);
        return NULL;
    }
    s->fd = fd;
    s->offset = offset;
    s->length = length;
    s->size = bufsize;
    s->need_seek = 1;
    return s;
}

void rp_stream_free(RpStream *s)
{
    if (!s)
        return;
    free(s->buf);
    free(s);
}

static void drop(RpStream *s)
{
    s->rd = 0;
    s->avail = 0;
}

/* Makes at least k bytes available when the section holds them; 0 when it
 * does, -1 otherwise. */
static int refill(RpStream *s, size_t k)
{
    /* buf[rd] is always the byte at section position pos, with avail unread bytes from there on.
       Every change to one of the three has to keep this true. */
    if (s->avail >= k)
        return 0;
    /* Moving the unread bytes to the front makes room, but gives up the bytes before pos that a
       backward seek could have reused. */
    if (s->rd > 0) {
        memmove(s->buf, s->buf + s->rd, s->avail);
        s->rd = 0;
    }
    if (s->size < k) {
        uint8_t *nb = realloc(s->buf, k);
        if (!nb) {
            drop(s);
            return -1;
        }
        s->buf = nb;
        s->size = k;
    }
    if (s->pos < 0)
        return -1;
    while (s->avail < k) {
        int64_t next = s->pos + (int64_t)s->avail;
        if (next >= s->length)
            return -1;
        /* Fills all free space rather than just k bytes, so later reads need no file access, but
           stops at the section end: with length 10, next 8 and 6 bytes free, room becomes 2. */
        int64_t room = (int64_t)(s->size - s->avail);
        if (room > s->length - next)
            room = s->length - next;
        ssize_t got;
        do {
            got = pread(s->fd, s->buf + s->avail, (size_t)room, (off_t)(s->offset + next));
        } while (got < 0 && errno == EINTR);
        s->file_reads++;
        if (got <= 0) {
            s->need_seek = 1;
            return -1;
        }
        s->need_seek = 0;
        s->avail += (size_t)got;
    }
    return 0;
}

/* A target inside the buffer only moves rd. With pos 100, rd 20 and avail 30 the buffer covers 80
   to 130, and seeking to 90 gives rd 10 and avail 40. A negative target is stored, so reads fail
   until a new absolute seek. */
int rp_stream_seek(RpStream *s, int64_t p)
{
    int64_t buf_start = s->pos - (int64_t)s->rd;
    int64_t buf_end = s->pos + (int64_t)s->avail;
    if (s->pos >= 0 && p >= buf_start && p <= buf_end && s->avail + s->rd > 0) {
        size_t total = s->rd + s->avail;
        s->rd = (size_t)(p - buf_start);
        s->avail = total - s->rd;
        s->pos = p;
        return 0;
    }
    drop(s);
    s->pos = p;
    s->need_seek = 1;
    return p < 0 ? -1 : 0;
}

int rp_stream_seek_rel(RpStream *s, int64_t d)
{
    if (s->pos < 0)
        return -1;
    return rp_stream_seek(s, s->pos + d);
}

int rp_stream_seek_end(RpStream *s)
{
    drop(s);
    s->pos = s->length;
    s->need_seek = 1;
    return 0;
}

/* Returns the number of whole items. An incomplete last item is not copied, and pos stays at its
   start. */
size_t rp_stream_read(RpStream *s, void *out, size_t size, size_t n)
{
    uint8_t *o = out;
    size_t done = 0;
    if (size == 0)
        return 0;
    s->need_seek = 1;
    while (done < n) {
        if (s->avail < size && refill(s, size) != 0)
            break;
        size_t whole = s->avail / size;
        if (whole > n - done)
            whole = n - done;
        memcpy(o + done * size, s->buf + s->rd, whole * size);
        s->rd += whole * size;
        s->avail -= whole * size;
        s->pos += (int64_t)(whole * size);
        done += whole;
    }
    return done;
}

int rp_stream_getc(RpStream *s)
{
    s->need_seek = 1;
    if (refill(s, 1) != 0)
        return -1;
    int c = s->buf[s->rd];
    s->rd++;
    s->avail--;
    s->pos++;
    return c;
}
