// The address rules of the postal engine: prefectures and counties at the
// start of an address, numbers in digits or kanji numerals, characters that
// count as the same, the recursive matcher of a dictionary key against a
// searched address, and the formatting of result lines.
//
// Everything works on NUL-terminated Shift_JIS through cursors that it moves.
// One matcher serves one engine: it reads the engine's key and search buffers
// (keyBase, searchBase) and keeps the match state of the current search.
#pragma once

namespace postal {

class AddressMatcher {
public:
    static constexpr int kPrefectureCount = 47;
    // Matcher calls one record may make: the wildcard and parenthesis branches
    // recurse, and a hostile key or search must not make that exponential.
    static constexpr int kMatchCallsPerRecord = 20000;

    AddressMatcher(bool officeMode, const char *keyBase, const char *searchBase)
        : m_officeMode(officeMode), m_keyBase(keyBase), m_searchBase(searchBase)
    {
    }

    // Matches the key (from its start) against the whole search: the match
    // of one record, with a fresh call budget.
    int matchRecord(const char *start);

    // Bytes of the prefecture at the start of text (0 for none), remembering
    // which one in prefIndex.
    int PrefectureLength(const char *text);
    static int CountyLength(const char *text);
    static int DigitValue(int character);
    static long long ParseNumber(const char *&cursor);
    int SkipToken(const char *&cursor);
    static int MatchUnitWord(const char *&cursor);
    static bool SkipSmallKe(const char *&cursor);
    static int SkipDirectionSuffix(const char *&keyCursor, const char *&searchCursor);
    static bool CharEquivalent(int keyCharacter, int searchCharacter);
    // The counterpart of a character (other kana script or paired variant), or -1.
    static int VariantChar(int character);
    bool CompareNumbers(const char *&keyCursor, const char *&searchCursor);
    int CompareUnits(const char *&keyCursor, const char *&searchCursor);
    int CompareChars(const char *&keyCursor, const char *&searchCursor);
    int MatchAddress(const char *keyPosition, const char *searchPosition);
    // Copies a result line into destination (capacity bytes), writing the
    // numbers of Hokkaido and Towada keys in full-width digits.
    static void FormatLine(char *destination, int capacity, const char *line);
    // Prefecture name of a block's number in Shift_JIS, or "" above 46.
    static const char *PrefectureName(int number);

    // Match state of the current search, which the engine reads and resets.
    int prefIndex = -1;
    bool secondPass = false;
    int bestLength = 0;
    const char *keyStart = nullptr;
    const char *matchEnd = nullptr;
    const char *restPos = nullptr;

private:
    void tail(const char *d, const char *searchCursor, int &result);

    bool m_officeMode = false;
    const char *m_keyBase = nullptr;
    const char *m_searchBase = nullptr;
    const char *altPos = nullptr;
    bool lastWasNumber = false;
    int m_matchBudget = 0;       // matcher calls the record may still make
};

} // namespace postal
