/* Shift_JIS character classes, full/half width conversion and the wildcard
 * matcher for readings. Every operation steps through its text one character
 * (one or two bytes) at a time, so a trail byte is never taken for a
 * character of its own. */
#include "rp_internal.h"

/* These one- and two-letter names serve only the table below and are undefined right after it, so
   they can't replace identifiers in later code. An entry combines every class a byte can have:
   0x41 is an upper-case letter, a hex digit and a possible trail byte at once, so a set RP_C_TRAIL
   bit does not say that the byte is a trail byte in a given text. */
#define U RP_C_UPPER
#define L RP_C_LOWER
#define D RP_C_DIGIT
#define S RP_C_SPACE
#define P RP_C_PUNCT
#define C RP_C_CNTRL
#define B RP_C_BLANK
#define X RP_C_XDIGIT
#define K RP_C_KANA
#define G RP_C_KANASIGN
#define LD RP_C_LEAD
#define TR RP_C_TRAIL
#define V RP_C_VOICED
#define SV RP_C_SEMIVOICED

/* Indexed by byte + 1; entry 0 stands for end of file. */
const uint32_t rp_ctype_table[257] = {
    0,
    /* 00-0F */ C, C, C, C, C, C, C, C, C, C | S, C | S, C | S, C | S, C | S, C, C,
    /* 10-1F */ C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C,
    /* 20-2F */ S | B, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P,
    /* 30-3F */ D | X, D | X, D | X, D | X, D | X, D | X, D | X, D | X, D | X, D | X, P, P, P, P, P, P,
    /* 40-4F */ P | TR, U | X | TR, U | X | TR, U | X | TR, U | X | TR, U | X | TR, U | X | TR, U | TR,
                U | TR, U | TR, U | TR, U | TR, U | TR, U | TR, U | TR, U | TR,
    /* 50-5F */ U | TR, U | TR, U | TR, U | TR, U | TR, U | TR, U | TR, U | TR,
                U | TR, U | TR, U | TR, P | TR, P | TR, P | TR, P | TR, P | TR,
    /* 60-6F */ P | TR, L | X | TR, L | X | TR, L | X | TR, L | X | TR, L | X | TR, L | X | TR, L | TR,
                L | TR, L | TR, L | TR, L | TR, L | TR, L | TR, L | TR, L | TR,
    /* 70-7F */ L | TR, L | TR, L | TR, L | TR, L | TR, L | TR, L | TR, L | TR,
                L | TR, L | TR, L | TR, P | TR, P | TR, P | TR, P | TR, C,
    /* 80-8F */ TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR,
                LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR,
    /* 90-9F */ LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR,
                LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR,
    /* A0-AF */ TR, G | TR, G | TR, G | TR, G | TR, G | TR, K | TR, K | TR,
                K | TR, K | TR, K | TR, K | TR, K | TR, K | TR, K | TR, K | TR,
    /* B0-BF */ K | TR, K | TR, K | TR, K | TR | V, K | TR, K | TR, K | TR | V, K | TR | V,
                K | TR | V, K | TR | V, K | TR | V, K | TR | V, K | TR | V, K | TR | V, K | TR | V, K | TR | V,
    /* C0-CF */ K | TR | V, K | TR | V, K | TR | V, K | TR | V, K | TR | V, K | TR, K | TR, K | TR,
                K | TR, K | TR, K | TR | V | SV, K | TR | V | SV, K | TR | V | SV, K | TR | V | SV, K | TR | V | SV, K | TR,
    /* D0-DF */ K | TR, K | TR, K | TR, K | TR, K | TR, K | TR, K | TR, K | TR,
                K | TR, K | TR, K | TR, K | TR, K | TR, K | TR, K | TR, K | TR,
    /* E0-EF */ LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR,
                LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR,
    /* F0-FF */ LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, LD | TR,
                LD | TR, LD | TR, LD | TR, LD | TR, LD | TR, 0, 0, 0,
};

#undef U
#undef L
#undef D
#undef S
#undef P
#undef C
#undef B
#undef X
#undef K
#undef G
#undef LD
#undef TR
#undef V
#undef SV

