// The clip-art grid's model: the items of the display list (one section),
// each cell's picture as the window decides it (thumbnail or placeholder),
// the favourite star bound to the item's mark, and the drag of an item
// whose picture is there as the clip-art pasteboard type.
#pragma once

#include "KTThumbnailCollection/KTCollectionViewWindowController.h"

#include <QAbstractListModel>

#include <functional>

class KTImageBrowserCollectionViewDataSource : public QAbstractListModel {
    Q_OBJECT
public:
    struct CellImage {
        QString path;
        // The real thumbnail is shown (not a placeholder): the star shows
        // and the item can be dragged.
        bool isThumbnail = false;
    };
    using ImageProvider = std::function<CellImage(const std::shared_ptr<KTTemplateData> &)>;

    explicit KTImageBrowserCollectionViewDataSource(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    void setImageProvider(ImageProvider provider) { m_imageProvider = std::move(provider); }

    void setDisplayList(const QVector<KTTemplateDataList> &sections);
    const QVector<KTTemplateDataList> &displayList() const { return m_displayList; }
    std::shared_ptr<KTTemplateData> itemForRow(int row) const;
    // The row of the item at (section, item), or -1.
    int rowForIndexPath(const KTIndexPath &path) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    CellImage imageOf(const std::shared_ptr<KTTemplateData> &item) const;
    QVector<KTTemplateDataList> m_displayList;
    ImageProvider m_imageProvider;
};
