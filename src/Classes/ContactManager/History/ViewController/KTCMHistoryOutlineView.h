// The outline of a history view: section header rows across the whole width
// with entry rows under them, no disclosure triangles, a single click on a
// cell of the already selected row starts editing it, Return moves on to the
// next editable cell, and section rows get no context menu. Drags start from
// entry rows; a drop from this very outline is refused.
#pragma once

#include "Classes/ContactManager/Common/KTCMFloatingOutlineRowView.h"

#include <QTreeView>

class KTCMAbstractHistoryDataSource;
class QMenu;

class KTCMHistoryOutlineView : public QTreeView, private KTCMFloatingSectionSource {
    Q_OBJECT
public:
    explicit KTCMHistoryOutlineView(QWidget *parent = nullptr);
    using QTreeView::edit;

    KTCMAbstractHistoryDataSource *historyDataSource() const;
    // The entry rows the user means: the clicked row when it lies outside
    // the selection, else the selected rows (column 0, in row order).
    QModelIndexList selectedObjects() const;
    // Expands every section and spans section rows across the columns.
    void expandSections();
    // Greeting view: Return after the last editable cell goes on as Tab.
    void setReturnContinuesAsTab(bool on) { m_returnAsTab = on; }
    // The title of the section the top rows belong to stays over them while
    // they scroll; hidden at the very top of the list.
    void updateFloatingHeader();
    KTCMFloatingOutlineRowView *floatingSectionView() const { return m_floating; }
    // The menu of an entry row as a right click shows it (null for a
    // section row or no row); the clicked row is what its commands act on.
    QMenu *menuForRow(const QModelIndex &row);
    void endContextMenu();

signals:
    // Editing of a cell started (the controller switches the input source).
    void enteredEditColumn(int column, int row);
    // The Return key moved past the last editable cell.
    void endOfTableReached();
    // Delete or Backspace outside of editing.
    void deleteKeyPressed();
    // A right click on an entry row: the receiver fills the menu; while it
    // shows, selectedObjects() is the clicked row when it lies outside the
    // selection.
    void entryMenuRequested(QMenu *menu);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool hasSection() const override;
    bool isHeader(const QModelIndex &row) const override;
    QString titleForSectionHeaderOfItem(const QModelIndex &row) const override;
    bool moveToNextEditableCell(const QModelIndex &from);
    bool acceptsDrag(QDropEvent *event) const;
    QPersistentModelIndex m_pressedOnSelected;
    QPersistentModelIndex m_contextIndex;
    bool m_returnAsTab = false;
    KTCMFloatingOutlineRowView *m_floating = nullptr;
};
