// The search behind the code panel: the candidates of a postal code
// (addresses and large business offices) and the one chosen among them.
// Without a panel the first candidate is the one chosen, as in a silent
// look-up; the code panel (a UI class over this one) shows the list and lets
// the user choose.
#pragma once

#include "Classes/JapaneseText/PostalLUDic.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class LUZipSearch {
public:
    LUZipSearch();
    virtual ~LUZipSearch();
    LUZipSearch(const LUZipSearch &) = delete;
    LUZipSearch &operator=(const LUZipSearch &) = delete;

    // Searches (fewer digits, down to three, while nothing is found) and
    // returns the status: 0 candidates found, -1 none.
    int setZipDic(const QString &digits, LUDic *service);
    // Hands out the chosen candidate into the out-strings that are given.
    int statusWithZipAddrOffice(QString *zip, QString *addr, QString *office);
    LUCandidateList lookup(const QString &digits);

    QString zipAtIndex(int row) const;
    QString addrAtIndex(int row) const;
    QString officeAtIndex(int row) const;
    bool isSeireiKey(const QString &address, const QString &prefecture) const;

    // Table data source; columns "addr", "majoroffice", any other the code.
    int numberOfRowsInTableView() const { return int(m_array.size()); }
    QString tableViewObjectValueForTableColumnRow(const QString &column, int row) const;

    const LUCandidateList &candidates() const { return m_array; }
    int lookupStatus() const { return m_lookupStatus; }

protected:
    // The row chosen: the first one unless a panel says otherwise (-1 none).
    virtual int selectedRow() const { return 0; }

    LUCandidateList m_array;
    QString m_inputZip;
    int m_lookupStatus = -1;
    LUDic *m_dic = nullptr;
    mutable std::optional<QVariantMap> m_cities; // the designated cities, once asked for
};
