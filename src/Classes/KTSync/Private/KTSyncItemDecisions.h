// The decisions of a sync item's single-valued fields: for each field which
// side's value survives (against the previous run's result, then by the
// modification dates), recorded in the item's flags, with the surviving and
// replaced values written to the item's fresh result. The addresses are
// decided as one text per location and split back into the own lines.
// Owned by the item, which it reads and writes.
#pragma once

#include "Classes/KTSync/KTSyncItemMasters.h"

#include "Platform/Contacts/ContactsPerson.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class KTSyncItem;

class KTSyncItemDecisions {
public:
    explicit KTSyncItemDecisions(KTSyncItem &item) : m_item(item) {}
    KTSyncItemDecisions(const KTSyncItemDecisions &) = delete;
    KTSyncItemDecisions &operator=(const KTSyncItemDecisions &) = delete;

    // Names, picture, birth date, default location, addresses, organization,
    // department, job title and note.
    void prepareSync();
    // Fills the result's values (from) or before-values (to) of the location
    // that label selects (Home, Work, Other) from the person's address.
    void prepareSyncFromABAddressForKeyTargetLabel(const vp::contacts::MultiValue &addresses, const QString &label);
    void prepareSyncToABAddressForKeyTargetLabel(const vp::contacts::MultiValue &addresses, const QString &label);

    // Flags (0 own, 1 person, 2 no preference) by the dates alone, and by
    // which side still holds the last run's value.
    qint32 prv_synMasterFlagFromUpdateDate() const;
    qint32 prv_syncMasterFromStringVarnoValuePersonValue(const QString &last, const QString &own,
                                                         const QString &person) const;
    qint32 prv_syncMasterFromDateVarnoValuePersonValue(const QDateTime &last, const QDateTime &own,
                                                       const QDateTime &person) const;
    qint32 prv_syncMasterFromDataVarnoValuePersonValue(const QByteArray &last, const QByteArray &own,
                                                       const QByteArray &person) const;

private:
    // Notes on the result that the side a field's flag writes receives a
    // value (when the two sides differ).
    void prv_noteReceived(qint32 flag, bool differs) const;
    void prv_setAddressFlag(KTSyncMasters::Field field, const QString &location, const QString &abLabel);
    // The last-value rule: the answer for a missing last result or side, else
    // which side still holds the last value, else the dates.
    std::optional<qint32> prv_syncMasterFromMissingSides() const;
    // A first pairing (no last result, both sides there): the side that holds
    // a value wins over an empty one; none when both or neither hold one.
    std::optional<qint32> prv_syncMasterFromFirstPairing(bool ownEmpty, bool personEmpty) const;
    qint32 prv_syncMasterFromLastValue(bool lastEqualsOwn, bool lastEqualsPerson, bool ownEmpty,
                                       bool personEmpty) const;
    void prv_setSplitAddress(const vp::contacts::MultiValue &addresses, const QString &label, bool asBefore);

    KTSyncItem &m_item;
};
