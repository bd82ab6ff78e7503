// The contact list's outline view: section rows span the row, the header is
// 32 points high, a floating header shows the title of the section at the
// top while scrolling, and Delete asks the controller to delete.
#pragma once

#include "Classes/ContactManager/Common/KTCMFloatingOutlineRowView.h"

#include <QTimer>
#include <QTreeView>

class KTCMTableView : public QTreeView, private KTCMFloatingSectionSource {
    Q_OBJECT
public:
    explicit KTCMTableView(QWidget *parent = nullptr);

    void applyFontSize(int fontSize);
    int fontSize() const { return m_fontSize; }
    // Spans the section rows and expands them (after every reload).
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

signals:
    void deleteRequested();
    // Return ended the edit of a cell: the list goes on to the next cell.
    void editEndedByReturn(const QModelIndex &cell);
    // A double click below the rows (adds a contact) and on a row.
    void doubleClickedOutsideRows();
    void rowDoubleClicked(const QModelIndex &index);

protected:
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

    KTCMFloatingOutlineRowView *m_floating;
    QPersistentModelIndex m_mouseOver;
    bool m_returnPressed = false; // the open editor ends with Return

    QPersistentModelIndex m_pressed;
    bool m_pressWasPlainClick = false;
    // The cell a plain click on the selected row edits once no second click came.
    QTimer m_clickEdit;
    QPersistentModelIndex m_clickEditCell;
    bool m_inDoubleClick = false;
    int m_fontSize = 13;
};
