/* rupelo: finds, for a reading typed in kana, the Japanese personal names
 * written in kanji that are read that way, in a name dictionary file
 * ("seimei.dic").
 *
 * Every call goes through one caller-owned parameter block of
 * RUPELO_BLOCK_SIZE bytes. The caller allocates it, clears it, fills the
 * input fields and passes its address to every call. The library hangs its
 * state in the two pointer slots of the block and writes its results into
 * the block. Offsets below are byte offsets from the start of the block;
 * integers are little-endian, pointers are 8 bytes and need not be aligned.
 *
 * Results (the name element list and everything it points to) belong to the
 * library and stay valid until the next Rupelo_Search, Rupelo_Compaction or
 * Rupelo_Close on the same block. */
#ifndef RUPELO_H
#define RUPELO_H

#include <stddef.h>
#include <stdint.h>

#if defined(RUPELO_BUILDING)
#  define RUPELO_API __attribute__((visibility("default")))
#else
#  define RUPELO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define RUPELO_BLOCK_SIZE 520

/* Open part. */
#define RUPELO_OFF_DICT_STATE    0   /* 8: library's dictionary state */
#define RUPELO_OFF_VERSION       16  /* 2 in: interface version (21 today) */
#define RUPELO_OFF_PATH_LEN      18  /* 1 in: path length; 255 = pointer at 19 */
#define RUPELO_OFF_PATH          19  /* 128 in: path bytes, or an 8-byte pointer */
#define RUPELO_PATH_MAX          128
#define RUPELO_OFF_OPEN_STATUS   148 /* 2 out: open status */
#define RUPELO_OFF_OPEN_MARK1    150 /* 1 out: 1 */
#define RUPELO_OFF_OPEN_MARK2    151 /* 1 out: 0x59 */
#define RUPELO_OFF_HEADER48      152 /* 1 out: header byte 48 (0xFF after failure) */
#define RUPELO_OFF_HEADER49      153 /* 1 out: header byte 49 (0xFF after failure) */
#define RUPELO_OFF_DICT_FLAGS    154 /* 2 out: bit 0 when header byte 48 >= 2 */
#define RUPELO_OFF_DATE_YEAR     156 /* 2 out */
#define RUPELO_OFF_DATE_MONTH    158 /* 2 out */
#define RUPELO_OFF_DATE_DAY      160 /* 2 out */
#define RUPELO_OFF_DATE_COPY     162 /* 6 out: year, month, day again */

/* Search part. */
#define RUPELO_OFF_SEARCH_STATE  264 /* 8: library's search state */
#define RUPELO_OFF_QUERY_LEN     282 /* 1 in: query length */
#define RUPELO_OFF_QUERY         283 /* 100 in: Shift_JIS reading */
#define RUPELO_QUERY_MAX         100
#define RUPELO_OFF_RESULT        384 /* 2 out: result code */
#define RUPELO_OFF_LIST          392 /* 8 out: element list (or its handle) */
#define RUPELO_OFF_MAX_ELEMS     400 /* 2 in: maximum stored; 0 = none */
#define RUPELO_OFF_COUNT         402 /* 2 out: elements in the list */
#define RUPELO_OFF_TOTAL16       404 /* 2 out: total matches, at most 65535 */
#define RUPELO_OFF_MODE          406 /* 2 in: storage mode 0..4 */
#define RUPELO_OFF_TOTAL         408 /* 8 out: total matches */
#define RUPELO_OFF_TOTAL_CAT1    416 /* 8 out */
#define RUPELO_OFF_TOTAL_CAT2    424 /* 8 out */
#define RUPELO_OFF_MATCH_KIND    432 /* 1 in: 1/'f' prefix, else whole reading */
#define RUPELO_OFF_CATEGORY      433 /* 1 in: 1, 2, else both */
#define RUPELO_OFF_AT_MAX        434 /* 1 in: 2 go on counting, 3 count only, else fail */

/* Name element fields (offsets inside an element). */
#define RUPELO_ELEM_NAME_LEN     4
#define RUPELO_ELEM_NAME         8
#define RUPELO_ELEM_YOMI_LEN     16
#define RUPELO_ELEM_YOMI         24
#define RUPELO_ELEM_ATTR_LEN     32
#define RUPELO_ELEM_ATTR         40
#define RUPELO_ELEM_ALT_COUNT    48
#define RUPELO_ELEM_ALTS         56
#define RUPELO_ELEM_CATEGORY     64
#define RUPELO_ELEM_ID           72
#define RUPELO_ELEM_TEXTS        136

/* Open status (offset 148). */
enum {
    RUPELO_OPEN_OK = 0,
    RUPELO_OPEN_NOMEM = 1,
    RUPELO_OPEN_CANNOT_READ = 2,
    RUPELO_OPEN_NOMEM_INDEX = 3,
    RUPELO_OPEN_BAD_FORMAT = 4
};

/* Search result codes (offset 384). */
enum {
    RUPELO_RESULT_OK = 0,
    RUPELO_RESULT_INVALID = 101,
    RUPELO_RESULT_NONE = 102,
    RUPELO_RESULT_LIMIT = 103,
    RUPELO_RESULT_NOMEM = 104,
    RUPELO_RESULT_READ_ERROR = 105
};

/* Block interface. */
RUPELO_API int32_t Rupelo_Open(void *block);
RUPELO_API int32_t Rupelo_Search(void *block);
RUPELO_API int32_t Rupelo_Close(void *block);
RUPELO_API int32_t Rupelo_Compaction(void *block);

/* Access to results stored in handles (storage modes 3 and 4); for modes 0
 * to 2 the list and element locks hand back what they are given. */
RUPELO_API void *Rupelo_PNameElemList_Lock(void *block, void *list, int32_t lock);
RUPELO_API void *Rupelo_PNameElement_Lock(void *block, void *element, int32_t lock);
RUPELO_API void *Rupelo_PNameStr_Lock(void *block, void *text, int32_t *length);
RUPELO_API void *PNameSearch_PNameElemList_Lock(void *block, void *slot, void *list, int32_t lock);
RUPELO_API void *PNameSearch_PNameElement_Lock(void *block, void *slot, void *element, int32_t lock);
RUPELO_API void *PNameSearch_PNameStr_Lock(void *block, void *slot, void *text, int32_t *length);

/* Handle interface: the block kept by the library.
 * Open request: version (8 bytes) at 0, path length at 8, path at 16 (128);
 * outputs at 144, 152, 160, 168, 176 (8 bytes each).
 * Search request: query length at 0, query at 8 (100), maximum at 112 (2);
 * outputs: count at 120, total at 128, category counts at 160 and 168;
 * with version 20 or more, inputs at 136, 144, 152 (one byte each).
 * Name output: name length 8, name 16 (100), reading length 120,
 * reading 128 (100), attribute length 232, attribute 240 (100),
 * alternative count 344, category bits 352 (version 20 or more). */
#define RUPELO_HOPEN_SIZE   184
#define RUPELO_HSEARCH_SIZE 176
#define RUPELO_HNAME_SIZE   360
RUPELO_API uint32_t HRupelo_Open(void *request, void **handle);
RUPELO_API int32_t HRupelo_Search(void *handle, void *request);
RUPELO_API int32_t HRupelo_GetYomi(void *handle, int32_t n, int32_t m, void *output);
RUPELO_API int32_t HRupelo_GetName(void *handle, int32_t n, void *output);
RUPELO_API int32_t HRupelo_Compaction(void *handle);
RUPELO_API int32_t HRupelo_Close(void *handle);

#ifdef __cplusplus
}
#endif

#endif
