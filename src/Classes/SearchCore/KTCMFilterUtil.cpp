// The syllabary rows and the target-item table of the list filters.
#include "KTCMFilterUtil.h"

#include <QHash>

namespace {

// Splits the text into one string per UTF-16 unit, in the order written, so u"やゆよ" gives three
// entries. This holds only for letters that fit in one unit, as all the rows below do; a character
// outside that range would be split into two surrogate halves.
QStringList letters(const char16_t *text)
{
    QStringList out;
    for (const QChar c : QString::fromUtf16(text))
        out << QString(c);
    return out;
}

struct TargetItem {
    // Not unique: the eight keys from "PostCode" to "URLItems" share 31, and only subKey tells
    // them apart.
    int searchKey;
    int subKey;
    // Points at a string literal, so nothing owns or frees it.
    const char *keyPath; // nullptr: none
};

// The table is built on the first call and lives until the program ends, so the iterators the
// lookups below take from it stay valid. Lookup respects case: "LastName" is found, "lastName" is
// not.
const QHash<QString, TargetItem> &targetItems()
{
    static const QHash<QString, TargetItem> table = {
        {QStringLiteral("LastName"), {5, 0, "lastName"}},
        {QStringLiteral("FirstName"), {6, 0, "firstName"}},
        {QStringLiteral("MiddleName"), {7, 0, "middleName"}},
        {QStringLiteral("LastNamePronunciation"), {63, 0, "lastNamePronunciation"}},
        {QStringLiteral("FirstNamePronunciation"), {10, 0, "firstNamePronunciation"}},
        {QStringLiteral("OrganizationName"), {64, 0, "organizationName"}},
        {QStringLiteral("OrganizationNamePronunciation"), {14, 0, "organizationNamePronunciation"}},
        {QStringLiteral("DepartmentLine1"), {15, 0, "departmentLine1"}},
        {QStringLiteral("DepartmentLine2"), {16, 0, "departmentLine2"}},
        {QStringLiteral("JobTitle"), {17, 0, "jobTitle"}},
        {QStringLiteral("MemoLine1"), {36, 0, "memoLine1"}},
        {QStringLiteral("MemoLine2"), {37, 0, "memoLine2"}},
        {QStringLiteral("MemoLine3"), {38, 0, "memoLine3"}},
        {QStringLiteral("MemoLine4"), {39, 0, "memoLine4"}},
        {QStringLiteral("MemoLine5"), {40, 0, "memoLine5"}},
        {QStringLiteral("AppendixInf1"), {42, 0, "appendixInf1"}},
        {QStringLiteral("AppendixInf2"), {43, 0, "appendixInf2"}},
        {QStringLiteral("AppendixInf3"), {44, 0, "appendixInf3"}},
        {QStringLiteral("Hobby"), {56, 0, "hobby"}},
        {QStringLiteral("Personality"), {57, 0, "personality"}},
        {QStringLiteral("PostCode"), {31, 7, nullptr}},
        {QStringLiteral("AddressLine1"), {31, 23, nullptr}},
        {QStringLiteral("AddressLine2"), {31, 11, nullptr}},
        {QStringLiteral("AddressLine3"), {31, 12, nullptr}},
        {QStringLiteral("PhoneItems"), {31, 13, nullptr}},
        {QStringLiteral("InstantMessageItems"), {31, 14, nullptr}},
        {QStringLiteral("EMailItems"), {31, 15, nullptr}},
        {QStringLiteral("URLItems"), {31, 16, nullptr}},
        {QStringLiteral("dateOfCreation"), {47, 0, nullptr}},
        {QStringLiteral("lastUpdate"), {48, 0, nullptr}},
    };
    return table;
}

// Indexed by type, in the same order as the row functions in japaneseSyllabariesBySyllabaryType; a
// change of order in one needs the same change in the other. A Latin group is named by its first
// letter: type 11 is "D" and its letters are D, E, F.
const char *const kRowNames[KTCMFilterUtil::SyllabaryTypeCount] = {
    "あ行", "か行", "さ行", "た行", "な行", "は行", "ま行", "や行", "ら行", "わ行",
    "A", "D", "G", "J", "M", "P", "S", "V"};

} // namespace

