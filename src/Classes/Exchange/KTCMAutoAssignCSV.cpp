/*
 * Builds an assignment by scoring sampled cells and letting the candidate items choose columns in
 * turn. doAutoAssign() adds the points of each cell to a matrix with one row per candidate key and
 * one cell per column, and assign() then reads each row's maximum. The rows, the key list and the
 * scorers share one index, so their order has to match. A set of columns already taken, starting
 * with those matched by title, keeps the content pass from giving a column out twice.
 */
#include "KTCMAutoAssignCSV.h"

#include "KTCMAutoAssignScorers.h"

#include <QSet>

#include <algorithm>
#include <memory>

// The object keeps a reference to the records, so they must outlive it. Columns that no record
// reaches keep the 0 set here.
KTCMAutoAssignCSV::KTCMAutoAssignCSV(const QList<QStringList> &inputList) : m_inputList(inputList)
{
    m_points = QList<QList<int>>(autoAssignContactItemList().size(), QList<int>(SampledColumns, 0));
}

const QStringList &KTCMAutoAssignCSV::autoAssignContactItemList()
{
    // The order decides who gets a contested column. A postal code such as 123-4567 also earns a
    // phone point, for instance, but homePostCode chooses before homePhoneItems.
    static const QStringList keys{
        QStringLiteral("homePostCode"),     QStringLiteral("homePhoneItems"),       QStringLiteral("homeAddressLine1"),
        QStringLiteral("homeAddressLine2"), QStringLiteral("homeEMailItems"),       QStringLiteral("homeUrlItems"),
        QStringLiteral("compNamePronunciation"), QStringLiteral("organizationName"), QStringLiteral("jobTitle"),
        QStringLiteral("departmentLine1"),  QStringLiteral("sex"),                  QStringLiteral("dateOfBirth"),
        QStringLiteral("honorificName"),    QStringLiteral("compName"),             QStringLiteral("bloodType")};
    return keys;
}

const QHash<QString, QStringList> &KTCMAutoAssignCSV::samePointAutoAssign()
{
    static const QHash<QString, QStringList> related = [] {
        QHash<QString, QStringList> r;
        // "PhoneItems" yields homePhoneItems, officePhoneItems and etcPhoneItems under the home
        // key. The key itself comes first, so it receives the first suitable column.
        for (const char *item : {"PostCode", "PhoneItems", "AddressLine1", "AddressLine2", "EMailItems", "UrlItems"}) {
            const QString part = QString::fromLatin1(item);
            r.insert(QStringLiteral("home") + part,
                     {QStringLiteral("home") + part, QStringLiteral("office") + part, QStringLiteral("etc") + part});
        }
        r.insert(QStringLiteral("departmentLine1"), {QStringLiteral("departmentLine1"), QStringLiteral("departmentLine2")});
        return r;
    }();
    return related;
}

int KTCMAutoAssignCSV::points(const QString &key, const QString &text)
{
    return KTCMAutoAssignScorers::autoAssignInstance(key)->calculatePoint(text);
}

// Adds to the matrix without clearing it, so a second call on the same object would double the
// totals.
void KTCMAutoAssignCSV::doAutoAssign()
{
    const QStringList &keys = autoAssignContactItemList();
    std::vector<std::unique_ptr<KTCMAutoAssignBase>> scorers;
    for (const QString &key : keys)
        scorers.push_back(KTCMAutoAssignScorers::autoAssignInstance(key));
    const int records = std::min<int>(int(m_inputList.size()), SampledRecords);
    for (int r = 0; r < records; ++r) {
        const QStringList &record = m_inputList.at(r);
        // Taken anew for each record, because records may differ in length.
        const int columns = std::min<int>(int(record.size()), SampledColumns);
        for (qsizetype f = 0; f < keys.size(); ++f)
            for (int c = 0; c < columns; ++c)
                m_points[f][c] += scorers[size_t(f)]->calculatePoint(record.at(c));
    }
}

KTCSV::Assignment KTCMAutoAssignCSV::assign(const QList<QStringList> &records)
{
    // value(0) gives an empty record when there are none, so this line may stand before the
    // emptiness check.
    KTCSV::Assignment assignment = KTCSV::assignmentFromTitles(records.value(0));
    QSet<int> used; // 1-based columns
    for (const QList<int> &columns : std::as_const(assignment))
        for (int c : columns)
            used.insert(c);
    if (records.isEmpty())
        return assignment;
    KTCMAutoAssignCSV scoring(records);
    scoring.doAutoAssign();
    // The best total has to exceed this: 7 records give 3, so 4 points are needed, while 200
    // records give 25 although only 50 are sampled. It is never negative, so a row of zeros is
    // always passed over.
    const int threshold = std::min<int>(int(records.size() / 2), 25);
    const QStringList &keys = autoAssignContactItemList();
    for (qsizetype f = 0; f < keys.size(); ++f) {
        const QString &key = keys.at(f);
        if (assignment.contains(key))
            continue;
        const QList<int> &row = scoring.m_points.at(f);
        const int best = *std::max_element(row.cbegin(), row.cend());
        if (best <= threshold)
            continue;
        const QStringList targets = samePointAutoAssign().value(key, QStringList{key});
        qsizetype next = 0;
        // Walks from left to right over the columns that reach the maximum exactly. With the phone
        // maximum in columns 4 and 6, home takes 4 and office takes 6. If those columns are all
        // taken, the item gets nothing; a lower-scoring column is not tried.
        for (int c = 0; c < SampledColumns && next < targets.size(); ++c) {
            if (row.at(c) != best || used.contains(c + 1))
                continue;
            const QString &target = targets.at(next++);
            // Slot items take further columns; a single item takes this one.
            if (target.endsWith(QLatin1String("Items")))
                assignment[target].append(c + 1);
            else
                assignment[target] = {c + 1};
            used.insert(c + 1);
        }
    }
    return assignment;
}
