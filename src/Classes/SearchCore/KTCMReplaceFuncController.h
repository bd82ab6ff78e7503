// The find-and-replace engine over the contacts of one address book: it
// copies the searched fields of the contacts (their own texts, their slot,
// joint-name and history objects) on the main thread, finds the text in that
// copy on any thread, and writes replacements on the main thread, each only
// where the stored text is still the one searched, only into fields of the
// replaceable list, and cut to the field's limit with the cut reported.
//
// Targets are those of KTCMReplaceItem. History entries are read greeting
// entries by category order, newest year first, other entries newest first.
// After replacing in history entries "KTCMHistoryDataDidChanged" is posted
// once (object: the address-book window controller given at creation).
#pragma once

#include "KTCMSerachResultForReplace.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ContactXMLItem;
namespace vp {
class ManagedObjectContext;
}

inline constexpr const char *KTCMHistoryDataDidChangedNotification = "KTCMHistoryDataDidChanged";

// What the replacements of one engine did.
struct KTCMReplaceReport {
    int replacedCount = 0;
    QStringList cutFields;      // "<name> <field>" of texts cut to their field's limit
    int changedSinceSearch = 0; // results left alone: the text changed or its object went
};

class KTCMReplaceFuncController {
public:
    enum class Outcome { Replaced, ReplacedAndCut, ChangedSinceSearch, NotReplaceable, NoResult };

    KTCMReplaceFuncController(const QList<ContactXMLItem *> &targetContactXMLItems, const QVariantList &targetStrAry,
                              bool isDistinguishedCharType, bool isDistinguishedFirmName, const void *targetWindow);

    // Main thread: the searched fields with their texts, in search order.
    QList<KTCMSerachResultForReplace> searchedFields() const;
    // Any thread: the fields in which the text occurs, with its ranges.
    // *foldedFirmNames tells whether company types were folded.
    static QList<KTCMSerachResultForReplace> findOccurrences(const QList<KTCMSerachResultForReplace> &fields,
                                                             const QString &findText, bool isDistinguishedCharType,
                                                             bool isDistinguishedFirmName, bool *foldedFirmNames);
    void setFoundResults(const QList<KTCMSerachResultForReplace> &results, bool foldedFirmNames);
    // Both steps on the calling (main) thread.
    void search(const QString &findText);

    // Main thread. replace: the result at the replace index (the index stays).
    Outcome replace(const QString &replacement);
    void replaceAll(const QString &replacement);
    const KTCMReplaceReport &report() const { return m_report; }

    const QList<KTCMSerachResultForReplace> &foundResults() const { return m_results; }
    int replaceIndex() const { return m_replaceIndex; }
    void setReplaceIndex(int index) { m_replaceIndex = index; }
    const QList<ContactXMLItem *> &targetContactXMLItems() const { return m_contacts; }
    const QVariantList &targetStrAry() const { return m_targets; }
    const void *targetWindow() const { return m_window; }
    bool isDistinguishedCharType() const { return m_charType; }
    bool isDistinguishedFirmName() const { return m_firmName; }
    bool isFoldedFirmNames() const { return m_folded; }

    // The result at the replace index, for the confirmation.
    QString currentReplaceTargetName() const;
    QString currentReplaceTargetItemName() const;
    QString currentBeforeReplaceStrWithoutNewLineChar() const;
    QString currentAfterReplaceStrWithoutNewLineChar(const QString &replacement) const;

private:
    Outcome replaceResult(const KTCMSerachResultForReplace &result, const QString &replacement, bool *history);
    void postHistoryChanged() const;

    QList<ContactXMLItem *> m_contacts;
    QVariantList m_targets;
    QList<KTCMSerachResultForReplace> m_results;
    int m_replaceIndex = 0;
    const void *m_window = nullptr;
    vp::ManagedObjectContext *m_context = nullptr;
    bool m_charType = false;
    bool m_firmName = false;
    bool m_folded = false;
    KTCMReplaceReport m_report;
};