// Rows hold base letters only: "が" or a small "ぁ" is in none of them, so a caller that needs those
// must map them to a base letter first.
QStringList KTCMFilterUtil::japaneseSyllabariesA() { return letters(u"あいうえお"); }
QStringList KTCMFilterUtil::japaneseSyllabariesK() { return letters(u"かきくけこ"); }
QStringList KTCMFilterUtil::japaneseSyllabariesS() { return letters(u"さしすせそ"); }
QStringList KTCMFilterUtil::japaneseSyllabariesT() { return letters(u"たちつてと"); }
QStringList KTCMFilterUtil::japaneseSyllabariesN() { return letters(u"なにぬねの"); }
QStringList KTCMFilterUtil::japaneseSyllabariesH() { return letters(u"はひふへほ"); }
QStringList KTCMFilterUtil::japaneseSyllabariesM() { return letters(u"まみむめも"); }
// Rows differ in length: three letters here, five in the other kana rows.
QStringList KTCMFilterUtil::japaneseSyllabariesY() { return letters(u"やゆよ"); }
QStringList KTCMFilterUtil::japaneseSyllabariesR() { return letters(u"らりるれろ"); }
QStringList KTCMFilterUtil::japaneseSyllabariesW() { return letters(u"わゐゑをん"); }
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetAtoC() { return letters(u"ABC"); }
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetDtoF() { return letters(u"DEF"); }
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetGtoI() { return letters(u"GHI"); }
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetJtoL() { return letters(u"JKL"); }
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetMtoO() { return letters(u"MNO"); }
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetPtoR() { return letters(u"PQR"); }
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetStoU() { return letters(u"STU"); }
// Five letters, so that seven groups of three and this one cover all 26.
QStringList KTCMFilterUtil::japaneseSyllabariesAlphabetVtoZ() { return letters(u"VWXYZ"); }

std::optional<QStringList> KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(int type)
{
    using Row = QStringList (*)();
    // Holds functions, not lists, so a call builds just the row it asks for.
    static const Row rows[SyllabaryTypeCount] = {
        japaneseSyllabariesA, japaneseSyllabariesK, japaneseSyllabariesS, japaneseSyllabariesT,
        japaneseSyllabariesN, japaneseSyllabariesH, japaneseSyllabariesM, japaneseSyllabariesY,
        japaneseSyllabariesR, japaneseSyllabariesW, japaneseSyllabariesAlphabetAtoC,
        japaneseSyllabariesAlphabetDtoF, japaneseSyllabariesAlphabetGtoI, japaneseSyllabariesAlphabetJtoL,
        japaneseSyllabariesAlphabetMtoO, japaneseSyllabariesAlphabetPtoR, japaneseSyllabariesAlphabetStoU,
        japaneseSyllabariesAlphabetVtoZ};
    // Must come before the indexing below, which has no check of its own.
    if (type < 0 || type >= SyllabaryTypeCount)
        return std::nullopt;
    return rows[type]();
}

QString KTCMFilterUtil::japaneseSyllabaryStringBySyllabaryType(int type)
{
    if (type < 0 || type >= SyllabaryTypeCount)
        return {};
    return QString::fromUtf8(kRowNames[type]);
}

int KTCMFilterUtil::filterItemIDBySyllabaryType(int type)
{
    // Type 1 gives 12 and type 17 gives 28. Type 0 shares 11 with types out of range, so 11 alone
    // does not prove that the type was valid.
    return type >= 1 && type < SyllabaryTypeCount ? 11 + type : 11;
}

int KTCMFilterUtil::searchKeyFromfilterTargetItem(const QString &key)
{
    const auto it = targetItems().constFind(key);
    // No row has search key 0, so 0 always means an unknown key.
    return it == targetItems().constEnd() ? 0 : it->searchKey;
}

int KTCMFilterUtil::searchSubKeyFromfilterTargetItem(const QString &key)
{
    const auto it = targetItems().constFind(key);
    // Here 0 is ambiguous: "LastName" gives it as well as an unknown key. The search key tells the
    // two apart.
    return it == targetItems().constEnd() ? 0 : it->subKey;
}

QString KTCMFilterUtil::targetItemFieldFromKeyString(const QString &key)
{
    const auto it = targetItems().constFind(key);
    // The end test comes first because the end iterator must not be dereferenced. A known key
    // without a path, such as "PostCode" or "lastUpdate", gives the same null text as an unknown
    // one.
    if (it == targetItems().constEnd() || !it->keyPath)
        return {};
    return QString::fromLatin1(it->keyPath);
}
