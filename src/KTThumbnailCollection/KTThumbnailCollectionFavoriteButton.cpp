#include "KTThumbnailCollectionFavoriteButton.h"

#include "KTThumbnailCollectionCommonUtil.h"
#include "LayerImageView.h"
#include "Platform/Foundation/Clock.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<qint64> g_fadeDuration{800};

} // namespace

KTThumbnailCollectionFavoriteButton::KTThumbnailCollectionFavoriteButton(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
{
    m_repaint.setInterval(16);
    connect(&m_repaint, &QTimer::timeout, this, &KTThumbnailCollectionFavoriteButton::tick);
}

QString KTThumbnailCollectionFavoriteButton::imagePathFor(bool isFavorite, bool highlighted)
{
    if (isFavorite)
        return highlighted ? KTThumbnailCollectionCommonUtil::favoriteHighlightImagePath()
                           : KTThumbnailCollectionCommonUtil::favoriteImagePath();
    return highlighted ? KTThumbnailCollectionCommonUtil::notFavoriteHighlightPath()
                       : KTThumbnailCollectionCommonUtil::notFavoritePath();
}

qint64 KTThumbnailCollectionFavoriteButton::fadeDuration()
{
    return g_fadeDuration.load();
}

void KTThumbnailCollectionFavoriteButton::setFadeDuration(qint64 msecs)
{
    g_fadeDuration.store(std::max<qint64>(0, msecs));
}

double KTThumbnailCollectionFavoriteButton::fadeProgress(const QModelIndex &index) const
{
    const qint64 duration = fadeDuration();
    if (!m_fading.isValid() || m_fading != index || duration <= 0)
        return 1.0;
    const qint64 elapsed = m_fadeStart.msecsTo(vp::Clock::now());
    return std::clamp(double(elapsed) / double(duration), 0.0, 1.0);
}

void KTThumbnailCollectionFavoriteButton::draw(QPainter &painter, const QRect &rect, const QModelIndex &index,
                                               bool isFavorite, bool highlighted, LayerImageView &images) const
{
    QWidget *viewport = m_view->viewport();
    const double progress = fadeProgress(index);
    painter.save();
    if (progress < 1.0) {
        const QImage before = images.imageForPath(imagePathFor(!isFavorite, highlighted), rect.size(), viewport);
        if (!before.isNull()) {
            painter.setOpacity(1.0 - progress);
            painter.drawImage(rect, before);
        }
        painter.setOpacity(progress);
    }
    const QImage now = images.imageForPath(imagePathFor(isFavorite, highlighted), rect.size(), viewport);
    if (!now.isNull())
        painter.drawImage(rect, now);
    painter.restore();
}

void KTThumbnailCollectionFavoriteButton::sendAction(const QModelIndex &index)
{
    if (m_fading.isValid() && m_fading != index)
        m_view->update(m_fading);
    m_fading = index;
    m_fadeStart = vp::Clock::now();
    if (fadeDuration() > 0)
        m_repaint.start();
    m_view->update(index);
}

void KTThumbnailCollectionFavoriteButton::tick()
{
    if (m_fading.isValid())
        m_view->update(m_fading);
    if (!m_fading.isValid() || fadeProgress(m_fading) >= 1.0) {
        m_repaint.stop();
        m_fading = QPersistentModelIndex();
    }
}
