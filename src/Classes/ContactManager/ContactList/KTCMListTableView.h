// The controller of an address-book window's contact list: it makes the
// index strip and the outline over the list's model and owns the parts that
// do the work: the row tree (building the sectioned rows and keeping them
// current), the columns and sorting, the selection kept in step with the
// window's, in-place editing (undo returns to the edited cell), the row
// commands (copy, cut, paste, delete, add), drops, and postal look-ups.
#pragma once

#include "KTCMContactListModel.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>
#include <QStringList>

#include <memory>

class KTCMAutoRubyTextView;
class KTCMContactListHistoryDataSource;
class KTCMContactListHost;
class KTCMContactDragData;
class KTCMContactListSelectionSync;
class KTCMContactListRowTree;
class KTCMContactListRowCommands;
class KTCMContactListColumnLayout;
class KTCMContactListCellEditing;
class KTCMContactListPostalLookUp;
class KTCMContactListDrops;
class KTCMContactListSectionManager;
class KTCMIndexStrip;
class KTCMListCellDelegate;
class KTCMTableView;
namespace vp {
class ManagedObject;
}
class QMenu;
class QMimeData;
class QWidget;

class KTCMListTableView : public QObject {
    Q_OBJECT
public:
    KTCMListTableView(KTCMContactListHost *host, KTCMContactListSectionManager *sectionManager,
                      QWidget *parent = nullptr);
    ~KTCMListTableView() override;

    // The pane the main window places: the index strip and the outline.
    QWidget *view() const { return m_pane; }
    KTCMTableView *outlineView() const { return m_outline; }
    KTCMContactListModel *model() const { return m_model; }
    KTCMIndexStrip *indexViewController() const { return m_index; }
    KTCMListCellDelegate *cellDelegate() const { return m_delegate; }
    // The automatic-reading field editor of the name cells, attached while
    // automatic readings are on ("KTInputSettings" "ListWindowSettings" "AutoRuby").
    KTCMAutoRubyTextView *autoRubyTextView() const;
    void setAutoRubyEnabled(bool on);
    // The history part: entry rows in the event views (view types 2 to 5),
    // history and greeting cells.
    KTCMContactListHistoryDataSource *historyDataSource() const { return m_history.get(); }

    // The parts the list is made of.
    KTCMContactListColumnLayout *columnLayout() const { return m_columns.get(); }
    KTCMContactListRowTree *rowTree() const { return m_rows.get(); }
    KTCMContactListSelectionSync *selectionSync() const { return m_selection.get(); }
    KTCMContactListCellEditing *cellEditing() const { return m_editing.get(); }
    KTCMContactListRowCommands *rowCommands() const { return m_commands.get(); }
    KTCMContactListDrops *drops() const { return m_drops.get(); }
    KTCMContactListPostalLookUp *postalLookUp() const { return m_postal.get(); }

    // Opens the rebuild gate: reload builds the rows again (closed, it only
    // sorts, numbers and redisplays).
    void enableRebuildDataTree();
    // Full refresh: tree, record numbers, index strip, floating header.
    void reload();
    // After the book reported its shown contacts changed: the rows stay when
    // they were built from the same contacts, sort and modes (see
    // KTCMContactListRowTree::reloadForShownContacts).
    void reloadForShownContacts();
    // A big list's rows built over turns (the former rows show meanwhile):
    // whether a build is under way, and its rows shown now (see
    // KTCMContactListRowTree::isBuilding).
    bool isBuilding() const;
    void finishBuild();
    // The book's objects changed (the context's change: "inserted",
    // "updated" and "deleted" objects). Changed values only redraw the rows
    // where they stand; contacts that left the list go from the tree without
    // a re-sort; anything new rebuilds the list.
    void contactDataDidUpdate(const QVariantMap &change);
    // Contacts in display order.
    QList<ContactXMLItem *> displayedContacts() const;

    // The columns of the view mode, or of a set (0 the view mode's display
    // items, 1 the address set, 2 the home set, 3 the office set).
    void addAllTypeColumn();
    void setColumnSetType(int type);

    // Selection, both ways, and the history entries and totals of the selected rows.
    QList<ContactXMLItem *> selectedContacts() const;
    void selectContacts(const QList<ContactXMLItem *> &contacts);
    void syncSelectionFromHost();
    QList<vp::ManagedObject *> selectedHistoryItems() const;
    qint64 sumOfAmount() const;
    qint64 sumOfInvitationQuantitiy() const;

    // Commands.
    void copy();
    void cut();
    bool paste();
    bool canPaste() const;
    void deleteCommand();
    ContactXMLItem *addContact();
    ContactXMLItem *addContactWithoutEditing();
    QList<vp::ManagedObject *> addHistoryItemsToSelection();

    // Undo and redo of the book, returning to the cell last edited.
    void undo();
    void redo();

    // Drops on the list.
    bool acceptDrop(const QMimeData *data, int row = -1);
    bool validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const;


    // Font size of the list ("KTInputSettings" "ListFontSize").
    void settingUpdate(int fontSize);

signals:
    void reloaded();

private:
    friend class KTCMContactListPart;
    // Reads the list font and the list's input settings ("KTInputSettings";
    // also on "KTCMSettingDidChange").
    void readSettings();

    KTCMContactListHost *m_host;
    KTCMContactListSectionManager *m_sections;
    QWidget *m_pane = nullptr;
    KTCMTableView *m_outline = nullptr;
    KTCMIndexStrip *m_index = nullptr;
    KTCMContactListModel *m_model = nullptr;
    KTCMListCellDelegate *m_delegate = nullptr;
    vp::ScopedObserver m_settingObserver;
    std::unique_ptr<KTCMContactDragData> m_dragData;
    std::unique_ptr<KTCMContactListHistoryDataSource> m_history;
    std::unique_ptr<KTCMContactListColumnLayout> m_columns;
    std::unique_ptr<KTCMContactListRowTree> m_rows;
    std::unique_ptr<KTCMContactListSelectionSync> m_selection;
    std::unique_ptr<KTCMContactListCellEditing> m_editing;
    std::unique_ptr<KTCMContactListRowCommands> m_commands;
    std::unique_ptr<KTCMContactListDrops> m_drops;
    std::unique_ptr<KTCMContactListPostalLookUp> m_postal;
};
