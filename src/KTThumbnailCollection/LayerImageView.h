// Thumbnails decoded off the main thread at the pixel size they are shown
// at. A view asks for a picture; while it is being decoded the view gets
// nothing and is repainted once the picture is ready, unless it has gone
// meanwhile (the load holds only a weak guard on it).
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class LayerImageView {
public:
    // The picture at path with its longer side at most maxPixels, decoded
    // scaled (not at full size and then shrunk); null when unreadable.
    static QImage resizeImage(const QString &path, int maxPixels);

    // The decoded picture for path at size, or null while it is loading
    // (the load starts then, once; the view is updated when it is done).
    QImage imageForPath(const QString &path, const QSize &size, QWidget *view);
    // Forgets every picture (a thumbnail file changed).
    void clear() { m_images.clear(); }
    void forget(const QString &path);

private:
    struct Key {
        QString path;
        QSize size;
        bool operator==(const Key &o) const { return path == o.path && size == o.size; }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHash(k.path, seed) ^ qHash(k.size.width() * 7919 + k.size.height()); }
    QHash<Key, QImage> m_images;
    QHash<Key, bool> m_loading;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
