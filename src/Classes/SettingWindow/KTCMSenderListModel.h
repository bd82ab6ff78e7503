// The senders' list of the settings window as a table model: the default
// mark and the label of each sender. A renamed label and a new default are
// reported as changed cells, so the view keeps its selection and scrolling.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class KTCMSenderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { MarkColumn = 0, NameColumn = 1 };
    // labelFromEdit turns a typed label into the stored one; a null result
    // keeps the old label.
    explicit KTCMSenderListModel(std::function<QString(const QString &)> labelFromEdit, QObject *parent = nullptr);

    void setSenders(const QStringList &names, int defaultRow);
    QStringList names() const { return m_names; }
    int defaultRow() const { return m_defaultRow; }
    void setDefaultRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::function<QString(const QString &)> m_labelFromEdit;
    QStringList m_names;
    int m_defaultRow = 0;
};
