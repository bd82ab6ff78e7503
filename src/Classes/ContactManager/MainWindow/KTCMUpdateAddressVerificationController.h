// The dialog of the old-address update for one address: the contact, the
// address that was looked up and the current forms to choose from.
#pragma once

#include "Classes/ContactManager/Document/KTCMOldAddressUpdater.h"

class QWidget;

class KTCMUpdateAddressVerificationController : public KTCMOldAddressChooser {
public:
    explicit KTCMUpdateAddressVerificationController(QWidget *parent) : m_parent(parent) {}
    int chooseCandidate(ContactXMLItem *contact, int location, const QString &searched,
                        const QList<KTCMUpdateAddressItem> &items) override;

private:
    QWidget *m_parent;
};
