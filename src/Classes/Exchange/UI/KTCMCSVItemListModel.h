// One of the export column panel's two lists as a list model over item
// keys: the items offered (those already chosen dimmed) or the columns
// chosen, numbered in order. Added, removed and moved columns are reported
// row by row and renumbered rows as changed, so the views keep their
// selection and scrolling.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QStringList>

#include <functional>

class KTCMCSVItemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit KTCMCSVItemListModel(bool numbered, QObject *parent = nullptr);

    // The name a key shows.
    void setNameOf(std::function<QString(const QString &key)> nameOf);
    // Keys for which dimmed() holds show in the dimmed colour.
    void setDimmed(std::function<bool(const QString &key)> dimmed, const QColor &color);

    const QStringList &keys() const { return m_keys; }
    void setKeys(const QStringList &keys);
    void insertKeys(int at, const QStringList &keys);
    void removeKey(int row);
    void removeAllKeys();
    void moveKey(int from, int to);
    // Every row's look may have changed (names, dimming).
    void refreshAll();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void renumberFrom(int row);

    bool m_numbered;
    QStringList m_keys;
    // The number each row shows; rows below a change keep theirs until
    // they are reported as renumbered.
    QList<int> m_numbers;
    std::function<QString(const QString &)> m_nameOf;
    std::function<bool(const QString &)> m_dimmed;
    QColor m_dimmedColor;
};
