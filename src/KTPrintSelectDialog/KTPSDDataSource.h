// What the print address-selection dialog asks of its host: the address
// book's name and groups, the selected group, and the contacts of a group in
// list order. The dialog keeps the data source it is given; the host makes a
// new one for each showing.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class ContactXMLItem;
class GroupInfItem;

class KTPSDDataSource {
public:
    virtual ~KTPSDDataSource() = default;
    virtual QString addressFileName() const = 0;
    // The groups in pop-up order (may be empty).
    virtual QList<GroupInfItem *> groupList() const = 0;
    // The group selected in the address book (a number), or null.
    virtual QVariant selectedGroupId() const = 0;
    // The group's contacts in list order; with all off only those marked to
    // print or without a print status. None when there is nothing to ask.
    virtual std::optional<QList<ContactXMLItem *>> fetchAddressListByGroup(const QVariant &groupID,
                                                                           bool isAllItem) = 0;
    virtual bool isSelectedSearchGroup() const = 0;
};

// Where the dialog's Next and Cancel go.
class KTPSDViewControllerDelegate {
public:
    virtual ~KTPSDViewControllerDelegate() = default;
    // The chosen list is readable (printAddressItemList) during the call.
    virtual void nextFromPrintSelectDialog() = 0;
    virtual void cancelFromPrintSelectDialog() = 0;
};
