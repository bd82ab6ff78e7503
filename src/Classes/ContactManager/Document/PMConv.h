/* The old-address converter: PMConv_Open, PMConv_Search and PMConv_Close over
 * one caller-owned, zeroed parameter block of PMCONV_BLOCK_SIZE bytes.
 *
 * Block fields (byte offsets):
 *   0   uint8    length of the dictionary path in bytes
 *   1   char[128] dictionary path, UTF-8, NUL-terminated (at most 127 bytes)
 *   129 int16    out of PMConv_Open: 0 opened, anything else not opened
 *   143 int16    set to 30 by the caller before opening
 *   153 uint8    length of the query in bytes
 *   154 char*    query: the address to convert, a Shift_JIS C string
 *   162 int16    0 before each search
 *   164 char*    an empty C string before each search
 *   172 int32    out of PMConv_Search: 0 when the candidates may be offered
 *   200 void*    the converter's own state (opaque)
 *   268 uint32   out of PMConv_Search: number of candidates
 *   272 char**   out of PMConv_Search: the candidate records
 *
 * A candidate record is byte-packed: offset 0 uint32 the number of query bytes
 * the dictionary's old address covers; 37, 46, 55, 64, 73 pointers to
 * Shift_JIS C strings (postal code, prefecture, city, district, rest); 81
 * uint8 kind (2 = a business postal code of one office); 84 pointer to the
 * office name. Records and strings belong to the converter until the next
 * search or the close.
 *
 * The dictionary is a UTF-8 text file built by tools/pmconv: a first line
 * "VPPMCONV 1", then one tab-separated line per conversion:
 *   old address, postal code, prefecture, city, district, rest, kind, office
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define PMCONV_BLOCK_SIZE 280

int PMConv_Open(unsigned char *block);
int PMConv_Search(unsigned char *block);
void PMConv_Close(unsigned char *block);

#ifdef __cplusplus
}
#endif