/* Full-width forms of 0x20 to 0x7E. */
static const uint16_t ascii_full[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, /* space ! " # $ % & ' */
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E, /* ( ) * + , - . / */
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258,
    0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, /* : ; < = > ? @ */
    0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269,
    0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273,
    0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279,
    0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165, /* [ \ ] ^ _ ` */
    0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288, 0x8289, 0x828A,
    0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294,
    0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A,
    0x816F, 0x8162, 0x8170, 0x8150, /* { | } ~ */
};

/* Full-width forms of the half-width kana and signs 0xA0 to 0xDF. */
static const uint16_t kana_full[64] = {
    0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, /* sp 。「」、・ヲァ */
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, /* ィゥェォャュョッ */
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, /* ーアイウエオカキ */
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, /* クケコサシスセソ */
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, /* タチツテトナニヌ */
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, /* ネノハヒフヘホマ */
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, /* ミムメモヤユヨラ */
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B, /* リルレロワン゛゜ */
};

/* Half-width letter of the unvoiced sound of each katakana 0x8340 to 0x8396
 * (0 for the gap at 0x837F). Hiragana use the same table. */
static const uint8_t katakana_half[87] = {
    0xA7, 0xB1, 0xA8, 0xB2, 0xA9, 0xB3, 0xAA, 0xB4, 0xAB, 0xB5, /* ァアィイゥウェエォオ */
    0xB6, 0xB6, 0xB7, 0xB7, 0xB8, 0xB8, 0xB9, 0xB9, 0xBA, 0xBA, /* カガキギクグケゲコゴ */
    0xBB, 0xBB, 0xBC, 0xBC, 0xBD, 0xBD, 0xBE, 0xBE, 0xBF, 0xBF, /* サザシジスズセゼソゾ */
    0xC0, 0xC0, 0xC1, 0xC1, 0xAF, 0xC2, 0xC2, 0xC3, 0xC3, 0xC4, 0xC4, /* タダチヂッツヅテデトド */
    0xC5, 0xC6, 0xC7, 0xC8, 0xC9, /* ナニヌネノ */
    0xCA, 0xCA, 0xCA, 0xCB, 0xCB, 0xCB, 0xCC, 0xCC, 0xCC, 0xCD, 0xCD, 0xCD, 0xCE, 0xCE, 0xCE, /* ハ..ポ */
    0xCF, 0xD0, 0x00, 0xD1, 0xD2, 0xD3, /* マミ(gap)ムメモ */
    0xAC, 0xD4, 0xAD, 0xD5, 0xAE, 0xD6, /* ャヤュユョヨ */
    0xD7, 0xD8, 0xD9, 0xDA, 0xDB, /* ラリルレロ */
    0xDC, 0xDC, 0xB2, 0xB4, 0xA6, 0xDD, 0xB3, 0xB6, 0xB9, /* ヮワヰヱヲンヴヵヶ */
};

int rp_is_fullwidth_digit(unsigned code) { return code >= 0x824F && code <= 0x8258; }
/* The code 0x837F is left out because 0x7F is never a trail byte in Shift_JIS. The remaining range
   spans exactly the 87 entries of katakana_half, so a code that passes here is a valid index after
   subtracting 0x8340. */
int rp_is_fullwidth_katakana(unsigned code) { return code >= 0x8340 && code <= 0x8396 && code != 0x837F; }
int rp_is_hiragana(unsigned code) { return code >= 0x829F && code <= 0x82F1; }
int rp_is_kanji(unsigned code) { return code >= 0x889F && code <= 0xEAA4; }

/* Gives the one-byte form of a character, or the code unchanged when it has none. Voicing is lost
   on the way: both 0x834A (カ) and 0x834B (ガ) give 0xB6, and no separate voicing mark is returned.
   Hiragana come out as half-width katakana. */
