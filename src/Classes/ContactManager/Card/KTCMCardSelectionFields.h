// The card's fields about the selection as a whole: the last update of the
// selected contact, its default print location (the address it is printed
// to) and its sender. With several contacts selected each shows their
// common value or "複数の値"; with none, "選択なし".
#pragma once

#include <QString>
#include <QtGlobal>

class KTCMCardPanelController;
class QComboBox;
class QLabel;
class QWidget;

class KTCMCardSelectionFields {
public:
    explicit KTCMCardSelectionFields(KTCMCardPanelController &card);

    // The default print location pop-up of the address bar, made in its place.
    QComboBox *makeDefaultAddressPopUp(QWidget *parent);
    // The sender pop-up and the last-update label of the bottom bar.
    QComboBox *makeSenderPopUp(QWidget *parent);
    QLabel *makeUpdatedAtField(QWidget *parent);

    QComboBox *defaultAddressPopUp() const { return m_defaultAddress; }
    QComboBox *senderPopUp() const { return m_sender; }
    QLabel *updatedAtField() const { return m_updatedAt; }

    void synchronizeUpdatedAtField();
    void synchronizeDefaultAddress();
    // The sender of the selection: the default sender (-1), one of the
    // senders (its index) or "MultipleValue" (-999) when they differ.
    void synchronizeSender();
    void senderSelected(qint64 tag);
    // Sets the location named by a pop-up title on every selected contact.
    void changeDefaultAddress(const QString &title);

private:
    KTCMCardPanelController &m_card;
    QLabel *m_updatedAt = nullptr;
    QComboBox *m_defaultAddress = nullptr;
    QComboBox *m_sender = nullptr;
};
