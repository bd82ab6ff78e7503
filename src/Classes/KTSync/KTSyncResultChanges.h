// The change rows of a sync result that the confirmation shows: two columns
// per updated field (the before- and after-texts), and one row per added or
// removed slot value (label, value, side). The updated rows are rebuilt from
// the result's before- and after-values; the item's slot sync adds the others.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class KTSyncResult;

class KTSyncResultChanges {
public:
    // The labels of the sync item that the change rows use.
    struct ItemLabels {
        QString lastNamePronunciationLabel;
        QString firstNamePronunciationLabel;
        QString middleNamePronunciationLabel;
        QString departmentLabel;
        QString jobTitleLable;
        QString appendixInf1Label;
    };

    const QList<QStringList> &updateList() const { return m_updateList; }
    QList<QStringList> &addList() { return m_addList; }
    QList<QStringList> &removeList() { return m_removeList; }
    bool isUpdate() const { return !m_updateList.isEmpty() || !m_addList.isEmpty() || !m_removeList.isEmpty(); }

    // What each side of a pair receives: the single-valued fields the item
    // writes to it (noted by the item's decisions) and the slot values added
    // to it (its add rows).
    enum class Side { Own, Contacts };
    void noteFieldReceived(Side side) { ++(side == Side::Own ? m_fieldsToOwn : m_fieldsToContacts); }
    int receivedCount(Side side) const;

    // Rebuilds the updated rows from the result's before- and after-values.
    void buildUpdateList(const KTSyncResult &result, const ItemLabels &labels);
    static void updateUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                 const QString &label);
    // The rows of an address, compared in its address form.
    static void updateAddressUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                        const QString &label);
    static void updateNumericUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                        const QString &label);

    // The text without hyphen-like characters; only its full-width digits.
    static QString removeHyphenCharacters(const QString &text);
    static QString zenkakuNumericCharacters(const QString &text);
    // The comparison form of change rows (case, spaces, width, kana folded).
    static QString comparisonForm(const QString &text);
    // The comparison form of an address, also without the blanks and breaks
    // between its parts and the hyphens and dashes of its numbers
    // ("600-8216" and "6008216" are one code; "宮城県 / 仙台市" and
    // "宮城県仙台市" one line). A missing value stays missing.
    static QString addressComparisonForm(const QString &address);
    // A birthday as the change rows show it: the calendar year, month and day,
    // without the omitted-year mark ("1604-").
    static QString birthdayText(const QDateTime &date);

private:
    QList<QStringList> m_updateList, m_addList, m_removeList;
    int m_fieldsToOwn = 0;
    int m_fieldsToContacts = 0;
};
