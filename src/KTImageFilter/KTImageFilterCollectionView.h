// The strip of filter previews in the image inspector: one entry per filter
// definition, each previewed on the picture being edited, exactly one
// selected. It shows the stored filter id and tells its owner when the user
// picks another (didSelectFilterItem; a null id means no filter, the entry
// "none"). Setting the id never signals. An id no entry has, such as
// "emptySelection", leaves nothing selected.
#pragma once

#include "KTImageFilter/KTImageFilterCore.h"

#include <QListWidget>

class KTImageFilterCollectionView : public QListWidget {
    Q_OBJECT
public:
    explicit KTImageFilterCollectionView(QWidget *parent = nullptr);

    // Rebuilds the previews unless it is the same picture (by cacheKey): the
    // entries show at once, their pictures when the worker is done.
    void setImage(const QImage &image);
    QString selectionItemID() const { return m_selectItemID; }
    void setSelectionItemID(const QString &id);
    void ensureVisible();
    // Whether the user may change the selection.
    void setSelectable(bool on);
    // Whether the previews of the latest picture have arrived.
    bool hasThumbnails() const { return m_hasThumbnails; }

Q_SIGNALS:
    void didSelectFilterItem(const QString &filterID);
    void thumbnailsArrived();

private:
    void setContent(const QList<KTImageFilterThumbnail> &entries);
    int findItemIndexByID(const QString &id) const;
    void updateSelection();
    void selectionDidChange();
    void didChangeSelection(int index);

    QImage m_originalImage;
    QString m_selectItemID;
    // The entry selected before the latest change (-1 for none).
    int m_lastIndex = -1;
    quint64 m_generation = 0;
    bool m_updating = false;
    bool m_hasThumbnails = false;
};
