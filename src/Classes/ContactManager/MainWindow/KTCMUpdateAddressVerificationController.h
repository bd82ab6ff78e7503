// The dialog of the old-address update for one address: the contact, the
// address that was looked up and the current forms to choose from.
#pragma once

#include "Classes/ContactManager/Document/KTCMOldAddressUpdater.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class KTCMUpdateAddressVerificationController : public QObject, public KTCMOldAddressChooser {
    Q_OBJECT
public:
    explicit KTCMUpdateAddressVerificationController(QWidget *parent) : m_parent(parent) {}
    // The window the dialogs of a run belong to.
    void setParentWindow(QWidget *parent) { m_parent = parent; }
    int chooseCandidate(ContactXMLItem *contact, int location, const QString &searched,
                        const QList<KTCMUpdateAddressItem> &items) override;

private:
    QPointer<QWidget> m_parent;
};
