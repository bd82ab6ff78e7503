// The column vocabulary of the contact list: for every identifier its cell
// kind, whether it is edited in place, its longest text and its default
// width; the print-status items; the columns that take roman input.
#pragma once

#include <QString>
#include <QStringList>

enum class KTCMCellKind {
    Text,           // plain text
    ReadOnlyText,
    StarCheckBox,   // "checkMark"
    CheckBox,       // "occupationToPrint"
    PrintStatus,    // pop-up of the print statuses
    Location,       // pop-up of the location titles
    Folder,         // pop-up of the folder names
    BloodType,      // pop-up of the blood types, then "選択なし"
    LegacyMark,     // pop-up of a legacy greeting mark
    PostCode,       // text with the postal-code look-up button
    AddressLine1,   // text with the address look-up button
    Combo,          // slot values of a multi-value item
    Date,           // "yyyy/MM/dd", edited
    DateTime,       // "yyyy/MM/dd HH:mm:ss", read only
    History,        // supplied by the history columns
};

struct KTCMColumnInfo {
    KTCMCellKind kind = KTCMCellKind::Text;
    bool editable = true;
    int maxLength = 0; // 0: no limit
    int defaultWidth = 30;
};

class KTCMContactListColumns {
public:
    static KTCMColumnInfo columnInfo(const QString &identifier);
    // Legacy greeting columns: "rireki" + year slot + side + kind or "Memo".
    static bool isLegacyMarkIdentifier(const QString &identifier);
    static bool isLegacyMemoIdentifier(const QString &identifier);
    static QStringList legacyMarkTitles(const QString &identifier);
    // Whether a header click sorts by the column: not the slot columns
    // (phone, e-mail, messaging, URL, social) nor the fax columns.
    static bool hasSortPrototype(const QString &identifier);
    // The key a column sorts by: "historyItem." + the identifier for the
    // legacy greeting columns, the identifier for every other.
    static QString sortKeyForIdentifier(const QString &identifier);
    static bool isCheckboxColumnWithIdentifier(const QString &identifier);
    static bool isComboboxColumnWithIdentifier(const QString &identifier);
    // Postal codes, slot columns, fax and dates take roman input.
    static bool isColumnIsApplyKeyScriptRoman(const QString &identifier);

    // The print-status pop-up: titles "印刷する", "印刷しない", "印刷済" with tags 1, 2, 3.
    static const QStringList &printStatusTitles();
    static int tagNumberOfTitle(const QString &title);
    // Pop-up index of a stored status (-1 for none) and the status of an index (0 for none).
    static int printStatusIndex(qint64 status);
    static qint64 printStatusForIndex(int index);
};
