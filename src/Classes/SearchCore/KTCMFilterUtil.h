// The fixed tables of the list filters: the ten kana rows and eight Latin
// letter groups of the syllabary filters (types 0 to 17) with their names
// and item IDs, and what a filter's target-item key ("LastName",
// "OrganizationName", "dateOfCreation" ...) stands for in the rule sets
// (field code and sub key) and on a contact (key path). Key strings compare
// exactly.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class KTCMFilterUtil {
public:
    KTCMFilterUtil() = delete;

    static constexpr int SyllabaryTypeCount = 18;

    // The row's letters (hiragana, or ASCII capitals); none outside 0 to 17.
    static std::optional<QStringList> japaneseSyllabariesBySyllabaryType(int type);
    static QStringList japaneseSyllabariesA();
    static QStringList japaneseSyllabariesK();
    static QStringList japaneseSyllabariesS();
    static QStringList japaneseSyllabariesT();
    static QStringList japaneseSyllabariesN();
    static QStringList japaneseSyllabariesH();
    static QStringList japaneseSyllabariesM();
    static QStringList japaneseSyllabariesY();
    static QStringList japaneseSyllabariesR();
    static QStringList japaneseSyllabariesW();
    static QStringList japaneseSyllabariesAlphabetAtoC();
    static QStringList japaneseSyllabariesAlphabetDtoF();
    static QStringList japaneseSyllabariesAlphabetGtoI();
    static QStringList japaneseSyllabariesAlphabetJtoL();
    static QStringList japaneseSyllabariesAlphabetMtoO();
    static QStringList japaneseSyllabariesAlphabetPtoR();
    static QStringList japaneseSyllabariesAlphabetStoU();
    static QStringList japaneseSyllabariesAlphabetVtoZ();

    // "あ行" ... "わ行", "A", "D" ... "V"; a null text outside 0 to 17.
    static QString japaneseSyllabaryStringBySyllabaryType(int type);
    // 11 + type; 11 for a type outside 1 to 17.
    static int filterItemIDBySyllabaryType(int type);

    // The field code and sub key of the rules on a target item (0 for an unknown key).
    static int searchKeyFromfilterTargetItem(const QString &key);
    static int searchSubKeyFromfilterTargetItem(const QString &key);
    // The contact key path of a target item; a null text when it has none.
    static QString targetItemFieldFromKeyString(const QString &key);
};
