/* The dictionary builder: a small name list in, the exact bytes of the
 * dictionary out (written here by hand, independent of the reader). */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

static int passed, failed;

#define CHECK(cond)                                                          \
    do {                                                                     \
        if (cond) {                                                          \
            passed++;                                                        \
        } else {                                                             \
            failed++;                                                        \
            fprintf(stderr, "%s:%d: CHECK(%s) failed\n", __FILE__, __LINE__, #cond); \
        }                                                                    \
    } while (0)

/* EUC-JP lines: 愛 (given name) read アイ and メグミ; 藍 as family and as
 * given name, both read アイ; 田中 (family) タナカ; 我 (family) ガ; a full
 * name (category 一般) and a name with an ASCII letter, both left out. */
static const char kNames[] =
    "\xb0\xa6,1291,1291,5000,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xcc\xbe,*,*,\xb0\xa6,\xa5\xa2\xa5\xa4,\xa5\xa2\xa5\xa4\n"
    "\xb0\xa6,1290,1290,6000,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xcc\xbe,*,*,\xb0\xa6,\xa5\xe1\xa5\xb0\xa5\xdf,\xa5\xe1\xa5\xb0\xa5\xdf\n"
    "\xcd\xf5,1290,1290,4000,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xc0\xab,*,*,\xcd\xf5,\xa5\xa2\xa5\xa4,\xa5\xa2\xa5\xa4\n"
    "\xcd\xf5,1291,1291,4500,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xcc\xbe,*,*,\xcd\xf5,\xa5\xa2\xa5\xa4,\xa5\xa2\xa5\xa4\n"
    "\xc5\xc4\xc3\xe6,1290,1290,3000,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xc0\xab,*,*,\xc5\xc4\xc3\xe6,\xa5\xbf\xa5\xca\xa5\xab,\xa5\xbf\xa5\xca\xa5\xab\n"
    "\xbb\xb3\xc5\xc4\xc2\xc0\xcf\xba,1289,1289,7000,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xb0\xec\xc8\xcc,*,*,\xbb\xb3\xc5\xc4\xc2\xc0\xcf\xba,\xa5\xe4\xa5\xde\xa5\xc0\xa5\xbf\xa5\xed\xa5\xa6,\xa5\xe4\xa5\xde\xa5\xc0\xa5\xbf\xa5\xed\xa1\xbc\n"
    "X\xc2\xc0,1291,1291,7000,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xcc\xbe,*,*,X\xc2\xc0,\xa5\xa8\xa5\xc3\xa5\xaf\xa5\xb9\xa5\xbf,\xa5\xa8\xa5\xc3\xa5\xaf\xa5\xb9\xa5\xbf\n"
    "\xb2\xe6,1290,1290,5000,\xcc\xbe\xbb\xec,\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec,\xbf\xcd\xcc\xbe,\xc0\xab,*,*,\xb2\xe6,\xa5\xac,\xa5\xac\n";

/* Key index: every prefix of one to three bytes, sorted; x1, x2 count the
 * names with category bit 0 and bit 1 under the prefix. */
static const uint8_t kIndex[] = {
    0xB1, 0x00, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  /* ｱ */
    0xB1, 0xB2, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  /* ｱｲ */
    0xB6, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0,  /* ｶ */
    0xB6, 0xDE, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0,  /* ｶﾞ */
    0xC0, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, /* ﾀ */
    0xC0, 0xC5, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, /* ﾀﾅ */
    0xC0, 0xC5, 0xB6, 1, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, /* ﾀﾅｶ */
    0xD2, 0x00, 0x00, 0, 0, 0, 0, 1, 0, 0, 0, 22, 0, 0, 0, /* ﾒ */
    0xD2, 0xB8, 0x00, 0, 0, 0, 0, 1, 0, 0, 0, 22, 0, 0, 0, /* ﾒｸ */
    0xD2, 0xB8, 0xDE, 0, 0, 0, 0, 1, 0, 0, 0, 22, 0, 0, 0, /* ﾒｸﾞ */
};
static const uint8_t kEntries[] = {
    0xB1, 0xB2, 0, 0, 0, 0, 0,             /* ｱｲ */
    0xB6, 0xDE, 0, 17, 0, 0, 0,            /* ｶﾞ */
    0xC0, 0xC5, 0xB6, 0, 25, 0, 0, 0,      /* ﾀﾅｶ */
    0xD2, 0xB8, 0xDE, 0xD0, 0, 36, 0, 0, 0, /* ﾒｸﾞﾐ */
};
/* Names in a block by cost; 藍 carries both categories; 愛 under ｱｲ lists
 * ﾒｸﾞﾐ as its alternative and the other way round. */
static const uint8_t kBlocks[] = {
    17, 0, 0xB1, 0xB2, 3, 0x97, 0x95, 0, 2, 0x88, 0xA4, 1, 2, 0xD2, 0xB8, 0xDE, 0xD0,
    8, 0, 0xB6, 0xDE, 1, 0x89, 0xE4, 0,
    11, 0, 0xC0, 0xC5, 0xB6, 1, 0x93, 0x63, 0x92, 0x86, 0,
    13, 0, 0xD2, 0xB8, 0xDE, 0xD0, 2, 0x88, 0xA4, 1, 2, 0xB1, 0xB2,
};

static uint32_t le32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

static int run(const char *tool, const char *in, const char *out, const char *date)
{
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, 1);
        execl(tool, tool, in, out, date, (char *)NULL);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: seimei_build_test <seimei_build>\n");
        return 2;
    }
    const char *tmp = getenv("TMPDIR");
    char dir[256];
    snprintf(dir, sizeof dir, "%s/seimei-test-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(dir))
        return 2;
    char in[300], out[300];
    snprintf(in, sizeof in, "%s/names.csv", dir);
    snprintf(out, sizeof out, "%s/seimei.dic", dir);
    FILE *f = fopen(in, "wb");
    fwrite(kNames, 1, sizeof kNames - 1, f);
    fclose(f);

    CHECK(run(argv[1], in, out, "20070801") == 0);
    static uint8_t got[4096];
    size_t n = 0;
    f = fopen(out, "rb");
    CHECK(f != NULL);
    if (f) {
        n = fread(got, 1, sizeof got, f);
        fclose(f);
    }
    size_t ni = sizeof kIndex, ne = sizeof kEntries, nb = sizeof kBlocks;
    CHECK(n == 256 + ni + ne + nb);
    CHECK(memcmp(got, "2.00", 4) == 0);
    CHECK(memcmp(got + 4, "20070801", 8) == 0);
    CHECK(got[48] == 2);
    CHECK(le32(got + 64) == 256 && le32(got + 68) == ni);
    CHECK(le32(got + 72) == 256 + ni && le32(got + 76) == ne);
    CHECK(le32(got + 80) == 256 + ni + ne && le32(got + 84) == nb);
    if (n == 256 + ni + ne + nb) {
        CHECK(memcmp(got + 256, kIndex, ni) == 0);
        CHECK(memcmp(got + 256 + ni, kEntries, ne) == 0);
        CHECK(memcmp(got + 256 + ni + ne, kBlocks, nb) == 0);
    }

    /* Bad input is refused without writing a dictionary. */
    char empty[300], none[300];
    snprintf(empty, sizeof empty, "%s/empty.csv", dir);
    snprintf(none, sizeof none, "%s/none.dic", dir);
    f = fopen(empty, "wb");
    fclose(f);
    CHECK(run(argv[1], empty, none, "20070801") != 0);
    CHECK(access(none, F_OK) != 0);
    CHECK(run(argv[1], in, none, "2007-08-01") != 0);
    CHECK(run(argv[1], in, "/nonexistent-folder/seimei.dic", "20070801") != 0);

    unlink(in);
    unlink(out);
    unlink(empty);
    rmdir(dir);
    printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
