// Full-width to half-width conversion of single units, from a table.
#pragma once

class KTDEWidthTable {
public:
    // Writes the half-width form of unit to out (one or two units: a voiced
    // katakana becomes its base and a sound mark) and returns how many; a
    // unit without a half-width form is written as it is.
    static int halfWidth(char16_t unit, char16_t out[2]);
};
