// Assigns the columns of a delimited-text file to contact items without the
// user: first by column titles, then by what the columns hold. Fifteen
// candidate items score the texts of the first 50 records in each of the
// first 64 columns; an item whose best column total is above half the number
// of records (at most 25) gets that column, and the postal code, phone,
// address lines, e-mail and URL give further equally good columns to the
// office and other places, the department to its second line.
#pragma once

#include "KTCSV.h"

#include <QHash>
#include <QList>
#include <QStringList>

class KTCMAutoAssignCSV {
public:
    // How many records and columns the content pass looks at.
    static constexpr int SampledRecords = 50;
    static constexpr int SampledColumns = 64;

    explicit KTCMAutoAssignCSV(const QList<QStringList> &inputList);
    // Fills the point matrix.
    void doAutoAssign();
    // One row per candidate item, one cell per column.
    const QList<QList<int>> &autoAssignPointAry() const { return m_points; }

    // The 15 candidate item keys in their priority order.
    static const QStringList &autoAssignContactItemList();
    // The fields that equally good columns go to, in turn, by candidate key.
    static const QHash<QString, QStringList> &samePointAutoAssign();
    // The points a text gives a candidate item key (0 for other keys).
    static int points(const QString &key, const QString &text);
    // The assignment for the records: the title match, then the content pass
    // for the items and columns the titles left free.
    static KTCSV::Assignment assign(const QList<QStringList> &records);

private:
    const QList<QStringList> &m_inputList;
    QList<QList<int>> m_points;
};
