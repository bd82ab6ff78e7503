// The detail list shown beside the card: the same contacts as the contact
// list, grouped under their organizations when the section setting asks for
// it, in two-line rows (name and joint names; postal code and address), one
// line for the members of an expanded organization. Its selection is the
// window's selection; the print status of the selected rows (all members of
// a selected organization) is set in one undo step.
#pragma once

#include "KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMRowsInTurns.h"
#include "KTCMRowsAside.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/SortDescriptor.h"

#include <QObject>
#include <QItemSelection>
#include <QUuid>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class KTCMContactListHost;
class KTCMContactListSectionManager;
class KTCMIndexStrip;
class KTCMNoDisclosureOutlineView;
class QMimeData;
class QTreeView;
namespace vp {
class ManagedObjectContext;
}

class KTCMDetailListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The two lines of a row ("" for the second of one-line rows). A
    // contact's first line is its name; its joint names follow in grey
    // (jointNamesForNode). An organization's member count is on its badge.
    static QStringList linesForNode(const KTCMListNode &node);
    static QString jointNamesForNode(const KTCMListNode &node);
    // Row heights: section 24, organization or contact 41, member of an organization 17.
    static int rowHeightForNode(const KTCMListNode *node);
    // The print status a row's pop-up shows (a contact's, or an organization's shared one).
    static int printStatusOfNode(const KTCMListNode &node);
    // Called with the row of a click on a print-status pop-up.
    void setPrintStatusClicked(std::function<void(const QModelIndex &)> f) { m_printStatusClicked = std::move(f); }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<void(const QModelIndex &)> m_printStatusClicked;
};

// A remembered row of the detail list: a contact, or an organization known
// by its first member's identifier.
struct KTCMContactListSelection {
    enum Type { Address = 1, Organization = 2 };
    QUuid identifier;
    int type = Address;
    bool isAddress() const { return type == Address; }
    bool isOrganization() const { return type == Organization; }
    bool operator==(const KTCMContactListSelection &) const = default;
};

class KTCMDetailListViewController : public QObject {
    Q_OBJECT
public:
    KTCMDetailListViewController(KTCMContactListHost *host, KTCMContactListSectionManager *sections,
                                 QWidget *parent = nullptr);
    ~KTCMDetailListViewController() override;

    // The pane to place: the index strip (section modes 0 and 1) beside the outline.
    QWidget *view() const { return m_pane; }
    KTCMIndexStrip *indexStrip() const { return m_index; }
    QTreeView *outlineView() const;
    KTCMNoDisclosureOutlineView *noDisclosureOutlineView() const { return m_view; }
    // Opens or closes an organization row (its badge was clicked).
    void toggleOrganization(const QModelIndex &row);
    KTCMContactListModel *model() const { return m_model; }
    // Rebuilds the rows; organizations expanded before stay expanded.
    void reload();
    // The same after the book reported its shown contacts changed (a group
    // chosen) or as the list shows again beside the card: the rows stay as
    // they stand when they were built from the same contacts, sort, section
    // mode, organization flag and view type and the book's context reported
    // no change since; the window's selection shows in them as after a rebuild.
    void reloadForShownContacts();
    // A big group's rows are built over turns of the event loop, the former
    // rows showing meanwhile: whether a build is under way, and its rows
    // shown at once (before a command reads them).
    bool isBuilding() const { return m_building.isBuilding(); }
    void finishBuild();
    // The list font of the settings ("KTInputSettings" "ListFontName"),
    // read at the start and whenever the settings change; a shown list is
    // rebuilt in it with its selection kept.
    void updateFontSettings();
    // A click on a column header: the list sorts by the column (a second
    // click the other way round), stored as the view mode's order.
    void sortByColumn(int section);
    // The selected contacts in row order (members of selected organizations
    // included) and organizations.
    QList<ContactXMLItem *> selectedContacts() const;
    QList<KTCMListNode *> selectedOrganizations() const;
    // The selected rows (column 0), each once, as the selection model's
    // selectedRows gives them, read in one pass over the selection.
    QModelIndexList selectedRowIndexes() const;
    void selectContacts(const QList<ContactXMLItem *> &contacts);
    // Whether the rows are telling the window of exactly this selection: the
    // window's answer then has nothing for the rows to show.
    bool isTellingHostOf(const QList<ContactXMLItem *> &selection) const
    {
        return m_tellingHost && selection == m_toldHost;
    }
    // The records of the selected rows, in row order (section rows give
    // none), and the selection made again from records: a contact hidden in
    // a collapsed organization opens it; records that find nothing are skipped.
    QList<KTCMContactListSelection> contactlistSelections() const;
    void selectByContactlistSelections(const QList<KTCMContactListSelection> &records);
    // Copy: the contacts of the selected rows (organizations as their
    // members), in display order, as the contact payload on the clipboard.
    void copy();
    // Print status 1, 2 or 3 for the selected rows.
    bool setPrintStatusOfSelection(int status);
    // A choice in a row's print-status pop-up: an organization's members all
    // take it, a contact takes it (its organization's shared status follows);
    // 0 changes nothing. Sends the usage report of the status. One undo step.
    bool choosePrintStatus(const QModelIndex &row, int status);
    // The row to select once the given contacts are gone: the next row, else the one before.
    ContactXMLItem *selectedObjectAfterDelete(const QList<ContactXMLItem *> &deleting) const;
    // Drops. Rows of this list dropped between its top-level rows move
    // there, one undo step, when the list has no sections (section mode 6)
    // and the group is not the duplicates group; in a list grouped by
    // organizations only loose contacts and whole organizations move.
    // Anything else (other lists and books, vCard files) goes to the
    // handlers the pane gives, which take it into the group shown.
    using ForeignDrop = std::function<bool(const QMimeData *)>;
    void setForeignDropHandlers(ForeignDrop canAccept, ForeignDrop accept);
    bool validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const;
    bool acceptDrop(const QMimeData *data, int row, const QModelIndex &parent);
    // The move of the contacts (each with its whole organization) to before
    // top-level row `row`: the view's manual order, which the list then shows.
    bool dragMoveContacts(const QList<ContactXMLItem *> &moved, int row);

