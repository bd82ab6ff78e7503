/*
 * Keeps the strokes with their undo history and turns a stroke's samples into the path that is
 * drawn. Undo steps hold the strokes by shared pointer, so the same objects leave and return.
 * Recording a stroke registers nothing until registUndoAddLastBezierPathInfo is called at its end;
 * the other changes of the list register their opposite themselves. The generation number rises
 * when the list changes, but not when a sample joins the last stroke.
 */
#include "KTHandwritingPen/KTHandwritingPenLayoutViewModel.h"

#include <QPainter>
#include <QPen>

#include <limits>

KTHandwritingPenLayoutViewModel::KTHandwritingPenLayoutViewModel() = default;

void KTHandwritingPenLayoutViewModel::addNewInfoArray()
{
    ++m_strokeListGeneration;
    m_bezierPathInfos.append(std::make_shared<KTHandwritingPenStroke>());
}

void KTHandwritingPenLayoutViewModel::addHandwritingInfo(QPointF canvasPoint)
{
    if (m_bezierPathInfos.isEmpty())
        addNewInfoArray();
    // Each sample carries the pen as it is now, so a later change of pen leaves recorded samples
    // alone.
    m_bezierPathInfos.last()->append({canvasPoint, m_penWidth, m_penColor});
}

void KTHandwritingPenLayoutViewModel::registUndoAddLastBezierPathInfo()
{
    if (m_bezierPathInfos.isEmpty())
        return;
    const KTHandwritingPenStrokeRef last = m_bezierPathInfos.last();
    // The step holds the stroke and not its index, so it finds the stroke wherever it stands in
    // the list.
    m_undoManager.registerUndo([this, last] { removeBezierPathInfo(last); });
}

void KTHandwritingPenLayoutViewModel::addBezierPathInfo(const KTHandwritingPenStrokeRef &stroke)
{
    m_undoManager.registerUndo([this, stroke] { removeBezierPathInfo(stroke); });
    ++m_strokeListGeneration;
    m_bezierPathInfos.append(stroke);
}

void KTHandwritingPenLayoutViewModel::removeBezierPathInfo(const KTHandwritingPenStrokeRef &stroke)
{
    m_undoManager.registerUndo([this, stroke] { addBezierPathInfo(stroke); });
    ++m_strokeListGeneration;
    // Compares pointers, so another stroke with the same samples would stay.
    m_bezierPathInfos.removeOne(stroke);
}

void KTHandwritingPenLayoutViewModel::addBezierPathInfos(const QList<KTHandwritingPenStrokeRef> &strokes)
{
    // The opposite clears the whole list, so this must be called on an empty one, as it is when a
    // reset is undone.
    m_undoManager.registerUndo([this] { removeBezierPathInfos(); });
    ++m_strokeListGeneration;
    m_bezierPathInfos.append(strokes);
}

void KTHandwritingPenLayoutViewModel::removeBezierPathInfos()
{
    // Leaves no undo step for a reset that changes nothing.
    if (m_bezierPathInfos.isEmpty())
        return;
    const QList<KTHandwritingPenStrokeRef> removed = m_bezierPathInfos;
    m_undoManager.registerUndo([this, removed] { addBezierPathInfos(removed); });
    ++m_strokeListGeneration;
    m_bezierPathInfos.clear();
}

bool KTHandwritingPenLayoutViewModel::haveBezierPathInfoInBounds(const QRectF &bounds) const
{
    for (const KTHandwritingPenStrokeRef &stroke : m_bezierPathInfos)
        for (const KTHandwritingPenBezierPathInfo &s : *stroke) {
            const QPointF p = s.drawPoint;
            // Minimum edges inside, maximum edges outside.
            if (p.x() >= bounds.left() && p.x() < bounds.right() && p.y() >= bounds.top() && p.y() < bounds.bottom())
                return true;
        }
    return false;
}

QRectF KTHandwritingPenLayoutViewModel::recentSamplesRect(qsizetype count) const
{
    if (m_bezierPathInfos.isEmpty() || m_bezierPathInfos.last()->isEmpty())
        return QRectF();
    const KTHandwritingPenStroke &last = *m_bezierPathInfos.last();
    QRectF rect;
    // With 10 samples and a count of 6 this covers indexes 4 to 9. Six suffice for a drag: when s7
    // completes a curve, the changed part starts at the midpoint of s2 and s4, and s2 to s7 are
    // six samples.
    for (qsizetype i = qMax<qsizetype>(0, last.size() - count); i < last.size(); ++i) {
        const double h = last.at(i).lineWidth / 2 + 1;
        rect |= QRectF(last.at(i).drawPoint - QPointF(h, h), QSizeF(2 * h, 2 * h));
    }
    return rect;
}

