// A table (and flat tree) model over an ArrayController for QTableView and
// QTreeView: one row per arranged object, columns by key path or by function,
// header clicks sorting through the controller's sort descriptors, and a
// two-way link between a view's selection model and the controller's selection.
// A rearrangement reaches views as removed, moved and inserted rows and changed
// data, never as a reset, so selection, current index and scrolling stay put.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

class QItemSelectionModel;

namespace vp {

class ArrayController;

struct ArrayColumn {
    QString title;
    // The value shown (DisplayRole and EditRole) unless value is set.
    QString keyPath;
    // The value of a role for an object; an invalid QVariant leaves the role empty.
    std::function<QVariant(const QVariant &object, int role)> value;
    // Edits: false when the value was refused. Empty: not editable.
    std::function<bool(const QVariant &object, const QVariant &value)> setValue;
    // The sort a header click applies (empty key: the column does not sort).
    QString sortKey;
    QString sortSelector = QStringLiteral("compare:");
};

class ArrayTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArrayTableModel(ArrayController *controller, QObject *parent = nullptr);
    ~ArrayTableModel() override;

    ArrayController *controller() const;
    void setColumns(const QList<ArrayColumn> &columns);
    QList<ArrayColumn> columns() const;

    // The arranged object of a row.
    QVariant objectAt(int row) const;
    // Keeps the selection model and the controller's selection alike.
    void bindSelection(QItemSelectionModel *selectionModel);

    // Drags: when set, rows are draggable and the function gives their data.
    void setMimeDataProvider(std::function<QMimeData *(const QVariantList &objects)> provider);
    // Drops onto the table: the function gets the data and the row before which
    // it was dropped (-1: at the end) and returns whether it took it.
    void setDropHandler(std::function<bool(const QMimeData *data, int row, Qt::DropAction action)> handler,
                        const QStringList &acceptedMimeTypes);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

private:
    void followArrangement(const QVariantList &arranged);
    void pushSelectionToView();
    void pullSelectionFromView();
    struct Impl;
    Impl *d;
};

} // namespace vp
