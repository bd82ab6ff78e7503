#include "LayerImageView.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QRunnable>
#include <QThreadPool>

QImage LayerImageView::resizeImage(const QString &path, int maxPixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && maxPixels > 0 && (full.width() > maxPixels || full.height() > maxPixels))
        reader.setScaledSize(full.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull() && maxPixels > 0 && (image.width() > maxPixels || image.height() > maxPixels))
        image = image.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void LayerImageView::forget(const QString &path)
{
    for (auto it = m_images.begin(); it != m_images.end();)
        it = it.key().path == path ? m_images.erase(it) : std::next(it);
}

QImage LayerImageView::imageForPath(const QString &path, const QSize &size, QWidget *view)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    const Key key{path, size};
    const auto found = m_images.constFind(key);
    if (found != m_images.constEnd())
        return *found;
    if (m_loading.contains(key))
        return {};
    m_loading.insert(key, true);
    const qreal scale = view ? view->devicePixelRatioF() : 1.0;
    const int maxPixels = int(std::max(size.width(), size.height()) * (scale > 0 ? scale : 1.0));
    QPointer<QWidget> guard(view);
    std::weak_ptr<bool> alive = m_alive;
    QThreadPool::globalInstance()->start([this, key, maxPixels, guard, alive] {
        const QImage image = resizeImage(key.path, maxPixels);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, key, image, guard, alive] {
            // The cache or its view may have gone while the picture was decoded.
            if (alive.expired())
                return;
            m_loading.remove(key);
            m_images.insert(key, image);
            if (guard)
                guard->update();
        }, Qt::QueuedConnection);
    });
    return {};
}