    // The Delete command: asks as the contact list does, deletes the
    // selected contacts (members of selected organizations included) from
    // the book or the tag shown, and selects the row after them.
    void deleteCommand();

    // Record navigation visits contacts only: a collapsed organization on
    // the way is opened and its first (walking down) or last member chosen.
    bool canMoveToFirstSelectableItem() const;
    bool canMoveToLastSelectableItem() const;
    bool canMoveUpSelection() const { return canMoveToFirstSelectableItem(); }
    bool canMoveDownSelection() const { return canMoveToLastSelectableItem(); }
    void seekFirstSelectableItem();
    void seekLastSelectableItem();
    void seekNextSelectableItem();
    void seekPreviousSelectableItem();

signals:
    // Delete or Backspace in the list.
    void deleteRequested();
    // The index strip's sections changed (after every rebuild).
    void indexViewUpdated(const QStringList &letters);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadRows(bool mayKeepRows);
    struct BuiltFrom;
    // Builds the rows of the contacts anew (or, when it may, shows those
    // kept aside for the end of a search), organizations expanded before
    // expanded again.
    void rebuild(const BuiltFrom &inputs, bool mayReuseRows, KTCMListTree built = {});
    // The same for a big list over turns, when it builds rows anew; the
    // window's selection shows once they are in.
    bool rebuildInTurns(const BuiltFrom &inputs, bool mayReuseRows);
    // The selected rows shown (not inside a closed organization), top to bottom.
    QList<QModelIndex> selectedShownRows() const;
    // The records of the selected rows by their contacts (an organization by
    // its first member), and the selection made again from the rows the
    // records found (null: nothing found).
    using RowRecord = std::pair<ContactXMLItem *, int>;
    QList<RowRecord> selectedRowRecords() const;
    // The selection after the rows stand: the selected rows kept as records
    // found again, else the remembered contacts.
    void showSelection(const QList<RowRecord> &records, const QList<ContactXMLItem *> &remembered);
    void selectRecordRows(const QList<std::pair<const KTCMListNode *, int>> &found);
    void pushSelection();
    // After the list chose rows itself (a rebuild, a delete), the window
    // selects what the rows show, so the card and the commands act on the
    // highlighted contacts.
    void pushChosenSelection();
    void updateIndexView();
    void keepOrganizationsWithMembers(const QItemSelection &selected, const QItemSelection &deselected);
    bool isSelectable(const QModelIndex &row) const;
    // The first or last contact row a walk from the top or bottom reaches.
    QModelIndex firstSelectableContact(bool fromTop) const;
    void seek(int from, int step);
    void selectOnly(const QModelIndex &row);
    // A drag of rows: the contacts (organizations as their members); none
    // when a section row is among them.
    QMimeData *mimeDataForDrag(const QModelIndexList &indexes) const;
    // The contacts of the list a drag of it carries, in the list's order.
    QList<ContactXMLItem *> contactsOfDrag(const QMimeData *data) const;
    bool canMoveRowsHere(const QMimeData *data, int row, const QModelIndex &parent) const;

    KTCMContactListHost *m_host;
    KTCMContactListSectionManager *m_sections;
    QWidget *m_pane;
    KTCMIndexStrip *m_index;
    KTCMNoDisclosureOutlineView *m_view;
    KTCMContactListModel *m_model;
    std::unique_ptr<class KTCMContactDragData> m_dragData;
    ForeignDrop m_canAcceptForeign;
    ForeignDrop m_acceptForeign;
    vp::ScopedObserver m_settingObserver;
    // What the rows were last built from; forgotten at any change of the
    // book's objects.
    struct BuiltFrom {
        QList<ContactXMLItem *> arranged;
        QList<vp::SortDescriptor> descriptors;
        qint64 sectionMode = 0;
        bool organizes = false;
        int viewType = 0;
        bool operator==(const BuiltFrom &) const = default;
    };
    std::optional<BuiltFrom> m_builtFrom;
    // The rows shown before a search, kept aside while it shows.
    KTCMRowsAside<BuiltFrom> m_aside;
    // The contacts' sections were written by the rows' build at this count.
    quint64 m_sectionsWritten = 0;
    vp::ManagedObjectContext *m_observedContext = nullptr;
    vp::ScopedObserver m_contextObserver;
    // The rows being built in turns (stale ones are not remembered as current).
    KTCMRowsInTurns<BuiltFrom> m_building;
    bool m_processingChanges = false;
    bool m_pushing = false;
    bool m_adjustingSelection = false;
    bool m_tellingHost = false;
    QList<ContactXMLItem *> m_toldHost;
};
