// The data source of the print address-selection dialog over the address
// book bound to the design window: the book's name, its groups without the
// duplicates group, the selected group, and a group's contacts in list order
// (optionally only those still to print). Reaches the book only through its
// accessor; without one it answers nothing.
#pragma once
#include "Classes/DesignEditor/Window/KTDEContactListAccessor.h"
#include "KTPrintSelectDialog/KTPSDDataSource.h"

#include <optional>

class KTPrintSelectDialogData : public KTPSDDataSource {
public:
    // Moves the book off the duplicates group first (to all contacts), then
    // fixes the group list.
    explicit KTPrintSelectDialogData(std::optional<KTDEContactListAccessor> accessor);

    QString addressFileName() const override;
    QList<GroupInfItem *> groupList() const override { return m_addressGroupList.value_or(QList<GroupInfItem *>()); }
    QVariant selectedGroupId() const override;
    std::optional<QList<ContactXMLItem *>> fetchAddressListByGroup(const QVariant &groupID, bool isAllItem) override;
    bool isSelectedSearchGroup() const override;

    const std::optional<KTDEContactListAccessor> &contactListAccessor() const { return m_accessor; }
    // A copy without the duplicates system group; none for none or empty.
    static std::optional<QList<GroupInfItem *>> deleteDuplicateInGropList(const std::optional<QList<GroupInfItem *>> &groups);

private:
    std::optional<KTDEContactListAccessor> m_accessor;
    std::optional<QList<GroupInfItem *>> m_addressGroupList;
};

namespace KTCMUtil {
// True when no contact has a sender of its own (also for none).
bool isAllSenderNumberBlank(const QList<ContactXMLItem *> &contacts);
}
