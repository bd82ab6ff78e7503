// The item model of the contact list over its row tree: section rows that
// span the row with their title, contact rows with one column per
// identifier. Values and edits go through the cell rules; an edit is one
// undo group that remembers its cell, so undo can return to it.
#pragma once

#include "KTCMContactListCellValues.h"
#include "Classes/ContactManager/ContactList/KTCMListNode.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>

#include <functional>

class KTCMContactListHistoryDataSource;
class QItemSelectionModel;

class KTCMContactListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Roles: the column identifier of an index, the list node, the pop-up titles.
    enum Roles { IdentifierRole = Qt::UserRole + 1, NodeRole, PopUpTitlesRole, CellKindRole, ComboEntriesRole };

    explicit KTCMContactListModel(QObject *parent = nullptr);

    // The new tree replaces the present one row by row: sections and
    // organizations are matched by their title, contacts and history rows by
    // their object, and the views hear of the rows removed, moved and
    // inserted and of the values of the rest, so that they keep their
    // selection, current cell, open editor and scroll position. When most
    // contacts of a big new tree are not shown yet, it takes the present
    // one's place in one layout change instead, the views' rows following
    // their counterparts (the rows of contacts no longer shown lose their
    // selection). When the row changes would cost the views more than
    // starting again (most rows of a big list going or coming under many
    // parents), the model is reset instead and setTree answers true: the
    // caller shows the selection again. When present is given, it receives
    // the rows shown before as they were: the replaced tree itself when it
    // went whole (the caller then keeps it until the views lay out again),
    // else a copy made before the rows followed the new tree.
    bool setTree(KTCMListTree tree, KTCMListTree *present = nullptr);
    // Rows handed out by setTree that their keeper no longer needs: the
    // views may still point into them, so they stay until the next change.
    void retireRows(KTCMListTree rows);
    // Changes a copy of the present tree (rows taken out, nothing re-sorted)
    // that then replaces it as setTree does.
    bool editTree(const std::function<void(KTCMListNode &)> &edit);
    // Puts the children of every parent in a new order where they stand (no
    // row comes or goes): order is handed each parent's children and
    // reorders them. The views hear of one layout change and keep their
    // selection, current cell and scroll position on the same rows.
    void reorderRows(const std::function<void(KTCMListNode &parent)> &order);
    // The view's selection, which the model's reorders (a sort in place, the
    // rows of a new tree that keep their parent but move) carry as the same
    // rows in as few ranges as they make (see
    // KTCMListRowSelection::keepSelectionThroughReorder). None: the
    // selection model carries itself.
    void setSelectionToCarry(QItemSelectionModel *selection);
    // Whether the tree is being replaced: the views' selection changes on
    // the way are no choice of the user's.
    bool isChangingTree() const { return m_changingTree; }
    KTCMListNode *root() const { return m_root.get(); }
    void setColumns(const QStringList &identifiers);
    const QStringList &columns() const { return m_columns; }
    void setCellContext(const KTCMCellContext &context) { m_context = context; }
    KTCMCellContext &cellContext() { return m_context; }
    // Arranged position of each contact (the "index" column).
    void setPositions(const QHash<const ContactXMLItem *, int> &positions) { m_positions = positions; }
    void setTitleProvider(std::function<QString(const QString &)> f) { m_title = std::move(f); }
    // Called for every finished edit: (contact, identifier, value, typed) -> written.
    using Editor = std::function<bool(ContactXMLItem *, const QString &, const QVariant &, bool)>;
    void setEditor(Editor editor) { m_editor = std::move(editor); }
    // History and greeting cells read and write through the history part
    // (not owned; none: those cells stay empty). An edit of such a cell goes
    // to the history editor: (contact, history row's entry or null, identifier, value).
    void setHistoryDataSource(KTCMContactListHistoryDataSource *source) { m_history = source; }
    KTCMContactListHistoryDataSource *historyDataSource() const { return m_history; }
    using HistoryEditor = std::function<bool(ContactXMLItem *, vp::ManagedObject *, const QString &, const QVariant &)>;
    void setHistoryEditor(HistoryEditor editor) { m_historyEditor = std::move(editor); }
    // Whether the cell is a history or greeting cell.
    static bool isHistoryCell(const QString &identifier);
    using MimeProvider = std::function<QMimeData *(const QModelIndexList &)>;
    void setMimeProvider(MimeProvider p) { m_mime = std::move(p); }
    using DropHandler = std::function<bool(const QMimeData *, Qt::DropAction, int row, const QModelIndex &parent)>;
    void setDropHandler(DropHandler h) { m_drop = std::move(h); }
    // Whether a drop there is taken, asked while the drag hovers (none: any known type).
    using DropValidator = std::function<bool(const QMimeData *, int row, const QModelIndex &parent)>;
    void setDropValidator(DropValidator v) { m_dropValidator = std::move(v); }

    // A view laying out its rows asks each row's flags only whether rows
    // can be under it. While a LayingOutRows of the model lives, flags
    // leaves out whether a contact is deleted: that reads every contact,
    // one cache miss a row of a big list. (Any other model: nothing.)
    class LayingOutRows {
    public:
        explicit LayingOutRows(QAbstractItemModel *model);
        ~LayingOutRows();
        LayingOutRows(const LayingOutRows &) = delete;
        LayingOutRows &operator=(const LayingOutRows &) = delete;

    private:
        KTCMContactListModel *m_model;
    };

    KTCMListNode *nodeForIndex(const QModelIndex &index) const;
    QModelIndex indexForContact(const ContactXMLItem *contact, int column = 0) const;
    QModelIndex indexForNode(const KTCMListNode *node, int column = 0) const;
    // Marks every cell of every row changed (values edited elsewhere).
    void refreshValues();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }


signals:
    // The rows followed a new tree (after the row changes were reported).
    void treeReplaced();

private:
    void indexContacts(const KTCMListNode &node);
    // The new tree takes the present one's place at once: the views hear of
    // one layout change, their rows following their counterparts.
    void replaceInOneLayoutChange(KTCMListTree tree);
    // Brings the present tree to a new one, row by row.
    struct TreeFollower;
    void emitRowsChanged(const KTCMListNode &parent, int first, int last);
    // Runs a reorder of rows (none comes or goes) with the view's selection carried.
    void carryingSelection(const std::function<void()> &reorder);
    QVariant historyData(const KTCMListNode &node, const QString &id, int role) const;
    bool historyCellEditable(const KTCMListNode &node, const QString &id) const;

    KTCMListTree m_root;
    // The rows the last layout change replaced (see replaceInOneLayoutChange)
    // and those given back since.
    std::vector<KTCMListTree> m_retiredRows;
    QStringList m_columns;
    // What each column's cells are, worked out when the columns are set:
    // the view asks for the flags of every row at each layout.
    struct ColumnTraits {
        bool history = false;
        // The flags of a contact's cell in a column of its values.
        Qt::ItemFlags contactFlags;
    };
    std::vector<ColumnTraits> m_columnTraits;
    int m_layingOutRows = 0;
    KTCMCellContext m_context;
    QHash<const ContactXMLItem *, int> m_positions;
    QHash<const ContactXMLItem *, const KTCMListNode *> m_nodeOfContact;
    std::function<QString(const QString &)> m_title;
    Editor m_editor;
    KTCMContactListHistoryDataSource *m_history = nullptr;
    HistoryEditor m_historyEditor;
    MimeProvider m_mime;
    DropHandler m_drop;
    DropValidator m_dropValidator;
    bool m_changingTree = false;
    QPointer<QItemSelectionModel> m_carriedSelection;
};
