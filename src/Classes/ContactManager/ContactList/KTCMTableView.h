// The contact list's outline view: section rows span the row, the header is
// 32 points high, a floating header shows the title of the section at the
// top while scrolling, and Delete asks the controller to delete.
#pragma once

#include "Classes/ContactManager/Common/KTCMFloatingOutlineRowView.h"

#include <QTimer>
#include <QTreeView>

#include <functional>

class KTCMTableView : public QTreeView, private KTCMFloatingSectionSource {
    Q_OBJECT
public:
    explicit KTCMTableView(QWidget *parent = nullptr);

    void applyFontSize(int fontSize);
    int fontSize() const { return m_fontSize; }
    // Spans the section and organization rows and expands every row with
    // rows under it (after every reload).
    void decorateSections();
    // The floating header's title ("" while the top row is no section's).
    QString floatingTitle() const;
    // The row under the mouse (invalid outside the rows).
    QModelIndex mouseOverIndex() const { return m_mouseOver; }
    KTCMFloatingOutlineRowView *floatingSectionView() const { return m_floating; }
    void updateFloatingSectionHeader();
    using QTreeView::edit;
    // Closes the cell editor, if one is open, without writing its text.
    void abandonEditing();
    // Every row shown, as whole-row runs under each parent.
    void selectAll() override;
    // Lays the rows out with the model told so (its flags need not read
    // every contact).
    void doItemsLayout() override;

    // The keys that end a cell's edit, as the list goes on from it.
    enum class EditMove {
        Next,     // Tab: the next editable cell
        Previous, // Shift+Tab: the one before
        Return,   // Return: the next cell, else the next row, else a new contact
        Stay,     // Enter: the edit ends, the cell stays
    };
    // The wait after a plain click on the selected row before its cell edits,
    // so that a double click stays one gesture (-1, the default: the
    // desktop's double-click time; tests set 0).
    void setClickEditDelay(int msecs) { m_clickEditDelay = msecs; }
    // The cell whose editor is open (invalid when none), whatever the current index.
    QModelIndex editedCell() const { return m_edited; }
    // Ends the open edit: its text written into its own cell (write) or dropped;
    // the keyboard goes back to the list.
    void closeCellEditor(bool write);
    // Who goes on after a key ended an edit; without one the edit is written and ends.
    void setEditMoveHandler(std::function<void(const QModelIndex &cell, QWidget *editor, EditMove move)> handler)
    {
        m_editMoveHandler = std::move(handler);
    }

    // Whether a cell's editor is open.
    bool isEditingCell() const { return state() == EditingState; }

signals:
    void deleteRequested();
    // A double click below the rows (adds a contact) and on a row.
    void doubleClickedOutsideRows();
    void rowDoubleClicked(const QModelIndex &index);
    // An editor closed and no other cell took over (the edit is over, or
    // moves to another cell from the event loop).
    void editorClosed();

protected:
    // A change of many rows' values repaints what is on screen.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    // So does a change of the selection over many rows.
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    // The accessibility layer hears of the selection's first cell without a
    // list of every selected cell (KTCMRowRangeRepaint).
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    bool hasSection() const override;
    bool isHeader(const QModelIndex &row) const override;
    QString titleForSectionHeaderOfItem(const QModelIndex &row) const override;

    // A key typed into the open editor that ends or leaves the edit; true when taken.
    bool editorKey(QKeyEvent *key);

    KTCMFloatingOutlineRowView *m_floating;
    QPersistentModelIndex m_mouseOver;
    QPersistentModelIndex m_edited;
    std::function<void(const QModelIndex &, QWidget *, EditMove)> m_editMoveHandler;

    QPersistentModelIndex m_pressed;
    bool m_pressWasPlainClick = false;
    // The cell a plain click on the selected row edits once no second click came.
    QTimer m_clickEdit;
    QPersistentModelIndex m_clickEditCell;
    bool m_inDoubleClick = false;
    int m_clickEditDelay = -1;
    int m_fontSize = 13;
};
