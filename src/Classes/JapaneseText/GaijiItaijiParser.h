// The variant-character dictionary: each line one group of variant forms,
// stored under its first character.
#pragma once

#include "Classes/JapaneseText/GaijiDicParser.h"

class GaijiItaijiParser : public GaijiDicParser {
public:
    // The group stored under the character; otherwise the first group (in the
    // file's order) that contains it; otherwise the empty text. An empty key
    // finds nothing.
    QString findData(const QString &character) const override;
};
