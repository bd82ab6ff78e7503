// The year roll-over of the legacy greeting columns: when the calendar year
// has moved past the book's reference year, every contact's year slots shift
// by the difference and the reference year moves with them.
#pragma once

#include <QList>

#include <memory>

class ContactXML;
namespace vp {
class ManagedObject;
} // namespace vp

class KTCMContact {
public:
    enum class RollOver { Unchanged, YearOnly, Shifted, Failed };
    // Rolls the book of the root over to currentYear. The reference year
    // never moves backwards (a clock set back changes nothing); a missing or
    // 0 year counts as currentYear and only stores it. The records are
    // fetched before anything changes, so a failed fetch leaves the year and
    // every column as they were. shiftRecords false moves only the year.
    static RollOver updateHistory(ContactXML *root, int currentYear, bool shiftRecords = true);
    // The "historyUpdate" setting of "KTEtcSettings": 1 keeps the columns as they are.
    static bool isRollOverEnabled();
};

// The same roll-over worked through in steps, for a big book whose window
// answers meanwhile: the records are fetched when it is made (a year that
// only needs storing, or none to move, is settled then), each run shifts
// some of them, and the reference year moves with the last. Until it is
// done the book holds columns of both years: what reads or changes them
// finishes it first.
class KTCMRollOverSteps {
public:
    KTCMRollOverSteps(ContactXML *root, int currentYear, bool shiftRecords);
    ~KTCMRollOverSteps();
    KTCMRollOverSteps(const KTCMRollOverSteps &) = delete;
    KTCMRollOverSteps &operator=(const KTCMRollOverSteps &) = delete;

    bool isDone() const { return m_done; }
    // Shifts records for about budgetMs (all that are left when negative).
    void run(int budgetMs);
    // What the roll-over does; final once done.
    KTCMContact::RollOver result() const { return m_result; }

private:
    ContactXML *m_root;
    int m_year;
    int m_years = 0;
    QList<vp::ManagedObject *> m_records;
    qsizetype m_next = 0;
    bool m_done = false;
    KTCMContact::RollOver m_result = KTCMContact::RollOver::Unchanged;
};
