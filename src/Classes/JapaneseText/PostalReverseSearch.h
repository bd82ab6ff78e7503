// The search behind the reverse panel: the postal-code candidates of an
// address or of a large business office's name and the one chosen among them.
// Without a panel the first candidate is the one chosen, as in a silent
// look-up; the reverse panel (a UI class over this one) shows the list and
// lets the user search again and choose.
#pragma once

#include "Classes/JapaneseText/PostalLUDic.h"

#include <QString>

class LUReverseSearch {
public:
    LUReverseSearch();
    virtual ~LUReverseSearch();
    LUReverseSearch(const LUReverseSearch &) = delete;
    LUReverseSearch &operator=(const LUReverseSearch &) = delete;

    void setAddrOfficeDic(const QString &addr, const QString &office, LUDic *service);
    void lookupReverseOffice(const QString &addr, const QString &office);
    // The status of the look-up; the chosen code into zip when given.
    int statusWithZip(QString *zip);

    QString zipAtIndex(int row) const;
    QString addrAtIndex(int row) const;
    QString officeAtIndex(int row) const;

    // Text clean-up before a search.
    static QString filterSJIS(const QString &text);
    static QString delSpace(const QString &text);
    QString hanToZen(const QString &text) const;

    int numberOfRowsInTableView() const { return int(m_array.size()); }
    QString tableViewObjectValueForTableColumnRow(const QString &column, int row) const;

    const LUCandidateList &candidates() const { return m_array; }
    int revStatus() const { return m_revStatus; }

protected:
    // The row chosen: the first one unless a panel says otherwise (-1 none).
    virtual int selectedRow() const { return 0; }
    // After a search, for a panel to show the new candidates.
    virtual void candidatesChanged() {}

    LUCandidateList m_array;
    QString m_inputAddr;
    QString m_inputOffice;
    int m_revStatus = -1;
    LUDic *m_dic = nullptr;
    QString m_han;
    QString m_zen;
};
