// The postal look-ups of the contact list: from the postal code in a row to
// its address (an office found by its code becomes the organization), and
// from the address to the postal code, where the partner column is shown.
#pragma once

#include "KTCMContactListPart.h"

#include <QString>

class ContactXMLItem;
class KTCMListTableView;
class QModelIndex;

class KTCMContactListPostalLookUp : public KTCMContactListPart {
public:
    explicit KTCMContactListPostalLookUp(KTCMListTableView &list);

    // The look-up button of a postal-code or address-line-1 cell: true when
    // a value was written; editing goes on in the filled-in cell, or (not
    // found) in the next cell of a postal code, the same cell of an address.
    bool lookUpPostalCode(const QModelIndex &index, bool silent, const QString &typed = QString());
    // Whether leaving the postal-code cell with Tab looks up the text typed
    // there: the setting on, the partner column shown, more than 2 characters.
    bool looksUpWhenLeaving(const QString &identifier, const QString &typed) const;
    // That look-up, for the contact whose cell was edited: true when it wrote
    // the code and the address (editing goes on in the address cell); false,
    // with nothing written, when nothing was found or the panel was cancelled.
    bool lookUpTypedPostalCode(ContactXMLItem *contact, const QString &identifier, const QString &typed);
    // Whether the partner column (address line 1 beside a postal code, and
    // back) is shown.
    bool hasLookUpPartnerColumn(const QString &identifier) const;
    // Tab out of a postal-code cell looks the address up
    // ("KTInputSettings" "ListWindowSettings" "AutoPostCode").
    bool autoPostCode() const { return m_autoPostCode; }
    void setAutoPostCode(bool on) { m_autoPostCode = on; }

private:
    static QString partnerColumnOf(const QString &identifier);
    enum class Found { Written, Unchanged, NotFound, TooShort, NotLookedUp };
    // The look-up itself, writing into the contact; editing goes on in the
    // partner cell when something was found.
    Found lookUp(ContactXMLItem *contact, const QString &identifier, bool silent, const QString &typed);

    bool m_autoPostCode = false;
};
