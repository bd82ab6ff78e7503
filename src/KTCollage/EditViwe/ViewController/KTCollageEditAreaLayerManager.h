// Draws the collage's frames on a painter, in stacking order: for every
// frame its shadow (outside the outline), a grey background while it is
// empty, and its photo placed, turned, filtered and cut to the outline with
// soft edges; then, above all photos, the drop highlights and selection
// outlines. The edit view and the finished picture use the same drawing.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"

#include <QPainter>
#include <QRectF>

inline constexpr double KTCollageEditViewFrameSelectedLineWidth = 5.0;

struct KTCollageDrawOptions {
    bool displaySelectedFrameLayer = true;           // selection outlines and drop highlights
    bool displayDefaultImageLayer = true;            // placeholder pictures of empty frames
    bool displayDefaultImageBackgroundLayer = true;  // grey backgrounds of empty frames
    bool displayDefaultImageShadowLayer = true;      // shadows of empty frames
};

namespace KTCollageEditAreaLayerManager {

// frames in ascending stacking order; whitePaper in the painter's
// coordinates. What lies outside the white paper is drawn faintly (the
// finished picture never shows it).
void drawFrames(QPainter &painter, const KTCollageCollageFrameList &frames, const QRectF &whitePaper,
                const KTCollageDrawOptions &options);

// The photo as its filter shows it at full strength (cached per picture).
QImage filteredImage(const KTCollageCollageFrameImage &slot);

} // namespace KTCollageEditAreaLayerManager
