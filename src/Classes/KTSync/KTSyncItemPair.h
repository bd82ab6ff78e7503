// An archived pair of slot identifiers: the own slot's stable id and the id of
// the matching entry of a desktop address-book multi-value.
#pragma once

#include <QMetaType>
#include <QString>

class KTSyncItemPair {
public:
    KTSyncItemPair() = default;
    KTSyncItemPair(qint64 varnoID, QString addressbookID) : m_varnoID(varnoID), m_addressbookID(std::move(addressbookID)) {}
    static KTSyncItemPair pairWithVarnoIDAddressbookID(qint64 varnoID, const QString &addressbookID)
    {
        return {varnoID, addressbookID};
    }

    qint64 varnoID() const { return m_varnoID; }
    const QString &addressbookID() const { return m_addressbookID; }
    // "varnoID : %ld addressbookID : %@".
    QString description() const;

    bool operator==(const KTSyncItemPair &) const = default;

private:
    qint64 m_varnoID = 0;
    QString m_addressbookID;
};

Q_DECLARE_METATYPE(KTSyncItemPair)
