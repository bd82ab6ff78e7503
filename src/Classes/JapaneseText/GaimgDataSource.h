// The radical list of the rare-kanji panel: a one-column table of radical
// glyph images, one row per radical code. The image of code c is the
// application image "cd_efrad<c>".
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QImage>
#include <QStringList>

class GaimgDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GaimgDataSource(QObject *parent = nullptr);

    void setImageCodes(const QStringList &codes);
    QStringList imageCodes() const { return m_ImageCodes; }
    // The code of a row; empty outside the rows.
    QString imageCode(int row) const;

    int numberOfRowsInTableView() const { return int(m_ImageCodes.size()); }
    // The image of the row's code (a null image when the resource is missing).
    QImage tableViewObjectValueForRow(int row) const;
    bool tableViewShouldSelectRow(int) const { return true; }

    // The image named "cd_efrad<code>" of the application's resources.
    static QImage radicalImage(const QString &code);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_ImageCodes;
    mutable QHash<QString, QImage> m_cache;
};