unsigned rp_full_to_half(unsigned code)
{
    if (rp_is_fullwidth_katakana(code))
        return katakana_half[code - 0x8340];
    if (rp_is_hiragana(code)) {
        /* Hiragana run in the same order as katakana but without a hole. Index 62 (み) still fits
           directly, while 0x82DE (む) has index 63, which is the gap entry, and must move to 64 to
           reach 0xD1. The last one, 0x82F1 (ん), goes from 82 to 83 and gives 0xDD. */
        unsigned idx = code - 0x829F;
        if (idx >= 63)
            idx++; /* skip the katakana gap at 0x837F */
        return katakana_half[idx];
    }
    /* No entry of ascii_full and no case of the switch lies above this limit, so kanji and other
       high codes skip the linear search. */
    if (code > 0x8396)
        return code;
    /* The position in the table is the distance from the space character: 0x8260 stands at index
       33, and 0x20 + 33 is 0x41, the letter A. The full-width space is found here as 0x20, so a
       0xA0 that rp_half_to_full widened to 0x8140 does not come back as 0xA0. */
    for (unsigned i = 0; i < 95; i++)
        if (ascii_full[i] == code)
            return 0x20 + i;
    /* These signs have their half-width forms among the kana bytes and appear neither in
       katakana_half nor in ascii_full. */
    switch (code) {
    case 0x8142: return 0xA1;
    case 0x8175: return 0xA2;
    case 0x8176: return 0xA3;
    case 0x8141: return 0xA4;
    case 0x8145: return 0xA5;
    case 0x815B: return 0xB0;
    case 0x814A: return 0xDE;
    case 0x814B: return 0xDF;
    default: return code;
    }
}

/* Bytes outside the two mapped ranges, such as control codes and 0x7F, come back unchanged. A
   result above 0xFF is therefore a two-byte character, which is how rp_half_to_full_str decides
   how many bytes to write. */
unsigned rp_half_to_full(unsigned byte)
{
    if (byte >= 0x20 && byte <= 0x7E)
        return ascii_full[byte - 0x20];
    if (byte >= 0xA0 && byte <= 0xDF)
        return kana_full[byte - 0xA0];
    return byte;
}

/* Converts up to n bytes or the first NUL and returns the bytes written, not counting the
   terminator. Output can be twice as long as the input; when it does not fit, the text ends after
   the last whole character. With size 0 nothing is written at all. */
size_t rp_half_to_full_str(const uint8_t *in, size_t n, uint8_t *out, size_t size)
{
    size_t o = 0;
    for (size_t i = 0; i < n && in[i];) {
        unsigned code;
        size_t len = rp_charlen(in, i, n);
        if (len == 2) {
            code = (unsigned)(in[i] << 8 | in[i + 1]);
        } else {
            unsigned c = in[i];
            code = rp_half_to_full(c);
            /* A voiced katakana follows directly after its plain form, so 0xB6 0xDE becomes 0x834A
               + 1 = 0x834B (ガ). ウ is the exception: the code after 0x8345 is the small ェ, so ヴ is
               given as 0x8394. A mark after a kana that can't take it is converted by itself in
               the next round. */
            if (i + 1 < n && (rp_ctype(c) & RP_C_VOICED) && in[i + 1] == 0xDE) {
                code = c == 0xB3 ? 0x8394 : code + 1;
                len = 2;
            } else if (i + 1 < n && (rp_ctype(c) & RP_C_SEMIVOICED) && in[i + 1] == 0xDF) {
                /* The ハ row has three codes per sound: plain, voiced, semi-voiced. Thus 0xCA 0xDF
                   becomes 0x836E + 2 = 0x8370 (パ). */
                code += 2;
                len = 2;
            }
        }
        i += len;
        size_t need = code > 0xFF ? 2 : 1;
        /* The comparison with >= keeps one byte for the terminator. With size 4 and two-byte
           characters, the first is stored at 0 and 1, the second would need 2 + 2 >= 4 and is
           refused, and the NUL goes to out[2]. */
        if (o + need >= size)
            break;
        if (need == 2)
            out[o++] = (uint8_t)(code >> 8);
        out[o++] = (uint8_t)code;
    }
    if (o < size)
        out[o] = 0;
    return o;
}

size_t rp_run_halfkana(const uint8_t *s, size_t n)
{
    size_t i = 0;
    while (i < n && rp_is_halfkana(s[i]))
        i++;
    return i;
}

/* Returns a length in bytes, always even. A lead byte that is the last of the n bytes has no
   partner and is not counted. */
size_t rp_run_doublebyte(const uint8_t *s, size_t n)
{
    size_t i = 0;
    while (i + 1 < n && rp_is_lead(s[i]))
        i += 2;
    return i;
}

/* Counts the equal leading bytes in whole characters only. 0x83 0x41 and 0x83 0x42 share their
   first byte but yield 0, so the result can be used to cut either text without splitting a
   character. */
