// The display-item editor's list of displayed items: the delete key removes
// the selected items, and items dropped on it (from the list itself or from
// an available-item list) land between the rows they were dropped at.
#pragma once

#include <QListView>

#include <functional>

class KTCMDispItemTableView : public QListView {
    Q_OBJECT
public:
    explicit KTCMDispItemTableView(QWidget *parent = nullptr);

    // The selected rows, ascending.
    QList<int> selectedRows() const;
    // The row a drop at a point of the viewport goes before (the row count below the last row).
    int dropRowAt(const QPoint &viewportPoint) const;

    std::function<void(const QList<int> &rows)> onDeleteRows;
    // Answers whether the drop was taken.
    std::function<bool(const class QMimeData *mime, int row)> onDrop;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
