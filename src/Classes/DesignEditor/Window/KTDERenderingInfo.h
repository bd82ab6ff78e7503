// The print geometry a rendering view is given, copied by value.
#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct KTDERenderingInfo {
    qint64 printTarget = 0;
    QPointF printPosition;       // user offset of the whole print, points
    QSizeF layoutSize;           // the design's layout, millimetres
    QRectF printableArea;        // points; an empty rect does not clip
    qint64 numberOfPrintingUnits = 0; // addressees of the run (labels: at least 1)
};
