// Random layouts for a number of frames: the mosaic cuts the whole paper
// again and again across its longer side; the centre layout keeps a centre
// square and cuts the four bands around it. Polygons are axis-parallel
// rectangles in rate points; the white paper size (in view points) makes
// the cuts follow the real proportions of the pieces.
#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

using KTCollageRatePolygon = QList<QPointF>;
using KTCollageRateLayout = QList<KTCollageRatePolygon>;

inline constexpr quint64 KTCollageInspectorArrangementMinMosaicFrameCount = 1;
inline constexpr quint64 KTCollageInspectorArrangementMaxMosaicFrameCount = 30;
inline constexpr quint64 KTCollageInspectorArrangementDefaultMosaicFrameCount = 1;
inline constexpr quint64 KTCollageInspectorArrangementMinCenterFrameCount = 5;
inline constexpr quint64 KTCollageInspectorArrangementMaxCenterFrameCount = 30;
inline constexpr quint64 KTCollageInspectorArrangementDefaultCenterFrameCount = 5;

namespace KTCollageRandomTemplateGenerator {

// count polygons; empty for a count below 1.
KTCollageRateLayout createMosaicTemplate(qint64 count, QSizeF whiteAreaSize);
// count polygons, the centre square first; empty for a count below 5.
KTCollageRateLayout createCenterTemplate(qint64 count, QSizeF whiteAreaSize);
KTCollageRateLayout createCenterTemplateWithType(qint64 count, QSizeF whiteAreaSize, int type);
KTCollageRateLayout createRandomTemplateFramesWithOriginFrames(const KTCollageRateLayout &origin, qint64 count,
                                                               QSizeF whiteAreaSize);
KTCollageRatePolygon defaultMosaicFramePoints();
// The centre square, then the four bands of band type 0 to 3.
KTCollageRateLayout defaultCenterFramePoints(qint64 count, int type);

KTCollageRateLayout splitFrame(const KTCollageRateLayout &layout, QSizeF whiteAreaSize);
qsizetype splitFrameIndex(const KTCollageRateLayout &layout, QSizeF whiteAreaSize);
// 0: cut by a vertical line; 1: by a horizontal line.
int splitDirection(const KTCollageRatePolygon &polygon, QSizeF whiteAreaSize);
QList<KTCollageRatePolygon> splitFrameVertically(const KTCollageRatePolygon &polygon, double ratio);
QList<KTCollageRatePolygon> splitFrameHorizontally(const KTCollageRatePolygon &polygon, double ratio);

double framePointsMinX(const KTCollageRatePolygon &p);
double framePointsMaxX(const KTCollageRatePolygon &p);
double framePointsMinY(const KTCollageRatePolygon &p);
double framePointsMaxY(const KTCollageRatePolygon &p);
double calcRealAreaWithFramePoints(const KTCollageRatePolygon &p, QSizeF whiteAreaSize);

} // namespace KTCollageRandomTemplateGenerator
