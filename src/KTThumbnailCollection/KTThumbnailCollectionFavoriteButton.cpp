/*
 * Draws the star of a cell and runs two timed fades for it: one after a click, held for a single
 * cell at a time, and one for the pointer, held per cell in a table. Viewport events pass through
 * the filter to pointerAt, which finds the cell that gained or lost the pointer and starts its
 * fade. The current opacity is not stored: draw and tick work it out from the start time and the
 * clock, and one shared timer merely asks for repaints until both kinds of fade are done. Cells
 * are kept as persistent indexes, so a fade follows its cell when rows move.
 */
#include "KTThumbnailCollectionFavoriteButton.h"

#include "KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollectionViewItem.h"
#include "LayerImageView.h"
#include "Platform/Foundation/Clock.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <atomic>

namespace {

// Shared by the stars of all views. The durations are read afresh at every step, so a change also
// affects a fade already running.
std::atomic<qint64> g_fadeDuration{800};
std::atomic<qint64> g_hoverFadeDuration{250};

} // namespace

KTThumbnailCollectionFavoriteButton::KTThumbnailCollectionFavoriteButton(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
{
    m_repaint.setInterval(16);
    connect(&m_repaint, &QTimer::timeout, this, &KTThumbnailCollectionFavoriteButton::tick);
    // The pointer's moves over the cells, without a button held, come to the filter.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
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
    // With the default 800 ms, 200 ms after the click gives 0.25; the clamp also covers a clock
    // set back before the start.
    const qint64 elapsed = m_fadeStart.msecsTo(vp::Clock::now());
    return std::clamp(double(elapsed) / double(duration), 0.0, 1.0);
}

qint64 KTThumbnailCollectionFavoriteButton::hoverFadeDuration()
{
    return g_hoverFadeDuration.load();
}

void KTThumbnailCollectionFavoriteButton::setHoverFadeDuration(qint64 msecs)
{
    g_hoverFadeDuration.store(std::max<qint64>(0, msecs));
}

double KTThumbnailCollectionFavoriteButton::opacityOf(const HoverFade &fade)
{
    const qint64 duration = hoverFadeDuration();
    if (duration <= 0)
        return fade.to;
    const double progress = std::clamp(double(fade.start.msecsTo(vp::Clock::now())) / double(duration), 0.0, 1.0);
    // Linear between the two ends: halfway from 0.4 to 1.0 gives 0.7.
    return fade.from + (fade.to - fade.from) * progress;
}

double KTThumbnailCollectionFavoriteButton::hoverOpacity(const QModelIndex &index) const
{
    const auto found = m_hover.constFind(QPersistentModelIndex(index));
    return found == m_hover.constEnd() ? 0.0 : opacityOf(*found);
}

void KTThumbnailCollectionFavoriteButton::startHoverFade(const QModelIndex &index, double to)
{
    // A fade that reverses starts from where the other one had come.
    m_hover.insert(QPersistentModelIndex(index), HoverFade{hoverOpacity(index), to, vp::Clock::now()});
    // Needed even with a duration of 0: the next tick is what drops a faded-out entry from the
    // table.
    m_repaint.start();
    m_view->update(index);
}

void KTThumbnailCollectionFavoriteButton::mouseEntered(const QModelIndex &index)
{
    startHoverFade(index, 1.0);
}

void KTThumbnailCollectionFavoriteButton::mouseExited(const QModelIndex &index)
{
    startHoverFade(index, 0.0);
}

void KTThumbnailCollectionFavoriteButton::pointerAt(const QPoint &position)
{
    QModelIndex over = m_view->indexAt(position);
    if (over.isValid() && (over.data(KTThumbnailIsHeaderRole).toBool()
                           || !over.data(KTThumbnailShowsFavoriteButtonRole).toBool()))
        over = QModelIndex();
    // Moves within the same cell end here; otherwise each one would start the fade anew.
    if (QModelIndex(m_pointerOver) == over)
        return;
    if (m_pointerOver.isValid())
        mouseExited(m_pointerOver);
    m_pointerOver = over;
    if (over.isValid())
        mouseEntered(over);
}

bool KTThumbnailCollectionFavoriteButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            pointerAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            // A point outside the viewport stands for no cell, so the star last pointed at fades
            // out the same way as on a move.
            pointerAt(QPoint(-1, -1));
            break;
        default:
            break;
        }
    }
    // The filter just listens: the event goes on to the viewport, so clicks and selection work as
    // before.
    return QObject::eventFilter(watched, event);
}

void KTThumbnailCollectionFavoriteButton::draw(QPainter &painter, const QRect &rect, const QModelIndex &index,
                                               bool isFavorite, bool highlighted, LayerImageView &images) const
{
    QWidget *viewport = m_view->viewport();
    const double progress = fadeProgress(index);
    painter.save();
    // A favourite's star and one a click is fading over show whole; an
    // empty star as far as the pointer's fade has come.
    if (!isFavorite && progress >= 1.0)
        painter.setOpacity(hoverOpacity(index));
    // Both pictures of a click's fade are scaled by this. At progress 0.25 the old one is drawn at
    // 0.75 of it and the new one at 0.25.
    const qreal shown = painter.opacity();
    if (progress < 1.0) {
        const QImage before = images.imageForPath(imagePathFor(!isFavorite, highlighted), rect.size(), viewport);
        if (!before.isNull()) {
            painter.setOpacity(shown * (1.0 - progress));
            painter.drawImage(rect, before);
        }
        painter.setOpacity(shown * progress);
    }
    const QImage now = images.imageForPath(imagePathFor(isFavorite, highlighted), rect.size(), viewport);
    if (!now.isNull())
        painter.drawImage(rect, now);
    painter.restore();
}

void KTThumbnailCollectionFavoriteButton::sendAction(const QModelIndex &index)
{
    // Just one click fade is remembered. The cell that loses its place gets a last repaint here,
    // since tick no longer updates it and its star would stay half blended.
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
    // The repaint is asked for before the fade is forgotten, so the last frame shows the new
    // picture whole.
    if (m_fading.isValid())
        m_view->update(m_fading);
    if (!m_fading.isValid() || fadeProgress(m_fading) >= 1.0)
        m_fading = QPersistentModelIndex();
    bool hoverRunning = false;
    for (auto it = m_hover.begin(); it != m_hover.end();) {
        const double now = opacityOf(*it);
        if (it.key().isValid())
            m_view->update(it.key());
        // A star faded out, or a cell gone from the model, is forgotten.
        if (!it.key().isValid() || (now <= 0.0 && it->to <= 0.0)) {
            it = m_hover.erase(it);
            continue;
        }
        // A star fully shown stays in the table, so hoverOpacity goes on answering 1 for it, but
        // it does not keep the timer running.
        hoverRunning = hoverRunning || now != it->to;
        ++it;
    }
    if (!m_fading.isValid() && !hoverRunning)
        m_repaint.stop();
}
