// The dialog is built per address: the contact's name, the searched address
// and a list of the candidate forms; the chosen row (or cancel) is returned.

#include "KTCMUpdateAddressVerificationController.h"

#include "ContactXMLItem.h"

#include "Platform/Foundation/Bundle.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a modal dialog on the stack, waits in exec() and returns the row of the chosen candidate,
// DoNotUpdate or Cancel. The buttons report through the local result, which their handlers capture
// by reference; this works because they can only run while exec() is active. Rows are added in the
// order of items, so the returned row is also the index into that list.
int KTCMUpdateAddressVerificationController::chooseCandidate(ContactXMLItem *contact, int location,
                                                             const QString &searched,
                                                             const QList<KTCMUpdateAddressItem> &items)
{
    static const char *sections[] = {"自宅住所", "会社住所", "その他住所"};
    // An index outside the table is clamped: -1 gives the first label and 7 the third.
    const QString section = QString::fromUtf8(sections[qBound(0, location, 2)]);
    QDialog dialog(m_parent);
    dialog.setWindowTitle(vp::localizedString(QStringLiteral("pmconv dup caption")).replace(QStringLiteral("%@"), section));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("No.%1").arg(contact->recordNumber()), &dialog));
    layout->addWidget(new QLabel(QStringLiteral("%1 %2 [%3]")
                                     .arg(contact->lastName(),
                                          contact->firstName(), section),
                                 &dialog));
    layout->addWidget(new QLabel(searched, &dialog));
    layout->addWidget(new QLabel(contact->organizationName(), &dialog));
    auto *list = new QListWidget(&dialog);
    // A candidate with an office name gets it on a second line of the same row, so row numbers
    // still match items.
    for (const KTCMUpdateAddressItem &item : items)
        list->addItem(item.office.isEmpty() ? QStringLiteral("〒%1  %2").arg(item.zip, item.address)
                                            : QStringLiteral("〒%1  %2\n%3").arg(item.zip, item.address, item.office));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *update = buttons->addButton(QStringLiteral("更新"), QDialogButtonBox::AcceptRole);
    QPushButton *skip = buttons->addButton(QStringLiteral("更新しない"), QDialogButtonBox::RejectRole);
    QPushButton *cancel = buttons->addButton(vp::localizedString(QStringLiteral("Cancel")), QDialogButtonBox::DestructiveRole);
    layout->addWidget(buttons);
    // This value stands unless a handler changes it, so skipping, Escape and closing the window
    // all leave the address as it is.
    int result = DoNotUpdate;
    QObject::connect(update, &QPushButton::clicked, &dialog, [&] {
        // The current row is -1 when nothing is selected, as with an empty list; that counts as no
        // update and not as an index.
        result = list->currentRow() >= 0 ? list->currentRow() : DoNotUpdate;
        dialog.accept();
    });
    QObject::connect(skip, &QPushButton::clicked, &dialog, [&] { dialog.reject(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&] {
        // Skip and cancel both reject the dialog, so only this value lets the caller tell them
        // apart.
        result = Cancel;
        dialog.reject();
    });
    dialog.exec();
    return result;
}
