// The eight resize knobs of an item's bounds, numbered row by row from the
// upper left (1) to the lower right (8), and where each one sits.
#pragma once
#include <QPointF>
#include <QRectF>

enum KTDEKnob : qint64 {
    NoKnob = 0,
    UpperLeftKnob = 1,
    UpperMiddleKnob = 2,
    UpperRightKnob = 3,
    MiddleLeftKnob = 4,
    MiddleRightKnob = 5,
    LowerLeftKnob = 6,
    LowerMiddleKnob = 7,
    LowerRightKnob = 8,
};

namespace KTDEKnobs {
// The centre of a knob on the (unrotated) bounds; the origin for no knob.
QPointF pointOnKnobCenter(qint64 knob, const QRectF &bounds);
// The knob across the centre (1 <-> 8, 2 <-> 7, ...); 0 for no knob.
qint64 counterKnob(qint64 knob);
// The knob mirrored left-right (horizontal) or top-bottom; 0 for no knob.
qint64 flipKnobHorizontal(qint64 knob, bool horizontal);
inline bool inLeftColumn(qint64 k) { return k == 1 || k == 4 || k == 6; }
inline bool inRightColumn(qint64 k) { return k == 3 || k == 5 || k == 8; }
inline bool inTopRow(qint64 k) { return k == 1 || k == 2 || k == 3; }
inline bool inBottomRow(qint64 k) { return k == 6 || k == 7 || k == 8; }
}