size_t rp_common_prefix(const uint8_t *a, const uint8_t *b, size_t limit)
{
    size_t i = 0;
    while (i < limit && a[i] && a[i] == b[i]) {
        size_t len = rp_is_lead(a[i]) && a[i + 1] ? 2 : 1;
        if (len == 2 && (i + 2 > limit || a[i + 1] != b[i + 1]))
            break;
        i += len;
    }
    return i;
}

/* Whether the character at s (len bytes) is one of the characters of set. */
static int in_set(const uint8_t *s, size_t len, const uint8_t *set)
{
    /* The set is a NUL-terminated list that mixes one- and two-byte characters. Stepping by
       character and comparing lengths first keeps the letter H (0x48) from matching the second
       byte of the full-width question mark 0x81 0x48. */
    for (size_t k = 0; set[k];) {
        size_t sl = rp_is_lead(set[k]) && set[k + 1] ? 2 : 1;
        if (sl == len && memcmp(set + k, s, len) == 0)
            return 1;
        k += sl;
    }
    return 0;
}

/* Each wildcard counts in its half-width and its full-width form: 0x8196 is the wide star, 0x8148
   the wide question mark. set_wild has to stay the union of the other two, or rp_has_wildcard and
   rp_literal_prefix_len would disagree with wild_kind. */
static const uint8_t set_wild[] = {'*', '?', 0x81, 0x96, 0x81, 0x48, 0};
static const uint8_t set_star[] = {'*', 0x81, 0x96, 0};
static const uint8_t set_question[] = {'?', 0x81, 0x48, 0};

/* Works like strspn, but by character: the result is the length in bytes of the leading characters
   that all belong to the set. */
size_t rp_span(const uint8_t *s, const uint8_t *set)
{
    size_t i = 0;
    while (s[i]) {
        size_t len = rp_is_lead(s[i]) && s[i + 1] ? 2 : 1;
        if (!in_set(s + i, len, set))
            break;
        i += len;
    }
    return i;
}

const uint8_t *rp_find(const uint8_t *s, const uint8_t *set)
{
    for (size_t i = 0; s[i];) {
        size_t len = rp_is_lead(s[i]) && s[i + 1] ? 2 : 1;
        if (in_set(s + i, len, set))
            return s + i;
        i += len;
    }
    return NULL;
}

/* An empty string counts as stars only, since both lengths are 0. */
int rp_stars_only(const uint8_t *s)
{
    return rp_span(s, set_star) == strlen((const char *)s);
}

/* The length is in bytes and ends on a character boundary. It is 0 when the text starts with a
   wildcard. */
size_t rp_literal_prefix_len(const uint8_t *s)
{
    const uint8_t *w = rp_find(s, set_wild);
    return w ? (size_t)(w - s) : strlen((const char *)s);
}

int rp_has_wildcard(const uint8_t *s)
{
    return rp_find(s, set_wild) != NULL;
}

/* ---- wildcard matcher ---- */

enum { W_NONE = 0, W_STAR = 1, W_QUESTION = 2 };

/* Without RP_MATCH_WILDCARDS every character is literal, so literal_end runs to the end of the
   pattern and rp_wild_match becomes a plain comparison from the start. */
static int wild_kind(const uint8_t *p, size_t i, size_t lp, unsigned options)
{
    if (!(options & RP_MATCH_WILDCARDS))
        return W_NONE;
    size_t len = rp_charlen(p, i, lp);
    if (in_set(p + i, len, set_star))
        return W_STAR;
    if (in_set(p + i, len, set_question))
        return W_QUESTION;
    return W_NONE;
}

/* End of the literal run of p that starts at i. */
static size_t literal_end(const uint8_t *p, size_t i, size_t lp, unsigned options)
{
    while (i < lp && wild_kind(p, i, lp, options) == W_NONE)
        i += rp_charlen(p, i, lp);
    return i;
}

/* First character position at or after j where the n bytes of r occur in t,
 * stepping through t one character at a time; -1 when none. */
static long find_in_text(const uint8_t *t, size_t lt, size_t j, const uint8_t *r, size_t n)
{
    /* Comparing only at character starts avoids false hits: a search for 0x41 in 0x83 0x41 finds
       nothing, because j goes from 0 straight to 2. */
    while (j + n <= lt) {
        if (memcmp(t + j, r, n) == 0)
            return (long)j;
        j += rp_charlen(t, j, lt);
    }
    return -1;
}

