// The per-frame drawing of the collage.
#include "KTCollage/EditViwe/ViewController/KTCollageEditAreaLayerManager.h"

#include "KTCollage/Common/Filter/KTCollageImageFilterCore.h"
#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollageSoftMask.h"

#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace KTCollageEditAreaLayerManager {
namespace {

// Photos are drawn from a reduced copy no more than twice the drawn size:
// a 1,181-pixel photo in a frame of 100 pixels would otherwise be sampled
// at full size on every redraw. The halvings are made once per picture.
const QImage &levelFor(const QImage &image, double drawnWidth)
{
    // Entry 0 is the picture itself; each later entry halves the one before it and is added when a
    // drawing first needs it.
    struct Pyramid {
        QList<QImage> levels;
    };
    // Keyed by cacheKey, which changes with the pixels, so an altered picture gets new levels. The
    // returned reference points into this cache: use it before the next call, which may clear the
    // cache. There is no lock, so calls must stay on one thread.
    static QHash<qint64, Pyramid> cache;
    Pyramid &pyramid = cache[image.cacheKey()];
    if (pyramid.levels.isEmpty()) {
        // The count includes the entry just inserted. Clearing destroys what pyramid refers to, so
        // the function starts again instead of going on; the cache then holds one entry and the
        // second call can't come back here.
        if (cache.size() > 96) {
            cache.clear();
            return levelFor(image, drawnWidth);
        }
        pyramid.levels.append(image);
    }
    qsizetype level = 0;
    while (true) {
        const QImage &current = pyramid.levels.at(level);
        // For a photo of 1181 drawn 100 wide the widths run 1181, 590, 295, 147, and 147 is the
        // first below 200. The level before was at least twice the drawn width, so its half isn't
        // noticeably too small. Pictures under 64 pixels, null ones included, are returned as they
        // are.
        if (current.width() < 2 * drawnWidth || current.width() < 64)
            return pyramid.levels.at(level);
        if (level + 1 >= pyramid.levels.size())
            pyramid.levels.append(current.scaled(current.width() / 2, current.height() / 2, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation));
        ++level;
    }
}

// Maps a rectangle with its origin at 0,0 to the photo's place in the collage. Qt applies the last
// call to a point first: the point moves to the photo's corner relative to the centre of gravity,
// turns, then moves back. With g at 100,100 and the corner at 60,50, the origin becomes -40,-50; a
// turn of 90 degrees makes it 50,-40, so it lands at 150,60.
QTransform photoTransform(const KTCollageCollageFrame &frame)
{
    const KTCollageCollageFrameImage &slot = frame.collageFrameImage();
    const QPointF g = frame.centerOfGravity();
    const QRectF b = slot.photoSpaceBounds(slot.angle());
    const QRectF r = slot.imageRect();
    // Placeholder pictures stay upright whatever the frame's image angle is.
    const double a = slot.isDefaultImage() ? 0 : frame.imageAngle();
    QTransform t;
    t.translate(g.x(), g.y());
    t.rotate(a);
    t.translate(r.x() + b.x() - g.x(), r.y() + b.y() - g.y());
    return t;
}

// Masks and layers are made in the painter's world space and drawn with its
// transform reset. (The device transform would not do: a widget's painter
// adds the widget's place in its window by itself, so the place would count
// twice and shadows land beside their frames.)
// Draws the mask's coverage of `layer` onto the painter.
void drawMasked(QPainter &painter, const KTCollageSoftMask &mask, const std::function<void(QPainter &)> &content)
{
    if (mask.mask.isNull())
        return;
    QImage layer(mask.bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show wherever content doesn't paint.
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.translate(-mask.bounds.topLeft());
        // The painter's own transform applies first and the shift to the layer's corner second;
        // the other order would scale the shift as well.
        p.setTransform(painter.worldTransform() * p.transform());
        content(p);
        // Content leaves its own transform on p, while the mask is already in the layer's pixels.
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(QRect(QPoint(0, 0), mask.bounds.size()), mask.mask);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(mask.bounds.topLeft(), layer);
    painter.restore();
}

void drawShadow(QPainter &painter, const KTCollageCollageFrame &frame)
{
    const KTCollageCollageFrameShadow &shadow = frame.collageFrameShadow();
    const double opacity = std::min(1.0, shadow.shadowOpacity());
    if (opacity <= 0 || frame.drawPath().isEmpty())
        return;
    const QRectF paper = frame.drawViewBounds();
    // The square root of the determinant is the mean length scale: at a zoom of 2 the determinant
    // is 4 and the scale 2. The mask needs its radius in world pixels, so a 400 by 300 frame with
    // a ratio of 0.02 gets 300 * 0.02 * 2 = 12.
    const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    const double radius = std::min(paper.width(), paper.height()) * shadow.shadowRadiusRatio() * scale;
    const KTCollageSoftMask mask =
        KTCollageSoftMaskCache::outsideSoftMask(frame.drawPath(), painter.worldTransform(), radius);
    if (mask.mask.isNull())
        return;
    // An alpha-only picture draws black: the shadow, outside the outline.
    painter.save();
    // setOpacity replaces the value, so the opacity already set on the painter is multiplied in.
    painter.setOpacity(painter.opacity() * opacity);
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(mask.bounds), mask.mask);
    painter.restore();
}

void drawPhoto(QPainter &painter, const KTCollageCollageFrame &frame)
{
    const KTCollageCollageFrameImage &slot = frame.collageFrameImage();
    if (frame.drawPath().isEmpty() || slot.frameImage().isNull())
        return;
    const QRectF r = slot.imageRect();
    // Only the size is taken from the image rect, because photoTransform already contains its
    // position.
    const QRectF target(0, 0, r.width(), r.height());
    const QTransform place = photoTransform(frame);
    const double drawnWidth = r.width() * std::sqrt(std::abs(painter.worldTransform().determinant()));
    auto draw = [&](QPainter &p, const QImage &image) { p.drawImage(target, levelFor(image, drawnWidth)); };
    const int kind = slot.imageFilter().filter();
    const double ratio = slot.imageFilter().applicationRatio();
    // Shared by the sharp and the soft path, so both show the same picture. A look is laid over
    // the unfiltered photo: with a ratio of 0.4 an opaque photo shows 60 percent original and 40
    // percent filtered. Auto correction ignores the ratio and falls back to the plain photo while
    // no adjusted picture exists.
    auto content = [&](QPainter &p) {
        p.setTransform(place, true);
        if (slot.isDefaultImage()) {
            draw(p, slot.frameImage());
            return;
        }
        if (kind == KTCollageFrameImageFilterAutoCorrection && !slot.autoAdjustmentFrameImage().isNull()) {
            draw(p, slot.autoAdjustmentFrameImage());
            return;
        }
        draw(p, slot.frameImage());
        if (kind != KTCollageFrameImageFilterNone && kind != KTCollageFrameImageFilterAutoCorrection && ratio > 0) {
            p.setOpacity(std::clamp(ratio, 0.0, 1.0));
            draw(p, filteredImage(slot));
        }
    };
    const QRectF before = frame.beforeRoundPath().boundingRect();
    const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    const double blur = frame.blur() * std::min(before.width(), before.height()) * scale;
    // An edge softened by half a pixel or less would hardly show, so a plain clip saves the extra
    // layer and mask. A blur of 0.01 on a shortest side of 40 gives 0.4 and is clipped; on 200 it
    // gives 2 and takes the mask.
    if (blur <= 0.5) {
        painter.save();
        painter.setClipPath(frame.drawPath(), Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        content(painter);
        painter.restore();
        return;
    }
    drawMasked(painter, KTCollageSoftMaskCache::softMask(frame.drawPath(), painter.worldTransform(), blur), content);
}

} // namespace

QImage filteredImage(const KTCollageCollageFrameImage &slot)
{
    static QHash<QPair<qint64, int>, QImage> cache;
    // The ratio isn't part of the key because drawPhoto applies it as opacity, so changing the
    // strength doesn't filter again. Returning the cached image also keeps its cacheKey, which
    // lets levelFor reuse its halvings.
    const QPair<qint64, int> key(slot.frameImage().cacheKey(), slot.imageFilter().filter());
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const QImage image = KTCollageImageFilterCore::applyLook(key.second, slot.frameImage());
    if (cache.size() > 64)
        cache.clear();
    cache.insert(key, image);
    return image;
}

void drawFrames(QPainter &painter, const KTCollageCollageFrameList &frames, const QRectF &whitePaper,
                const KTCollageDrawOptions &options)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(whitePaper, Qt::IntersectClip);
    for (const auto &frame : frames) {
        // Within a frame the order is shadow, grey background, photo, and a later frame covers the
        // earlier ones. The list is drawn as given, so the caller must sort it.
        const bool empty = frame->collageFrameImage().isDefaultImage();
        if (!empty || options.displayDefaultImageShadowLayer)
            drawShadow(painter, *frame);
        if (empty && options.displayDefaultImageBackgroundLayer && !frame->drawPath().isEmpty())
            painter.fillPath(frame->drawPath(), QColor(Qt::lightGray));
        if (!empty || options.displayDefaultImageLayer)
            drawPhoto(painter, *frame);
    }
    painter.restore();
    // The second pass runs after restore has lifted the paper's clip, so highlights and outlines
    // may reach past the paper's edge.
    if (!options.displaySelectedFrameLayer)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto &frame : frames) {
        if (frame->drawPath().isEmpty())
            continue;
        // Filled before the outline, so a frame that is both highlighted and selected keeps a
        // visible border.
        if (frame->isHighlight())
            painter.fillPath(frame->drawPath(), KTCollageAssetsColor::collageFrameHighlightColor());
        if (frame->isSelect()) {
            painter.setPen(QPen(KTCollageAssetsColor::collageEditViewSelectedFrameBorderColor(), 1));
            KTCollageEditAreaCollageFrameGeometry::strokeCollageFrameInside(painter, frame->drawPath(),
                                                                           KTCollageEditViewFrameSelectedLineWidth);
        }
    }
    painter.restore();
}

} // namespace KTCollageEditAreaLayerManager
