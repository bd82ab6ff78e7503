// The pen's strokes in canvas coordinates, oldest first, each sample with
// the width and colour current when it was taken; the current pen state;
// and the pen's own undo history (one finished stroke, or one Reset, is one
// step). Also the drawing of strokes: a stroke of five samples or more is
// smoothed through midpoints with cubic curves.
#pragma once

#include "Platform/Foundation/UndoManager.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <memory>

class QPainter;

struct KTHandwritingPenBezierPathInfo {
    QPointF drawPoint;
    double lineWidth = 1;
    QColor lineColor = Qt::black;
};
using KTHandwritingPenStroke = QList<KTHandwritingPenBezierPathInfo>;
using KTHandwritingPenStrokeRef = std::shared_ptr<KTHandwritingPenStroke>;

class KTHandwritingPenLayoutViewModel {
public:
    KTHandwritingPenLayoutViewModel();

    const QList<KTHandwritingPenStrokeRef> &bezierPathInfos() const { return m_bezierPathInfos; }
    vp::UndoManager &undoManager() { return m_undoManager; }

    // A new empty stroke, and a sample appended to the last one.
    void addNewInfoArray();
    void addHandwritingInfo(QPointF canvasPoint);

    double currentPenWidth() const { return m_penWidth; }
    void setCurrentPenWidth(double width) { m_penWidth = width; }
    QColor currentPenColor() const { return m_penColor; }
    void setCurrentPenColor(const QColor &color) { m_penColor = color; }

    // The undo step of the stroke just finished.
    void registUndoAddLastBezierPathInfo();
    void addBezierPathInfo(const KTHandwritingPenStrokeRef &stroke);
    void removeBezierPathInfo(const KTHandwritingPenStrokeRef &stroke);
    void addBezierPathInfos(const QList<KTHandwritingPenStrokeRef> &strokes);
    // Removes every stroke as one step; nothing (and no step) when empty.
    void removeBezierPathInfos();

    // Whether any sample point lies inside the rectangle.
    bool haveBezierPathInfoInBounds(const QRectF &bounds) const;
    // The samples' bounds, each widened by half its width on every side.
    QRectF layoutViewImageRect() const;
    // The area of the last stroke's newest samples, where a new sample
    // changes the drawing.
    QRectF recentSamplesRect(qsizetype count) const;
    // Changes whenever strokes are added or removed (not when the last
    // stroke grows): drawings of the earlier strokes can be kept until then.
    quint64 strokeListGeneration() const { return m_strokeListGeneration; }

    // The path of one stroke and the width and colour it is stroked with.
    static QPainterPath strokePath(const KTHandwritingPenStroke &stroke, double *width, QColor *color);
    static void drawStrokes(QPainter &painter, const QList<KTHandwritingPenStrokeRef> &strokes);

private:
    QList<KTHandwritingPenStrokeRef> m_bezierPathInfos;
    vp::UndoManager m_undoManager;
    quint64 m_strokeListGeneration = 0;
    double m_penWidth = 1.0;
    QColor m_penColor = Qt::black;
};