/* Gives no verdict, only the bytes consumed of pattern and text, which the caller has to judge.
   The loop ends as soon as either side is used up, so a trailing wildcard can stay unconsumed: A*
   against A reports 1 and 1. */
void rp_wild_match(const uint8_t *p, size_t lp, const uint8_t *t, size_t lt, unsigned options,
                   size_t *pi, size_t *pj)
{
    size_t i = 0, j = 0;
    /* Counts the literal runs matched so far. It matters only when a star finds nothing to anchor
       on: after an earlier match the star may take the rest of the text. */
    unsigned runs = 0;
    while (i < lp && j < lt) {
        /* a. the literal run at i */
        size_t r = literal_end(p, i, lp, options);
        if (r > i) {
            while (i < r && j < lt) {
                size_t cl = rp_charlen(p, i, lp);
                size_t tl = rp_charlen(t, j, lt);
                /* On a mismatch i and j stay at the first differing character, so the characters
                   matched before it still count in the result. */
                if (cl != tl || memcmp(p + i, t + j, cl) != 0)
                    break;
                i += cl;
                j += cl;
            }
            if (i < r || i >= lp || j >= lt)
                break;
            runs++;
        }
        int w = wild_kind(p, i, lp, options);
        if (w == W_STAR) {
            size_t after = i + rp_charlen(p, i, lp);
            size_t s = after;
            size_t q = 0;
            /* Question marks right after the star are gathered first. They ask for at least q
               characters between the current position and the next literal, so the search below
               starts q characters further on. */
            while (s < lp && wild_kind(p, s, lp, options) == W_QUESTION) {
                q++;
                s += rp_charlen(p, s, lp);
            }
            size_t e = literal_end(p, s, lp, options);
            long found = -1;
            size_t best = 0;
            if (e > s) {
                size_t from = j, c = 0;
                for (; c < q && from < lt; c++)
                    from += rp_charlen(t, from, lt);
                size_t first = rp_charlen(p, s, lp);
                if (c < q) {
                    /* fewer than q characters left for the question marks */
                } else if (q == 0) {
                    /* ever longer beginnings of the run, each searched from j;
                       the last successful search wins */
                    for (size_t n = first;;) {
                        /* For *ABC against ABXABC, A and AB are found at 0 and ABC at 3, so the
                           match ends with everything consumed. Against ABXAC the search for ABC
                           fails, leaving AB at 0 as the last success; the next round then stops at
                           C against X. */
                        long at = find_in_text(t, lt, from, p + s, n);
                        if (at < 0)
                            break;
                        found = at;
                        best = n;
                        if (s + n >= e)
                            break;
                        n += rp_charlen(p, s + n, lp);
                    }
                } else {
                    /* only the first occurrence, q characters on or later */
                    found = find_in_text(t, lt, from, p + s, first);
                    if (found >= 0) {
                        best = first;
                        while (s + best < e) {
                            size_t n = rp_charlen(p, s + best, lp);
                            /* The length test must come before memcmp, which would otherwise read
                               beyond the text. */
                            if ((size_t)found + best + n > lt ||
                                memcmp(p + s + best, t + found + best, n) != 0)
                                break;
                            best += n;
                        }
                    }
                }
            }
            if (found >= 0) {
                /* When only part of the run was found, i now points inside it. The next round
                   compares the rest of the run at j and ends the loop there. */
                i = s + best;
                j = (size_t)found + best;
                runs++;
                continue;
            }
            /* No literal could be placed. After an earlier run the star takes the remaining text:
               A*Z against ABC gives 2 and 3, with Z left over. With no run before it, only a star
               at the end of the pattern does so; *Z against ABC stays at 0 and 0. */
            if (runs > 0) {
                i = after;
                j = lt;
            } else if (after >= lp) {
                i = lp;
                j = lt;
            }
            break;
        } else if (w == W_QUESTION) {
            /* One question mark takes one whole character, whatever its width, so a one-byte ? can
               consume a two-byte kanji. It does not count as a run. */
            i += rp_charlen(p, i, lp);
            j += rp_charlen(t, j, lt);
        }
    }
    *pi = i;
    *pj = j;
}