QRectF KTHandwritingPenLayoutViewModel::layoutViewImageRect() const
{
    constexpr double big = std::numeric_limits<double>::max();
    // The extremes start inverted, so the first sample replaces all four. Without samples they
    // stay so and the rectangle means nothing; callers must check for that case first.
    double minX = big, minY = big, maxX = -big, maxY = -big;
    for (const KTHandwritingPenStrokeRef &stroke : m_bezierPathInfos)
        for (const KTHandwritingPenBezierPathInfo &s : *stroke) {
            const double h = s.lineWidth / 2;
            minX = std::min(minX, s.drawPoint.x() - h);
            minY = std::min(minY, s.drawPoint.y() - h);
            maxX = std::max(maxX, s.drawPoint.x() + h);
            maxY = std::max(maxY, s.drawPoint.y() + h);
        }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QPainterPath KTHandwritingPenLayoutViewModel::strokePath(const KTHandwritingPenStroke &stroke, double *width,
                                                         QColor *color)
{
    QPainterPath path;
    if (stroke.isEmpty())
        return path;
    // Four samples never fill the fifth slot, so short strokes become straight lines. A single
    // sample gives a line of length 0, which drawStrokes turns into a dot.
    if (stroke.size() <= 4) {
        path.moveTo(stroke.first().drawPoint);
        for (const KTHandwritingPenBezierPathInfo &s : stroke)
            path.lineTo(s.drawPoint);
        *width = stroke.first().lineWidth;
        *color = stroke.first().lineColor;
        return path;
    }
    // Five point slots: each curve runs from the last junction to the
    // midpoint of the samples two apart; the sample between gives the width.
    QPointF p[5];
    int k = 0;
    double w = 0;
    for (const KTHandwritingPenBezierPathInfo &s : stroke) {
        p[k] = s.drawPoint;
        // Samples s0 to s4 give a curve from s0 to the midpoint of s2 and s4, with s1 and s2 as
        // control points. The midpoint and s4 then fill slots 0 and 1, so three more samples
        // complete the next curve. As s2, the midpoint and s4 lie on one line, the curves meet
        // without a corner.
        if (k == 4) {
            const QPointF m = (p[2] + p[4]) / 2;
            p[3] = m;
            path.moveTo(p[0]);
            path.cubicTo(p[1], p[2], m);
            p[0] = m;
            p[1] = p[4];
            k = 2;
        } else {
            // Strokes that get here have at least five samples, so s3 has set w before it is
            // returned. Later samples in this slot replace it, and the last one sets the width of
            // the whole stroke.
            if (k == 3)
                w = s.lineWidth;
            ++k;
        }
    }
    // Samples after the last junction have no curve yet, so a straight line leads to the newest
    // one: with six samples, from the midpoint of s2 and s4 to s5.
    path.moveTo(p[0]);
    path.lineTo(stroke.last().drawPoint);
    *width = w;
    *color = stroke.last().lineColor;
    return path;
}

namespace {

// The stroke's pieces each start where the last one ended: drawn as one
// line with round joins they cover the same ground as round-capped pieces,
// are stroked in a fraction of the time, and show no darker seams.
QPainterPath joinedPath(const QPainterPath &path)
{
    QPainterPath joined;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i == 0 || joined.currentPosition() != QPointF(e))
                joined.moveTo(e);
        } else if (e.isLineTo()) {
            joined.lineTo(e);
        } else if (e.isCurveTo()) {
            joined.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            // A curve takes up three path elements, so the two that hold its remaining points are
            // skipped.
            i += 2;
        }
    }
    return joined;
}

} // namespace

void KTHandwritingPenLayoutViewModel::drawStrokes(QPainter &painter, const QList<KTHandwritingPenStrokeRef> &strokes)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const KTHandwritingPenStrokeRef &stroke : strokes) {
        double width = 1;
        QColor color = Qt::black;
        if (stroke->isEmpty())
            continue;
        const QPainterPath path = strokePath(*stroke, &width, &color);
        // The length is also 0 when several samples all lie on one point.
        if (path.length() == 0) {
            // A click without a drag: a round dot of the pen width.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(stroke->first().drawPoint, width / 2, width / 2);
            // Left set, the brush would fill the area enclosed by the strokes that follow.
            painter.setBrush(Qt::NoBrush);
            continue;
        }
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(joinedPath(path));
    }
    painter.restore();
}
