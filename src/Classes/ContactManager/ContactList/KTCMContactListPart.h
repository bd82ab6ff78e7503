// What every part of the contact list reaches: the list's host and section
// manager, its outline, model, delegate and index strip, its history part,
// and the other parts. The list owns its parts; a part lives as long as it.
#pragma once

#include <memory>

class ContactXML;
class KTCMContactDragData;
class KTCMContactListCellEditing;
class KTCMContactListColumnLayout;
class KTCMContactListDrops;
class KTCMContactListHistoryDataSource;
class KTCMContactListHost;
class KTCMContactListModel;
class KTCMContactListPostalLookUp;
class KTCMContactListRowCommands;
class KTCMContactListRowTree;
class KTCMContactListSectionManager;
class KTCMContactListSelectionSync;
class KTCMIndexStrip;
class KTCMListCellDelegate;
class KTCMListTableView;
class KTCMTableView;
namespace vp {
class ManagedObjectContext;
}

class KTCMContactListPart {
protected:
    explicit KTCMContactListPart(KTCMListTableView &list);
    ~KTCMContactListPart() = default;
    KTCMContactListPart(const KTCMContactListPart &) = delete;
    KTCMContactListPart &operator=(const KTCMContactListPart &) = delete;

    // The book's root object (display items, sort orders), or null.
    static ContactXML *rootOf(vp::ManagedObjectContext *context);

    KTCMListTableView &m_list;
    KTCMContactListHost *const m_host;
    KTCMContactListSectionManager *const m_sections;
    // The list's widgets and model, made once the parts exist.
    KTCMTableView *const &m_outline;
    KTCMIndexStrip *const &m_index;
    KTCMContactListModel *const &m_model;
    KTCMListCellDelegate *const &m_delegate;
    const std::unique_ptr<KTCMContactListHistoryDataSource> &m_history;
    const std::unique_ptr<KTCMContactDragData> &m_dragData;
    // The other parts.
    const std::unique_ptr<KTCMContactListColumnLayout> &m_columns;
    const std::unique_ptr<KTCMContactListRowTree> &m_rows;
    const std::unique_ptr<KTCMContactListSelectionSync> &m_selection;
    const std::unique_ptr<KTCMContactListCellEditing> &m_editing;
    const std::unique_ptr<KTCMContactListRowCommands> &m_commands;
    const std::unique_ptr<KTCMContactListDrops> &m_drops;
    const std::unique_ptr<KTCMContactListPostalLookUp> &m_postal;
};
