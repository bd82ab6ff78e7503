// After a spooled print: marks the contacts actually drawn as printed (print
// status 3) and sets the sent state of each one's greeting-history item of
// the chosen year and category. The contacts are changed one at a time on a
// timer behind a progress panel (first after a pause, then one per step, a
// last pause at the end; the pauses are the print pauses' settings), inside
// one undo group of the address book. Cancel undoes what this run changed,
// and only that.
#pragma once
#include <QList>
#include <QString>
#include <memory>

class ContactXMLItem;
class KTDEProgressPanel;
class QTimer;
namespace vp {
class UndoManager;
}

// What the print-status and history dialog chose.
struct KTDEPrintMarkChoice {
    bool isSetPrintStatusPrinted = false;
    bool isSetHistory = false;
    int selectedYear = 0;
    QString selectedCategoryName;
    int selectedHistoryValue = 1; // 1 none, 2 sent, 3 mourning; written as value - 1
};

class KTDEPrintStatusAndHistorySetter {
public:
    KTDEPrintStatusAndHistorySetter();
    ~KTDEPrintStatusAndHistorySetter();
    static std::unique_ptr<KTDEPrintStatusAndHistorySetter> setter();

    // 1 when every contact was done (or nothing was asked), 0 when cancelled.
    int runModalWindow(KTDEProgressPanel &progress, const KTDEPrintMarkChoice &choice, vp::UndoManager *undoManager,
                       const QList<ContactXMLItem *> &markItems);

    // One contact's changes (also used by online orders).
    static void markContact(ContactXMLItem &contact, const KTDEPrintMarkChoice &choice);
    // The caption key for the choice.
    static QString captionKey(const KTDEPrintMarkChoice &choice);

private:
    void setMarkAndHistory(int index);
    void scheduleTick(int index, double seconds);

    KTDEProgressPanel *m_progress = nullptr;
    KTDEPrintMarkChoice m_choice;
    QList<ContactXMLItem *> m_markItems;
    std::unique_ptr<QTimer> m_timer;
    int m_changedContacts = 0;
};
