// The template list's model: the sections of the display list as one list
// of rows, a header row (the subcategory's name) before each section's
// items. Which picture a cell shows is asked of the selector, which knows
// the thumbnails' download states.
#pragma once

#include "KTTemplateSelectorCatalogue.h"
#include "KTThumbnailCollection/KTCollectionViewWindowController.h"

#include <QAbstractListModel>

class KTTemplateSelectorDataSource : public QAbstractListModel {
    Q_OBJECT
public:
    struct CellImage {
        QString path;
        bool showsFavoriteButton = false;
    };
    using ImageProvider = std::function<CellImage(const std::shared_ptr<KTTemplateData> &)>;

    explicit KTTemplateSelectorDataSource(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    void setImageProvider(ImageProvider provider) { m_imageProvider = std::move(provider); }
    void setSections(const KTTemplateSections &sections);
    const KTTemplateSections &sections() const { return m_sections; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    KTIndexPath indexPathForRow(int row) const;
    int rowForIndexPath(const KTIndexPath &path) const;
    std::shared_ptr<KTTemplateData> itemForRow(int row) const;

private:
    KTTemplateSections m_sections;
    QVector<KTIndexPath> m_rows; // item -1: the section's header
    QVector<int> m_sectionStart;
    ImageProvider m_imageProvider;
};
