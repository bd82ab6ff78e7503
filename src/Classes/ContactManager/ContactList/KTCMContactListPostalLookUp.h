// The postal look-ups of the contact list: from the postal code in a row to
// its address (an office found by its code becomes the organization), and
// from the address to the postal code, where the partner column is shown.
#pragma once

#include "KTCMContactListPart.h"

#include <QString>

class KTCMListTableView;
class QModelIndex;

class KTCMContactListPostalLookUp : public KTCMContactListPart {
public:
    explicit KTCMContactListPostalLookUp(KTCMListTableView &list);

    // True when a value was written; see KTCMListTableView::lookUpPostalCode.
    bool lookUpPostalCode(const QModelIndex &index, bool silent, const QString &typed = QString());
    // Whether the partner column (address line 1 beside a postal code, and
    // back) is shown.
    bool hasLookUpPartnerColumn(const QString &identifier) const;
    // Tab out of a postal-code cell looks the address up
    // ("KTInputSettings" "ListWindowSettings" "AutoPostCode").
    bool autoPostCode() const { return m_autoPostCode; }
    void setAutoPostCode(bool on) { m_autoPostCode = on; }

private:
    static QString partnerColumnOf(const QString &identifier);

    bool m_autoPostCode = false;
};
