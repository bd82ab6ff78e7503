/*
 * Shifts the year slots of the book's history records by the number of years passed since the
 * stored "nowYear", then stores the new year. The constructor decides what is to be done and
 * fetches the records; run does the shifting and can be called repeatedly, picking up where it
 * stopped. updateHistory does both in one call.
 */
#include "Classes/ContactManager/History/KTCMContact.h"

#include "ContactXML.h"
#include "HistoryItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QElapsedTimer>

KTCMContact::RollOver KTCMContact::updateHistory(ContactXML *root, int currentYear, bool shiftRecords)
{
    KTCMRollOverSteps steps(root, currentYear, shiftRecords);
    steps.run(-1);
    return steps.result();
}

bool KTCMContact::isRollOverEnabled()
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    // A missing setting reads as 0, so the roll-over is on by default.
    return etc.value(QStringLiteral("historyUpdate")).toInt() != 1;
}

KTCMRollOverSteps::KTCMRollOverSteps(ContactXML *root, int currentYear, bool shiftRecords)
    : m_root(root), m_year(currentYear)
{
    vp::ManagedObjectContext *context = root ? root->managedObjectContext() : nullptr;
    // Starts as done, so that after each early return below run does nothing.
    m_done = true;
    if (!context || currentYear <= 0)
        return;
    const QString key = QStringLiteral("nowYear");
    const int stored = root->valueForKey(key).toInt();
    if (stored <= 0) {
        root->setValueForKey(currentYear, key);
        m_result = KTCMContact::RollOver::YearOnly;
        return;
    }
    if (currentYear <= stored)
        return;
    if (shiftRecords) {
        auto fetched = context->executeFetchRequest(vp::FetchRequest(HistoryItem::entityName()));
        if (!fetched.ok()) {
            qWarning("The greeting columns could not be read; the book keeps the year %d: %s", stored,
                     qPrintable(fetched.error().localizedDescription()));
            m_result = KTCMContact::RollOver::Failed;
            return;
        }
        m_records = fetched.value();
    }
    // With 2023 stored and 2025 current, each record shifts by 2.
    m_years = currentYear - stored;
    m_result = m_records.isEmpty() ? KTCMContact::RollOver::YearOnly : KTCMContact::RollOver::Shifted;
    // Even without records a run is still needed, because it stores the year.
    m_done = false;
}

KTCMRollOverSteps::~KTCMRollOverSteps() = default;

void KTCMRollOverSteps::run(int budgetMs)
{
    if (m_done)
        return;
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_records.size()) {
        // A record may have been deleted between two runs.
        if (auto *record = dynamic_cast<HistoryItem *>(m_records[m_next]); record && !record->isDeleted())
            record->shiftYears(m_years);
        ++m_next;
        // The clock asked every few records: a shift is a few microseconds.
        if (budgetMs >= 0 && m_next % 64 == 0 && clock.elapsed() >= budgetMs)
            return;
    }
    // Stored last: until then the book still names the old year. If the time runs out right at
    // record 128 of 128, the next run just does this part.
    m_root->setValueForKey(m_year, QStringLiteral("nowYear"));
    m_records.clear();
    m_done = true;
}
