// The year roll-over of the legacy greeting columns: when the calendar year
// has moved past the book's reference year, every contact's year slots shift
// by the difference and the reference year moves with them.
#pragma once

class ContactXML;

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
