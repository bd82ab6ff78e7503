// The paper of the collage: its aspect ratio, the white paper area it makes
// inside a view (20 points of margin on each side), the rotation about a
// centre that frames and photos share, wrapping list access and the inside
// stroke of an outline.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class QPainter;

inline constexpr double KTCollageEditViewWhitePaperAreaMergin = 20;

class KTCollageCollageEditAreaRatio {
public:
    KTCollageCollageEditAreaRatio() = default;
    explicit KTCollageCollageEditAreaRatio(QSizeF size) : m_editViewSize(size) {}

    static const KTCollageCollageEditAreaRatio &defaultEditAreaRatio();
    // Equal sizes, or one the other turned.
    static bool isEqualToAspectRatioAspcetRatio2(QSizeF ratio1, QSizeF ratio2);

    QSizeF editViewSize() const { return m_editViewSize; }
    void setEditViewSize(QSizeF size) { m_editViewSize = size; }
    bool canCalcRatio() const;
    // The longer side has ratio 1: 3 × 2 gives 1 and 2/3.
    double widthRatio() const;
    double heightRatio() const;

    bool operator==(const KTCollageCollageEditAreaRatio &o) const { return m_editViewSize == o.m_editViewSize; }

private:
    QSizeF m_editViewSize{1, 1};
};

namespace KTCollageCollageEditViewArea {
QRectF whitePaperAreaWithViewBoundsRatio(const QRectF &viewBounds, const KTCollageCollageEditAreaRatio &ratio);
}

namespace KTCollageEditAreaCollageFrameGeometry {
// Turns points by angle degrees about centre (clockwise on the flipped view).
QTransform rotateAtCenterAffineTransformAngle(QPointF centre, double angle);
// The polygon without repeated points and without points on the line
// through their neighbours (whose two edges are parallel, so inset lines
// through them would not meet).
QList<QPointF> withoutCollinearPoints(QList<QPointF> points);
// Strokes path so that a band of width lies inside it.
void strokeCollageFrameInside(QPainter &painter, const QPainterPath &path, double width);
} // namespace KTCollageEditAreaCollageFrameGeometry

// The element at index modulo the count; the list must not be empty.
template <typename T>
const T &objectAtCorrectionIndex(const QList<T> &list, qsizetype index)
{
    return list.at(index % list.size());
}
template <typename T>
void replaceObjectAtCorrectionIndex(QList<T> &list, qsizetype index, const T &value)
{
    list[index % list.size()] = value;
}
