// The table of the item choosers of search and of find-and-replace: one row
// per item with its name (grey when it cannot be chosen) and its tick, in
// the column order the chooser names. A tick the user sets is handed to the
// chooser and reported as a changed cell; the rows stay while it is open.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>

class KTCMCheckItemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QString name;
        QColor nameColor;       // invalid: the view's text colour
        bool checked = false;
        bool checkable = true;  // false: the tick shows, locked
    };

    KTCMCheckItemTableModel(int nameColumn, const QStringList &titles, QObject *parent = nullptr);

    void setRows(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }
    // Called when the user ticks or unticks a row, after the model took it.
    void setCheckChanged(std::function<void(int row, bool checked)> changed) { m_checkChanged = std::move(changed); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int m_nameColumn;
    QStringList m_titles;
    QList<Row> m_rows;
    std::function<void(int, bool)> m_checkChanged;
};
