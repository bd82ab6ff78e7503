/*
 * Answers a view's request for a thumbnail from m_images or, on a miss, marks the key in m_loading
 * and hands the decoding to a pool worker. The worker runs resizeImage and touches neither hash; a
 * call queued to the application object's thread stores the picture and repaints the view. The
 * hashes have no lock, so imageForPath and forget belong on that same thread.
 */
#include "LayerImageView.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Graphics/Image.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

QImage LayerImageView::resizeImage(const QString &path, int maxPixels)
{
    // Through the one decoding of outside pictures: within the pixel budget
    // and, for SVG, without anything the picture names outside itself.
    vp::ImageReadOptions options;
    if (maxPixels > 0)
        options.maxPixelSize = QSize(maxPixels, maxPixels);
    vp::Result<QImage> image = vp::ImageIO::read(path, options);
    return image ? image.value() : QImage();
}

void LayerImageView::forget(const QString &path)
{
    // One path may be cached at several sizes, so the whole hash is walked; erase already yields
    // the next position.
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
    // The longer side in device pixels: 100x60 at scale 2 gives 200.
    const int maxPixels = int(std::max(size.width(), size.height()) * (scale > 0 ? scale : 1.0));
    QPointer<QWidget> guard(view);
    std::weak_ptr<bool> alive = m_alive;
    vp::startOnPool(vp::workerPool(), [this, key, maxPixels, guard, alive] {
        const QImage image = resizeImage(key.path, maxPixels);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, key, image, guard, alive] {
            // The cache or its view may have gone while the picture was decoded.
            if (alive.expired())
                return;
            m_loading.remove(key);
            // A null image is stored too, so an unreadable file is not decoded again at each
            // repaint.
            m_images.insert(key, image);
            if (guard)
                guard->update();
        }, Qt::QueuedConnection);
    });
    return {};
}
